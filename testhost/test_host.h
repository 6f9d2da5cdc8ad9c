// TestHost plays Director for tests and for the command-line host: it owns
// the host services, the values, the classes that Xtras may ask it to make,
// and it loads Xtra modules the way the host does (xtra_module.h).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "services.h"
#include "values.h"

namespace testhost {

class TestHost {
 public:
  TestHost();
  ~TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  ValueStore values;
  HostCallback callback{*this};
  HostAllocator allocator{*this};
  HostValueServices valueServices{*this};
  HostObjectValues objectValues{*this};
  HostListServices lists{*this};
  HostRegistrationCache cache{*this};

  // Further interfaces that the host callback hands out, by interface ID.
  void OfferService(const MoaID& iid, IMoaUnknown* service);
  // The service for an interface ID, with a reference added; null if none.
  IMoaUnknown* FindService(const MoaID& iid);

  // Classes that the host callback's MoaCreateInstance makes. A factory gives
  // a new object with one reference, or null.
  typedef std::function<IMoaUnknown*(const MoaID& iid)> ClassFactory;
  void RegisterClass(const MoaID& classId, ClassFactory factory);
  void UnregisterClass(const MoaID& classId);
  bool OffersClass(const MoaID& classId) const { return classes_.count(classId) != 0; }
  IMoaUnknown* MakeObject(const MoaID& classId, const MoaID& iid);

  // Host service calls that an Xtra made, by service and position.
  long CallsOf(const MoaID& iid, int position) const;
  enum CountedService { kValueServices, kObjectValues, kListServices };
  void CountCall(CountedService service, int position) {
    if (position >= 0 && position < kPositions) ++calls_[service][position];
  }
  void ResetCallCounts() { memset(calls_, 0, sizeof calls_); }

 private:
  struct IdLess {
    bool operator()(const MoaID& a, const MoaID& b) const {
      return memcmp(&a, &b, sizeof a) < 0;
    }
  };
  std::map<MoaID, IMoaUnknown*, IdLess> services_;
  std::map<MoaID, ClassFactory, IdLess> classes_;
  // Counts per service and position, for the services whose calls are counted.
  static const int kCountedServices = 3, kPositions = 32;
  static int CountedServiceOf(const MoaID& iid);
  long calls_[kCountedServices][kPositions] = {};
};

}  // namespace testhost
