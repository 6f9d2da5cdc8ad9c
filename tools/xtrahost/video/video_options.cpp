/*
 * Turns the video mode's arguments into a VideoOptions in one pass, then checks combinations once
 * everything is read, so those checks do not depend on the order of the options. --help and
 * --top-down stand alone; the other options take the next argument as their value, and a repeated
 * one overwrites what it set before. Refusals made here are thrown as UsageError, which the video
 * command answers with the usage text.
 */
#include "video_options.h"

#include <cstdint>
#include <cwchar>
#include <cwctype>

#include "text.h"

namespace xtrahost {

// The defaults in brackets are plain text: they have to be changed together with the initial
// values in VideoOptions and with the 90 that ParseVideoOptions fills in at its end.
const char kVideoOptionsHelp[] =
    "  --input FILE        frames of a video file, decoded by the system's filters\n"
    "  --size WxH          frame size of the test pattern (320x240)\n"
    "  --format rgb24|rgb32  pixel format of the frames (rgb24); with --input, the\n"
    "                      one FrameSieveChain asks for by its default Alignment\n"
    "  --frames N          number of frames (90, each BMP file once, the whole input)\n"
    "  --bmp-folder DIR    frames from the BMP files of DIR, in name order\n"
    "  --top-down          frames travel top-down (negative height)\n"
    "  --out FILE.avi      write the frames that arrive as an uncompressed AVI file\n"
    "  --out DIR           write each frame that arrives as DIR\\frameNNNNN.bmp\n"
    "  --script FILE       message-window statements run before the graph starts,\n"
    "                      with fsc the FrameSieveChain object that gives the filter\n"
    "  --chain A,B,...     elements of imagefilters.dll: invert, edges, nothing\n"
    "  --alignment N       FrameSieveChain's Alignment (3 for rgb24, 4 for rgb32)\n"
    "  --show N            FrameSieveChain's Show (1)\n"
    "  --mixed N           FrameSieveChain's Mixed (0)\n"
    "  --build-limit MS    milliseconds the system's parts may take to build the\n"
    "                      graph before the run is given up (30000)\n"
    "  --frame-limit MS    milliseconds they may take to deliver the next frame (30000)\n";

namespace {

constexpr int kMostFrames = 1000000;
constexpr int kLongestLimitMs = 3600000;
// Any integer a script could hand the filter's members.
constexpr long long kLeastInteger = INT32_MIN, kMostInteger = INT32_MAX;

void ParseSize(const std::wstring& text, FrameLayout* layout) {
  const Size size = SizeIn(L"--size", text, FrameLayout::kLargestSide);
  layout->width = size.width;
  layout->height = size.height;
}

// Ignores case. The result also serves as the filter's Alignment, through AlignmentToSet, when
// --alignment is not given.
int BytesPerPixelOf(const std::wstring& format) {
  if (_wcsicmp(format.c_str(), L"rgb24") == 0) return 3;
  if (_wcsicmp(format.c_str(), L"rgb32") == 0) return 4;
  throw UsageError("--format takes rgb24 or rgb32, not \"" + Utf8(format) + "\"");
}

// Splits at commas and keeps the order: "invert,edges" gives two names. An empty text, a doubled
// comma or one at either end leaves an empty name and is refused; spaces are kept as part of a
// name.
std::vector<std::string> ChainOf(const std::wstring& text) {
  std::vector<std::string> names;
  size_t begin = 0;
  for (;;) {
    size_t comma = text.find(L',', begin);
    std::wstring name = text.substr(begin, comma == std::wstring::npos ? comma : comma - begin);
    if (name.empty()) throw UsageError("--chain has an empty name in \"" + Utf8(text) + "\"");
    names.push_back(Utf8(name));
    if (comma == std::wstring::npos) return names;
    begin = comma + 1;
  }
}

}  // namespace

VideoOptions ParseVideoOptions(const Arguments& arguments) {
  VideoOptions options;
  bool sizeGiven = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::wstring& option = arguments[i];
    if (option == L"--help") {
      // Parsing goes on, so a wrong option after --help is still reported instead of the help.
      options.help = true;
      continue;
    }
    if (option == L"--top-down") {
      options.layout.topDown = true;
      continue;
    }
    if (option.compare(0, 2, L"--") != 0)
      throw UsageError("video takes only options, not \"" + Utf8(option) + "\"");
    // Tested before the value is looked for, so that an unknown option in last place is called
    // unknown rather than short of a value. An option that takes a value needs both a place in
    // this list and a branch below: the last branch takes whatever is left as --mixed.
    const bool known = option == L"--size" || option == L"--format" || option == L"--frames" ||
                       option == L"--bmp-folder" || option == L"--out" || option == L"--chain" ||
                       option == L"--alignment" || option == L"--show" || option == L"--mixed" ||
                       option == L"--input" || option == L"--script" ||
                       option == L"--build-limit" || option == L"--frame-limit";
    if (!known) throw UsageError("unknown video option " + Utf8(option));
    if (i + 1 == arguments.size()) throw UsageError(Utf8(option) + " needs a value");
    // Taken whatever it looks like, even if it starts with "--"; the increment keeps the loop from
    // reading it as an option.
    const std::wstring& value = arguments[++i];
    if (option == L"--size") {
      ParseSize(value, &options.layout);
      sizeGiven = true;
    } else if (option == L"--format") {
      options.layout.bytesPerPixel = BytesPerPixelOf(value);
    } else if (option == L"--frames") {
      // The lower bound of 1 keeps 0 free to mean that --frames was not given.
      options.frames = NumberIn(option, value, 1, kMostFrames);
    } else if (option == L"--bmp-folder") {
      options.bmpFolder = value;
    } else if (option == L"--out") {
      options.out = value;
    } else if (option == L"--input") {
      options.inputFile = value;
    } else if (option == L"--script") {
      options.scriptFile = value;
    } else if (option == L"--chain") {
      options.chain = ChainOf(value);
    } else if (option == L"--alignment") {
      options.alignment = NumberIn(option, value, kLeastInteger, kMostInteger);
    } else if (option == L"--build-limit") {
      options.buildLimitMs = NumberIn(option, value, 1, kLongestLimitMs);
    } else if (option == L"--frame-limit") {
      options.frameLimitMs = NumberIn(option, value, 1, kLongestLimitMs);
    } else if (option == L"--show") {
      options.show = NumberIn(option, value, kLeastInteger, kMostInteger);
    } else {
      options.mixed = NumberIn(option, value, kLeastInteger, kMostInteger);
    }
  }
  // sizeGiven is needed because the layout starts at 320x240, so its values cannot tell whether
  // --size was used.
  if (sizeGiven && !options.bmpFolder.empty())
    throw UsageError("--size and --bmp-folder do not go together: the pictures give the size");
  if (!options.inputFile.empty() && (sizeGiven || !options.bmpFolder.empty() || options.layout.topDown))
    throw UsageError("--input takes its frames' size and rows from the file: no --size, "
                     "--bmp-folder or --top-down with it");
  // Only the test pattern needs a number here; for a folder or an input file 0 stays and means all
  // of it.
  if (options.bmpFolder.empty() && options.inputFile.empty() && options.frames == 0)
    options.frames = 90;
  return options;
}

}  // namespace xtrahost
