// A main window with its own settings file and the message box, beep and error box replaced by
// recorders.
#pragma once

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "Application.h"
#include "ExePath.h"
#include "MainWin.h"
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
  }
  ~TWindow() {
    win::SetMessageBoxHook({});
    win::SetMessageBeepHook({});
    vcl::SetErrorBoxHook({});
    vcl::SetExeNameForTesting({});
  }

  QString IniPath() const { return dir.filePath("Zormi.ini"); }
  QWidget* Widget() const { return form.Handle(); }

  void Show() {
    form.Show();
    (void)QTest::qWaitForWindowExposed(Widget());
  }
  // What the window shows on the screen now, without a paint event.
  QImage Screen() const {
    return Widget()->screen()->grabWindow(Widget()->winId()).toImage().convertToFormat(QImage::Format_RGB32);
  }

  QTemporaryDir dir;
  std::vector<std::string> calls;   // beeps and questions, in order
  std::vector<std::string> errors;  // texts of error boxes
  int answer = win::IDNO;
  TMainFrm form;
};

}  // namespace ui_testing
