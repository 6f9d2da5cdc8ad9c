// The AVI output: the sink's frames, turned bottom-up, into the AVI file
// writer.
#include <vector>

#include "avi_file_writer.h"
#include "frame_writer.h"
#include "text.h"

namespace xtrahost {
namespace {

class AviFileWriter final : public FrameWriter {
 public:
  explicit AviFileWriter(const std::wstring& path) : file_(path) {}

  void Write(int, const FrameLayout& layout, REFERENCE_TIME frameDuration,
             const BYTE* pixels) override {
    const avi::FrameFormat format{layout.width, layout.height, layout.bytesPerPixel};
    frame_.resize(format.FrameBytes());
    CopyBottomUp(layout, pixels, frame_.data());
    file_.Write(format, frameDuration, frame_.data());
  }
  void Finish() override { file_.Finish(); }
  void Abandon() override { file_.Abandon(); }
  std::string Destination() const override { return Utf8(file_.Path()); }

 private:
  avi::FileWriter file_;
  std::vector<BYTE> frame_;  // the frame bottom-up, as the file stores it
};

}  // namespace

std::unique_ptr<FrameWriter> MakeAviFileWriter(const std::wstring& path) {
  return std::make_unique<AviFileWriter>(path);
}

}  // namespace xtrahost
