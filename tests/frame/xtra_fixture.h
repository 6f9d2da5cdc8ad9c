// Each test loads a deliverable through the test host, as Director does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "moa_ids.h"
#include "script_object.h"
#include "xtra_module.h"

namespace xtra_test {

// Describes a module by its file, name and class ids, and gives tests a fixture that runs once for
// each such description. SetUp loads the module into a new host, and NewObject makes script
// objects from it for the test to own. TearDown checks that the module could be unloaded and that
// the host's allocator has no live block, so a test must drop its objects and references before it
// ends.
struct XtraKind {
  const wchar_t* file;
  const char* name;
  MoaID registrationClassId;
  MoaID scriptClassId;
};

inline const XtraKind kFileXtra = {
    L"File.x32", "File",
    MOA_ID(0x4E9753CE, 0x15F7, 0x4EF5, 0xA2, 0x49, 0x81, 0x2C, 0xCD, 0x85, 0x72, 0x73),
    MOA_ID(0xDA7435CA, 0x89E0, 0x4E9D, 0xBC, 0xF4, 0x88, 0x7E, 0xE5, 0x24, 0x68, 0x51)};
inline const XtraKind kFrameSieveChainXtra = {
    L"FrameSieveChain.x32", "FrameSieveChain",
    MOA_ID(0x865BA4AC, 0x5D4E, 0x4F84, 0xAE, 0x94, 0xE3, 0xAE, 0xCA, 0x26, 0xDB, 0x57),
    MOA_ID(0x02C8BB58, 0xE035, 0x4C82, 0xAD, 0x2F, 0x64, 0x53, 0x21, 0xF0, 0x64, 0xEC)};

inline std::string PrintTo(const XtraKind& kind) { return kind.name; }
inline void PrintTo(const XtraKind& kind, std::ostream* os) { *os << kind.name; }

class XtraTest : public ::testing::TestWithParam<XtraKind> {
 protected:
  void SetUp() override {
    module = std::make_unique<testhost::XtraModule>(host, testhost::XtraPath(GetParam().file));
    ASSERT_TRUE(module->Loaded());
  }
  void TearDown() override {
    if (module) {
      EXPECT_EQ(module->canUnloadNow(), 0) << "interface objects still alive";
    }
    EXPECT_EQ(host.allocator.LiveBlocks(), 0);
  }
  std::unique_ptr<testhost::ScriptObject> NewObject() {
    return std::make_unique<testhost::ScriptObject>(host, module->New());
  }

  // Declared before the module, and so destroyed after it: the module refers to this host.
  testhost::TestHost host;
  std::unique_ptr<testhost::XtraModule> module;
};

#define FOR_BOTH_XTRAS(suite) \
  INSTANTIATE_TEST_SUITE_P(Xtras, suite, ::testing::Values(kFileXtra, kFrameSieveChainXtra), \
                           [](const auto& info) { return std::string(info.param.name); })

}  // namespace xtra_test
