// The program's entry: the application, its main window, and the event loop until it closes.
#include "Application.h"
#include "MainWin.h"

int main() {
  vcl::Application->Initialize();
  vcl::Application->Title = "Зорми";
  vcl::Application->CreateForm(MainFrm);
  return vcl::Application->Run();
}
