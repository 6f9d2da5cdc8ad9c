/*
 * Process either hands its input straight back or substitutes one fixed image.
 */
#include "bench_elements.h"

namespace bench {

fsc::Image* NothingElement::Process(fsc::Image* image) { return image; }

fsc::Image* FixedResultElement::Process(fsc::Image*) { return result_; }

}  // namespace bench
