#include "bench_elements.h"

IplImage* NothingElement::Process(IplImage* image) { return image; }

IplImage* FixedResultElement::Process(IplImage* image) { return result_; }
