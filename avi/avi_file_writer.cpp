// The AVI file: built beside its destination (BuildingFile) in the extended
// AVI form (OpenDmlStream), and given its name when finished.
#include "avi_file_writer.h"

#include <optional>
#include <stdexcept>

#include "avi_text.h"
#include "building_file.h"
#include "open_dml_stream.h"

namespace avi {

// Any depth but 4 reads as RGB24: 320, 240 and 4 give "320x240 RGB32".
std::string FrameFormat::Described() const {
  return std::to_string(width) + "x" + std::to_string(height) + " " +
         (bytesPerPixel == 4 ? "RGB32" : "RGB24");
}

namespace {

const building::Naming kAviFile{L".building-avi", FileFailure};

}  // namespace

class FileWriter::File {
 public:
  explicit File(const std::wstring& path) : path_(path), building_(path, kAviFile) {}

  void Write(const FrameFormat& format, int64_t frameDuration, const unsigned char* bottomUpRows) {
    if (finished_) throw std::runtime_error("the AVI file is already complete");
    // The stream waits for a frame because its constructor already writes headers, which need size
    // and rate. Later frames' frameDuration is ignored.
    if (!stream_) stream_.emplace(building_, format, frameDuration);
    // Add gets a bare pointer and reads FrameBytes() of the stream's own format, so a smaller
    // frame let through would be read past its end.
    if (!(format == stream_->Format()))
      throw std::runtime_error("frame " + std::to_string(stream_->Frames()) + " is " +
                               format.Described() + ", the AVI file's frames are " +
                               stream_->Format().Described());
    stream_->Add(bottomUpRows);
  }

  void Finish() {
    if (finished_) return;
    if (!stream_) throw std::runtime_error("no frame arrived for the AVI file " + Utf8(path_));
    // End writes the last index and rewrites the headers with the final counts, so it must precede
    // Complete.
    stream_->End();
    building_.Complete();
    finished_ = true;
  }

  // Touches neither stream_ nor finished_, which have no lock, so it can run during another
  // thread's Write.
  void Abandon() { building_.Abandon(); }

  const std::wstring& Path() const { return path_; }
  const std::wstring& BuildingName() const { return building_.Name(); }
  int FramesWritten() const { return stream_ ? stream_->Frames() : 0; }

 private:
  const std::wstring path_;
  building::BuildingFile building_;
  // Keeps a reference to building_, so it must stay declared after it, to be destroyed first.
  std::optional<OpenDmlStream> stream_;  // from the first frame on
  bool finished_ = false;
};

FileWriter::FileWriter(const std::wstring& path) : file_(std::make_unique<File>(path)) {}
// Defined here because unique_ptr needs the complete File to delete it.
FileWriter::~FileWriter() = default;

void FileWriter::Write(const FrameFormat& format, int64_t frameDuration,
                       const unsigned char* bottomUpRows) {
  file_->Write(format, frameDuration, bottomUpRows);
}
void FileWriter::Finish() { file_->Finish(); }
void FileWriter::Abandon() { file_->Abandon(); }
const std::wstring& FileWriter::Path() const { return file_->Path(); }
const std::wstring& FileWriter::BuildingName() const { return file_->BuildingName(); }
int FileWriter::FramesWritten() const { return file_->FramesWritten(); }

}  // namespace avi
