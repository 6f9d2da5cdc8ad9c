// Per-frame cost of ImageFilter's kinds (the element's image work), RGB24,
// at 640 x 480 and 1920 x 1080 with one thread and with every thread of the
// system thread pool, against a memcpy of the frame and against the bare
// OpenCV calls that give the same bytes on one thread; at 64 x 48 with the
// pool's back end against OpenCV with none. Ratios from one run.
#include <windows.h>
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <opencv2/imgproc.hpp>

#include "bench_rounds.h"
#include "image_blur.h"
#include "image_work.h"
#include "threadpool_backend.h"

using imagefilter_xtra::ElementSettings;
using imagefilter_xtra::FilterKind;

namespace {

std::shared_ptr<cv::parallel::ParallelForAPI> g_pool;

// The threads OpenCV may use for the next run: the pool with `threads`, or
// no back end at all (every loop on the calling thread).
void UsePool(int threads) {
  cv::parallel::setParallelForBackend(g_pool, false);
  cv::setNumThreads(threads);
}
void UseNoBackEnd() {
  cv::parallel::setParallelForBackend(std::shared_ptr<cv::parallel::ParallelForAPI>(), false);
  cv::setNumThreads(1);
}

// A picture with edges, gradients and some noise, as a frame of video has.
cv::Mat Scene(cv::Size size) {
  cv::Mat scene(size, CV_8UC3);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      scene.at<cv::Vec3b>(y, x) = cv::Vec3b(x * 255 / size.width, y * 255 / size.height, 128);
  for (int i = 0; i < 12; ++i)
    cv::circle(scene, cv::Point(size.width * (i + 1) / 14, size.height / 2),
               size.height / (3 + i % 4), cv::Scalar(40 * i % 255, 200, 255 - 20 * i), 3);
  cv::rectangle(scene, cv::Rect(size.width / 8, size.height / 8, size.width / 3, size.height / 4),
                cv::Scalar(250, 250, 250), cv::FILLED);
  cv::Mat noise(size, CV_8UC3);
  cv::randu(noise, 0, 24);
  scene += noise;
  return scene;
}

struct Kind {
  std::string name;
  ElementSettings settings;
  // The bare OpenCV calls that give the element's bytes; `out` is a second
  // image for the calls that cannot work in place.
  std::function<void(cv::Mat& frame, cv::Mat& out)> bare;
};

ElementSettings Settings(FilterKind kind, std::function<void(ElementSettings&)> change = nullptr) {
  ElementSettings settings;
  settings.kind = kind;
  if (change) change(settings);
  return settings;
}

void BareBoxBlur(cv::Mat& frame, int radius) {
  int widths[3];
  imagefilter_xtra::BoxWidths(radius, widths);
  for (int width : widths)
    if (width > 1) cv::blur(frame, frame, cv::Size(width, 1));
  for (int width : widths)
    if (width > 1) cv::blur(frame, frame, cv::Size(1, width));
}

std::vector<Kind> Kinds() {
  std::vector<Kind> kinds;
  kinds.push_back({"invert", Settings(FilterKind::Invert),
                   [](cv::Mat& f, cv::Mat&) { cv::bitwise_not(f, f); }});
  kinds.push_back({"threshold", Settings(FilterKind::Threshold),
                   [](cv::Mat& f, cv::Mat&) { cv::threshold(f, f, 128, 255, cv::THRESH_BINARY); }});
  kinds.push_back({"grey", Settings(FilterKind::Grey),
                   [](cv::Mat& f, cv::Mat& o) { cv::cvtColor(f, o, cv::COLOR_BGR2GRAY); }});
  kinds.push_back({"edges", Settings(FilterKind::Edges), [](cv::Mat& f, cv::Mat& o) {
                     cv::Mat grey;
                     cv::cvtColor(f, grey, cv::COLOR_BGR2GRAY);
                     cv::Canny(grey, o, 50, 150, 3);
                   }});
  for (int radius : {2, 20}) {
    kinds.push_back({"blur, Radius " + std::to_string(radius),
                     Settings(FilterKind::Blur, [radius](ElementSettings& s) { s.radius = radius; }),
                     [radius](cv::Mat& f, cv::Mat&) { BareBoxBlur(f, radius); }});
  }
  kinds.push_back({"sharpen", Settings(FilterKind::Sharpen), [](cv::Mat& f, cv::Mat& o) {
                     f.copyTo(o);
                     BareBoxBlur(o, 2);
                     cv::addWeighted(f, 2, o, -1, 0, f);
                   }});
  kinds.push_back({"mirror", Settings(FilterKind::Mirror),
                   [](cv::Mat& f, cv::Mat& o) { cv::flip(f, o, 1); }});
  kinds.push_back({"flip", Settings(FilterKind::Flip),
                   [](cv::Mat& f, cv::Mat&) { cv::flip(f, f, 0); }});
  kinds.push_back({"pixelate", Settings(FilterKind::Pixelate), [](cv::Mat& f, cv::Mat&) {
                     for (int y = 0; y < f.rows; y += 8)
                       for (int x = 0; x < f.cols; x += 8) {
                         cv::Mat cell = f(cv::Rect(x, y, std::min(8, f.cols - x), std::min(8, f.rows - y)));
                         cell.setTo(cv::mean(cell));
                       }
                   }});
  kinds.push_back({"sepia", Settings(FilterKind::Sepia), [](cv::Mat& f, cv::Mat&) {
                     const cv::Matx33f sepia(0.131f, 0.534f, 0.272f, 0.168f, 0.686f, 0.349f,
                                             0.189f, 0.769f, 0.393f);
                     cv::transform(f, f, sepia);
                   }});
  kinds.push_back({"posterize", Settings(FilterKind::Posterize), [](cv::Mat& f, cv::Mat&) {
                     cv::Mat table(1, 256, CV_8U);
                     for (int v = 0; v < 256; ++v) table.at<uchar>(v) = cv::saturate_cast<uchar>(std::round(std::round(v / 85.0) * 85.0));
                     cv::LUT(f, table, f);
                   }});
  kinds.push_back({"adjust", Settings(FilterKind::Adjust, [](ElementSettings& s) {
                     s.brightness = 10;
                     s.contrast = 120;
                     s.saturation = 80;
                     s.gamma = 150;
                   }),
                   [](cv::Mat& f, cv::Mat&) {
                     cv::Mat map(3, 4, CV_32F, cv::Scalar(0));
                     const float w[3] = {0.114f, 0.587f, 0.299f};
                     for (int r = 0; r < 3; ++r) {
                       for (int c = 0; c < 3; ++c) map.at<float>(r, c) = 1.2f * ((r == c ? 0.8f : 0) + 0.2f * w[c]);
                       map.at<float>(r, 3) = 128 * (1 - 1.2f) + 10;
                     }
                     cv::transform(f, f, map);
                     cv::Mat table(1, 256, CV_8U);
                     for (int v = 0; v < 256; ++v) table.at<uchar>(v) = cv::saturate_cast<uchar>(std::round(255 * std::pow(v / 255.0, 1 / 1.5)));
                     cv::LUT(f, table, f);
                   }});
  return kinds;
}

// The element's work on its own copy of the scene, with its own images.
struct Worker {
  Worker(const cv::Mat& scene, const ElementSettings& s) : settings(s) {
    scene.copyTo(frame);
    header = cvIplImage(frame);
  }
  void Run() { work.Run(settings, &header); }
  ElementSettings settings;
  cv::Mat frame;
  IplImage header;
  imagefilter_xtra::ImageWork work;
};

struct Bare {
  Bare(const cv::Mat& scene, std::function<void(cv::Mat&, cv::Mat&)> call) : call(std::move(call)) {
    scene.copyTo(frame);
  }
  void Run() { call(frame, out); }
  std::function<void(cv::Mat&, cv::Mat&)> call;
  cv::Mat frame, out;
};

void MeasureSize(cv::Size size, int threads, int runsPerRound, int rounds) {
  const cv::Mat scene = Scene(size);
  const size_t bytes = scene.total() * scene.elemSize();
  std::vector<BYTE> from(bytes), to(bytes);
  std::memcpy(from.data(), scene.data, bytes);
  const std::vector<Kind> kinds = Kinds();
  std::vector<std::unique_ptr<Worker>> workers;
  std::vector<std::unique_ptr<Bare>> bares;
  std::vector<bench::Variant> variants;
  variants.push_back({"memcpy", [&] { std::memcpy(to.data(), from.data(), bytes); }});
  for (const Kind& kind : kinds) {
    workers.push_back(std::make_unique<Worker>(scene, kind.settings));
    Worker* one = workers.back().get();
    variants.push_back({"one", [one] { UsePool(1); one->Run(); }});
    workers.push_back(std::make_unique<Worker>(scene, kind.settings));
    Worker* all = workers.back().get();
    variants.push_back({"all", [all, threads] { UsePool(threads); all->Run(); }});
    bares.push_back(std::make_unique<Bare>(scene, kind.bare));
    Bare* bare = bares.back().get();
    variants.push_back({"bare", [bare] { UseNoBackEnd(); bare->Run(); }});
  }
  bench::MeasureInRounds(variants, runsPerRound, rounds);
  const double memcpyUs = variants[0].best;
  std::printf("\n%d x %d RGB24 (%zu bytes per frame, %d runs per round, best of %d rounds)\n",
              size.width, size.height, bytes, runsPerRound, rounds);
  std::printf("  memcpy of the frame %.2f us\n", memcpyUs);
  std::printf("  %-20s %11s %11s %9s %10s %9s\n", "kind", "1 thread us", "all us", "speed-up",
              "x memcpy", "x bare");
  double blur2 = 0, blur20 = 0;
  for (size_t k = 0; k < kinds.size(); ++k) {
    const double one = variants[1 + 3 * k].best, all = variants[2 + 3 * k].best,
                 bare = variants[3 + 3 * k].best;
    std::printf("  %-20s %11.1f %11.1f %9.2f %10.2f %9.2f\n", kinds[k].name.c_str(), one, all,
                one / all, one / memcpyUs, one / bare);
    if (kinds[k].name == "blur, Radius 2") blur2 = one;
    if (kinds[k].name == "blur, Radius 20") blur20 = one;
  }
  std::printf("  blur at Radius 20 / at Radius 2, one thread: %.2f (target <= 1.3)\n", blur20 / blur2);
}

// Small frames: the pool's back end against none, every thread allowed.
void MeasureSmall(int threads) {
  const cv::Size size(64, 48);
  const cv::Mat scene = Scene(size);
  const std::vector<Kind> kinds = Kinds();
  std::vector<std::unique_ptr<Worker>> workers;
  std::vector<bench::Variant> variants;
  for (const Kind& kind : kinds) {
    workers.push_back(std::make_unique<Worker>(scene, kind.settings));
    Worker* none = workers.back().get();
    variants.push_back({"none", [none] { UseNoBackEnd(); none->Run(); }});
    workers.push_back(std::make_unique<Worker>(scene, kind.settings));
    Worker* pool = workers.back().get();
    variants.push_back({"pool", [pool, threads] { UsePool(threads); pool->Run(); }});
  }
  bench::MeasureInRounds(variants, 400, 9);
  std::printf("\n64 x 48 RGB24, with the pool's back end against none (target: no kind above 1)\n");
  std::printf("  %-20s %11s %11s %9s\n", "kind", "none us", "pool us", "x none");
  for (size_t k = 0; k < kinds.size(); ++k) {
    const double none = variants[2 * k].best, pool = variants[2 * k + 1].best;
    std::printf("  %-20s %11.2f %11.2f %9.2f\n", kinds[k].name.c_str(), none, pool, pool / none);
  }
}

// Arithmetic on sixteen-bit values in a buffer of the thread's own that
// stays in its processor's cache: what threads give where memory plays no
// part.
__attribute__((target("sse2"))) void ArithmeticInCache(uint16_t* values, int rounds) {
  const __m128i factor = _mm_set1_epi16(12345), offset = _mm_set1_epi16(7);
  for (int round = 0; round < rounds; ++round)
    for (int i = 0; i < 2048; i += 8) {
      __m128i* at = reinterpret_cast<__m128i*>(values + i);
      _mm_store_si128(at, _mm_add_epi16(_mm_mulhi_epu16(_mm_load_si128(at), factor), offset));
    }
}

// What the machine gives work of no kind on all threads against one, taken
// in rounds like the kinds' figures, so that the pool's threads idle
// between runs as they do between frames: arithmetic in each processor's
// cache (about as much as a blur of the frame), a memcpy of the frame in
// bands, and a loop of parts that do nothing, which costs what a loop's
// waking of its threads costs.
void MeasureMachine(cv::Size size, int threads) {
  const size_t rowBytes = size_t(size.width) * 3, bytes = rowBytes * size.height;
  std::vector<BYTE> from(bytes, 1), to(bytes);
  const auto copyInBands = [&] {
    cv::parallel_for_(cv::Range(0, size.height), [&](const cv::Range& rows) {
      std::memcpy(&to[rows.start * rowBytes], &from[rows.start * rowBytes],
                  (rows.end - rows.start) * rowBytes);
    }, 4.0 * cv::getNumThreads());
  };
  const auto arithmetic = [] {
    cv::parallel_for_(cv::Range(0, 64), [](const cv::Range& parts) {
      alignas(16) static thread_local uint16_t values[2048];
      ArithmeticInCache(values, 2500 * (parts.end - parts.start));
    }, 64);
  };
  std::vector<bench::Variant> variants = {
      {"arithmetic one", [&] { UsePool(1); arithmetic(); }},
      {"arithmetic all", [&] { UsePool(threads); arithmetic(); }},
      {"memcpy one", [&] { UsePool(1); copyInBands(); }},
      {"memcpy all", [&] { UsePool(threads); copyInBands(); }},
      {"empty loop", [&] {
         UsePool(threads);
         cv::parallel_for_(cv::Range(0, threads), [](const cv::Range&) {}, threads);
       }},
  };
  bench::MeasureInRounds(variants, 3, 9);
  std::printf("\nThe machine: work of no kind, all threads against one (%d x %d RGB24 frame)\n",
              size.width, size.height);
  std::printf("  %-38s %11s %11s %9s\n", "work", "1 thread us", "all us", "speed-up");
  std::printf("  %-38s %11.1f %11.1f %9.2f\n", "arithmetic in each processor's cache",
              variants[0].best, variants[1].best, variants[0].best / variants[1].best);
  std::printf("  %-38s %11.1f %11.1f %9.2f\n", "memcpy of the frame in bands", variants[2].best,
              variants[3].best, variants[2].best / variants[3].best);
  std::printf("  %-38s %11s %11.1f\n", "a loop whose parts do nothing", "", variants[4].best);
}

}  // namespace

int main() {
  g_pool = std::make_shared<opencv_threadpool::ThreadPoolBackend>();
  const int threads = g_pool->getNumThreads();
  std::printf("ImageFilter kinds, cost per frame; %d processors. Targets: all threads at least "
              "min(N, 8) / 2 = %.1f x as fast as one at 1920 x 1080 for blur, edges and grey; one "
              "thread's blur at most 40 x memcpy.\n",
              threads, std::min(threads, 8) / 2.0);
  MeasureSize(cv::Size(640, 480), threads, 4, 7);
  MeasureSize(cv::Size(1920, 1080), threads, 3, 9);
  MeasureSmall(threads);
  MeasureMachine(cv::Size(1920, 1080), threads);
  UsePool(threads);
  return 0;
}
