// The video mode: a DirectShow graph built as a player Xtra builds it, with
// xtrahost's frame source, the FrameSieveChain filter that a script object
// hands out through IBaseFilter(), and a sink that writes BMP files. The
// chain is timed by two elements of xtrahost's own around the user's.
#include <windows.h>
#include <evcode.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "bmp_sink.h"
#include "chain_script.h"
#include "chain_timer.h"
#include "commands.h"
#include "frame_source.h"
#include "host_session.h"
#include "image_filter_module.h"
#include "program_folder.h"
#include "progress_bar.h"
#include "text.h"
#include "video_graph.h"
#include "video_options.h"

using Microsoft::WRL::ComPtr;

namespace xtrahost {
namespace {

constexpr long kProgressIntervalMs = 100;

void PrintVideoUsage(FILE* to) {
  fprintf(to, "usage: xtrahost [--xtras DIR] video [OPTIONS]\n\noptions:\n%s", kVideoOptionsHelp);
}

// The folder and any parents it lacks; its full path.
std::wstring MakeFolders(const std::wstring& folder) {
  wchar_t full[MAX_PATH];
  DWORD n = GetFullPathNameW(folder.c_str(), MAX_PATH, full, nullptr);
  if (n == 0 || n >= MAX_PATH) throw std::runtime_error("cannot use " + Utf8(folder) + " as --out");
  std::wstring path = full;
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  // The parents first, past the drive's root; those that exist stay as they are.
  for (size_t slash = path.find_first_of(L"\\/", 3); slash != std::wstring::npos;
       slash = path.find_first_of(L"\\/", slash + 1))
    CreateDirectoryW(path.substr(0, slash).c_str(), nullptr);
  CreateDirectoryW(path.c_str(), nullptr);
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    throw std::runtime_error("cannot make the folder " + Utf8(path));
  return path;
}

struct ComApartment {
  ComApartment() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result)) CoUninitialize();
  }
  HRESULT result;
};

void Check(HRESULT hr, const std::string& what) {
  if (FAILED(hr)) throw std::runtime_error(what + " (" + Hex(hr) + ")");
}

const char* FormatName(const FrameLayout& layout) {
  return layout.bytesPerPixel == 4 ? "RGB32" : "RGB24";
}

struct Outcome {
  int frames = 0;
  double seconds = 0;
  std::string failure;
};

// Runs the graph to the end of the stream, with the progress bar.
Outcome Play(VideoGraph& graph, FrameSource& source, BmpSink& sink) {
  Outcome outcome;
  ProgressBar progress(source.FrameCount());
  LARGE_INTEGER frequency, started, ended;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&started);
  HRESULT hr = graph.Run();
  if (FAILED(hr)) outcome.failure = "the graph does not run (" + Hex(hr) + ")";
  while (SUCCEEDED(hr)) {
    long event = 0;
    hr = graph.WaitForCompletion(kProgressIntervalMs, &event);
    progress.Show(sink.FramesReceived());
    if (hr == S_OK || !source.Failure().empty()) break;
    if (hr == E_ABORT) hr = S_OK;  // not yet complete
    else if (FAILED(hr)) outcome.failure = "waiting for the graph failed (" + Hex(hr) + ")";
  }
  QueryPerformanceCounter(&ended);
  progress.Finish();
  hr = graph.Stop();
  if (FAILED(hr) && outcome.failure.empty())
    outcome.failure = "the graph does not stop (" + Hex(hr) + ")";
  outcome.frames = sink.FramesReceived();
  outcome.seconds = static_cast<double>(ended.QuadPart - started.QuadPart) / frequency.QuadPart;
  // The sink knows best why a frame went missing; the source says where.
  if (!sink.Failure().empty()) outcome.failure = sink.Failure();
  else if (!source.Failure().empty()) outcome.failure = source.Failure();
  else if (outcome.failure.empty() && outcome.frames != source.FrameCount())
    outcome.failure = std::to_string(outcome.frames) + " of " +
                      std::to_string(source.FrameCount()) + " frames arrived";
  return outcome;
}

int Report(const Outcome& outcome, const ChainTimer& timer, const std::wstring& outFolder) {
  printf("frames: %d\n", outcome.frames);
  printf("frames per second: %.1f\n", outcome.seconds > 0 ? outcome.frames / outcome.seconds : 0.0);
  printf("chain time per frame: %.3f ms\n", timer.SecondsPerFrame() * 1000);
  if (!outFolder.empty()) printf("frames written to: %s\n", Utf8(outFolder).c_str());
  fflush(stdout);
  if (outcome.failure.empty()) return kSucceeded;
  fprintf(stderr, "xtrahost: %s\n", outcome.failure.c_str());
  return kSomethingFailed;
}

int RunGraph(const GlobalOptions& global, const VideoOptions& options,
             std::unique_ptr<FrameSupply> supply, const std::wstring& outFolder) {
  const FrameLayout layout = supply->Layout();
  // Declared in this order so that they go in the other: the graph (and with
  // it the filter) before the elements it calls, the elements before the
  // Xtras' modules.
  HostSession session(global.xtrasFolder, stderr);
  ImageFilterModule elements(ProgramFolder() + L"\\imagefilters.dll");
  ChainTimer timer;
  VideoGraph graph;
  ComPtr<FrameSource> source = FrameSource::Make(std::move(supply));
  ComPtr<BmpSink> sink = BmpSink::Make(outFolder);

  ChainScript script(session);
  script.SetProperty("Alignment", options.AlignmentToSet());
  if (options.show) script.SetProperty("Show", *options.show);
  if (options.mixed) script.SetProperty("Mixed", *options.mixed);
  std::vector<void*> chain;
  try {
    for (const std::string& name : options.chain) chain.push_back(elements.Make(name));
  } catch (const std::runtime_error& error) {
    fprintf(stderr, "xtrahost: --chain: %s\n", error.what());
    return kCannotStart;
  }
  script.Append(timer.StartElement());
  for (void* element : chain) script.Append(element);
  script.Append(timer.StopElement());
  ComPtr<IBaseFilter> filter = script.HandOutFilter();

  Check(graph.Create(), "cannot make a filter graph");
  Check(graph.Add(source.Get(), L"xtrahost source"), "the graph does not take the source");
  Check(graph.Add(filter.Get(), L"FrameSieveChain"), "the graph does not take FrameSieveChain");
  Check(graph.Add(sink.Get(), L"xtrahost sink"), "the graph does not take the sink");
  Check(graph.Connect(source.Get(), filter.Get(), &source->Type()),
        std::string("FrameSieveChain does not take ") + FormatName(layout) + " frames with Alignment " +
            std::to_string(options.AlignmentToSet()));
  Check(graph.Connect(filter.Get(), sink.Get(), nullptr),
        "FrameSieveChain's output does not connect to the sink");
  // From here on only the graph holds the filter, as when a script lets its
  // object go while the movie plays.
  filter.Reset();
  script.Release();

  Outcome outcome = Play(graph, *source.Get(), *sink.Get());
  graph.Release();
  return Report(outcome, timer, outFolder);
}

}  // namespace

int RunVideoCommand(const GlobalOptions& global, Arguments arguments) {
  VideoOptions options;
  std::unique_ptr<FrameSupply> supply;
  std::wstring outFolder;
  try {
    options = ParseVideoOptions(arguments);
    if (options.help) {
      PrintVideoUsage(stdout);
      return kSucceeded;
    }
    supply = options.bmpFolder.empty()
                 ? MakeTestPattern(options.layout, options.frames)
                 : MakeBmpFolderFrames(options.bmpFolder, options.layout, options.frames);
    if (!options.outFolder.empty()) outFolder = MakeFolders(options.outFolder);
  } catch (const UsageError& error) {
    fprintf(stderr, "xtrahost: %s\n\n", error.what());
    PrintVideoUsage(stderr);
    return kCannotStart;
  } catch (const std::runtime_error& error) {
    fprintf(stderr, "xtrahost: %s\n", error.what());
    return kCannotStart;
  }

  ComApartment com;
  if (FAILED(com.result)) {
    fprintf(stderr, "xtrahost: COM does not start (%s)\n", Hex(com.result).c_str());
    return kSomethingFailed;
  }
  try {
    return RunGraph(global, options, std::move(supply), outFolder);
  } catch (const std::runtime_error& error) {
    fprintf(stderr, "xtrahost: %s\n", error.what());
    return kSomethingFailed;
  }
}

}  // namespace xtrahost
