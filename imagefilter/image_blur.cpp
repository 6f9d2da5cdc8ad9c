#include "image_blur.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "image_bands.h"

namespace imagefilter_xtra {
namespace {

constexpr int kPasses = 3;

// The row `index` stands for, the picture's edges reflected as OpenCV's
// default border does; inline for the rows inside, called for every row of
// every narrow part.
inline int Reflected(int index, int length) {
  if (index >= 0 && index < length) return index;
  if (index < 0 && -index < length) return -index;
  if (index >= length && 2 * length - 2 - index >= 0) return 2 * length - 2 - index;
  return cv::borderInterpolate(index, length, cv::BORDER_REFLECT_101);
}

// round(sum / width) for the sums of `width` bytes (width odd, up to 255):
// floor((2 sum + width) / (2 width)), as the high half of a 16-bit product
// shifted right, exact for every such sum (checked where it is made).
struct MeanOfSum {
  explicit MeanOfSum(int width) : width(width) {
    const uint32_t divisor = 2 * width;
    for (shift = 0; (uint32_t(1) << (16 + shift + 1)) / divisor < 65536 && shift < 8; ++shift) {
    }
    factor = static_cast<uint16_t>(((uint32_t(1) << (16 + shift)) + divisor - 1) / divisor);
    const uint32_t error = uint32_t(factor) * divisor - (uint32_t(1) << (16 + shift));
    const uint32_t largest = 2 * 255 * width + width;
    exact = largest < 65536 && uint64_t(largest) * error < (uint64_t(1) << (16 + shift));
  }
  uchar Scalar(uint32_t sum) const { return static_cast<uchar>((2 * sum + width) / (2 * width)); }

  int width;
  int shift = 0;
  uint16_t factor = 0;
  bool exact = false;
};

// The sums of the rows first - reach ... first + reach of `from`, each
// reflected as OpenCV's default border does, into `column`.
void StartSums(const cv::Mat& from, int first, int reach, uint16_t* column, int bytes) {
  for (int k = -reach; k <= reach; ++k) {
    const uchar* row = from.ptr(Reflected(first + k, from.rows));
    for (int i = 0; i < bytes; ++i) column[i] = static_cast<uint16_t>(column[i] + row[i]);
  }
}

// The bytes of a row past the vectors: each the mean of its column's sum,
// then the sums moved down a row (unless it is the last).
void MeansPastVectors(const MeanOfSum& mean, int from, int bytes, uint16_t* column, uchar* out,
                      const uchar* entering, const uchar* leaving, bool last) {
  for (int i = from; i < bytes; ++i) {
    out[i] = mean.Scalar(column[i]);
    if (!last) column[i] = static_cast<uint16_t>(column[i] + entering[i] - leaving[i]);
  }
}

// The vector part of a row, sixteen bytes at a time: each the mean of its
// column's sum, then the sums moved down a row (unless it is the last). In
// two SSE2 registers (the processors OpenCV is built for) or in one AVX2
// register, the same arithmetic on each byte, so the same bytes.
struct Sse2Vectors {
  __attribute__((target("sse2"))) static inline void Row(
      const MeanOfSum& mean, int vectorBytes, uint16_t* column, uchar* out, const uchar* entering,
      const uchar* leaving, bool last) {
    const __m128i width = _mm_set1_epi16(static_cast<short>(mean.width));
    const __m128i factor = _mm_set1_epi16(static_cast<short>(mean.factor));
    const __m128i shift = _mm_cvtsi32_si128(mean.shift);
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < vectorBytes; i += 16) {
      __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&column[i]));
      __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&column[i + 8]));
      const __m128i lowMean =
          _mm_srl_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(low, low), width), factor), shift);
      const __m128i highMean = _mm_srl_epi16(
          _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(high, high), width), factor), shift);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(lowMean, highMean));
      if (last) continue;
      const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entering + i));
      const __m128i gone = _mm_loadu_si128(reinterpret_cast<const __m128i*>(leaving + i));
      low = _mm_sub_epi16(_mm_add_epi16(low, _mm_unpacklo_epi8(in, zero)), _mm_unpacklo_epi8(gone, zero));
      high = _mm_sub_epi16(_mm_add_epi16(high, _mm_unpackhi_epi8(in, zero)), _mm_unpackhi_epi8(gone, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&column[i]), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(&column[i + 8]), high);
    }
  }
};

struct Avx2Vectors {
  __attribute__((target("avx2"))) static inline void Row(
      const MeanOfSum& mean, int vectorBytes, uint16_t* column, uchar* out, const uchar* entering,
      const uchar* leaving, bool last) {
    const __m256i width = _mm256_set1_epi16(static_cast<short>(mean.width));
    const __m256i factor = _mm256_set1_epi16(static_cast<short>(mean.factor));
    const __m128i shift = _mm_cvtsi32_si128(mean.shift);
    for (int i = 0; i < vectorBytes; i += 16) {
      __m256i sums = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&column[i]));
      const __m256i means = _mm256_srl_epi16(
          _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_add_epi16(sums, sums), width), factor), shift);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                       _mm_packus_epi16(_mm256_castsi256_si128(means), _mm256_extracti128_si256(means, 1)));
      if (last) continue;
      const __m256i in = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entering + i)));
      const __m256i gone = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(leaving + i)));
      sums = _mm256_sub_epi16(_mm256_add_epi16(sums, in), gone);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(&column[i]), sums);
    }
  }
};

// Rows [first, end) of `to`: each byte the mean of the `width` bytes above,
// at and below it in `from`, the picture's top and bottom reflected as
// OpenCV's default border does. Running sums down the columns, so that the
// cost does not depend on the width. Inlined into a function of each
// processor's kind below.
template <class Vectors>
__attribute__((always_inline)) inline void VerticalMeansBy(const cv::Mat& from, cv::Mat& to,
                                                           const MeanOfSum& mean, int first,
                                                           int end) {
  const int bytes = from.cols * from.channels(), rows = from.rows, reach = mean.width / 2;
  std::vector<uint16_t> column(bytes + 16, 0);
  StartSums(from, first, reach, column.data(), bytes);
  const int vectorBytes = mean.exact ? bytes / 16 * 16 : 0;
  for (int y = first; y < end; ++y) {
    uchar* out = to.ptr(y);
    const bool last = y + 1 == end;
    const uchar* entering = from.ptr(Reflected(y + reach + 1, rows));
    const uchar* leaving = from.ptr(Reflected(y - reach, rows));
    Vectors::Row(mean, vectorBytes, column.data(), out, entering, leaving, last);
    MeansPastVectors(mean, vectorBytes, bytes, column.data(), out, entering, leaving, last);
  }
}

__attribute__((target("sse2"))) void VerticalMeansSse2(const cv::Mat& from, cv::Mat& to,
                                                      const MeanOfSum& mean, int first, int end) {
  VerticalMeansBy<Sse2Vectors>(from, to, mean, first, end);
}

// Where OpenCV finds that the processor and the system have AVX2.
__attribute__((target("avx2"))) void VerticalMeansAvx2(const cv::Mat& from, cv::Mat& to,
                                                      const MeanOfSum& mean, int first, int end) {
  VerticalMeansBy<Avx2Vectors>(from, to, mean, first, end);
}

// The passes work on tiles of the picture copied into small images of
// their own, whose rows lie close together: whole-row runs down the
// columns of a narrow tile in place would touch another memory page for
// every row. The tiles are the threads' parts: the rows' passes keep within
// a band of rows, the columns' within a strip of columns.
constexpr int kBandRows = 64;
constexpr int kStripColumns = 128;

// The passes of `widths` down the columns of `tile`, turn by turn into
// `spare`; `tile` ends holding the last result.
void VerticalPasses(const int (&widths)[kPasses], cv::Mat& tile, cv::Mat& spare) {
  for (int width : widths) {
    if (width == 1) continue;
    if (cv::checkHardwareSupport(CV_CPU_AVX2))
      VerticalMeansAvx2(tile, spare, MeanOfSum(width), 0, tile.rows);
    else
      VerticalMeansSse2(tile, spare, MeanOfSum(width), 0, tile.rows);
    std::swap(tile, spare);
  }
}

// Runs work(first, end) over each tile of `tileLength` of the picture's
// `length` rows or columns, the tiles spread over the threads.
template <class Work>
void ForEachTile(int length, int tileLength, const Work& work) {
  const int tiles = (length + tileLength - 1) / tileLength;
  ForEachPart(tiles, [&](int firstTile, int endTile) {
    for (int tile = firstTile; tile < endTile; ++tile)
      work(tile * tileLength, std::min((tile + 1) * tileLength, length));
  });
}

// A tile of `size` laid at `offset` bytes into `memory`.
cv::Mat TileIn(cv::Mat& memory, size_t offset, cv::Size size, int type) {
  return cv::Mat(size, type, memory.data + offset);
}

}  // namespace

void BoxWidths(int radius, int widths[3]) {
  // OpenCV's sigma for a Gaussian of 2 * radius + 1 pixels.
  const double sigma = 0.3 * (radius - 1) + 0.8;
  const double variance = sigma * sigma;
  const double ideal = std::sqrt(12.0 * variance / kPasses + 1.0);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  if (lower < 1) lower = 1;
  // How many of the passes take the lower width, the others lower + 2.
  const double atLower = (12.0 * variance - kPasses * lower * lower - 4.0 * kPasses * lower -
                          3.0 * kPasses) / (-4.0 * lower - 4.0);
  const int lowerPasses = static_cast<int>(std::lround(atLower));
  for (int i = 0; i < kPasses; ++i) widths[i] = i < lowerPasses ? lower : lower + 2;
}

void BoxBlur(cv::Mat& image, BlurImages& work, int radius) {
  int widths[kPasses];
  BoxWidths(radius, widths);
  const size_t bytes = image.total() * image.elemSize(), pixel = image.elemSize();
  const int type = image.type();
  work.tiles.create(1, static_cast<int>(bytes), CV_8U);
  work.spares.create(1, static_cast<int>(bytes), CV_8U);
  // Along the rows, as passes down the columns of each band turned on its
  // diagonal, turned back into the picture.
  ForEachTile(image.rows, kBandRows, [&](int first, int end) {
    const size_t offset = first * image.cols * pixel;
    const cv::Size size(end - first, image.cols);
    cv::Mat tile = TileIn(work.tiles, offset, size, type), spare = TileIn(work.spares, offset, size, type);
    cv::transpose(image.rowRange(first, end), tile);
    VerticalPasses(widths, tile, spare);
    cv::Mat band = image.rowRange(first, end);
    cv::transpose(tile, band);
  });
  ForEachTile(image.cols, kStripColumns, [&](int first, int end) {
    const size_t offset = first * image.rows * pixel;
    const cv::Size size(end - first, image.rows);
    cv::Mat tile = TileIn(work.tiles, offset, size, type), spare = TileIn(work.spares, offset, size, type);
    cv::Mat strip = image.colRange(first, end);
    strip.copyTo(tile);
    VerticalPasses(widths, tile, spare);
    tile.copyTo(strip);
  });
}

}  // namespace imagefilter_xtra
