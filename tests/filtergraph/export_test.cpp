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

INSTANTIATE_TEST_SUITE_P(Clips, Export, ::testing::Values("raw.avi", "h264.mp4"),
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

}  // namespace
}  // namespace filtergraph_test
