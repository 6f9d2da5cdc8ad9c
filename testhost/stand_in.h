// Stand-ins for classes of other Xtras that a module asks the host to make
// (the GUID Xtra's class, the class registered under the IBaseFilter ID):
// objects with an IMoaMmXValue table that record what they are handed at
// position 3 (SetData) and position 8 (SetProp), and read it back as their
// Pointer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "test_host.h"

namespace testhost {

class StandInClass {
 public:
  // With holdsComReference, the data handed at position 3 is taken to be a COM
  // interface and kept referenced for the stand-in object's life, as an Xtra
  // that wraps it would.
  StandInClass(TestHost& host, const MoaID& classId, const std::string& typeName,
               bool holdsComReference = false);
  ~StandInClass();

  struct Record {
    void* data = nullptr;
    int setDataCalls = 0;
    std::map<std::string, std::string> stringProps;  // written with string values
    std::vector<std::string> propsWritten;           // names, in call order
  };
  const std::vector<std::shared_ptr<Record>>& Made() const { return made_; }
  long LiveObjects() const { return live_; }

 private:
  class Object;
  TestHost& host_;
  MoaID classId_;
  std::string typeName_;
  bool holdsComReference_;
  std::vector<std::shared_ptr<Record>> made_;
  long live_ = 0;
};

}  // namespace testhost
