// A run that uses every command writes no file but Zormi.ini. HOME and the XDG directories are
// fresh for this process: main sets them before Qt's application is made.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDirIterator>
#include <QListWidget>
#include <QSpinBox>

#include "MenuItemNames.h"
#include "WindowFixture.h"

namespace {

using namespace menu_items;

// Set by main before any test runs; the test stops at once if it is still empty.
QString Home;

// Everything below root, sorted so that lists compare whatever order the disk gives. Directories
// and hidden entries count too, so even an empty folder left behind shows up.
QStringList FilesUnder(const QString& root) {
  QStringList files;
  for (QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
       it.hasNext();)
    files << it.next();
  files.sort();
  return files;
}

using qt_testing::Click;

TEST(Run, WritesNoFileButTheSettingsFile) {
  ASSERT_FALSE(Home.isEmpty());
  QStringList besideTheProgram;
  QString ini;
  {
    // The window's scope ends before the checks, and its temporary folder goes with it, so the
    // folder is listed inside the scope.
    ui_testing::TWindow w;
    ini = w.IniPath();
    w.Show();
    w.Key(Qt::Key_F5);
    ui_testing::RunCommand(w, {kNewGame});
    ui_testing::RunCommand(w, {kSettings, kFont}, [](QWidget* d) {
      auto* style = d->findChild<QListWidget*>("style");
      // A failed ASSERT leaves only this lambda; WhenModalOpen then rejects the dialog that is
      // still open.
      ASSERT_NE(style, nullptr);
      // Rows count from 0: regular, italic, bold, so 2 picks bold.
      style->setCurrentRow(2);
      Click(d, "ok");
    });
    for (const char* item : {kBkColor, kBlockColor})
      ui_testing::RunCommand(w, {kSettings, item}, [](QWidget* d) {
        auto* red = d->findChild<QSpinBox*>("red");
        ASSERT_NE(red, nullptr);
        red->setValue(50);
        Click(d, "add");
        Click(d, "ok");
      });
    ui_testing::RunCommand(w, {kSettings, kFont}, [](QWidget* d) { Click(d, "cancel"); });
    ui_testing::RunCommand(w, {kSettings, kDefault});
    ui_testing::RunCommand(w, {kExit});
    EXPECT_FALSE(w.Widget()->isVisible());
    EXPECT_TRUE(w.errors.empty());
    QCoreApplication::processEvents();
    besideTheProgram = FilesUnder(w.dir.path());
  }
  // Equality fails both for an extra entry and for a missing settings file.
  EXPECT_EQ(besideTheProgram, QStringList{ini});
  EXPECT_EQ(FilesUnder(Home), QStringList());
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // CTest lists the tests without the offscreen platform; listing needs no display.
  if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();
  // Declared before app, so it is destroyed after it and the folder outlives the application.
  QTemporaryDir home;
  if (!home.isValid()) return 1;
  Home = home.path();
  qputenv("HOME", Home.toUtf8());
  // None of these folders is created here, so one that appears under Home was made during the run.
  for (const auto& [var, dir] : {std::pair{"XDG_CONFIG_HOME", "/.config"},
                                 {"XDG_DATA_HOME", "/.local/share"},
                                 {"XDG_CACHE_HOME", "/.cache"},
                                 {"XDG_STATE_HOME", "/.local/state"}})
    qputenv(var, (Home + dir).toUtf8());
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
