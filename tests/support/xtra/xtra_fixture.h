// Each test loads a deliverable through the test host, as Director does.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "moa_ids.h"
#include "script_object.h"
#include "xtra_module.h"

namespace xtra_test {

// A module built on the frame, with what the frame's tests expect of it.
struct XtraKind {
  const wchar_t* file;
  const char* name;
  MoaID registrationClassId;
  MoaID scriptClassId;
  // Its spellings of the common properties, which differ between modules.
  const char* interfaceProperty;
  const char* pointerProperty;
  const char* ppointerProperty;
  size_t interfaceTextBytes;  // closing NUL included
  // Two pieces of its interface text as the Western code page reads it.
  const char* interfaceExcerpts[2];
  // A native object whose address was read stays alive, and counted, until
  // the module unloads (a chain may still call it).
  bool handedOutNativeStays = false;
  // A new object has a native object (IBaseFilter's gets its filter later).
  bool newObjectHasNative = true;
};

inline const XtraKind kFileXtra = {
    L"File.x32", "File",
    MOA_ID(0x4E9753CE, 0x15F7, 0x4EF5, 0xA2, 0x49, 0x81, 0x2C, 0xCD, 0x85, 0x72, 0x73),
    MOA_ID(0xDA7435CA, 0x89E0, 0x4E9D, 0xBC, 0xF4, 0x88, 0x7E, 0xE5, 0x24, 0x68, 0x51),
    "Interface", "pointer", "ppointer", 703,
    {"\rReadFileCText((filename:STRING):STRING\r", "\r-IID:GUID\r-Volume:LIST\r"}};
inline const XtraKind kFrameSieveChainXtra = {
    L"FrameSieveChain.x32", "FrameSieveChain",
    MOA_ID(0x865BA4AC, 0x5D4E, 0x4F84, 0xAE, 0x94, 0xE3, 0xAE, 0xCA, 0x26, 0xDB, 0x57),
    MOA_ID(0x02C8BB58, 0xE035, 0x4C82, 0xAD, 0x2F, 0x64, 0x53, 0x21, 0xF0, 0x64, 0xEC),
    "interface", "Pointer", "PPointer", 410,
    {"-PPointer:LONG_PTR\r-IID:GUID\r\xC2\xA1", "\r+Alignment:INT\r+Show:BOOL\r+Mixed:BOOL\r"}};
inline const XtraKind kImageFilterXtra = {
    L"ImageFilter.x32", "ImageFilter",
    MOA_ID(0x8CED2E02, 0x8D63, 0x45FC, 0xA5, 0xEC, 0x69, 0xDF, 0xC5, 0x7A, 0x57, 0xAD),
    MOA_ID(0xC2F925E7, 0x0B67, 0x4D72, 0x89, 0xFB, 0x40, 0x64, 0x36, 0xCE, 0x89, 0x7D),
    "Interface", "Pointer", "PPointer", 257,
    {"-PPointer:LONG_PTR\r-IID:GUID\r\xC2\xA1", "\r+Kind:STRING\r+Level:INT\r+Radius:INT\r"},
    true};
inline const XtraKind kFilterGraphXtra = {
    L"FilterGraph.x32", "FilterGraph",
    MOA_ID(0x3B1F6C2E, 0x7A45, 0x4E0B, 0x9C, 0x3D, 0x52, 0xE8, 0x1A, 0x6F, 0x90, 0xB4),
    MOA_ID(0x9D4A0E71, 0x2C6B, 0x4F38, 0xB5, 0x17, 0xC0, 0x8E, 0x43, 0xD2, 0x6A, 0x1F),
    "Interface", "Pointer", "PPointer", 480,
    {"-PPointer:LONG_PTR\r-IID:GUID\r\xC2\xA1", "\r+Visible:BOOL\r-Error:STRING\r"}};
inline const XtraKind kGuidXtra = {
    L"GUID.x32", "GUID",
    MOA_ID(0x7B266996, 0x7A7B, 0x48F8, 0x8A, 0xCF, 0x69, 0xEA, 0x21, 0x6F, 0xFA, 0xF3),
    MOA_ID(0xEDEE5837, 0x1917, 0x4B9C, 0xAB, 0x2D, 0xD1, 0xBC, 0x03, 0x4F, 0x5F, 0xBC),
    "Interface", "Pointer", "PPointer", 170,
    {"-PPointer:LONG_PTR\r-IID:GUID\r\xC2\xA1", "\rEquals(other:GUID):BOOL\r+String:STRING\r"}};
inline const XtraKind kIBaseFilterXtra = {
    L"IBaseFilter.x32", "IBaseFilter",
    MOA_ID(0x2BBD1618, 0xE5CC, 0x4EDE, 0xBF, 0x81, 0x6D, 0x78, 0x96, 0x06, 0x0D, 0xA4),
    MOA_ID(0x56A86895, 0x0AD4, 0x11CE, 0xB0, 0x3A, 0x00, 0x20, 0xAF, 0x0B, 0xA7, 0x70),
    "Interface", "Pointer", "PPointer", 151,
    {"-PPointer:LONG_PTR\r-IID:GUID\r\xC2\xA1", "\rCreate(classId:STRING):BOOL\r-Name:STRING\r"},
    false, false};

inline const XtraKind kFileSystemXtra = {
    L"FileSystem.x32", "FileSystem",
    MOA_ID(0x45F64174, 0xF731, 0x455B, 0x9B, 0x40, 0x0A, 0x3C, 0xD6, 0xBB, 0xEA, 0x1B),
    MOA_ID(0x0B6E0ADF, 0x9DA9, 0x4E3D, 0xAC, 0xF0, 0xC8, 0x5B, 0xE4, 0x7A, 0xE6, 0x83),
    "Interface", "Pointer", "PPointer", 672,
    {"-PPointer:LONG_PTR\r-IID:GUID\r\xC2\xA1", "\rFolderList(path:STRING, pattern:STRING, recursive:BOOL):LIST\rError():STRING\r"}};

// Every module built on the frame: the frame's tests run for each one. A new
// module joins with its line here (its DLL is built before the tests run by
// add_xtra's list, cmake/Xtra.cmake).
inline const XtraKind kEveryXtra[] = {
    kFileXtra,
    kFrameSieveChainXtra,
    kImageFilterXtra,
    kFilterGraphXtra,
    kGuidXtra,
    kIBaseFilterXtra,
    kFileSystemXtra,
};

inline std::string PrintTo(const XtraKind& kind) { return kind.name; }
inline void PrintTo(const XtraKind& kind, std::ostream* os) { *os << kind.name; }

class XtraTest : public ::testing::TestWithParam<XtraKind> {
 protected:
  void SetUp() override {
    module = std::make_unique<testhost::XtraModule>(host, testhost::XtraPath(GetParam().file));
    ASSERT_TRUE(module->Loaded());
  }
  void TearDown() override {
    if (module && !GetParam().handedOutNativeStays) {
      EXPECT_EQ(module->canUnloadNow(), 0) << "interface objects still alive";
    }
    EXPECT_EQ(host.allocator.LiveBlocks(), 0);
  }
  std::unique_ptr<testhost::ScriptObject> NewObject() {
    return std::make_unique<testhost::ScriptObject>(host, module->New());
  }

  testhost::TestHost host;
  std::unique_ptr<testhost::XtraModule> module;
};

#define FOR_EVERY_XTRA(suite)                                                          \
  INSTANTIATE_TEST_SUITE_P(                                                            \
      Xtras, suite,                                                                    \
      ::testing::ValuesIn(::xtra_test::kEveryXtra),                                      \
      [](const auto& info) { return std::string(info.param.name); })

}  // namespace xtra_test
