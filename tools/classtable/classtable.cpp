// Prints an Xtra's class table as the host reads it: the class-info records,
// each class's instance size, and the message table it registers.
#include <cstdio>
#include <string>

#include "xtra_module.h"

using namespace testhost;

namespace {

// The text is 38 characters long (32 hexadecimal digits, 4 hyphens and 2 braces), so 40 bytes hold
// it with its closing null.
std::string IdText(const MoaID& id) {
  char text[40];
  snprintf(text, sizeof text, "{%08lX-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
           static_cast<unsigned long>(id.Data1), id.Data2, id.Data3, id.Data4[0], id.Data4[1],
           id.Data4[2], id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
  return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: classtable XTRA.x32\n");
    return 2;
  }
  TestHost host;
  // Declared after the host it is given, so that it is destroyed first.
  XtraModule module(host, argv[1]);
  if (!module.Loaded()) {
    fprintf(stderr, "classtable: cannot load %ls (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  printf("%ls\n", argv[1]);
  for (const ClassInfoRecord& r : module.ClassInfo()) {
    bool isClass = MoaIdEqual(r.iid, IID_IMoaClassRecord);
    printf("  %s %s  interface %s  words %08lX %08lX", isClass ? "class    " : "interface",
           IdText(r.classId).c_str(), IdText(r.iid).c_str(),
           static_cast<unsigned long>(r.classWord), static_cast<unsigned long>(r.interfaceWord));
    // An instance size is asked for only where the record describes a class; the two procedures
    // are filled in but not called.
    if (isClass) {
      MoaLong size = 0;
      MoaInstanceCreateProc create;
      MoaInstanceDestroyProc destroy;
      module.getClassForm(&r.classId, &size, &create, &destroy);
      printf("  instance %ld bytes", static_cast<long>(size));
    }
    printf("\n");
  }
  if (module.Register() == 0 && !host.cache.entries.empty()) {
    // The newest cache entry is the one shown. If it has no msgTable, the lookup adds an empty one
    // and only the heading is printed.
    std::string table = host.cache.entries.back()->stored["msgTable"].text;
    printf("  msgTable:\n");
    size_t start = 0, end;
    // With "xtra File\nnew object me\n" the first line ends at 9, the next search starts at 10,
    // and the one from 24 finds nothing more.
    while ((end = table.find('\n', start)) != std::string::npos) {
      printf("    %s\n", table.substr(start, end - start).c_str());
      start = end + 1;
    }
  }
  return 0;
}
