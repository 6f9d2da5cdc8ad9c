// A complete element module written from sdk/fsc_element.h alone: it needs
// no OpenCV and no C runtime, so any 32-bit Windows C++ compiler builds it.
//
// Its one element gives the frame's blue channel as a grey image, which the
// chain's filter draws into the frame: every colour channel of the picture
// becomes the blue one (or, with Mixed, blue is added to each). A script
// appends it by the address that ExampleElementAddress() gives.
#include "fsc_element.h"

namespace {

// Frames up to this many pixels get a result; larger ones pass unchanged.
constexpr int kMostPixels = 1920 * 1088;
// The result's pixels, rows padded to 4 bytes: zero at load, so they take no
// room in the file.
unsigned char g_pixels[kMostPixels + 4 * 1088];

class BlueAsGrey final : public fsc::Element {
 public:
  fsc::Image* FSC_ELEMENT_CALL Setup(fsc::Image* image) override { return Blue(image); }
  fsc::Image* FSC_ELEMENT_CALL Process(fsc::Image* image) override { return Blue(image); }
  // Only the geometry may be read here: the last frame's buffer may be gone.
  fsc::Image* FSC_ELEMENT_CALL Teardown(fsc::Image* image) override { return image; }

 private:
  fsc::Image* Blue(fsc::Image* image) {
    if (image->depth != fsc::kDepth8U || image->nChannels < 3 || image->dataOrder != 0 ||
        image->width * image->height > kMostPixels)
      return image;
    // Rows of the result are as long as rows of the picture, padded to 4.
    const int rowBytes = (image->width + 3) / 4 * 4;
    fsc::LabelGrey(&result_, image->width, image->height, g_pixels, rowBytes);
    for (int y = 0; y < image->height; ++y) {
      const unsigned char* in = fsc::Row(image, y);
      unsigned char* out = fsc::Row(&result_, y);
      for (int x = 0; x < image->width; ++x) out[x] = in[x * image->nChannels];  // B, G, R
    }
    // The result stays valid until this element's next call.
    return &result_;
  }

  fsc::Image result_ = {};
};

BlueAsGrey g_element;

}  // namespace

// The element's address, for a script to hand to AppendFilter. The element
// lives as long as the module.
extern "C" __declspec(dllexport) long __cdecl ExampleElementAddress() {
  return fsc::Address(&g_element);
}
