/*
 * Keeps the host's tables of services, classes and call counts. The host callback comes here to
 * find a service or make an object, and the services report their calls for CallsOf to read.
 */
#include "test_host.h"

namespace testhost {

TestHost::TestHost() = default;

TestHost::~TestHost() {
  // Gives back the references OfferService took, while the host's own members still exist.
  for (auto& entry : services_) entry.second->Release();
}

void TestHost::OfferService(const MoaID& iid, IMoaUnknown* service) {
  // Referenced before any earlier service under this ID is released, so offering the same one
  // again is harmless.
  service->AddRef();
  auto found = services_.find(iid);
  if (found != services_.end()) found->second->Release();
  services_[iid] = service;
}

IMoaUnknown* TestHost::FindService(const MoaID& iid) {
  IMoaUnknown* service = nullptr;
  if (MoaIdEqual(iid, IID_IMoaMmValue)) service = &valueServices;
  else if (MoaIdEqual(iid, IID_IMoaMmObjectValue)) service = &objectValues;
  else if (MoaIdEqual(iid, IID_IMoaMmList)) service = &lists;
  else {
    auto found = services_.find(iid);
    if (found != services_.end()) service = found->second;
  }
  if (service) service->AddRef();
  return service;
}

void TestHost::RegisterClass(const MoaID& classId, ClassFactory factory) {
  classes_[classId] = std::move(factory);
}

void TestHost::UnregisterClass(const MoaID& classId) { classes_.erase(classId); }

IMoaUnknown* TestHost::MakeObject(const MoaID& classId, const MoaID& iid) {
  auto found = classes_.find(classId);
  return found == classes_.end() ? nullptr : found->second(iid);
}

int TestHost::CountedServiceOf(const MoaID& iid) {
  if (MoaIdEqual(iid, IID_IMoaMmValue)) return kValueServices;
  if (MoaIdEqual(iid, IID_IMoaMmObjectValue)) return kObjectValues;
  if (MoaIdEqual(iid, IID_IMoaMmList)) return kListServices;
  return -1;
}

// Gives 0 for an interface that is not counted and for positions outside 0 to 31.
long TestHost::CallsOf(const MoaID& iid, int position) const {
  int service = CountedServiceOf(iid);
  return service < 0 || position < 0 || position >= kPositions ? 0 : calls_[service][position];
}

}  // namespace testhost
