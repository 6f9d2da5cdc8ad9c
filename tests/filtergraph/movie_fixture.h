// A movie's player in the test host: FilterGraph.x32 with FrameSieveChain.x32,
// ImageFilter.x32 and IBaseFilter.x32 loaded and registered as Director
// loads them, clips made by ffmpeg (display_fixture.sh) and a stage window
// on the tests' virtual display.
#pragma once

#include <gtest/gtest.h>
#include <strmif.h>
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "scratch_folder.h"
#include "script_object.h"
#include "xtra_module.h"

namespace filtergraph_test {

// The clip of that name (raw.avi, mjpeg.avi, h264.mp4, audio.mp4, ...).
std::string Clip(const std::string& name);

// A 24-bit BMP file's picture: rows from the top, 3 bytes a pixel.
struct Picture {
  std::string problem;  // empty when the file is a well-formed bottom-up 24-bit BMP
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
  unsigned char At(int x, int y, int channel) const {
    return pixels[(y * width + x) * 3 + channel];
  }
};
Picture ReadPicture(const std::wstring& path);

class Movie : public file_xtra_test::ScratchFolderTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  testhost::ScriptObject& NewGraph();
  // A FrameSieveChain object whose chain holds an ImageFilter element of
  // each kind given, in order.
  testhost::ScriptObject& NewChain(std::vector<std::string> kinds);
  // The chain's filter as a movie hands it on: fsc.IBaseFilter().
  const testhost::Value& FilterObject(testhost::ScriptObject& chain);
  // The chain's filter itself (a new reference).
  IBaseFilter* FilterOf(testhost::ScriptObject& chain);
  // The integer a member answered; -1 with a failure of the test when it
  // answered something else.
  long Int(const testhost::Answer& answer);
  std::string Text(testhost::ScriptObject& object, const char* property);
  std::string Utf8Path(const std::wstring& relative) const;
  // Dispatches this thread's messages until `done` holds, at most the
  // patience; false when it never held.
  bool WaitFor(const std::function<bool()>& done);

  testhost::TestHost host;
  std::unique_ptr<testhost::XtraModule> graphModule, chainModule, elementModule, filterModule;
  std::vector<std::unique_ptr<testhost::ScriptObject>> objects;  // let go last first
  std::vector<std::unique_ptr<testhost::Answer>> filterObjects;
};

// A window standing in for the stage: visible, with a plain client area of
// one colour.
class StageWindow {
 public:
  StageWindow(int width, int height, COLORREF colour);
  ~StageWindow();
  HWND Handle() const { return window_; }
  // The client area's pixels as the screen shows them: rows from the top, 3
  // bytes a pixel in blue, green, red order.
  std::vector<unsigned char> Screenshot(int* width, int* height) const;

 private:
  HWND window_ = nullptr;
  HBRUSH brush_ = nullptr;
};

}  // namespace filtergraph_test
