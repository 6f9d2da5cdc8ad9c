#include "host_session.h"

#include <windows.h>

#include "moa_ids.h"
#include "text.h"

namespace xtrahost {
namespace {

// "xtra File\nnew object me\n" names the Xtra "File".
std::string NameInMessageTable(const std::string& table) {
  std::string first = table.substr(0, table.find('\n'));
  const std::string keyword = "xtra ";
  // 5 is the length of the keyword. A line with nothing after the keyword gives an empty name,
  // which Load refuses.
  if (first.size() <= keyword.size() || _strnicmp(first.c_str(), keyword.c_str(), 5) != 0)
    return "";
  return first.substr(keyword.size());
}

}  // namespace

HostSession::HostSession(const std::wstring& xtrasFolder, FILE* warnings) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((xtrasFolder + L"\\*.x32").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        Load(xtrasFolder + L"\\" + entry.cFileName, warnings);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
  } else {
    fprintf(warnings, "xtrahost: no Xtras (*.x32) in %s\n", Utf8(xtrasFolder).c_str());
  }
  // The IBaseFilter stand-in keeps the filter it is handed referenced, as
  // the Xtra does.
  if (!host_.OffersClass(CLSID_GuidXtra))
    standIns_.push_back(std::make_unique<testhost::StandInClass>(host_, CLSID_GuidXtra, "GUID"));
  if (!host_.OffersClass(CLSID_BaseFilterXtra))
    standIns_.push_back(std::make_unique<testhost::StandInClass>(host_, CLSID_BaseFilterXtra,
                                                                 "IBaseFilter", true));
}

// Modules go before the stand-ins and the host they were given.
HostSession::~HostSession() { xtras_.clear(); }

void HostSession::Load(const std::wstring& path, FILE* warnings) {
  auto module = std::make_unique<testhost::XtraModule>(host_, path);
  if (!module->Loaded()) {
    fprintf(warnings, "xtrahost: cannot load %s as an Xtra (error %lu)\n", Utf8(path).c_str(),
            GetLastError());
    return;
  }
  size_t entriesBefore = host_.cache.entries.size();
  MoaError status = module->Register();
  std::string name;
  // Only the entries that this module added are searched: with 2 before and 3 after, just index 2.
  // If several have a table, the last one names the Xtra.
  for (size_t i = entriesBefore; i < host_.cache.entries.size(); ++i) {
    auto found = host_.cache.entries[i]->stored.find("msgTable");
    if (found != host_.cache.entries[i]->stored.end()) name = NameInMessageTable(found->second.text);
  }
  if (status != kMoaErr_NoErr || name.empty()) {
    fprintf(warnings, "xtrahost: %s registers no scripting class (status 0x%08lX)\n",
            Utf8(path).c_str(), static_cast<unsigned long>(status));
    // Returning drops the module, since only xtras_ would keep it.
    return;
  }
  xtras_.push_back({name, std::move(module)});
}

testhost::XtraModule* HostSession::FindXtra(const std::string& name) {
  // When two Xtras share a name, the one loaded first is found.
  for (LoadedXtra& xtra : xtras_)
    if (_stricmp(xtra.name.c_str(), name.c_str()) == 0) return xtra.module.get();
  return nullptr;
}

std::vector<std::string> HostSession::XtraNames() const {
  std::vector<std::string> names;
  for (const LoadedXtra& xtra : xtras_) names.push_back(xtra.name);
  return names;
}

}  // namespace xtrahost
