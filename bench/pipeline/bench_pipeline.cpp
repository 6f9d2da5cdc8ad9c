// Per-frame cost of the frame pipeline against the bare image-library calls
// that it makes for a drawn grey result, and against one memcpy of the frame.

#include <windows.h>
#include <strmif.h>
#include <amvideo.h>
#include <uuids.h>

#include <opencv2/core/core_c.h>
#include <opencv2/imgproc/imgproc_c.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_elements.h"
#include "bench_rounds.h"
#include "frame_pipeline.h"

using namespace fsc_filter;

namespace bench {

namespace {

constexpr int kRounds = 15;
constexpr int kGreyToColour = 8;  // CV_GRAY2BGR

// The returned type borrows `format` through pbFormat, so the caller must keep that structure
// alive as long as the type is used and must not free it with the type. The positive biHeight
// describes a bottom-up picture.
AM_MEDIA_TYPE VideoType(VIDEOINFOHEADER* format, int width, int height, int bytesPerPixel) {
  std::memset(format, 0, sizeof *format);
  format->bmiHeader.biSize = sizeof format->bmiHeader;
  format->bmiHeader.biWidth = width;
  format->bmiHeader.biHeight = height;
  format->bmiHeader.biPlanes = 1;
  format->bmiHeader.biBitCount = WORD(8 * bytesPerPixel);
  AM_MEDIA_TYPE type{};
  type.majortype = MEDIATYPE_Video;
  type.subtype = bytesPerPixel == 4 ? MEDIASUBTYPE_RGB32 : MEDIASUBTYPE_RGB24;
  type.formattype = FORMAT_VideoInfo;
  type.cbFormat = sizeof *format;
  type.pbFormat = reinterpret_cast<BYTE*>(format);
  return type;
}

// A pipeline whose chain is `element` alone (or empty), already set up.
struct BenchPipeline {
  // The ProcessSample call at the end pushes one frame through, which keeps first-frame work out
  // of the measured rounds. The element stays the caller's: only its address is handed over.
  BenchPipeline(LONG channels, fsc::Element* element, bool mixed, const AM_MEDIA_TYPE& type,
                std::vector<BYTE>& frame)
      : pipeline(settings) {
    settings.alignment = channels;
    if (element != nullptr) pipeline.AppendElement(reinterpret_cast<LONG_PTR>(element));
    settings.mixed = mixed;
    pipeline.ProcessSample(type, frame.data(), long(frame.size()));
  }
  // Must stay declared before `pipeline`: members are initialised in declaration order, and the
  // pipeline's constructor is given the settings.
  ChainSettings settings;
  FramePipeline pipeline;
};

// Builds one bare header and four pipelines over a single shared frame buffer, then times them
// together, so the ratios printed come from the same rounds.
void RunSize(int width, int height, int bytesPerPixel) {
  const CvSize size = cvSize(width, height);
  IplImage* grey = cvCreateImage(size, IPL_DEPTH_8U, 1);
  cvSet(grey, cvScalarAll(100));
  IplImage* display = cvCreateImage(size, IPL_DEPTH_8U, bytesPerPixel);
  IplImage* bareFrame = cvCreateImageHeader(size, IPL_DEPTH_8U, bytesPerPixel);
  // OpenCV's row step includes any padding, so the buffer is sized by it: 640 pixels of 3 bytes
  // give 1920 bytes a row and 921600 for 480 rows.
  const int rowStep = bareFrame->widthStep;
  std::vector<BYTE> frame(size_t(rowStep) * height, 50), copy(frame.size());
  cvSetData(bareFrame, frame.data(), rowStep);

  VIDEOINFOHEADER format;
  const AM_MEDIA_TYPE type = VideoType(&format, width, height, bytesPerPixel);
  // Declared before the pipelines that receive their addresses, because locals are destroyed in
  // reverse order and the elements must outlive them.
  NothingElement nothing;
  FixedResultElement greyResult(grey);
  BenchPipeline empty(bytesPerPixel, nullptr, false, type, frame);
  BenchPipeline inPlace(bytesPerPixel, &nothing, false, type, frame);
  BenchPipeline copied(bytesPerPixel, &greyResult, false, type, frame);
  BenchPipeline added(bytesPerPixel, &greyResult, true, type, frame);
  auto push = [&](FramePipeline& p) { p.ProcessSample(type, frame.data(), long(frame.size())); };

  std::vector<Variant> v = {
      {"memcpy of the frame", [&] { std::memcpy(copy.data(), frame.data(), frame.size()); }},
      {"pipeline, empty chain", [&] { push(empty.pipeline); }},
      {"pipeline, in-place element", [&] { push(inPlace.pipeline); }},
      {"bare cvCvtColor + cvCopy",
       [&] {
         // Attaching the header to the frame is repeated in each run, so its cost counts towards
         // the bare figure.
         cvSetData(bareFrame, frame.data(), rowStep);
         cvCvtColor(grey, display, kGreyToColour);
         cvCopy(display, bareFrame, nullptr);
       }},
      {"bare cvCvtColor into the frame",
       [&] {
         cvSetData(bareFrame, frame.data(), rowStep);
         cvCvtColor(grey, bareFrame, kGreyToColour);
       }},
      {"pipeline, grey result by copy", [&] { push(copied.pipeline); }},
      {"bare cvCvtColor + cvAdd",
       [&] {
         cvSetData(bareFrame, frame.data(), rowStep);
         cvCvtColor(grey, display, kGreyToColour);
         // cvAdd saturates, so a frame left at 100 by a copying variant goes to 200 and then stays
         // at 255 over repeated runs.
         cvAdd(display, bareFrame, bareFrame, nullptr);
       }},
      {"pipeline, grey result by add", [&] { push(added.pipeline); }},
  };
  // Each drawing variant against the fastest bare calls that give its bytes.
  const std::vector<std::pair<size_t, size_t>> againstBare = {{5, 4}, {7, 6}};
  // About 40 MB of frames per round, but at least 10 frames: 921600 bytes give 43, while 8294400
  // would give 4 and is raised to 10.
  const int framesPerRound = std::max(10, int(40e6 / frame.size()));
  MeasureInRounds(v, framesPerRound, kRounds);

  const double memcpyCost = v[0].best;
  std::printf("\n%d x %d RGB%d (%zu bytes per frame, %d frames per round, best of %d rounds)\n",
              width, height, 8 * bytesPerPixel, frame.size(), framesPerRound, kRounds);
  std::printf("  %-32s %10s %12s %12s\n", "", "us/frame", "x memcpy", "x bare");
  for (size_t i = 0; i < v.size(); ++i) {
    std::printf("  %-32s %10.2f %12.3f", v[i].name, v[i].best, v[i].best / memcpyCost);
    // Only rows 5 and 7 fill the last column, divided by rows 4 and 6; these indices follow the
    // order of `v`, so a variant inserted there shifts them.
    for (auto [drawn, bare] : againstBare)
      if (i == drawn) std::printf(" %12.3f", v[drawn].best / v[bare].best);
    std::printf("\n");
  }

  // Frees the header alone, since its pixels belong to the `frame` vector; the other two images
  // own theirs.
  cvReleaseImageHeader(&bareFrame);
  cvReleaseImage(&display);
  cvReleaseImage(&grey);
}

}  // namespace

}  // namespace bench

int main() {
  std::printf(
      "Frame pipeline, cost per frame (targets: grey result by copy <= 1.3 x memcpy, by add <= "
      "1.8 x memcpy; pipeline <= 1.1 x the fastest bare calls giving the same bytes)\n");
  for (auto [width, height] : {std::pair{640, 480}, std::pair{1920, 1080}})
    for (int bytesPerPixel : {3, 4}) bench::RunSize(width, height, bytesPerPixel);
  return 0;
}
