// Export writes the film through the added filters as xtrahost's video mode
// writes it: the same frames, in the same uncompressed AVI form.
#include <cstdlib>

#include "movie_fixture.h"

using namespace testhost;

namespace filtergraph_test {
namespace {

std::wstring Wide(const std::string& text) {
  const int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring out(n > 0 ? n - 1 : 0, L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], n);
  return out;
}

// xtrahost (beside the tests in the build) with these arguments; its exit
// code, or -1 when it did not end within the patience.
int RunXtrahost(const std::wstring& arguments) {
  const std::wstring xtras = Wide(getenv("XTRAS_DIR") ? getenv("XTRAS_DIR") : "");
  std::wstring command =
      L"\"" + xtras + L"\\..\\bin\\xtrahost.exe\" --xtras \"" + xtras + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return -1;
  DWORD code = static_cast<DWORD>(-1);
  if (WaitForSingleObject(process.hProcess, 120000) == WAIT_OBJECT_0)
    GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(code);
}

std::string Bytes(const std::wstring& path) {
  std::string bytes;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    char block[65536];
    for (size_t n; (n = fread(block, 1, sizeof block, file)) > 0;) bytes.append(block, n);
    fclose(file);
  }
  return bytes;
}

class Export : public Movie, public ::testing::WithParamInterface<const char*> {};

TEST_P(Export, GivesTheFramesOfXtrahostsVideoModeAndLeavesTheFileAsItWas) {
  ScriptObject& chain = NewChain({"invert"});
  ScriptObject& graph = NewGraph();
  ASSERT_EQ(Int(graph.Call("AddFilter", {FilterObject(chain).Raw()})), 1);
  ASSERT_EQ(Int(graph.Call("Open", {Clip(GetParam())})), 1) << Text(graph, "Error");
  ASSERT_EQ(Int(graph.Call("Seek", {1000})), 1) << Text(graph, "Error");
  EXPECT_EQ(Int(graph.Call("Export", {Utf8Path(L"exported.avi")})), 50) << Text(graph, "Error");
  EXPECT_EQ(Text(graph, "Error"), "");
  EXPECT_EQ(Text(graph, "State"), "paused");
  EXPECT_EQ(graph.Get("Position").value.Int(), 1000);

  ASSERT_EQ(RunXtrahost(L"video --input \"" + Wide(Clip(GetParam())) +
                        L"\" --chain invert --out \"" + Path(L"xtrahost.avi") + L"\""),
            0);
  const std::string exported = Bytes(Path(L"exported.avi")), written = Bytes(Path(L"xtrahost.avi"));
  EXPECT_GT(exported.size(), 50u * 62 * 46 * 3);
  size_t first = 0;
  while (first < exported.size() && first < written.size() && exported[first] == written[first])
    ++first;
  EXPECT_TRUE(exported == written) << "the two AVI files (" << exported.size() << " and "
                                   << written.size() << " bytes) differ from byte " << first;
}

INSTANTIATE_TEST_SUITE_P(Clips, Export, ::testing::Values("raw.avi", "mjpeg.avi", "h264.mp4"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

// What cannot be exported leaves no file and says why.
TEST_F(Movie, ExportRefusals) {
  ScriptObject& graph = NewGraph();
  EXPECT_EQ(Int(graph.Call("Export", {Utf8Path(L"a.avi")})), 0);
  EXPECT_EQ(Text(graph, "Error"), "Export needs a file opened with Open first");
  ASSERT_EQ(Int(graph.Call("Open", {Clip("raw.avi")})), 1) << Text(graph, "Error");
  EXPECT_EQ(Int(graph.Call("Export", {Utf8Path(L"no such folder\\a.avi")})), 0);
  EXPECT_EQ(Text(graph, "Error")
                .rfind("cannot create the AVI file " + Utf8Path(L"no such folder\\a.avi"), 0),
            0u)
      << Text(graph, "Error");
  EXPECT_EQ(Int(graph.Call("Export", {5})), 0);
  EXPECT_EQ(Text(graph, "Error"), "Export needs the path of a file");
  EXPECT_EQ(Text(graph, "State"), "paused");
  EXPECT_FALSE(Exists(L"a.avi"));
}

// A film that cannot be written whole answers 0, says why as xtrahost's
// video mode does, and leaves the file of that name as it was.
TEST_F(Movie, FailedExportsKeepTheFileThatWasThere) {
  // The first 150,000 bytes of raw.avi: its header and index promise more
  // frames than the file still holds, the last one cut.
  WriteBytes(L"cut.avi", file_xtra_test::ReadFileBytes(Wide(Clip("raw.avi"))).substr(0, 150000));
  WriteBytes(L"kept.avi", "an older film");
  MakeFolder(L"folder.avi");
  struct Case {
    std::string clip;
    const wchar_t* out;
    std::string error;  // Error starts with it
  };
  const Case cases[] = {
      {Utf8Path(L"cut.avi"), L"kept.avi", ""},
      {Clip("raw.avi"), L"folder.avi", "cannot create the AVI file " + Utf8Path(L"folder.avi")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    ScriptObject& graph = NewGraph();
    ASSERT_EQ(Int(graph.Call("Open", {c.clip})), 1) << Text(graph, "Error");
    EXPECT_EQ(Int(graph.Call("Export", {Utf8Path(c.out)})), 0);
    const std::string error = Text(graph, "Error");
    if (c.error.empty())
      EXPECT_NE(error.find(" frames arrived: the file is damaged or cut short"), std::string::npos)
          << error;
    else
      EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    EXPECT_EQ(Text(graph, "State"), "paused");
  }
  EXPECT_EQ(ReadBytes(L"kept.avi"), "an older film");
}

}  // namespace
}  // namespace filtergraph_test
