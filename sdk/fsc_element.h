// fsc_element.h: everything a module needs to write an element for the
// chain of the FrameSieveChain Xtra. Self-contained: it includes nothing, so
// a 32-bit Windows C++ compiler of the MSVC kind (cl, clang-cl, clang with
// --target=i686-pc-windows-msvc) and mingw-w64's i686 GCC can both use it,
// with or without a C++ runtime. docs/writing-elements.md tells the same
// rules with an example.
//
// THE ELEMENT
//   A script appends an element to a chain by its address:
//     fsc.AppendFilter(element_address)
//   The chain then calls three functions of the element's table of virtual
//   functions, by position. fsc::Element lays that table out the same way on
//   every compiler named above:
//     entry 0  Reserved   never called by the chain; the module may use it
//     entry 1  Setup      Image* (Image* image)
//     entry 2  Process    Image* (Image* image)
//     entry 3  Teardown   Image* (Image* image)
//   all __thiscall (the object in ECX, the callee pops the argument). Derive
//   from fsc::Element with single inheritance and hand out the address of
//   the fsc::Element part (fsc::Address below). A derived class may add
//   virtual functions, a virtual destructor too: they come after entry 3.
//   fsc::Element itself has no virtual destructor, since GCC gives one two
//   entries and MSVC one, which would move entries 1 to 3.
//
// WHEN EACH ENTRY IS CALLED, AND ON WHICH THREAD
//   Setup     once per chain entry, with the first frame that meets a
//             non-empty chain (the chain's set-up). An element appended after
//             that never gets Setup: its first call is Process.
//   Process   once per chain entry for every later frame.
//   Teardown  once per chain entry still in the chain when the filter is
//             destroyed, if the chain's set-up has run (whether or not this
//             entry got Setup).
//   Setup and Process run on the upstream filter's streaming thread while it
//   holds the chain lock. Teardown runs on the thread that destroys the
//   filter, without the lock. The script thread edits the chain under the
//   same lock, so RemoveFilter and ClearFilter wait for a running call: once
//   they have returned, a removed element gets no further call (unless its
//   address still stands elsewhere in the chain). A call whose thread ended
//   inside the element is not waited for. An element must not edit
//   the chain from inside its own calls. A script thread that changes an
//   element's own settings while frames stream needs the element's own lock.
//
// LIFETIME
//   The chain holds no reference: it never frees, releases or counts an
//   element. An element stays alive at the same address while it is in a
//   chain and, if it is in a chain when the filter is destroyed, until its
//   Teardown has returned. Free it after RemoveFilter/ClearFilter has taken
//   it out, or after the filter is gone. The element's module must stay
//   loaded as long (its DllCanUnloadNow, if it has one, says so).
//   One object serves one chain entry: appended twice, or to two chains, it
//   is called for each entry and its own result images are shared.
//
// THE IMAGE AN ELEMENT GETS
//   fsc::Image is OpenCV's IplImage, field for field (C interface, 4.x):
//   an element that uses OpenCV may cast it to IplImage*.
//   The first entry of the chain gets the frame image; each later entry gets
//   what the entry before it returned.
//   Frame image:
//     width, height   the video's size in pixels
//     nChannels       3 for RGB24 video, 4 for RGB32 (FrameSieveChain's
//                     Alignment when the chain was set up)
//     depth           8 (kDepth8U): one unsigned byte per channel
//     dataOrder       0: channels interleaved, blue first (B, G, R[, X])
//     widthStep       bytes per stored row: width * nChannels rounded up to a
//                     multiple of 4; the padding bytes are not picture
//     imageData       the video sample's own buffer, changed in place
//     rows            as stored: Windows bitmaps are bottom-up, so row 0
//                     (imageData) is the BOTTOM row of the picture; origin
//                     reads 0 all the same
//   An element may read and write the pixels within the image's geometry in
//   Setup and Process. It must not free the image, change its geometry or
//   keep imageData beyond the call: the buffer belongs to the sample. In
//   Teardown imageData may point at a buffer that is gone: use the
//   geometry only.
//
// WHAT AN ELEMENT RETURNS
//   Never null. Either the image it got (work done in place: the frame's
//   own pixels are what goes downstream) or an image of its own, which the
//   next entry works on. The last entry's result is the chain's result:
//   with the filter's Show set (the default) a GREY result is drawn into the
//   frame: a one-channel 8-bit image labelled grey (colorModel and
//   channelSeq "GRAY", dataOrder 0; fsc::LabelGrey) of the frame's width and
//   height. Each colour channel of each pixel becomes the grey value
//   (Mixed 0) or the sum of frame and grey value, limited to 255 (Mixed 1); a
//   fourth channel becomes 255. Any other result is not drawn, and neither
//   is the result of the set-up frame (the Setup calls): drawing starts
//   with the first frame that runs Process. An image of
//   the element's own must stay valid at least until the element's next
//   call (or its Teardown): the filter reads it after the call returned.
//   No C++ exception may leave an entry: the caller may be of another
//   compiler.
//
// WHEN AN ELEMENT FAILS
//   Every call is guarded. An access violation, an exception of any
//   compiler's runtime, anything raised with RaiseException and a stack
//   overflow (each one, however many frames overflow) end the call: the
//   element's own unwind handlers run first (SEH frames it registered, the
//   destructors of an MSVC-compiled frame), then that frame's chain work
//   stops there, undrawn, and the element is called again on the next
//   frame. AppendFilter ignores an address whose first field does not point
//   at a table whose entries 1 to 3 are code, and any FrameSieveChain or
//   File object's Pointer; any other address is called as an element.
#pragma once

#if !defined(__cplusplus) || !defined(_WIN32) || defined(_WIN64)
#error "fsc_element.h is for C++ modules of 32-bit Windows"
#endif

#if defined(_MSC_VER) || defined(__GNUC__)
#define FSC_ELEMENT_CALL __thiscall
#else
#error "fsc_element.h needs a compiler that knows __thiscall"
#endif

namespace fsc {

// OpenCV's IplImage, as the chain hands it to its elements.
struct Image {
  int nSize;               // sizeof(Image), 112
  int ID;
  int nChannels;           // 3 or 4 for the frame; 1 for a grey result
  int alphaChannel;
  int depth;               // kDepth8U
  char colorModel[4];      // not NUL-terminated: "RGB\0" or "GRAY"
  char channelSeq[4];      // "BGR\0", "BGRA" or "GRAY"
  int dataOrder;           // 0: interleaved
  int origin;              // 0
  int align;
  int width;
  int height;
  void* roi;               // null: the whole image
  Image* maskROI;
  void* imageId;
  void* tileInfo;
  int imageSize;           // height * widthStep
  char* imageData;         // row 0
  int widthStep;           // bytes per stored row
  int BorderMode[4];
  int BorderConst[4];
  char* imageDataOrigin;
};
static_assert(sizeof(Image) == 112, "fsc::Image has IplImage's 32-bit layout");

const int kDepth8U = 8;

// Row y of an image as stored (row 0 is the bottom row of a bottom-up frame).
inline unsigned char* Row(Image* image, int y) {
  return reinterpret_cast<unsigned char*>(image->imageData) + y * image->widthStep;
}

// Whether the filter would draw `image` as a grey result of a frame of
// `width` x `height`.
inline bool IsDrawable(const Image& image, int width, int height) {
  const char* label = image.colorModel;  // with channelSeq: 8 bytes
  const char grey[8] = {'G', 'R', 'A', 'Y', 'G', 'R', 'A', 'Y'};
  for (int i = 0; i < 8; ++i)
    if (label[i] != grey[i] && label[i] != grey[i] + ('a' - 'A')) return false;
  return image.nChannels == 1 && image.depth == kDepth8U && image.dataOrder == 0 &&
         image.width == width && image.height == height;
}

// Fills in the header of an 8-bit one-channel image over `pixels` (rows of
// `rowBytes`, at least `width`), labelled grey: for elements that make
// their result without OpenCV.
inline void LabelGrey(Image* image, int width, int height, unsigned char* pixels, int rowBytes) {
  char* bytes = reinterpret_cast<char*>(image);
  for (unsigned i = 0; i < sizeof(Image); ++i) bytes[i] = 0;
  image->nSize = sizeof(Image);
  image->nChannels = 1;
  image->depth = kDepth8U;
  const char grey[4] = {'G', 'R', 'A', 'Y'};
  for (int i = 0; i < 4; ++i) image->colorModel[i] = image->channelSeq[i] = grey[i];
  image->align = 4;
  image->width = width;
  image->height = height;
  image->widthStep = rowBytes;
  image->imageSize = rowBytes * height;
  image->imageData = image->imageDataOrigin = reinterpret_cast<char*>(pixels);
}

// The positions of the entries in an element's table, by which the chain
// calls them.
enum class ElementEntry : int { Setup = 1, Process = 2, Teardown = 3 };

// The base of every element: its table is entries 0 to 3 as above.
class Element {
 public:
  virtual void FSC_ELEMENT_CALL Reserved() {}
  virtual Image* FSC_ELEMENT_CALL Setup(Image* image) = 0;
  virtual Image* FSC_ELEMENT_CALL Process(Image* image) = 0;
  virtual Image* FSC_ELEMENT_CALL Teardown(Image* image) = 0;

 protected:
  // Trivial and constexpr, so a static element needs no start-up code: a
  // module without a C runtime can use one.
  constexpr Element() = default;
  // Not virtual: a virtual destructor here would take entry 1 (two entries
  // with GCC). Free elements by their own type.
  ~Element() = default;
};

// The integer that a script hands to AppendFilter and RemoveFilter.
inline long Address(Element* element) { return reinterpret_cast<long>(element); }

}  // namespace fsc
