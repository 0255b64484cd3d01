#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "Application.h"

namespace {

struct TextCase {
  const char* message;
  const char* shown;
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.message << '"'; }
};

class ErrorBoxText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ErrorBoxText, AddsAFullStopAfterACharacterThatSortsAfterIt) {
  EXPECT_EQ(vcl::ErrorBoxText(GetParam().message), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    ErrorBox, ErrorBoxText,
    ::testing::Values(TextCase{"Unable to write to /a/Zormi.ini", "Unable to write to /a/Zormi.ini."},
                      TextCase{"Done.", "Done."}, TextCase{"(see above)", "(see above)"},
                      TextCase{"Wait!", "Wait!"}, TextCase{"a-", "a-"}, TextCase{"path/", "path/."},
                      TextCase{"code 7", "code 7."}, TextCase{"Ошибка", "Ошибка."}, TextCase{"", ""}));

TEST(ErrorBox, RunHandlerShowsTheErrorAndCarriesOn) {
  std::string text, caption;
  vcl::SetErrorBoxHook([&](const std::string& t, const std::string& c) {
    text = t;
    caption = c;
  });
  vcl::Application->Title = "Зорми";
  EXPECT_FALSE(vcl::RunHandler([] { throw std::runtime_error("Unable to write to /x"); }));
  EXPECT_EQ(text, "Unable to write to /x.");
  EXPECT_EQ(caption, "Зорми");
  text.clear();
  EXPECT_TRUE(vcl::RunHandler([] {}));
  EXPECT_EQ(text, "");
  vcl::SetErrorBoxHook({});
}

TEST(ErrorBox, TheRealBoxIsModalWithTheErrorIconAndOk) {
  vcl::Application->Title = "Зорми";
  bool seen = false;
  QTimer::singleShot(0, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    seen = true;
    EXPECT_EQ(box->windowTitle(), "Зорми");
    EXPECT_EQ(box->text(), "Broken.");
    EXPECT_EQ(box->icon(), QMessageBox::Critical);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    box->button(QMessageBox::Ok)->click();
  });
  EXPECT_FALSE(vcl::RunHandler([] { throw std::runtime_error("Broken"); }));
  EXPECT_TRUE(seen);
}

}  // namespace
