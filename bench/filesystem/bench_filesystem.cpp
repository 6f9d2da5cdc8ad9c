// Cost of the FileSystem Xtra's FolderList against the bare system loop it
// stands on, as a ratio measured in one run: FolderList over a folder of
// 20,000 files (each entry a property list of name, kind, size and time,
// sorted by name) vs a FindFirstFileW/FindNextFileW loop over the same folder.
// Usage: bench_filesystem [XTRAS_DIR]
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_rounds.h"
#include "script_object.h"
#include "utf8.h"
#include "xtra_module.h"

using namespace testhost;

namespace {

using wide_text::Utf8;

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring xtra =
      argc > 1 ? std::wstring(argv[1]) + L"\\FileSystem.x32" : XtraPath(L"FileSystem.x32");
  TestHost host;
  XtraModule module(host, xtra);
  if (!module.Loaded()) {
    fprintf(stderr, "bench_filesystem: cannot load FileSystem.x32\n");
    return 1;
  }
  ScriptObject fs(host, module.New());

  // A folder of 20,000 files, made on the first run and kept for later ones.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"bench-filesystem";
  CreateDirectoryW(folder.c_str(), nullptr);
  const int kEntries = 20000;
  for (int i = 0; i < kEntries; ++i) {
    wchar_t name[64];
    swprintf(name, 64, L"\\entry-%05d.txt", (i * 7919) % kEntries);
    const std::wstring path = folder + name;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
    CloseHandle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
  }

  const std::wstring pattern = folder + L"\\*";
  const std::string folderText = Utf8(folder);
  size_t found = 0;
  // Rounds run both in turn (bench/pipeline/bench_rounds.h), so that both
  // meet the same load; each keeps its best round.
  std::vector<bench::Variant> variants = {
      {"bare", [&] {
         WIN32_FIND_DATAW entry;
         HANDLE h = FindFirstFileW(pattern.c_str(), &entry);
         found = 0;
         do ++found;
         while (FindNextFileW(h, &entry));
         FindClose(h);
       }},
      {"member", [&] { Answer a = fs.Call("FolderList", {folderText, "*", 0}); }},
  };
  bench::MeasureInRounds(variants, 1, 15);
  const double bare = variants[0].best / 1000, member = variants[1].best / 1000;
  Answer listed = fs.Call("FolderList", {folderText, "*", 0});
  const HeapValue* list = ValueStore::Heap(listed.value.Raw());
  printf("FolderList listed %zu of the %zu entries the system gave (. and .. among them)\n",
         list ? list->items.size() : 0, found);
  printf("%-28s bare %9.2f ms   member %9.2f ms   ratio %.2f\n", "FolderList, 20,000 files", bare,
         member, member / bare);
  return 0;
}
