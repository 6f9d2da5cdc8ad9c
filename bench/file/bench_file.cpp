// Cost of the File Xtra's search and read members against the bare system
// calls they stand on, as ratios measured in one run:
//   FileFind over a folder of 20,000 files, FolderFind over one of 20,000
//   folders, vs a FindFirstFileW/FindNextFileW loop over the same folder;
//   ReadFileCText / ReadFileWText of a 20 MB text vs fread plus one conversion.
// Usage: bench_file [XTRAS_DIR]
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "converter.h"
#include "script_object.h"
#include "utf8.h"
#include "xtra_module.h"

using namespace testhost;

namespace bench {

namespace {

double Seconds() {
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / frequency.QuadPart;
}

// The best time of each of two pieces of work, in milliseconds, over rounds
// that run them one after the other, so that both meet the same load on a
// shared machine.
struct Times {
  double bare = 1e30;
  double member = 1e30;
};

double Milliseconds(const std::function<void()>& work) {
  const double start = Seconds();
  work();
  return (Seconds() - start) * 1000;
}

Times BestOfRounds(int rounds, const std::function<void()>& bare,
                   const std::function<void()>& member) {
  Times best;
  for (int i = 0; i < rounds; ++i) {
    best.bare = std::min(best.bare, Milliseconds(bare));
    best.member = std::min(best.member, Milliseconds(member));
  }
  return best;
}

using wide_text::Utf8;

void Report(const char* what, const Times& times) {
  printf("%-28s bare %9.2f ms   member %9.2f ms   ratio %.2f\n", what, times.bare, times.member,
         times.member / times.bare);
}

}  // namespace

}  // namespace bench

int wmain(int argc, wchar_t** argv) {
  std::wstring xtras = argc > 1 ? std::wstring(argv[1]) + L"\\File.x32" : XtraPath(L"File.x32");
  TestHost host;
  XtraModule module(host, xtras);
  if (!module.Loaded()) {
    fprintf(stderr, "bench_file: cannot load File.x32\n");
    return 1;
  }
  ScriptObject file(host, module.New());

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder = std::wstring(temp) + L"bench-file\\";
  CreateDirectoryW(folder.c_str(), nullptr);

  const int kEntries = 20000;
  const int kSearchRounds = 15;
  const int kReadRounds = 5;
  // Each search runs over a folder of 20,000 entries of its kind, made on the
  // first run and kept for later ones.
  struct Search {
    const char* member;
    const char* label;
    std::wstring folder;
    const wchar_t* entryFormat;
    bool folders;
    const wchar_t* wildcard;
  } searches[] = {
      {"FileFind", "FileFind, 20,000 files", folder, L"entry-%d.txt", false, L"*.txt"},
      {"FolderFind", "FolderFind, 20,000 folders", folder + L"folders\\", L"folder-%d", true, L"*"},
  };
  for (const Search& search : searches) {
    CreateDirectoryW(search.folder.c_str(), nullptr);
    for (int i = 0; i < kEntries; ++i) {
      wchar_t entry[64];
      swprintf(entry, 64, search.entryFormat, i);
      const std::wstring name = search.folder + entry;
      if (GetFileAttributesW(name.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
      if (search.folders) {
        CreateDirectoryW(name.c_str(), nullptr);
      } else {
        CloseHandle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
      }
    }
    const std::wstring pattern = search.folder + search.wildcard;
    const std::string patternText = bench::Utf8(pattern);
    size_t found = 0;
    const bench::Times times = bench::BestOfRounds(
        kSearchRounds,
        [&] {
          WIN32_FIND_DATAW entry;
          HANDLE h = FindFirstFileW(pattern.c_str(), &entry);
          found = 0;
          do ++found;
          while (FindNextFileW(h, &entry));
          FindClose(h);
        },
        [&] { Answer answer = file.Call(search.member, {patternText}); });
    const size_t listed = file.Call(search.member, {patternText}).value.Strings().size();
    printf("%s listed %zu of the %zu entries the system gave\n", search.member, listed, found);
    bench::Report(search.label, times);
  }

  // 20 MB of text lines, narrow and wide.
  const size_t kBytes = 20u << 20;
  std::string line = "The quick brown fox jumps over the lazy dog 0123456789\r\n";
  std::string narrow;
  while (narrow.size() + line.size() <= kBytes) narrow += line;
  std::wstring wideText(narrow.begin(), narrow.end());
  struct Variant {
    const char* member;
    const char* encoding;
    std::wstring name;
    std::string bytes;
  } variants[] = {
      {"ReadFileCText", "char", folder + L"big-c.txt", narrow},
      {"ReadFileWText", "wchar_t", folder + L"big-w.txt",
       std::string(reinterpret_cast<const char*>(wideText.data()), wideText.size() * 2)},
  };
  for (Variant& v : variants) {
    HANDLE h = CreateFileW(v.name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written;
    WriteFile(h, v.bytes.data(), static_cast<DWORD>(v.bytes.size()), &written, nullptr);
    CloseHandle(h);
    auto bare = [&] {
      FILE* f = _wfopen(v.name.c_str(), L"r");
      fseek(f, 0, SEEK_END);
      long length = ftell(f);
      fseek(f, 0, SEEK_SET);
      std::vector<char> buffer(length + 2, 0);
      fread(buffer.data(), 1, length + 2, f);
      fclose(f);
      xtra::Converter converter(v.encoding, "UTF-8");
      size_t n = strcmp(v.encoding, "char") == 0
                     ? strlen(buffer.data()) + 1
                     : 2 * wcslen(reinterpret_cast<const wchar_t*>(buffer.data())) + 2;
      converter.Convert(n, buffer.data());
    };
    const std::string nameText = bench::Utf8(v.name);
    const bench::Times read = bench::BestOfRounds(
        kReadRounds, bare, [&] { Answer answer = file.Call(v.member, {nameText}); });
    bench::Report((std::string(v.member) + ", 20 MB").c_str(), read);
    DeleteFileW(v.name.c_str());
  }
  return 0;
}
