// comdlg32 loaded at the first font or colour dialog, not at start-up.
#include <stdexcept>

#include "Win32Impl.h"

namespace vcl {

namespace {

// comdlg32 serves only the font and colour dialogs, and under Wine it brings winspool and the
// printer interface with it: loaded at start-up it would cost every start for a dialog that most
// never open.
std::wstring& LibraryName() {
  static std::wstring name = L"comdlg32.dll";
  return name;
}

}  // namespace

void* CommonDialogProc(const char* name) {
  const HMODULE library = LoadLibraryW(LibraryName().c_str());
  const FARPROC function = library ? GetProcAddress(library, name) : nullptr;
  if (function == nullptr)
    throw std::runtime_error("Unable to open the dialog: " + Narrow(LibraryName()) + " (" + name +
                             ") cannot be loaded, error " + std::to_string(GetLastError()));
  // Kept loaded for the rest of the run, as an import would be.
  return reinterpret_cast<void*>(function);
}

void SetCommonDialogLibraryForTesting(const std::wstring& name) {
  LibraryName() = name.empty() ? L"comdlg32.dll" : name;
}

}  // namespace vcl
