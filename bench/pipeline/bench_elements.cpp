#include "bench_elements.h"

namespace bench {

IplImage* NothingElement::Process(IplImage* image) { return image; }

IplImage* FixedResultElement::Process(IplImage* image) { return result_; }

}  // namespace bench
