/* The least Win32 program that shows what zormi.exe's first frame shows: a fixed 200 x 200 window
 * in the middle of the screen with the solved board, 15 raised cells and a gap, each drawn with
 * FillRect, MoveToEx/LineTo and DrawTextW in MS Sans Serif 8. It imports user32, gdi32 and kernel32
 * only, and is the floor that bench/wine-bench.sh holds zormi.exe's start-up against.
 *   x86_64-w64-mingw32-gcc -O2 -mwindows least-win32.c -o least-win32.exe
 */
#define WIN32_LEAN_AND_MEAN
#ifndef UNICODE
#define UNICODE
#endif
#include <windows.h>

static HFONT font;

static void Line(HDC dc, COLORREF colour, int x1, int y1, int x2, int y2) {
  SetDCPenColor(dc, colour);
  MoveToEx(dc, x1, y1, NULL);
  LineTo(dc, x2, y2);
}

static void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  const COLORREF face = GetSysColor(COLOR_BTNFACE), frame = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF light = RGB(255, 255, 255);
  SelectObject(dc, GetStockObject(DC_PEN));
  SelectObject(dc, font);
  SetBkColor(dc, face);
  SetTextColor(dc, RGB(0, 0, 0));
  SetDCBrushColor(dc, face);
  for (int cell = 0; cell < 16; ++cell) {
    const int l = cell % 4 * 50, t = cell / 4 * 50;
    RECT r = {l, t, l + 50, t + 50};
    FillRect(dc, &r, (HBRUSH)GetStockObject(DC_BRUSH));
    if (cell == 15) continue;
    Line(dc, frame, l, t, l + 48, t);
    Line(dc, frame, l + 48, t, l + 48, t + 48);
    Line(dc, frame, l + 48, t + 48, l, t + 48);
    Line(dc, frame, l, t + 48, l, t);
    Line(dc, light, l + 1, t + 1, l + 48, t + 1);
    Line(dc, light, l + 1, t + 1, l + 1, t + 48);
    Line(dc, RGB(0, 0, 0), l + 49, t, l + 49, t + 50);
    Line(dc, RGB(0, 0, 0), l, t + 49, l + 50, t + 49);
    wchar_t text[3] = {0};
    const int n = cell + 1;
    if (n >= 10) {
      text[0] = L'1';
      text[1] = (wchar_t)(L'0' + n % 10);
    } else {
      text[0] = (wchar_t)(L'0' + n);
    }
    DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  EndPaint(window, &ps);
}

static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR command, int show) {
  (void)previous;
  (void)command;
  WNDCLASSW wc = {0};
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  wc.lpszClassName = L"LeastBoard";
  RegisterClassW(&wc);
  font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, L"MS Sans Serif");
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT r = {0, 0, 200, 200};
  AdjustWindowRect(&r, style, FALSE);
  const int w = r.right - r.left, h = r.bottom - r.top;
  HWND window = CreateWindowW(L"LeastBoard", L"Board", style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                              (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, NULL, NULL, instance, NULL);
  ShowWindow(window, show);
  UpdateWindow(window);
  MSG msg;
  while (GetMessageW(&msg, NULL, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
