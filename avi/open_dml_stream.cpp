#include "open_dml_stream.h"

#include <windows.h>
#include <aviriff.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "avi_text.h"

namespace avi {
namespace {

// 30 frames a second, for a stream whose frames announce no time.
constexpr int64_t kUnannouncedFrameDuration = 333333;
// The chunk of every frame: stream 00, an uncompressed DIB.
constexpr char kFrameChunk[] = "00db";
constexpr uint32_t kKeyFrame = 0x10;  // AVIIF_KEYFRAME
constexpr uint32_t kHasIndex = 0x10;  // AVIF_HASINDEX
constexpr uint32_t kStandardIndexHeader = 24, kSuperIndexHeader = 24;

// Little-endian bytes with RIFF chunks whose sizes are filled in as they close.
class Bytes {
 public:
  void Fourcc(const char* code) { data_.insert(data_.end(), code, code + 4); }
  void U8(uint8_t value) { Add(&value, sizeof value); }
  void U16(uint16_t value) { Add(&value, sizeof value); }
  void U32(uint32_t value) { Add(&value, sizeof value); }
  void U64(uint64_t value) { Add(&value, sizeof value); }
  void Add(const void* bytes, size_t count) {
    const auto* from = static_cast<const unsigned char*>(bytes);
    data_.insert(data_.end(), from, from + count);
  }
  void Zeros(size_t count) { data_.insert(data_.end(), count, 0); }
  // A chunk (or, with a list type, a LIST or RIFF) whose size Close fills in.
  size_t Open(const char* code, const char* listType = nullptr) {
    Fourcc(code);
    const size_t sizeAt = data_.size();
    U32(0);
    if (listType) Fourcc(listType);
    return sizeAt;
  }
  void Close(size_t sizeAt) { Patch(sizeAt, static_cast<uint32_t>(data_.size() - sizeAt - 4)); }
  void Patch(size_t at, uint32_t value) { memcpy(&data_[at], &value, sizeof value); }
  const std::vector<unsigned char>& Data() const { return data_; }

 private:
  std::vector<unsigned char> data_;
};

}  // namespace

// DirectShow's times are whole 100 ns units, so 15 or 29.97 frames a second
// arrive rounded (666667, 333667); the whole and the NTSC rates that round to
// the same time are written as such, any other as 10^7 / frameDuration.
OpenDmlStream::Rate OpenDmlStream::RateOf(int64_t frameDuration) {
  constexpr double kUnitsPerSecond = 1e7;
  const Rate candidates[] = {
      {static_cast<uint32_t>(llround(kUnitsPerSecond / frameDuration)), 1},
      {static_cast<uint32_t>(llround(kUnitsPerSecond * 1.001 / frameDuration)) * 1000, 1001}};
  for (const Rate& candidate : candidates)
    if (candidate.rate > 0 &&
        llround(kUnitsPerSecond * candidate.scale / candidate.rate) == frameDuration)
      return candidate;
  return {static_cast<uint32_t>(kUnitsPerSecond), static_cast<uint32_t>(frameDuration)};
}

OpenDmlStream::OpenDmlStream(building::BuildingFile& file, const FrameFormat& format,
                             int64_t frameDuration)
    : file_(file),
      format_(format),
      frameDuration_(frameDuration > 0 ? frameDuration : kUnannouncedFrameDuration),
      rate_(RateOf(frameDuration_)) {
  const std::vector<unsigned char> headers = Headers();
  file_.WriteAt(0, headers.data(), headers.size());
  riff_.start = 0;
  riff_.moviList = end_ = headers.size();
  Bytes movi;
  movi.Open("LIST", "movi");
  file_.WriteAt(end_, movi.Data().data(), movi.Data().size());
  end_ += movi.Data().size();
}

uint64_t OpenDmlStream::RiffBytesWith(uint64_t frames) const {
  const uint64_t chunk = 8 + static_cast<uint64_t>(format_.FrameBytes());
  const uint64_t standardIndex = 8 + kStandardIndexHeader + 8 * frames;
  const uint64_t firstIndex = riffs_.empty() ? 8 + 16 * frames : 0;
  return riff_.moviList + 12 - riff_.start + frames * chunk + standardIndex + firstIndex;
}

void OpenDmlStream::Add(const unsigned char* frame) {
  if (RiffBytesWith(riff_.frames.size() + 1) > kRiffLimit) {
    if (riff_.frames.empty())
      throw std::runtime_error("frames of " + format_.Described() + " are too large for an AVI file");
    if (riffs_.size() + 2 > kRiffsIndexed)
      throw std::runtime_error("frame " + std::to_string(totalFrames_) +
                               " would take the AVI file past its largest size (" +
                               std::to_string(kRiffsIndexed) + " GB)");
    EndRiff();
    StartRiff();
  }
  const uint32_t bytes = static_cast<uint32_t>(format_.FrameBytes());
  Bytes header;
  header.Fourcc(kFrameChunk);
  header.U32(bytes);
  file_.WriteAt(end_, header.Data().data(), header.Data().size());
  file_.WriteAt(end_ + 8, frame, bytes);
  riff_.frames.push_back(end_ + 8);
  end_ += 8 + bytes;  // rows of whole 4-byte words: never an odd size to pad
  ++totalFrames_;
}

void OpenDmlStream::StartRiff() {
  riff_ = Riff{};
  riff_.start = end_;
  Bytes lists;
  lists.Open("RIFF", "AVIX");
  lists.Open("LIST", "movi");
  riff_.moviList = end_ + 12;
  file_.WriteAt(end_, lists.Data().data(), lists.Data().size());
  end_ += lists.Data().size();
}

// The RIFF's standard index closes its frame list; the first RIFF also gets
// the AVI 1.0 index after it. Offsets in the standard index count from the
// RIFF's start, in the AVI 1.0 one from the frame list's type code.
void OpenDmlStream::EndRiff() {
  const uint32_t frameBytes = static_cast<uint32_t>(format_.FrameBytes());
  const uint32_t count = static_cast<uint32_t>(riff_.frames.size());
  Bytes index;
  const size_t indexSize = index.Open("ix00");
  index.U16(2);  // longs per entry
  index.U8(0);
  index.U8(AVI_INDEX_OF_CHUNKS);
  index.U32(count);
  index.Fourcc(kFrameChunk);
  index.U64(riff_.start);
  index.U32(0);
  for (uint64_t data : riff_.frames) {
    index.U32(static_cast<uint32_t>(data - riff_.start));
    index.U32(frameBytes);
  }
  index.Close(indexSize);
  file_.WriteAt(end_, index.Data().data(), index.Data().size());
  riffs_.push_back({end_, static_cast<uint32_t>(index.Data().size()), count});
  end_ += index.Data().size();
  const uint32_t moviSize = static_cast<uint32_t>(end_ - riff_.moviList - 8);
  file_.WriteAt(riff_.moviList + 4, &moviSize, sizeof moviSize);

  if (riffs_.size() == 1) {
    Bytes first;
    const size_t firstSize = first.Open("idx1");
    for (uint64_t data : riff_.frames) {
      first.Fourcc(kFrameChunk);
      first.U32(kKeyFrame);
      first.U32(static_cast<uint32_t>(data - 8 - (riff_.moviList + 8)));
      first.U32(frameBytes);
    }
    first.Close(firstSize);
    file_.WriteAt(end_, first.Data().data(), first.Data().size());
    end_ += first.Data().size();
    firstRiffFrames_ = static_cast<int>(count);
    firstRiffBytes_ = end_ - riff_.start;
  }
  const uint32_t riffSize = static_cast<uint32_t>(end_ - riff_.start - 8);
  file_.WriteAt(riff_.start + 4, &riffSize, sizeof riffSize);
}

void OpenDmlStream::End() {
  EndRiff();
  const std::vector<unsigned char> headers = Headers();
  file_.WriteAt(0, headers.data(), headers.size());
}

// The first RIFF's header lists, from the file's start to its frame list.
std::vector<unsigned char> OpenDmlStream::Headers() const {
  const uint32_t frameBytes = static_cast<uint32_t>(format_.FrameBytes());
  Bytes out;
  out.Fourcc("RIFF");
  out.U32(static_cast<uint32_t>(firstRiffBytes_ > 8 ? firstRiffBytes_ - 8 : 0));
  out.Fourcc("AVI ");
  const size_t headerList = out.Open("LIST", "hdrl");

  const size_t main = out.Open("avih");
  out.U32(static_cast<uint32_t>((frameDuration_ + 5) / 10));  // microseconds per frame
  out.U32(static_cast<uint32_t>(
      std::min<uint64_t>(UINT32_MAX, static_cast<uint64_t>(frameBytes) * rate_.rate / rate_.scale)));
  out.U32(0);  // padding granularity
  out.U32(kHasIndex);
  out.U32(static_cast<uint32_t>(firstRiffFrames_));
  out.U32(0);  // initial frames
  out.U32(1);  // streams
  out.U32(frameBytes + 8);
  out.U32(static_cast<uint32_t>(format_.width));
  out.U32(static_cast<uint32_t>(format_.height));
  out.Zeros(16);
  out.Close(main);

  const size_t streamList = out.Open("LIST", "strl");
  const size_t stream = out.Open("strh");
  out.Fourcc("vids");
  out.Fourcc("DIB ");
  out.U32(0);  // flags
  out.U16(0);  // priority
  out.U16(0);  // language
  out.U32(0);  // initial frames
  out.U32(rate_.scale);
  out.U32(rate_.rate);
  out.U32(0);  // start
  out.U32(static_cast<uint32_t>(totalFrames_));
  out.U32(frameBytes);
  out.U32(UINT32_MAX);  // quality: the default
  out.U32(0);           // sample size: varies (one frame a chunk)
  out.U16(0);
  out.U16(0);
  out.U16(static_cast<uint16_t>(format_.width));
  out.U16(static_cast<uint16_t>(format_.height));
  out.Close(stream);

  const size_t streamFormat = out.Open("strf");
  BITMAPINFOHEADER bitmap{};
  bitmap.biSize = sizeof bitmap;
  bitmap.biWidth = format_.width;
  bitmap.biHeight = format_.height;  // bottom-up
  bitmap.biPlanes = 1;
  bitmap.biBitCount = static_cast<WORD>(format_.bytesPerPixel * 8);
  bitmap.biCompression = BI_RGB;
  bitmap.biSizeImage = frameBytes;
  out.Add(&bitmap, sizeof bitmap);
  out.Close(streamFormat);

  const size_t superIndex = out.Open("indx");
  out.U16(4);  // longs per entry
  out.U8(0);
  out.U8(AVI_INDEX_OF_INDEXES);
  out.U32(static_cast<uint32_t>(riffs_.size()));
  out.Fourcc(kFrameChunk);
  out.Zeros(12);
  for (const RiffIndex& riff : riffs_) {
    out.U64(riff.offset);
    out.U32(riff.size);
    out.U32(riff.frames);
  }
  out.Zeros(16 * (kRiffsIndexed - riffs_.size()));
  out.Close(superIndex);
  out.Close(streamList);

  const size_t extensionList = out.Open("LIST", "odml");
  const size_t extension = out.Open("dmlh");
  out.U32(static_cast<uint32_t>(totalFrames_));
  out.Zeros(61 * 4);
  out.Close(extension);
  out.Close(extensionList);
  out.Close(headerList);
  return out.Data();
}

}  // namespace avi
