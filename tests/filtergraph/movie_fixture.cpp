/*
 * Carries the filter graph tests: loads the four Xtras into a test host, builds graphs and filter
 * chains as script objects, and reads results back as values, BMP pixels or screenshots. SetUp
 * must succeed before an object is made, since each comes from one of its modules. The fixture
 * owns all objects and filter answers, so tests hold plain references, and TearDown lets them go
 * before it asks the modules whether they can unload. WaitFor keeps this thread's messages moving
 * while a test waits for playback, and StageWindow gives the video a real window to draw in.
 */
#include "movie_fixture.h"

#include <cstdlib>

#include "bmp_reading.h"
#include "moa_ids.h"
#include "utf8.h"

using namespace testhost;

namespace filtergraph_test {
namespace {

constexpr DWORD kPatienceMs = 60000;  // only bounds a hang

using wide_text::Utf8;

}  // namespace

// Without the variable the path would be just a backslash and the name; SetUp fails the test
// before that can matter.
std::string Clip(const std::string& name) {
  const char* folder = getenv("FILTERGRAPH_CLIPS");
  return std::string(folder ? folder : "") + "\\" + name;
}

Picture ReadPicture(const std::wstring& path) {
  // A file that cannot be read is "<missing>": shorter than any BMP.
  const bmp_test::BmpContents bmp = bmp_test::ParseBottomUpBmp(file_xtra_test::ReadFileBytes(path));
  Picture picture;
  // The parser's own complaint comes first; the depth is judged only when it found none.
  picture.problem = bmp.problem.empty() && bmp.bytesPerPixel != 3 ? "not 24 bits" : bmp.problem;
  // On a problem the size stays 0 and the pixels empty, so callers check problem before they use
  // either.
  if (!picture.problem.empty()) return picture;
  picture.width = bmp.width;
  picture.height = bmp.height;
  // Rows are joined without gaps, because Picture::At finds a pixel at (y * width + x) * 3.
  for (const std::string& row : bmp.rows)
    picture.pixels.insert(picture.pixels.end(), row.begin(), row.end());
  return picture;
}

void Movie::SetUp() {
  ScratchFolderTest::SetUp();
  // A failed ASSERT leaves SetUp, and gtest then skips the test body but still runs TearDown.
  ASSERT_NE(getenv("FILTERGRAPH_CLIPS"), nullptr) << "run through on_display.sh";
  graphModule = std::make_unique<XtraModule>(host, XtraPath(L"FilterGraph.x32"));
  chainModule = std::make_unique<XtraModule>(host, XtraPath(L"FrameSieveChain.x32"));
  elementModule = std::make_unique<XtraModule>(host, XtraPath(L"ImageFilter.x32"));
  filterModule = std::make_unique<XtraModule>(host, XtraPath(L"IBaseFilter.x32"));
  ASSERT_TRUE(graphModule->Loaded() && chainModule->Loaded() && elementModule->Loaded() &&
              filterModule->Loaded());
  // FrameSieveChain's IBaseFilter() makes objects of the class it registers.
  ASSERT_EQ(filterModule->Register(), 0);
}

// Answers and objects go before the unload check, as a live one would keep its module busy.
// Popping from the back frees the newest first, so a chain's elements go before the chain.
void Movie::TearDown() {
  filterObjects.clear();
  while (!objects.empty()) objects.pop_back();
  // ImageFilter's elements whose address was handed out stay until the
  // module goes, as its guide says: only the other two must be free to go.
  const std::pair<const char*, XtraModule*> modules[] = {{"FilterGraph", graphModule.get()},
                                                         {"FrameSieveChain", chainModule.get()},
                                                         {"IBaseFilter", filterModule.get()}};
  // A module pointer is still null when SetUp stopped early.
  for (const auto& [name, module] : modules)
    if (module) {
      EXPECT_EQ(module->canUnloadNow(), 0) << name << "'s objects are still alive";
    }
  ScratchFolderTest::TearDown();
}

// The list holds pointers, so the reference stays good when later objects make the list grow.
ScriptObject& Movie::NewGraph() {
  objects.push_back(std::make_unique<ScriptObject>(host, graphModule->New()));
  return *objects.back();
}

ScriptObject& Movie::NewChain(std::vector<std::string> kinds) {
  objects.push_back(std::make_unique<ScriptObject>(host, chainModule->New()));
  ScriptObject& chain = *objects.back();
  for (const std::string& kind : kinds) {
    objects.push_back(std::make_unique<ScriptObject>(host, elementModule->New()));
    ScriptObject& element = *objects.back();
    EXPECT_EQ(element.Set("Kind", kind), 0);
    // The element is passed by its address as an integer, the way a script would hand it over; the
    // calls run in the order of kinds, which sets the order in the chain.
    chain.Call("AppendFilter", {static_cast<int>(element.Get("Pointer").value.Int())});
  }
  return chain;
}

// The answer is kept until TearDown, so the returned value and what its Raw() gives outlast the
// call.
const Value& Movie::FilterObject(ScriptObject& chain) {
  filterObjects.push_back(std::make_unique<Answer>(chain.Call("IBaseFilter")));
  EXPECT_EQ(filterObjects.back()->value.Type(), kObject);
  return filterObjects.back()->value;
}

// Goes past the script layer: the integer in Pointer is turned back into the COM object and asked
// for its filter interface. The caller must Release the result, which is null if the query fails.
IBaseFilter* Movie::FilterOf(ScriptObject& chain) {
  auto* native =
      reinterpret_cast<IUnknown*>(static_cast<intptr_t>(chain.Get("Pointer").value.Int()));
  IBaseFilter* filter = nullptr;
  EXPECT_EQ(native->QueryInterface(IID_IBaseFilter, reinterpret_cast<void**>(&filter)), S_OK);
  return filter;
}

// A wrong status or type is recorded as a failure, but the test runs on. An answer that is no
// integer gives -1, which matches neither the 0 nor the 1 that tests compare with.
long Movie::Int(const Answer& answer) {
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.value.Type(), kInteger) << answer.value.Format();
  return answer.value.Type() == kInteger ? answer.value.Int() : -1;
}

std::string Movie::Text(ScriptObject& object, const char* property) {
  return object.Get(property).value.Str();
}

std::string Movie::Utf8Path(const std::wstring& relative) const { return Utf8(Path(relative)); }

// The condition is tested before the clock and before any message is dispatched, so one that
// already holds returns at once. Dispatching matters because windows of this thread get their
// posted messages only here.
bool Movie::WaitFor(const std::function<bool()>& done) {
  const ULONGLONG deadline = GetTickCount64() + kPatienceMs;
  while (!done()) {
    if (GetTickCount64() > deadline) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
  return true;
}

StageWindow::StageWindow(int width, int height, COLORREF colour) {
  brush_ = CreateSolidBrush(colour);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hbrBackground = brush_;
  windowClass.lpszClassName = L"filtergraph test stage";
  RegisterClassW(&windowClass);
  RECT frame = {0, 0, width, height};
  // Grows the wanted client size by borders and title. The left and top edges turn negative, hence
  // the differences passed as width and height below.
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  window_ = CreateWindowW(L"filtergraph test stage", L"Stage",
                          WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 20, 20,
                          frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                          GetModuleHandleW(nullptr), nullptr);
  // Paints the background now, without waiting for a message loop.
  UpdateWindow(window_);
}

StageWindow::~StageWindow() {
  // The window goes first, since a class cannot be unregistered while a window of it exists.
  if (window_) DestroyWindow(window_);
  UnregisterClassW(L"filtergraph test stage", GetModuleHandleW(nullptr));
  if (brush_) DeleteObject(brush_);
}

// Copies from the screen and not from the window's own context, so the result includes video drawn
// by child windows and anything else on top.
std::vector<unsigned char> StageWindow::Screenshot(int* width, int* height) const {
  RECT client;
  GetClientRect(window_, &client);
  POINT origin = {0, 0};
  ClientToScreen(window_, &origin);
  *width = client.right;
  *height = client.bottom;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = *width;
  // A negative height makes the bitmap top-down, so row 0 is the top row.
  info.bmiHeader.biHeight = -*height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, *width, *height, screen, origin.x, origin.y, SRCCOPY);
  // GDI may batch its drawing; the flush completes the copy before bits is read directly.
  GdiFlush();
  // Bitmap rows are padded to four bytes: a width of 62 has 186 bytes of pixels in a stride of
  // 188. The loop copies the 186 and leaves out the padding.
  const long stride = (*width * 3 + 3) & ~3L;
  std::vector<unsigned char> pixels;
  for (int y = 0; y < *height; ++y) {
    const auto* row = static_cast<const unsigned char*>(bits) + stride * y;
    pixels.insert(pixels.end(), row, row + *width * 3);
  }
  // The bitmap must be out of the context before it can be deleted, and bits dies with it, so the
  // pixels are copied out above.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

}  // namespace filtergraph_test
