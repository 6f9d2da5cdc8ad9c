/*
 * Moves pixels, averages blocks or maps colours, writing the result over the input. Sepia and
 * Adjust send the picture through a small matrix made by ColourMap, while Posterize and Adjust's
 * gamma fill a 256-entry table for ApplyTable. Sharpen alone needs more memory of the picture's
 * size, handed in by the caller, because it blends the input with its blur. The work is split by
 * rows and no two parts write the same row, so the parts need no locks.
 */
#include "image_kinds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "image_bands.h"
#include "image_blur.h"

namespace imagefilter_xtra {
namespace {

// Grey's weights of blue, green and red, as OpenCV's BGR-to-grey has them.
constexpr float kGreyWeights[3] = {0.114f, 0.587f, 0.299f};

void SwapPixels(uchar* a, uchar* b, size_t bytes) { std::swap_ranges(a, a + bytes, b); }

// `image` through the affine colour map `colour` (one row per channel,
// blue first, the last column added), band by band.
void TransformColours(cv::Mat& image, const cv::Mat& colour) {
  ForEachBand(image, [&](int first, int end) {
    // A header over the picture's own rows; the map has one row per channel, so size and type stay
    // and the result lands in the picture.
    cv::Mat band = image.rowRange(first, end);
    cv::transform(band, band, colour);
  });
}

// The colour map for a picture of `channels` channels whose first three
// (or only) channels map by `bgr` (3 x 4, or 1 x 2 for grey); a fourth
// channel is kept.
cv::Mat ColourMap(int channels, const float bgr[3][4], const float grey[2]) {
  cv::Mat map = cv::Mat::zeros(channels, channels + 1, CV_32F);
  if (channels == 1) {
    map.at<float>(0, 0) = grey[0];
    map.at<float>(0, 1) = grey[1];
    return map;
  }
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) map.at<float>(row, column) = bgr[row][column];
    // The added term sits after the channels' weights: column 3 for BGR, column 4 for BGRA, where
    // column 3 weighs the fourth channel and stays 0.
    map.at<float>(row, channels) = bgr[row][3];
  }
  if (channels == 4) map.at<float>(3, 3) = 1;
  return map;
}

void ApplyTable(cv::Mat& image, const cv::Mat& table) {
  ForEachBand(image, [&](int first, int end) {
    cv::Mat band = image.rowRange(first, end);
    cv::LUT(band, table, band);
  });
}

}  // namespace

void Mirror(cv::Mat& image) {
  const size_t pixel = image.elemSize();
  ForEachBand(image, [&](int first, int end) {
    for (int y = first; y < end; ++y) {
      uchar* row = image.ptr(y);
      for (int left = 0, right = image.cols - 1; left < right; ++left, --right)
        SwapPixels(row + left * pixel, row + right * pixel, pixel);
    }
  });
}

void Flip(cv::Mat& image) {
  const size_t rowBytes = image.cols * image.elemSize();
  // The parts are pairs of rows, so one call owns both rows it swaps. Of 5 rows, 0 and 4, then 1
  // and 3 change places; row 2 stays.
  ForEachPart(image.rows / 2, [&](int first, int end) {
    for (int y = first; y < end; ++y) SwapPixels(image.ptr(y), image.ptr(image.rows - 1 - y), rowBytes);
  });
}

void Pixelate(cv::Mat& image, int block) {
  const int channels = image.channels();
  const int blockRows = (image.rows + block - 1) / block;
  const int blocksAcross = (image.cols + block - 1) / block;
  ForEachPart(blockRows, [&](int first, int end) {
    // Made inside the call, so each range has its own. A 32-bit sum holds blocks of up to about
    // 16.8 million pixels.
    std::vector<uint32_t> sums(static_cast<size_t>(blocksAcross) * channels);
    std::vector<uchar> means(sums.size());
    for (int by = first; by < end; ++by) {
      const int top = by * block, bottom = std::min(top + block, image.rows);
      std::fill(sums.begin(), sums.end(), 0);
      for (int y = top; y < bottom; ++y) {
        const uchar* pixel = image.ptr(y);
        for (int bx = 0; bx < blocksAcross; ++bx) {
          uint32_t* sum = &sums[bx * channels];
          const int width = std::min(block, image.cols - bx * block);
          for (int x = 0; x < width; ++x, pixel += channels)
            for (int c = 0; c < channels; ++c) sum[c] += pixel[c];
        }
      }
      for (int bx = 0; bx < blocksAcross; ++bx) {
        // Counts the pixels really summed, so cut blocks are not darkened: 10 columns in blocks of
        // 4 have widths 4, 4 and 2.
        const uint32_t count =
            uint32_t(std::min(block, image.cols - bx * block)) * uint32_t(bottom - top);
        for (int c = 0; c < channels; ++c)
          means[bx * channels + c] =
              static_cast<uchar>((sums[bx * channels + c] + count / 2) / count);
      }
      for (int y = top; y < bottom; ++y) {
        uchar* pixel = image.ptr(y);
        for (int bx = 0; bx < blocksAcross; ++bx) {
          const uchar* mean = &means[bx * channels];
          const int width = std::min(block, image.cols - bx * block);
          for (int x = 0; x < width; ++x, pixel += channels)
            for (int c = 0; c < channels; ++c) pixel[c] = mean[c];
        }
      }
    }
  });
}

void Sepia(cv::Mat& image) {
  // Also keeps ColourMap from reading the null grey map passed below.
  if (image.channels() == 1) return;
  const float sepia[3][4] = {
      {0.131f, 0.534f, 0.272f, 0},  // blue
      {0.168f, 0.686f, 0.349f, 0},  // green
      {0.189f, 0.769f, 0.393f, 0},  // red
  };
  TransformColours(image, ColourMap(image.channels(), sepia, nullptr));
}

void Posterize(cv::Mat& image, int levels) {
  cv::Mat table(1, 256, CV_8U);
  // Needs at least 2 levels, or this divides by zero. With 4 the step is 85, so 100 becomes 85 and
  // 130 becomes 170.
  const double step = 255.0 / (levels - 1);
  for (int v = 0; v < 256; ++v)
    table.at<uchar>(v) = cv::saturate_cast<uchar>(std::round(std::round(v / step) * step));
  ApplyTable(image, table);
}

void Adjust(cv::Mat& image, const ElementSettings& settings) {
  const float saturation = settings.saturation / 100.0f;
  const float contrast = settings.contrast / 100.0f;
  // Keeps 128 fixed under contrast: at contrast 50 the offset is 64, and 0.5 * 128 + 64 is 128
  // again.
  const float offset = 128.0f * (1 - contrast) + settings.brightness;
  const bool colourNeutral = settings.saturation == kSaturationRange.initial &&
                             settings.contrast == kContrastRange.initial &&
                             settings.brightness == kBrightnessRange.initial;
  if (!colourNeutral) {
    // out = contrast * (grey + saturation * (in - grey)) + offset
    float bgr[3][4];
    // The grey weights add up to 1, so each row's weights add up to the contrast and saturation
    // leaves grey pixels alone; at saturation 0 all three rows are equal.
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column)
        bgr[row][column] =
            contrast * ((row == column ? saturation : 0) + (1 - saturation) * kGreyWeights[column]);
      bgr[row][3] = offset;
    }
    const float grey[2] = {contrast, offset};
    TransformColours(image, ColourMap(image.channels(), bgr, grey));
  }
  if (settings.gamma != kGammaRange.initial) {
    cv::Mat table(1, 256, CV_8UC(image.channels()));
    // Gamma above 100 brightens: 200 gives exponent 0.5, which takes 64 to 128. It must not be 0.
    const double exponent = 100.0 / settings.gamma;
    for (int v = 0; v < 256; ++v) {
      const uchar out = cv::saturate_cast<uchar>(std::round(255.0 * std::pow(v / 255.0, exponent)));
      for (int c = 0; c < image.channels(); ++c)
        table.ptr(0)[v * image.channels() + c] = c == 3 ? static_cast<uchar>(v) : out;
    }
    ApplyTable(image, table);
  }
}

void Sharpen(cv::Mat& image, cv::Mat& blurred, BlurImages& work, int radius, int amount) {
  if (amount == 0) return;
  image.copyTo(blurred);
  BoxBlur(blurred, work, radius);
  // At amount 50, a pixel of 120 whose blur is 100 becomes 1.5 * 120 - 0.5 * 100 = 130.
  const double weight = amount / 100.0;
  ForEachBand(image, [&](int first, int end) {
    cv::Mat band = image.rowRange(first, end);
    cv::addWeighted(band, 1 + weight, blurred.rowRange(first, end), -weight, 0, band);
  });
}

}  // namespace imagefilter_xtra
