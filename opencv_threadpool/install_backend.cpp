// Linked into a module, this makes OpenCV's parallel loops there run on the
// system thread pool from the module's start. It runs while the module
// loads, before any thread can use OpenCV in it; it starts no thread and
// loads no library (the OpenCV build has no parallel plug-ins).
#include <memory>

#include "threadpool_backend.h"

namespace opencv_threadpool {
namespace {

struct InstallAtLoad {
  InstallAtLoad() {
    try {
      cv::parallel::setParallelForBackend(std::make_shared<ThreadPoolBackend>());
    } catch (...) {
      // Without memory OpenCV's loops stay on the calling thread.
    }
  }
} installAtLoad;

}  // namespace
}  // namespace opencv_threadpool
