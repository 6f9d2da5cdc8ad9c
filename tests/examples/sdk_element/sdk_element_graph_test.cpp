// The example element module of examples/sdk_element, written from the SDK
// header alone, in FrameSieveChain's chain: built by mingw-w64 and, where
// clang and lld are installed, in the MSVC ABI without a C runtime.
#include <string>
#include <tuple>

#include "chain_in_graph.h"

using namespace graph_test;
using namespace imagefilter_test;

namespace {

typedef long(__cdecl* ElementAddressProc)();

// The example module loaded from beside the test program.
class ExampleModule {
 public:
  explicit ExampleModule(const std::wstring& name) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    *(wcsrchr(path, L'\\') + 1) = 0;
    library_ = LoadLibraryW((std::wstring(path) + name).c_str());
    if (library_)
      address_ = reinterpret_cast<ElementAddressProc>(
          reinterpret_cast<void*>(GetProcAddress(library_, "ExampleElementAddress")));
  }
  ~ExampleModule() {
    if (library_) FreeLibrary(library_);
  }
  long ElementAddress() const { return address_ ? address_() : 0; }

 private:
  HMODULE library_ = nullptr;
  ElementAddressProc address_ = nullptr;
};

class SdkElementInChain : public ChainWithFsc,
                          public ::testing::WithParamInterface<std::tuple<const wchar_t*, int>> {
 protected:
  void SetUp() override {
    Build(BytesPerPixel());
    ASSERT_NE(example.ElementAddress(), 0);
  }
  void TearDown() override { DestroyFilter(); }  // before the module goes
  int BytesPerPixel() const { return std::get<1>(GetParam()); }

  ExampleModule example{std::get<0>(GetParam())};
};

const wchar_t* const kBuilds[] = {
    L"sdk_element.dll",
#ifdef SDK_ELEMENT_MSVC_ABI
    L"sdk_element_msvc.dll",
#endif
};
INSTANTIATE_TEST_SUITE_P(Builds, SdkElementInChain,
                         ::testing::Combine(::testing::ValuesIn(kBuilds), ::testing::Values(3, 4)),
                         [](const auto& info) {
                           std::wstring dll = std::get<0>(info.param);
                           std::string name(dll.begin(), dll.end() - 4);
                           return name + (std::get<1>(info.param) == 3 ? "_Rgb24" : "_Rgb32");
                         });

// Each pixel's blue drawn into all its colour channels, or added onto them.
Bytes BlueDrawn(const Bytes& frame, int bytesPerPixel, bool mixed) {
  Bytes out = frame;
  for (size_t p = 0; p + bytesPerPixel <= frame.size(); p += bytesPerPixel) {
    for (int c = 0; c < 3; ++c)
      out[p + c] = mixed ? static_cast<BYTE>(std::min(255, frame[p + c] + frame[p])) : frame[p];
    if (bytesPerPixel == 4) out[p + 3] = 255;
  }
  return out;
}

TEST_P(SdkElementInChain, ItsGreyResultIsDrawnIntoTheFrame) {
  Append(example.ElementAddress());
  for (bool mixed : {false, true}) {
    fsc->Set("Mixed", mixed ? 1 : 0);
    std::vector<ReceivedFrame> frames = RunFrames(3);
    ASSERT_EQ(frames.size(), 3u);
    // The very first frame only sets the chain up.
    for (size_t i = mixed ? 0 : 1; i < frames.size(); ++i)
      EXPECT_EQ(frames[i].data, BlueDrawn(SourceFrame(frames[i]), BytesPerPixel(), mixed))
          << "frame " << i << (mixed ? " mixed" : "");
  }
}

TEST_P(SdkElementInChain, WorksOnAnImageFilterElementsResult) {
  // The ImageFilter inverts in place first; the example takes the blue of that.
  AppendElement("invert");
  Append(example.ElementAddress());
  std::vector<ReceivedFrame> frames = RunFrames(2);
  ASSERT_EQ(frames.size(), 2u);
  EXPECT_EQ(frames[1].data, BlueDrawn(Inverted(SourceFrame(frames[1])), BytesPerPixel(), false));
}

}  // namespace
