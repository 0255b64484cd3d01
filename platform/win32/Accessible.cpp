// The client area of a form whose grid is accessible, as screen readers see it through MSAA: a table
// whose simple children (ids 1 to columns x rows, row by row) are its cells, each named by the form
// and described by its row and column, the form's focus cell holding the keyboard focus while the
// window does. oleacc and oleaut32 are loaded when a reader first asks, never at start-up: most runs
// have no reader. The events that tell readers of changes are user32's, which cost nothing when
// nobody listens.
#include <string>

#include "Win32Impl.h"
// After <windows.h>.
#include <oleacc.h>

namespace vcl {

// Debian's mingw-w64 import library carries a wrong IID_IAccessible: ours, from the interface's
// documentation.
const IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

namespace {

const IID kIidUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID kIidDispatch = {0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// What the object needs of oleacc, oleaut32 and ole32, had on the first question.
struct TOleacc {
  LRESULT(WINAPI* LresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
  HRESULT(WINAPI* CreateStdAccessibleObject)(HWND, LONG, REFIID, void**) = nullptr;
  BSTR(WINAPI* SysAllocString)(const OLECHAR*) = nullptr;
  bool Ready() const { return LresultFromObject && CreateStdAccessibleObject && SysAllocString; }
};

template <class TFunction>
void Find(TFunction& function, HMODULE module, const char* name) {
  if (module) function = reinterpret_cast<TFunction>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const TOleacc& Oleacc() {
  static const TOleacc oleacc = [] {
    TOleacc found;
    const HMODULE acc = LoadLibraryW(L"oleacc.dll");
    Find(found.LresultFromObject, acc, "LresultFromObject");
    Find(found.CreateStdAccessibleObject, acc, "CreateStdAccessibleObject");
    Find(found.SysAllocString, LoadLibraryW(L"oleaut32.dll"), "SysAllocString");
    // The object is marshalled to the reader through COM, which this thread has not needed so far.
    HRESULT(WINAPI * initialize)(LPVOID, DWORD) = nullptr;
    Find(initialize, LoadLibraryW(L"ole32.dll"), "CoInitializeEx");
    if (initialize) initialize(nullptr, COINIT_APARTMENTTHREADED);
    return found;
  }();
  return oleacc;
}

// A cell's child id, row by row from 1; 0 for a cell outside the grid.
long ChildOf(const TAccessibleGrid& grid, TPoint cell) {
  if (cell.X < 1 || cell.X > grid.Columns || cell.Y < 1 || cell.Y > grid.Rows) return 0;
  return static_cast<long>(cell.Y - 1) * grid.Columns + cell.X;
}

// The child id of the cell a reader's focus stands on, or 0 when the grid names none.
long FocusChild(const TAccessibleGrid& grid) { return grid.FocusCell ? ChildOf(grid, grid.FocusCell()) : 0; }

}  // namespace

class TAccessibleClient::TObject final : public IAccessible {
 public:
  TObject(HWND window, TForm& form) : window_(window), form_(&form) {}
  // The window is going: readers that still hold the object get errors from now on.
  void Disconnect() { form_ = nullptr; }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, kIidUnknown) || IsEqualIID(iid, kIidDispatch) || IsEqualIID(iid, kIidAccessible)) {
      *object = static_cast<IAccessible*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // Readers call IAccessible's methods directly; there is no type library to dispatch through.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  // The window's own object, named by its caption, holds the client area.
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    if (parent == nullptr) return E_POINTER;
    *parent = nullptr;
    if (form_ == nullptr) return RPC_E_DISCONNECTED;
    return Oleacc().CreateStdAccessibleObject(window_, OBJID_WINDOW, kIidDispatch,
                                              reinterpret_cast<void**>(parent));
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    if (count == nullptr) return E_POINTER;
    if (form_ == nullptr) return RPC_E_DISCONNECTED;
    *count = Cells();
    return S_OK;
  }
  // The cells are simple elements, told by their ids: no object of their own.
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (form_ == nullptr) return RPC_E_DISCONNECTED;
    return Child(child) > 0 ? S_FALSE : E_INVALIDARG;
  }
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    return Text(child, name, [this](long id) {
      if (id == CHILDID_SELF) {
        wchar_t caption[256] = L"";
        GetWindowTextW(window_, caption, 256);
        return std::wstring(caption);
      }
      return Widen(Grid().CellName(Column(id), Row(id)));
    });
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override { return None(child, value); }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    return Text(child, description, [this](long id) {
      if (id == CHILDID_SELF) return std::wstring();
      return Widen("строка " + std::to_string(Row(id)) + ", столбец " + std::to_string(Column(id)));
    });
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    return Number(child, role,
                  [](long id) { return id == CHILDID_SELF ? ROLE_SYSTEM_TABLE : ROLE_SYSTEM_CELL; });
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return Number(child, state, [this](long id) -> long {
      const long focused = GetFocus() == window_ ? STATE_SYSTEM_FOCUSED : 0;
      if (id == CHILDID_SELF) return STATE_SYSTEM_FOCUSABLE | focused;
      return STATE_SYSTEM_READONLY | STATE_SYSTEM_FOCUSABLE | (id == FocusChild(Grid()) ? focused : 0);
    });
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return None(child, help); }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT, long* topic) override {
    if (file) *file = nullptr;
    if (topic) *topic = 0;
    return S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return None(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    if (focus == nullptr) return E_POINTER;
    focus->vt = VT_EMPTY;
    if (form_ == nullptr) return RPC_E_DISCONNECTED;
    if (GetFocus() != window_) return S_FALSE;
    // The focus cell has the focus inside the table; a grid that names none keeps it on the table.
    const long child = FocusChild(Grid());
    focus->vt = VT_I4;
    focus->lVal = child > 0 ? child : CHILDID_SELF;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    if (selection == nullptr) return E_POINTER;
    selection->vt = VT_EMPTY;
    return form_ == nullptr ? RPC_E_DISCONNECTED : S_FALSE;
  }
  // A click moves a tile, but a reader's default action would need the cell's click in logical
  // pixels, which only the form knows: none for now.
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    return None(child, action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    if (left == nullptr || top == nullptr || width == nullptr || height == nullptr) return E_POINTER;
    *left = *top = *width = *height = 0;
    const long id = Child(child);
    if (id < 0) return form_ == nullptr ? RPC_E_DISCONNECTED : E_INVALIDARG;
    RECT r;
    GetClientRect(window_, &r);
    if (id != CHILDID_SELF) r = CellRect(r, Column(id), Row(id));
    MapWindowPoints(window_, nullptr, reinterpret_cast<POINT*>(&r), 2);
    *left = r.left;
    *top = r.top;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    if (end == nullptr) return E_POINTER;
    end->vt = VT_EMPTY;
    const long id = Child(start);
    if (id < 0) return form_ == nullptr ? RPC_E_DISCONNECTED : E_INVALIDARG;
    const TAccessibleGrid& grid = Grid();
    long to = 0;
    if (id == CHILDID_SELF) {
      if (direction == NAVDIR_FIRSTCHILD) to = 1;
      if (direction == NAVDIR_LASTCHILD) to = Cells();
      // The table's siblings are the window's: its own object answers for them.
    } else {
      const int col = Column(id), row = Row(id);
      switch (direction) {
        case NAVDIR_NEXT:
          to = id < Cells() ? id + 1 : 0;
          break;
        case NAVDIR_PREVIOUS:
          to = id - 1;
          break;
        case NAVDIR_LEFT:
          to = col > 1 ? id - 1 : 0;
          break;
        case NAVDIR_RIGHT:
          to = col < grid.Columns ? id + 1 : 0;
          break;
        case NAVDIR_UP:
          to = row > 1 ? id - grid.Columns : 0;
          break;
        case NAVDIR_DOWN:
          to = row < grid.Rows ? id + grid.Columns : 0;
          break;
        default:
          break;
      }
    }
    if (to <= 0) return S_FALSE;
    end->vt = VT_I4;
    end->lVal = to;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* at) override {
    if (at == nullptr) return E_POINTER;
    at->vt = VT_EMPTY;
    if (form_ == nullptr) return RPC_E_DISCONNECTED;
    POINT p{x, y};
    ScreenToClient(window_, &p);
    RECT client;
    GetClientRect(window_, &client);
    if (!PtInRect(&client, p)) return S_FALSE;
    at->vt = VT_I4;
    at->lVal = CHILDID_SELF;
    const TAccessibleGrid& grid = Grid();
    for (int row = 1; row <= grid.Rows; ++row)
      for (int col = 1; col <= grid.Columns; ++col) {
        const RECT cell = CellRect(client, col, row);
        if (PtInRect(&cell, p)) at->lVal = ChildOf(grid, {col, row});
      }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return DISP_E_MEMBERNOTFOUND; }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  ~TObject() = default;

  const TAccessibleGrid& Grid() const { return form_->AccessibleGrid(); }
  long Cells() const { return static_cast<long>(Grid().Columns) * Grid().Rows; }
  int Column(long id) const { return static_cast<int>((id - 1) % Grid().Columns) + 1; }
  int Row(long id) const { return static_cast<int>((id - 1) / Grid().Columns) + 1; }
  // The cell's share of the client area: the grid divides it evenly.
  RECT CellRect(const RECT& client, int col, int row) const {
    const TAccessibleGrid& grid = Grid();
    return {client.right * (col - 1) / grid.Columns, client.bottom * (row - 1) / grid.Rows,
            client.right * col / grid.Columns, client.bottom * row / grid.Rows};
  }
  // The child's id (CHILDID_SELF for the table itself), or -1 for none of ours or a window gone.
  long Child(const VARIANT& child) const {
    if (form_ == nullptr || child.vt != VT_I4) return -1;
    return child.lVal >= 0 && child.lVal <= Cells() ? child.lVal : -1;
  }
  template <class TMake>
  HRESULT Text(const VARIANT& child, BSTR* text, TMake make) const {
    if (text == nullptr) return E_POINTER;
    *text = nullptr;
    const long id = Child(child);
    if (id < 0) return form_ == nullptr ? RPC_E_DISCONNECTED : E_INVALIDARG;
    const std::wstring made = make(id);
    if (made.empty()) return S_FALSE;
    *text = Oleacc().SysAllocString(made.c_str());
    return *text ? S_OK : E_OUTOFMEMORY;
  }
  // A number that answers for child (a role, a state), as made for its id.
  template <class TMake>
  HRESULT Number(const VARIANT& child, VARIANT* number, TMake make) const {
    if (number == nullptr) return E_POINTER;
    number->vt = VT_EMPTY;
    const long id = Child(child);
    if (id < 0) return form_ == nullptr ? RPC_E_DISCONNECTED : E_INVALIDARG;
    number->vt = VT_I4;
    number->lVal = make(id);
    return S_OK;
  }
  HRESULT None(const VARIANT& child, BSTR* text) const {
    return Text(child, text, [](long) { return std::wstring(); });
  }

  HWND window_;
  TForm* form_;
  ULONG references_ = 1;  // the client's own
};

TAccessibleClient::~TAccessibleClient() { Disconnect(); }

void TAccessibleClient::Disconnect() {
  if (object_ == nullptr) return;
  object_->Disconnect();
  object_->Release();
  object_ = nullptr;
}

std::optional<LRESULT> TAccessibleClient::Answer(HWND window, TForm& form, WPARAM wParam, LPARAM lParam) {
  if (static_cast<LONG>(static_cast<DWORD>(lParam)) != OBJID_CLIENT || form.AccessibleGrid().Columns <= 0 ||
      form.AccessibleGrid().Rows <= 0)
    return std::nullopt;
  const TOleacc& oleacc = Oleacc();
  if (!oleacc.Ready()) return std::nullopt;
  if (object_ == nullptr) object_ = new TObject(window, form);
  return oleacc.LresultFromObject(kIidAccessible, wParam, static_cast<IAccessible*>(object_));
}

void NotifyCellsChanged(HWND window, const TAccessibleGrid& grid, const std::vector<TPoint>& cells) {
  if (window == nullptr || grid.Columns <= 0) return;
  for (const TPoint& cell : cells)
    if (const long child = ChildOf(grid, cell))
      NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, window, OBJID_CLIENT, child);
  // Last, so that the cell the reader lands on is heard by its new name.
  NotifyFocusCell(window, grid);
}

void NotifyFocusCell(HWND window, const TAccessibleGrid& grid) {
  if (window == nullptr || GetFocus() != window) return;
  if (const long child = FocusChild(grid)) NotifyWinEvent(EVENT_OBJECT_FOCUS, window, OBJID_CLIENT, child);
}

}  // namespace vcl
