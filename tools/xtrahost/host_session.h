// Director as xtrahost plays it: the test host with every Xtra of a folder
// loaded and registered, as the host does when it starts, and stand-ins for
// the classes of other Xtras that these Xtras ask the host to make (the GUID
// Xtra's class behind IID, the class registered under the ID of IBaseFilter).
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "stand_in.h"
#include "test_host.h"
#include "xtra_module.h"

namespace xtrahost {

class HostSession {
 public:
  // Problems with the folder or its modules go to `warnings`.
  HostSession(const std::wstring& xtrasFolder, FILE* warnings);
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  testhost::TestHost& Host() { return host_; }
  // The Xtra that registered under that name (its message table's "xtra"
  // line), compared without regard to case; null if none did.
  testhost::XtraModule* FindXtra(const std::string& name);
  std::vector<std::string> XtraNames() const;
  // The objects that FrameSieveChain's IBaseFilter() hands the filter to.
  testhost::StandInClass& BaseFilterClass() { return baseFilterClass_; }

 private:
  struct LoadedXtra {
    std::string name;
    std::unique_ptr<testhost::XtraModule> module;
  };
  void Load(const std::wstring& path, FILE* warnings);

  testhost::TestHost host_;
  testhost::StandInClass guidClass_;
  testhost::StandInClass baseFilterClass_;
  std::vector<LoadedXtra> xtras_;
};

}  // namespace xtrahost
