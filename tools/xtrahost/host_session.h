// Director as xtrahost plays it: the test host with every Xtra of a folder
// loaded and registered, as the host does when it starts, so that the host
// makes objects of their classes for one another (the GUID Xtra's class
// behind IID, the IBaseFilter Xtra's behind FrameSieveChain's IBaseFilter()).
// A class of these two that no Xtra of the folder offers gets a stand-in.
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

 private:
  struct LoadedXtra {
    std::string name;
    std::unique_ptr<testhost::XtraModule> module;
  };
  void Load(const std::wstring& path, FILE* warnings);

  testhost::TestHost host_;
  std::vector<LoadedXtra> xtras_;
  std::vector<std::unique_ptr<testhost::StandInClass>> standIns_;
};

}  // namespace xtrahost
