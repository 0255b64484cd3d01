/*
 * Drives the MessageBoxA and MessageBeep replacements and checks the Qt box they show, its answers
 * and the hooks that can stand in for them. MessageBoxA blocks until the box is answered, so
 * WithBox queues the checks and the closing click first, and they run inside that call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "WinUser.h"

namespace {

// Runs step on the modal box once it is up.
void WithBox(const std::function<void(QMessageBox*)>& step) {
  // The step is copied because it runs after WithBox has returned. Locals it captures by reference
  // stay alive, as the caller is then waiting in MessageBoxA.
  QTimer::singleShot(0, [step] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    step(box);
  });
}

TEST(MessageBox, YesNoHasYesAsDefaultAndNoWayOutButAButton) {
  bool checked = false;
  WithBox([&checked](QMessageBox* box) {
    EXPECT_EQ(box->windowTitle(), "Игра окончена...");
    EXPECT_EQ(box->text(), "Хотите сыграть ещё раз?");
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::Yes));
    // With Yes and No alone there is no cancel answer, so Esc and close() must both leave the box
    // open.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(box->isVisible()) << "Esc closed the box";
    box->close();
    EXPECT_TRUE(box->isVisible()) << "the close box closed it";
    checked = true;
    QTest::keyClick(box, Qt::Key_Return);  // the default button
  });
  EXPECT_EQ(win::MessageBoxA(nullptr, "Хотите сыграть ещё раз?", "Игра окончена...",
                             win::MB_YESNO | win::MB_ICONINFORMATION),
            win::IDYES);
  EXPECT_TRUE(checked);
}

// The icon is drawn at the screen's pixel ratio (ctest runs this also at twice the scale), not a
// 32-pixel bitmap stretched.
TEST(MessageBox, IconsAreDrawnAtTheScreensScale) {
  for (const win::UINT type : {win::MB_ICONINFORMATION, win::MB_ICONERROR}) {
    SCOPED_TRACE(type);
    // Holds a copy of the icon, since the box is gone by the time the size is checked.
    QPixmap shown;
    WithBox([&shown](QMessageBox* box) {
      EXPECT_NE(box->icon(), QMessageBox::NoIcon);
      for (const QLabel* label : box->findChildren<QLabel*>())
        if (!label->pixmap().isNull()) shown = label->pixmap();
      box->button(QMessageBox::Ok)->click();
    });
    win::MessageBoxA(nullptr, "text", "caption", win::MB_OK | type);
    const qreal ratio = qApp->devicePixelRatio();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.devicePixelRatio(), ratio);
    // At ratio 2 this means 64 x 64 pixels.
    EXPECT_EQ(shown.size(), QSize(32, 32) * ratio);
  }
}

TEST(MessageBox, NoAnswersIdNo) {
  WithBox([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
  EXPECT_EQ(win::MessageBoxA(nullptr, "?", "", win::MB_YESNO | win::MB_ICONINFORMATION), win::IDNO);
}

TEST(MessageBox, HooksReplaceTheBoxAndTheBeep) {
  std::string seen;
  unsigned beeps = 0;
  win::SetMessageBoxHook(
      [&seen](win::HWND, const std::string& text, const std::string& caption, win::UINT type) {
        seen = text + "|" + caption + "|" + std::to_string(type);
        return win::IDNO;
      });
  // MB_OK is 0, so adding 1 makes a single beep of that type count as 1.
  win::SetMessageBeepHook([&beeps](win::UINT type) { beeps += type + 1; });
  EXPECT_EQ(win::MessageBoxA(nullptr, "t", "c", win::MB_YESNO | win::MB_ICONINFORMATION), win::IDNO);
  win::MessageBeep(win::MB_OK);
  // Both hooks refer to locals of this test and must be removed before it returns; later tests
  // also need the real box.
  win::SetMessageBoxHook({});
  win::SetMessageBeepHook({});
  // 68 is MB_YESNO (4) plus MB_ICONINFORMATION (64), so the hook gets the flags unchanged.
  EXPECT_EQ(seen, "t|c|68");
  EXPECT_EQ(beeps, 1u);
}

}  // namespace
