/*
 * Throws from a handler and checks the message box that Qt really shows for it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <stdexcept>

#include "Application.h"

namespace {

// The text rule and RunHandler are tested once, for every layer, in ../api/interface_test.cpp.
TEST(ErrorBox, TheRealBoxIsModalWithTheErrorIconAndOk) {
  vcl::Application->Title = "Зорми";
  bool seen = false;
  // The box blocks RunHandler, so the check is queued first and runs from the box's own event
  // loop; its click on OK lets RunHandler return.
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
