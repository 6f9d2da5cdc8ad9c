#include "result_drawing.h"

#include <cpuid.h>
#include <emmintrin.h>
#include <tmmintrin.h>

#include <opencv2/imgproc/imgproc_c.h>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fsc_filter {

namespace {

// The label test reads colorModel on through channelSeq and stops at the first
// byte of dataOrder, as one text.
static_assert(offsetof(IplImage, channelSeq) == offsetof(IplImage, colorModel) + 4);
static_assert(offsetof(IplImage, dataOrder) == offsetof(IplImage, channelSeq) + 4);

constexpr int kGreyToColour = 8;  // CV_GRAY2BGR; fills a fourth channel too
constexpr unsigned char kOpaque = 255;

using Byte = unsigned char;

// Row kernels: the bytes that the image library's grey-to-colour conversion
// gives (the grey value in the first three channels of each pixel, 255 in a
// fourth), written over the frame's row or added to it saturated at 255,
// as cvCopy or cvAdd of the converted row would. One pass, no converted copy.
using GreyRowKernel = void (*)(const Byte* grey, Byte* row, int width);

inline Byte Saturated(int sum) {
  return static_cast<Byte>(sum > 255 ? 255 : sum);
}

template <bool kAdd>
__attribute__((target("sse2"))) inline void Put(Byte* at, __m128i colour) {
  __m128i* to = reinterpret_cast<__m128i*>(at);
  _mm_storeu_si128(to, kAdd ? _mm_adds_epu8(_mm_loadu_si128(to), colour) : colour);
}

template <bool kAdd>
inline void PutPixel(Byte* pixel, int channels, Byte grey) {
  for (int c = 0; c < 3; ++c) pixel[c] = kAdd ? Saturated(pixel[c] + grey) : grey;
  if (channels == 4) pixel[3] = kOpaque;  // opaque plus anything saturates to opaque
}

// Three bytes per pixel: byte k of 16 pixels' 48 takes grey pixel k / 3.
template <bool kAdd>
__attribute__((target("ssse3"))) void GreyRowRgb24(const Byte* grey, Byte* row, int width) {
  const __m128i spread0 = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
  const __m128i spread1 = _mm_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
  const __m128i spread2 = _mm_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15, 15, 15);
  int x = 0;
  for (; x + 16 <= width; x += 16, grey += 16, row += 48) {
    const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grey));
    Put<kAdd>(row, _mm_shuffle_epi8(g, spread0));
    Put<kAdd>(row + 16, _mm_shuffle_epi8(g, spread1));
    Put<kAdd>(row + 32, _mm_shuffle_epi8(g, spread2));
  }
  for (; x < width; ++x, ++grey, row += 3) PutPixel<kAdd>(row, 3, *grey);
}

// Four bytes per pixel: each grey byte repeated four times, the fourth made
// opaque.
template <bool kAdd>
__attribute__((target("sse2"))) void GreyRowRgb32(const Byte* grey, Byte* row, int width) {
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  int x = 0;
  for (; x + 16 <= width; x += 16, grey += 16, row += 64) {
    const __m128i g = _mm_loadu_si128(reinterpret_cast<const __m128i*>(grey));
    const __m128i low = _mm_unpacklo_epi8(g, g), high = _mm_unpackhi_epi8(g, g);
    Put<kAdd>(row, _mm_or_si128(_mm_unpacklo_epi16(low, low), opaque));
    Put<kAdd>(row + 16, _mm_or_si128(_mm_unpackhi_epi16(low, low), opaque));
    Put<kAdd>(row + 32, _mm_or_si128(_mm_unpacklo_epi16(high, high), opaque));
    Put<kAdd>(row + 48, _mm_or_si128(_mm_unpackhi_epi16(high, high), opaque));
  }
  for (; x < width; ++x, ++grey, row += 4) PutPixel<kAdd>(row, 4, *grey);
}

bool ProcessorHasSsse3() {
  unsigned eax, ebx, ecx, edx;
  return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_SSSE3) != 0;
}

// The kernel for frames of `channels`, or null where the processor lacks what
// it needs. SSE2 is there wherever the image library runs at all.
GreyRowKernel RowKernelFor(int channels, bool mixed) {
  static const bool ssse3 = ProcessorHasSsse3();
  if (channels == 4) return mixed ? GreyRowRgb32<true> : GreyRowRgb32<false>;
  if (channels == 3 && ssse3) return mixed ? GreyRowRgb24<true> : GreyRowRgb24<false>;
  return nullptr;
}

const Byte* FirstByte(const IplImage& image) { return reinterpret_cast<const Byte*>(image.imageData); }

bool SharePixels(const IplImage& a, const IplImage& b) {
  const std::uintptr_t aStart = reinterpret_cast<std::uintptr_t>(a.imageData);
  const std::uintptr_t bStart = reinterpret_cast<std::uintptr_t>(b.imageData);
  const std::uintptr_t aEnd = aStart + std::uintptr_t(a.widthStep) * a.height;
  const std::uintptr_t bEnd = bStart + std::uintptr_t(b.widthStep) * b.height;
  return aStart < bEnd && bStart < aEnd;
}

// Plain pixel-interleaved 8-bit rows over the whole image, as the row kernels
// read and write them; anything else (a region of interest, another depth,
// rows shorter than the width) goes through the image library, which raises
// its own errors for what it cannot take.
bool PlainRows(const IplImage& image, int channels) {
  return image.depth == IPL_DEPTH_8U && image.nChannels == channels && image.roi == nullptr &&
         image.imageData != nullptr && image.widthStep >= image.width * channels;
}

void DrawByRows(GreyRowKernel kernel, const IplImage& grey, IplImage* frame) {
  const Byte* from = FirstByte(grey);
  Byte* to = reinterpret_cast<Byte*>(frame->imageData);
  for (int y = 0; y < frame->height; ++y, from += grey.widthStep, to += frame->widthStep)
    kernel(from, to, frame->width);
}

// Convert into the display image, then copy or add: for a result that shares
// pixels with the frame it is read whole before the frame is written.
void DrawByLibraryCalls(const IplImage* grey, IplImage* frame, IplImage* display, bool mixed) {
  cvCvtColor(grey, display, kGreyToColour);
  if (mixed)
    cvAdd(display, frame, frame, nullptr);
  else
    cvCopy(display, frame, nullptr);
}

}  // namespace

bool IsGreyImage(const IplImage& image) {
  const char* label = reinterpret_cast<const char*>(&image) + offsetof(IplImage, colorModel);
  return image.dataOrder == IPL_DATA_ORDER_PIXEL && _stricmp(label, "GRAYGRAY") == 0;
}

void DrawChainResult(const IplImage* result, IplImage* frame, IplImage* display, bool mixed) {
  if (result == nullptr || result == frame) return;
  if (!IsGreyImage(*result) || result->width != frame->width || result->height != frame->height)
    return;
  const GreyRowKernel kernel = RowKernelFor(frame->nChannels, mixed);
  const bool apart = !SharePixels(*result, *frame);
  if (kernel != nullptr && apart && PlainRows(*result, 1) && PlainRows(*frame, frame->nChannels))
    DrawByRows(kernel, *result, frame);
  else if (apart && !mixed)
    cvCvtColor(result, frame, kGreyToColour);  // the conversion writes the frame directly
  else
    DrawByLibraryCalls(result, frame, display, mixed);
}

}  // namespace fsc_filter
