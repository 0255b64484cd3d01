// The main window on the Qt layer (the offscreen platform), driven through Qt's events and read from
// the screen; its menu, boxes and dialogs answered as a user would (see WindowTesting.h).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "Application.h"
#include "ExePath.h"
#include "MainWin.h"
#include "QtDrive.h"
#include "QtImpl.h"
#include "WindowTesting.h"

namespace window_testing {

// Drives the real form through Qt events and plays its user from a timer. A menu, box or modal
// dialog runs its own event loop inside the call that opened it, so the test is stuck in Press or
// Key meanwhile; watch_ keeps ticking in that loop, and Answer finds the open window, notes it and
// works its controls until it closes. Replies come from the fields inherited from TAnswers, which
// must be set before the action that opens the window. The beep hook and the program's name are
// global, so only one such window may live at a time.
class TWindow : public TAnswers {
 public:
  explicit TWindow(const char* ini = nullptr) {
    if (vcl::Application->Title.empty()) vcl::Application->Title = "Зорми";
    // The members are built before this body runs, so form_ already exists here: the folder and
    // the ini file reach only what it reads from now on.
    SetExeDir(dir_.path());
    if (ini != nullptr) {
      QFile f(QString::fromStdString(IniPath()));
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(ini);
    }
    win::SetMessageBeepHook([this](win::UINT type) { beeps.push_back(type); });
    QObject::connect(&watch_, &QTimer::timeout, [this] { Answer(); });
    watch_.start(10);
  }
  ~TWindow() {
    // Stopped first, so that no tick answers for a window being torn down; the beep hook holds
    // this and is cleared for the same reason.
    watch_.stop();
    win::SetMessageBeepHook({});
    vcl::SetExeNameForTesting({});
  }

  void BlockSaves() {
    const QString blocker = dir_.filePath("blocker");
    QFile f(blocker);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    SetExeDir(blocker);
  }

  TMainFrm& Form() { return form_; }
  QWidget* Widget() const { return vcl::FormWidget(form_); }

  // Waits for the window to be exposed, since Screen reads what is really on the screen. The
  // result is dropped, so a timeout is not reported here.
  void Start() {
    form_.Show();
    (void)QTest::qWaitForWindowExposed(Widget());
  }

  // Sent to the widget as the window system's events reach it (QTest would take the point (0, 0)
  // for the widget's centre).
  void Press(vcl::TMouseButton button, int x, int y) { Mouse(QEvent::MouseButtonPress, button, x, y); }
  void Release(vcl::TMouseButton button, int x, int y) { Mouse(QEvent::MouseButtonRelease, button, x, y); }
  // Sends the double-click event alone; the first press and the releases are left to the caller.
  void DoublePress(vcl::TMouseButton button, int x, int y) {
    Mouse(QEvent::MouseButtonDblClick, button, x, y);
  }
  // As the X server's keys reach Qt: the keypad's with the keypad modifier, its 4 a Left with Num
  // Lock off and a 4 with it on.
  void Key(TKey key) {
    const auto [qtKey, modifiers] = QtKey(key);
    // Goes to the native window and not to the widget, so Qt itself routes the key to whatever has
    // the focus.
    QTest::keyClick(Widget()->windowHandle(), static_cast<Qt::Key>(qtKey), modifiers);
  }

  TScreen Screen() const {
    const QImage image =
        Widget()->screen()->grabWindow(Widget()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    TScreen screen{image.width(), image.height(), {}};
    // Row by row from the top left, so pixel (x, y) lands at y * width + x: in an image 200 wide,
    // (10, 2) is at 410.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb c = image.pixel(x, y);
        screen.pixels.push_back({qRed(c), qGreen(c), qBlue(c)});
      }
    return screen;
  }
  void Uncover() { Widget()->repaint(); }
  void RequestClose() { Widget()->close(); }

  bool Visible() const { return Widget()->isVisible(); }
  std::string Caption() const { return Widget()->windowTitle().toStdString(); }
  // Qt has no window flag for a fixed size; a window that cannot be resized is known by its equal
  // minimum and maximum sizes.
  std::optional<TFrame> Frame() const {
    const Qt::WindowFlags flags = Widget()->windowFlags();
    return TFrame{flags.testFlag(Qt::WindowCloseButtonHint), flags.testFlag(Qt::WindowMinimizeButtonHint),
                  flags.testFlag(Qt::WindowMaximizeButtonHint),
                  Widget()->minimumSize() != Widget()->maximumSize()};
  }
  vcl::TPoint ClientOrigin() const {
    const QPoint p = Widget()->mapToGlobal(QPoint(0, 0));
    return {p.x(), p.y()};
  }
  std::string IniPath() const { return exeDir_ + "/Zormi.ini"; }
  // "(none)" means the file could not be opened; an existing empty file gives an empty string.
  std::string IniText() const {
    QFile f(QString::fromStdString(IniPath()));
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : "(none)";
  }
  std::vector<std::string> MenuRows() {
    std::vector<std::string> rows;
    Describe(*vcl::NativeMenu(form_.PopupMenu), rows, "");
    return rows;
  }

 private:
  static std::pair<int, Qt::KeyboardModifiers> QtKey(TKey key) {
    switch (key) {
      case TKey::F5:
        return {Qt::Key_F5, Qt::NoModifier};
      case TKey::Escape:
        return {Qt::Key_Escape, Qt::NoModifier};
      case TKey::MenuKey:
        return {Qt::Key_Menu, Qt::NoModifier};
      case TKey::ShiftF10:
        return {Qt::Key_F10, Qt::ShiftModifier};
      case TKey::Left:
        return {Qt::Key_Left, Qt::NoModifier};
      case TKey::Up:
        return {Qt::Key_Up, Qt::NoModifier};
      case TKey::Right:
        return {Qt::Key_Right, Qt::NoModifier};
      case TKey::Down:
        return {Qt::Key_Down, Qt::NoModifier};
      case TKey::CtrlLeft:
        return {Qt::Key_Left, Qt::ControlModifier};
      case TKey::AltUp:
        return {Qt::Key_Up, Qt::AltModifier};
      case TKey::PadLeft:
        return {Qt::Key_Left, Qt::KeypadModifier};
      case TKey::PadUp:
        return {Qt::Key_Up, Qt::KeypadModifier};
      case TKey::PadRight:
        return {Qt::Key_Right, Qt::KeypadModifier};
      case TKey::PadDown:
        return {Qt::Key_Down, Qt::KeypadModifier};
      case TKey::Pad4:
        return {Qt::Key_4, Qt::KeypadModifier};
      case TKey::Pad8:
        return {Qt::Key_8, Qt::KeypadModifier};
      case TKey::Pad6:
        return {Qt::Key_6, Qt::KeypadModifier};
      case TKey::Pad2:
        return {Qt::Key_2, Qt::KeypadModifier};
    }
    // Reached only by a key without a case above; Key would then send key code 0.
    return {0, Qt::NoModifier};
  }
  static Qt::MouseButton QtButton(vcl::TMouseButton button) {
    return button == vcl::mbLeft    ? Qt::LeftButton
           : button == vcl::mbRight ? Qt::RightButton
                                    : Qt::MiddleButton;
  }
  void Mouse(QEvent::Type type, vcl::TMouseButton button, int x, int y) {
    const QPointF local(x, y);
    const Qt::MouseButton b = QtButton(button);
    // The last but one argument is the set of buttons held once the event has happened: the button
    // itself after a press, none after a release.
    QMouseEvent event(type, local, Widget()->mapToGlobal(local), b,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : b, Qt::NoModifier);
    // sendEvent returns only after the widget has handled the event, so a box run inside the
    // handler has been answered by the time Press or Release returns.
    QApplication::sendEvent(Widget(), &event);
  }
  void SetExeDir(const QString& dir) {
    exeDir_ = dir.toStdString();
    vcl::SetExeNameForTesting(exeDir_ + "/zormi");
  }
  static void Describe(QMenu& menu, std::vector<std::string>& rows, const std::string& indent) {
    for (QAction* action : menu.actions()) {
      rows.push_back(indent + (action->isSeparator() ? "-" : action->text().toStdString()));
      if (action->menu() != nullptr) Describe(*action->menu(), rows, indent + "  ");
    }
  }

  // Called every few milliseconds, inside whatever loop runs.
  void Answer() {
    // The callbacks and clicks below can run event loops of their own, in which the timer fires
    // again; without this guard the same window would be noted and answered twice.
    if (answering_) return;
    answering_ = true;
    // Popups come before modal windows, as a menu can be open above a dialog. A popup that is not
    // a QMenu falls through to the modal check.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      if (menu->isVisible()) AnswerMenu(menu);
    } else if (QWidget* modal = QApplication::activeModalWidget(); modal && modal->isVisible()) {
      if (auto* box = qobject_cast<QMessageBox*>(modal))
        AnswerBox(box);
      else
        AnswerDialog(modal);
    }
    answering_ = false;
  }
  void AnswerMenu(QMenu* menu) {
    menus.push_back({menu->pos().x(), menu->pos().y()});
    if (menuDuring) menuDuring();
    const std::vector<std::string> path = std::exchange(menuPath, {});
    // With an empty path nothing is clicked, and the loop below closes the menu as a user who
    // chooses nothing. It also closes what a click left open, so that the menu's loop can end.
    if (!path.empty()) {
      QStringList names;
      for (const std::string& name : path) names << QString::fromStdString(name);
      qt_testing::ClickMenuPath(menu, names);
    }
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  }
  void AnswerBox(QMessageBox* box) {
    boxes.push_back(box->windowTitle().toStdString() + " | " + box->text().toStdString());
    if (boxDuring) boxDuring();
    const bool question = box->button(QMessageBox::Yes) != nullptr;
    const int answer = boxAnswer != 0 ? boxAnswer : question ? kIdNo : kIdOk;
    // With boxAnswer at 0 a box that has Yes gets No, and one without it gets OK. With kIdYes set,
    // a box that has only OK yields null here.
    QAbstractButton* button = box->button(answer == kIdYes  ? QMessageBox::Yes
                                          : answer == kIdNo ? QMessageBox::No
                                                            : QMessageBox::Ok);
    // The box is closed even though the test has failed, since its loop would otherwise never
    // return to the test.
    if (button == nullptr) {
      ADD_FAILURE() << "the box has no such button: " << answer;
      box->done(0);
      return;
    }
    button->click();
  }
  void AnswerDialog(QWidget* dialog) {
    const TDialogPlan plan = std::exchange(dialogPlan, std::nullopt).value_or(TDialogPlan{});
    ++dialogSeen.count;
    if (dialog->objectName() == "colorDialog") {
      // Read before the plan changes the controls, so dialogSeen holds what the dialog opened
      // with.
      dialogSeen.colour = qt_testing::SpinRGB(dialog);
      if (plan.colour) qt_testing::SetSpinRGB(dialog, *plan.colour);
      // Pressed after the planned colour is set, so the controls already show that colour.
      if (plan.addCustom) qt_testing::Click(dialog, "add");
    } else if (dialog->objectName() == "fontDialog") {
      auto* family = qt_testing::Child<QListWidget>(dialog, "family");
      auto* size = qt_testing::Child<QLineEdit>(dialog, "size");
      if (family == nullptr || size == nullptr) return;
      dialogSeen.face = family->currentItem() ? family->currentItem()->text().toStdString() : "";
      dialogSeen.size = size->text().toInt();
      if (!plan.face.empty()) {
        // A face missing from the list fails the test and leaves the selection as it was.
        const auto items = family->findItems(QString::fromStdString(plan.face), Qt::MatchExactly);
        EXPECT_FALSE(items.isEmpty()) << plan.face;
        if (!items.isEmpty()) family->setCurrentItem(items.front());
      }
      if (plan.size != 0) size->setText(QString::number(plan.size));
      if (plan.underline) qt_testing::Child<QCheckBox>(dialog, "underline")->setChecked(true);
    } else {
      ADD_FAILURE() << "an unknown modal window: " << dialog->objectName().toStdString();
    }
    // Runs with the planned values already in the controls and the dialog still open. On cancel
    // the values have been entered too, so the form must discard them.
    if (plan.during) plan.during();
    qt_testing::Click(dialog, plan.ok ? "ok" : "cancel");
    // A dialog that OK left open (a value it refuses) is not left to hang the run.
    if (auto* d = qobject_cast<QDialog*>(dialog); d && d->isVisible()) d->reject();
  }

  QTemporaryDir dir_;
  std::string exeDir_;
  QTimer watch_;
  bool answering_ = false;
  // Declared last, so it is destroyed before the timer and the folder, though after the
  // destructor's body has run.
  TMainFrm form_;
};

}  // namespace window_testing
