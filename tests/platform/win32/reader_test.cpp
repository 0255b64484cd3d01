// The game as a screen reader in another process reads it through oleacc: zormi.exe started from a
// folder of its own, its board walked with AccessibleChildren before and after a click and a key
// move, with the cell that holds the focus, and the events that each move and each return of the
// focus told caught by a WinEvent hook, as readers catch them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TempDir.h"
#include "Win32Drive.h"
// After <windows.h>.
#include <oleacc.h>

namespace {

using win32_testing::Pump;
using win32_testing::WindowText;

// IAccessible as its documentation gives it: Debian's import library has another.
const IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

VARIANT Child(long id) {
  VARIANT child{};
  child.vt = VT_I4;
  child.lVal = id;
  return child;
}

// A cell as a reader speaks it: role, name and description, and its focus (every cell can take it).
std::string Cell(IAccessible* board, long id) {
  VARIANT role{}, state{};
  BSTR name = nullptr, description = nullptr;
  std::string spoken =
      SUCCEEDED(board->get_accRole(Child(id), &role)) && role.vt == VT_I4 && role.lVal == ROLE_SYSTEM_CELL
          ? "cell"
          : "not a cell";
  spoken += " " + (board->get_accName(Child(id), &name) == S_OK ? vcl::Narrow(name) : "(no name)");
  spoken += ", " + (board->get_accDescription(Child(id), &description) == S_OK ? vcl::Narrow(description)
                                                                               : "(no description)");
  SysFreeString(name);
  SysFreeString(description);
  if (board->get_accState(Child(id), &state) != S_OK || state.vt != VT_I4) return spoken + ", (no state)";
  if ((state.lVal & STATE_SYSTEM_FOCUSABLE) == 0) spoken += ", not focusable";
  if (state.lVal & STATE_SYSTEM_FOCUSED) spoken += ", focused";
  return spoken;
}

// The child that the board says has the keyboard focus: "none" when it says no child has it.
std::string Focus(IAccessible* board) {
  VARIANT focus{};
  const HRESULT result = board->get_accFocus(&focus);
  if (FAILED(result)) return "error";
  if (focus.vt == VT_EMPTY) return "none";
  if (focus.vt != VT_I4) {
    VariantClear(&focus);
    return "an object";
  }
  return std::to_string(focus.lVal);
}

// The board's focus once it is that, or as it is after 5 seconds: the window system moves the
// keyboard focus between processes in messages of its own, not at once.
std::string AwaitFocus(IAccessible* board, const std::string& expected) {
  std::string focus = Focus(board);
  for (int i = 0; i < 100 && focus != expected; ++i) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Pump();
    focus = Focus(board);
  }
  return focus;
}

// Every child of the board that AccessibleChildren gives, as spoken.
std::vector<std::string> Walk(IAccessible* board) {
  long count = 0;
  EXPECT_EQ(board->get_accChildCount(&count), S_OK);
  std::vector<VARIANT> children(static_cast<std::size_t>(count));
  long obtained = 0;
  EXPECT_EQ(AccessibleChildren(board, 0, count, children.data(), &obtained), S_OK);
  std::vector<std::string> spoken;
  for (long i = 0; i < obtained; ++i) {
    const VARIANT& child = children[static_cast<std::size_t>(i)];
    spoken.push_back(child.vt == VT_I4 ? std::to_string(child.lVal) + ": " + Cell(board, child.lVal)
                                       : "an object");
    VariantClear(&children[static_cast<std::size_t>(i)]);
  }
  return spoken;
}

// The board with these names row by row, the cell with the child id focused (none for 0) having the
// focus.
std::vector<std::string> Expected(const std::vector<std::string>& names, long focused) {
  std::vector<std::string> spoken;
  for (std::size_t i = 0; i < names.size(); ++i)
    spoken.push_back(std::to_string(i + 1) + ": cell " + names[i] + ", строка " + std::to_string(i / 4 + 1) +
                     ", столбец " + std::to_string(i % 4 + 1) +
                     (static_cast<long>(i) + 1 == focused ? ", focused" : ""));
  return spoken;
}

// The name changes and focus events of the game's client area, in the order they came: "name 15",
// "focus 16" (0 for the client area itself).
std::vector<std::string> told;
HWND toldBy = nullptr;
void CALLBACK Told(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD) {
  if (window != toldBy || object != OBJID_CLIENT) return;
  if (event == EVENT_OBJECT_NAMECHANGE) told.push_back("name " + std::to_string(child));
  if (event == EVENT_OBJECT_FOCUS) told.push_back("focus " + std::to_string(child));
}

TEST(Reader, ReadsTheBoardOfTheRunningGameAndHearsAMove) {
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
  // From a folder of its own: the look it saves on closing goes there.
  const vcl::testing::TempDir dir;
  const std::wstring exe = vcl::Widen(dir.File("zormi.exe"));
  // The build's program, on Wine's drive for the Linux file system.
  const std::wstring built = L"Z:" + vcl::Widen(ZORMI_EXE);
  ASSERT_TRUE(CopyFileW(built.c_str(), exe.c_str(), FALSE)) << ZORMI_EXE;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION game{};
  std::wstring command = L"\"" + exe + L"\"";
  ASSERT_TRUE(CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &game));
  WaitForInputIdle(game.hProcess, 10000);
  HWND window = nullptr;
  for (int i = 0; i < 200 && window == nullptr; ++i) {
    window = FindWindowW(L"ZormiForm", nullptr);
    if (window == nullptr || !IsWindowVisible(window)) {
      window = nullptr;
      Sleep(50);
    }
  }
  ASSERT_NE(window, nullptr) << "the game's window did not appear";
  EXPECT_EQ(WindowText(window), "Зорми");

  IAccessible* board = nullptr;
  ASSERT_EQ(AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT), kIidAccessible,
                                       reinterpret_cast<void**>(&board)),
            S_OK);
  VARIANT role{};
  BSTR name = nullptr;
  EXPECT_EQ(board->get_accRole(Child(CHILDID_SELF), &role), S_OK);
  EXPECT_EQ(role.vt == VT_I4 ? role.lVal : -1, ROLE_SYSTEM_TABLE);
  ASSERT_EQ(board->get_accName(Child(CHILDID_SELF), &name), S_OK);
  EXPECT_EQ(vcl::Narrow(name), "Зорми");
  SysFreeString(name);

  std::vector<std::string> names;
  for (int tile = 1; tile <= 15; ++tile) names.push_back(std::to_string(tile));
  names.push_back("пусто");
  // The reader starts on the gap.
  EXPECT_EQ(AwaitFocus(board, "16"), "16");
  EXPECT_EQ(Walk(board), Expected(names, 16));

  // A click on 15, beside the gap, then Down, which slides 11 down into the gap the click left: each
  // time the reader hears the two cells the move changed and then stands on the tile that moved.
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  toldBy = window;
  const HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_NAMECHANGE, nullptr, Told,
                                             process, 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_NE(hook, nullptr);
  // The events told until that many have come, and then all that the game told before it answered
  // one more question: the events of a handler are all there once the game's thread is past it.
  const auto hear = [board](std::size_t events) {
    for (int i = 0; i < 100 && told.size() < events; ++i) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      Pump();
    }
    Focus(board);
    Pump();
    return std::exchange(told, {});
  };
  PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 185));
  PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(120, 185));
  EXPECT_EQ(hear(3), (std::vector<std::string>{"name 15", "name 16", "focus 16"}));
  std::swap(names[14], names[15]);
  EXPECT_EQ(Focus(board), "16");
  EXPECT_EQ(Walk(board), Expected(names, 16));
  PostMessageW(window, WM_KEYDOWN, VK_DOWN, 1);
  PostMessageW(window, WM_KEYUP, VK_DOWN, 0xC0000001);
  EXPECT_EQ(hear(3), (std::vector<std::string>{"name 11", "name 15", "focus 15"}));
  std::swap(names[10], names[14]);
  EXPECT_EQ(Focus(board), "15");
  EXPECT_EQ(Walk(board), Expected(names, 15));

  // With a window of ours in front no cell has the focus, and a move (a posted key still reaches the
  // game) tells only the names. Back in front, the reader lands on the cell of the tile that moved.
  const HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100,
                                     nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_NE(other, nullptr);
  SetForegroundWindow(other);
  EXPECT_EQ(AwaitFocus(board, "none"), "none");
  EXPECT_EQ(hear(0), (std::vector<std::string>{}));
  EXPECT_EQ(Walk(board), Expected(names, 0));
  PostMessageW(window, WM_KEYDOWN, VK_DOWN, 1);
  PostMessageW(window, WM_KEYUP, VK_DOWN, 0xC0000001);
  EXPECT_EQ(hear(2), (std::vector<std::string>{"name 7", "name 11"}));
  std::swap(names[6], names[10]);
  EXPECT_EQ(Walk(board), Expected(names, 0));
  SetForegroundWindow(window);
  std::vector<std::string> back = hear(1);
  // Windows tells the window's own focus first; Wine 8 does not.
  if (!back.empty() && back.front() == "focus 0") back.erase(back.begin());
  EXPECT_EQ(back, (std::vector<std::string>{"focus 11"}));
  EXPECT_EQ(Focus(board), "11");
  EXPECT_EQ(Walk(board), Expected(names, 11));
  DestroyWindow(other);
  UnhookWinEvent(hook);
  board->Release();

  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(WaitForSingleObject(game.hProcess, 10000), WAIT_OBJECT_0) << "the game did not close";
  DWORD code = 1;
  GetExitCodeProcess(game.hProcess, &code);
  EXPECT_EQ(code, 0u);
  CloseHandle(game.hThread);
  CloseHandle(game.hProcess);
  CoUninitialize();
}

}  // namespace
