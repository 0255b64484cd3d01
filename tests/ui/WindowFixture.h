// A main window with its own settings file and the message box, beep and error box replaced by
// recorders; running its menu's commands.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "Application.h"
#include "ExePath.h"
#include "IniKeys.h"
#include "MainWin.h"
#include "QtDrive.h"
#include "QtImpl.h"
#include "WinUser.h"

namespace ui_testing {

class TWindow {
 public:
  // ini: the settings file's text before the start; nullptr for none.
  explicit TWindow(const char* ini = nullptr) {
    vcl::SetExeNameForTesting(dir.filePath("zormi").toStdString());
    if (ini != nullptr) {
      QFile f(IniPath());
      f.open(QIODevice::WriteOnly);
      f.write(ini);
    }
    win::SetMessageBoxHook(
        [this](win::HWND, const std::string& text, const std::string& caption, win::UINT type) {
          calls.push_back("ask " + text + " | " + caption + " | " + std::to_string(type));
          return answer;
        });
    win::SetMessageBeepHook([this](win::UINT type) { calls.push_back("beep " + std::to_string(type)); });
    vcl::SetErrorBoxHook([this](const std::string& text, const std::string&) { errors.push_back(text); });
    auto& surface = static_cast<vcl::TImageSurface&>(*form.Canvas.Surface());
    const auto show = surface.OnChange;
    surface.OnChange = [this, show](const QRect& area) {
      if (!painting_) ++drawn;
      if (show) show(area);
    };
    const auto paint = form.OnPaint;
    form.OnPaint = [this, paint](vcl::TObject* sender) {
      painting_ = true;
      paint(sender);
      painting_ = false;
    };
  }
  ~TWindow() {
    win::SetMessageBoxHook({});
    win::SetMessageBeepHook({});
    vcl::SetErrorBoxHook({});
    vcl::SetExeNameForTesting({});
  }

  QString IniPath() const { return dir.filePath("Zormi.ini"); }
  QWidget* Widget() const { return vcl::FormWidget(form); }

  void Show() {
    form.Show();
    (void)QTest::qWaitForWindowExposed(Widget());
  }
  // What the window shows on the screen now, without a paint event.
  QImage Screen() const {
    return Widget()->screen()->grabWindow(Widget()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }

  // Presses and releases the right button at the client point (x, y), which opens the live menu.
  void RightClick(QPoint at = QPoint(100, 100)) {
    QTest::mousePress(Widget(), Qt::RightButton, {}, at);
    QTest::mouseRelease(Widget(), Qt::RightButton, {}, at);
  }
  // A key pressed and released as the window system delivers it to the window.
  void Key(Qt::Key key) { QTest::keyClick(Widget()->windowHandle(), key); }

  QTemporaryDir dir;
  std::vector<std::string> calls;   // beeps and questions, in order
  std::vector<std::string> errors;  // texts of error boxes
  int answer = win::IDNO;
  int drawn = 0;  // drawing calls on the canvas outside paint events
  TMainFrm form;

 private:
  bool painting_ = false;
};

// Chooses the item at path in the menu opened by a right click and, when drive is given, drives
// the modal box that the item opens. Returns once the item's handler has run.
inline void RunCommand(TWindow& w, const QStringList& path, const std::function<void(QWidget*)>& drive = {}) {
  qt_testing::WhenMenuOpen([path, drive](QMenu* menu) {
    if (drive) qt_testing::WhenModalOpen(drive);
    qt_testing::ClickMenuPath(menu, path);
  });
  w.RightClick();
}

// How many of the nine settings keys the file holds; -1 when it cannot be read.
inline int IniKeys(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? vcl::testing::IniKeys(f.readAll().toStdString()) : -1;
}

}  // namespace ui_testing
