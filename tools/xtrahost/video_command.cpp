// The video mode: a DirectShow graph built as a player Xtra builds it, with
// frames from xtrahost's own source (a test pattern, BMP files) or from a
// video file through the system's source, splitter and decoder, the
// FrameSieveChain filter that a script object hands out through
// IBaseFilter(), and a sink that writes an AVI file or BMP files. The chain
// is timed by two elements of xtrahost's own around the user's.
#include <windows.h>
#include <evcode.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <stdexcept>

#include "chain_script.h"
#include "chain_timer.h"
#include "com_apartment.h"
#include "commands.h"
#include "deadline.h"
#include "example_elements.h"
#include "file_input.h"
#include "frame_sink.h"
#include "frame_source.h"
#include "frame_writer.h"
#include "host_session.h"
#include "interruption.h"
#include "program_folder.h"
#include "progress_bar.h"
#include "script_interpreter.h"
#include "script_lines.h"
#include "text.h"
#include "video_graph.h"
#include "video_options.h"

using Microsoft::WRL::ComPtr;
using player_graph::ConnectFileInput;
using player_graph::FileInput;
using player_graph::InputError;
using player_graph::VideoGraph;

namespace xtrahost {
namespace {

constexpr long kProgressIntervalMs = 100;

// A limit for messages: "30 s", "0.25 s".
std::string Seconds(int milliseconds) {
  char text[32];
  snprintf(text, sizeof text, "%g s", milliseconds / 1000.0);
  return text;
}

void PrintVideoUsage(FILE* to) {
  fprintf(to, "usage: xtrahost [--xtras DIR] video [OPTIONS]\n\noptions:\n%s", kVideoOptionsHelp);
}

void Check(HRESULT hr, const std::string& what) {
  if (FAILED(hr)) throw std::runtime_error(what + " (" + Hex(hr) + ")");
}

const char* FormatName(const FrameLayout& layout) {
  return layout.bytesPerPixel == 4 ? "RGB32" : "RGB24";
}

// What feeds the filter: xtrahost's own source, or a file's.
struct Feed {
  ComPtr<FrameSource> source;  // null for a file
  int expectedFrames = 0;      // 0 when unknown
  std::string Failure() const { return source ? source->Failure() : ""; }
};

struct Outcome {
  int frames = 0;
  double seconds = 0;
  std::string failure;
};

// Runs the graph to the end of the stream, with the progress bar.
Outcome Play(VideoGraph& graph, const Feed& feed, FrameSink& sink, int frameLimitMs) {
  Outcome outcome;
  Deadline stalled(
      frameLimitMs,
      [&sink, frameLimitMs] {
        sink.DiscardOutput();
        fprintf(stderr, "\nxtrahost: no frame arrived for %s: the system's parts stalled\n",
                Seconds(frameLimitMs).c_str());
      },
      kSomethingFailed);
  ProgressBar progress(feed.expectedFrames);
  int framesSeen = 0;
  LARGE_INTEGER frequency, started, ended;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&started);
  HRESULT hr = graph.Run();
  if (FAILED(hr)) outcome.failure = "the graph does not run (" + Hex(hr) + ")";
  while (SUCCEEDED(hr)) {
    long event = 0;
    hr = graph.WaitForCompletion(kProgressIntervalMs, &event);
    const int frames = sink.FramesReceived();
    if (frames != framesSeen) stalled.Renew();
    framesSeen = frames;
    progress.Show(frames);
    if (hr == S_OK || !feed.Failure().empty() || !sink.Failure().empty()) break;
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
  const int expected = feed.expectedFrames;
  if (!sink.Failure().empty()) outcome.failure = sink.Failure();
  else if (!feed.Failure().empty()) outcome.failure = feed.Failure();
  else if (outcome.failure.empty() && expected > 0 && outcome.frames != expected)
    outcome.failure = std::to_string(outcome.frames) + " of " + std::to_string(expected) +
                      " frames arrived" +
                      (feed.source ? "" : ": the file is damaged or cut short");
  // Only a run that succeeded replaces what --out names.
  if (!outcome.failure.empty()) {
    sink.DiscardOutput();
    return outcome;
  }
  sink.FinishOutput();
  outcome.failure = sink.Failure();
  return outcome;
}

int Report(const Outcome& outcome, const ChainTimer& timer, const FrameSink& sink) {
  printf("frames: %d\n", outcome.frames);
  printf("frames per second: %.1f\n", outcome.seconds > 0 ? outcome.frames / outcome.seconds : 0.0);
  printf("chain time per frame: %.3f ms\n", timer.SecondsPerFrame() * 1000);
  // A failed run's AVI file is not written.
  if (!sink.Destination().empty() && outcome.failure.empty())
    printf("frames written to: %s\n", sink.Destination().c_str());
  fflush(stdout);
  if (outcome.failure.empty()) return kSucceeded;
  fprintf(stderr, "xtrahost: %s\n", outcome.failure.c_str());
  return kSomethingFailed;
}

// The statements of --script, run with fsc bound to the chain's object.
// False (the lines have said why) when a line failed or the file cannot be read.
bool RunChainStatements(Interpreter& interpreter, ChainScript& script, const std::wstring& file) {
  FILE* in = _wfopen(file.c_str(), L"rb");
  if (!in) {
    fprintf(stderr, "xtrahost: cannot open the script %s\n", Utf8(file).c_str());
    return false;
  }
  interpreter.Bind("fsc", script.ObjectValue());
  const bool allRan = RunScriptLines(interpreter, in, false);
  fclose(in);
  if (!allRan) fprintf(stderr, "xtrahost: the script %s failed; the video is not played\n",
                       Utf8(file).c_str());
  return allRan;
}

int RunGraph(const GlobalOptions& global, const VideoOptions& options,
             std::unique_ptr<FrameSupply> supply, std::shared_ptr<FrameWriter> writer) {
  // Declared in this order so that they go in the other: the graph (and with
  // it the filter) before the script's objects and the elements it calls,
  // those before the Xtras' modules.
  HostSession session(global.xtrasFolder, stderr);
  ExampleElements elements(ProgramFolder() + L"\\imagefilters.dll");
  Interpreter interpreter(session, elements, stdout);
  ChainTimer timer;
  VideoGraph graph;
  Feed feed;
  if (supply) feed.source = FrameSource::Make(std::move(supply));
  // A file is stopped at --frames by the sink; the test pattern ends by itself.
  ComPtr<FrameSink> sink = FrameSink::Make(writer, feed.source ? 0 : options.frames);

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
  // A script's ClearFilter takes the timer's first element out with the
  // rest: it goes straight back in, first again.
  interpreter.ObserveMethods([&](IMoaMmXValue* object, const std::string& method) {
    if (script.Is(object) && _stricmp(method.c_str(), "ClearFilter") == 0)
      script.Append(timer.StartElement());
  });
  if (!options.scriptFile.empty() && !RunChainStatements(interpreter, script, options.scriptFile))
    return kSomethingFailed;
  for (void* element : chain) script.Append(element);
  script.Append(timer.StopElement());
  ComPtr<IBaseFilter> filter = script.HandOutFilter();

  // A damaged file can stall the system's parser inside Connect for good.
  std::optional<Deadline> building;
  building.emplace(
      options.buildLimitMs,
      [&sink, &options] {
        sink->DiscardOutput();
        fprintf(stderr, "xtrahost: the system's parts did not build the graph in %s; "
                "the input may be damaged\n", Seconds(options.buildLimitMs).c_str());
      },
      kSomethingFailed);
  Check(graph.Create(), "cannot make a filter graph");
  Check(graph.Add(filter.Get(), L"FrameSieveChain"), "the graph does not take FrameSieveChain");
  Check(graph.Add(sink.Get(), L"xtrahost sink"), "the graph does not take the sink");
  if (feed.source) {
    const FrameLayout& layout = feed.source->Layout();
    Check(graph.Add(feed.source.Get(), L"xtrahost source"), "the graph does not take the source");
    // A script may have set another Alignment than the options.
    const int alignment = script.Property("Alignment");
    Check(graph.Connect(feed.source.Get(), filter.Get(), &feed.source->Type()),
          std::string("FrameSieveChain does not take ") + FormatName(layout) +
              " frames with Alignment " + std::to_string(alignment));
    feed.expectedFrames = feed.source->FrameCount();
  } else {
    const FileInput input = ConnectFileInput(graph, options.inputFile, filter.Get());
    sink->SetUnannouncedFrameDuration(input.frameDuration);
    const int inFile = input.FrameCount();
    feed.expectedFrames = options.frames > 0 && (inFile == 0 || options.frames < inFile)
                              ? options.frames : inFile;
  }
  Check(graph.Connect(filter.Get(), sink.Get(), nullptr),
        "FrameSieveChain's output does not connect to the sink");
  // From here on only the graph holds the filter, as when a script lets its
  // object go while the movie plays (a --script's variables may still hold it).
  filter.Reset();
  script.Release();
  building.reset();

  Outcome outcome = Play(graph, feed, *sink.Get(), options.frameLimitMs);
  graph.Release();
  return Report(outcome, timer, *sink.Get());
}

}  // namespace

int RunVideoCommand(const GlobalOptions& global, Arguments arguments) {
  // An interrupted run ends with a message and exit code 1, leaving no
  // unfinished output.
  Interruption interruption;
  VideoOptions options;
  std::unique_ptr<FrameSupply> supply;
  std::shared_ptr<FrameWriter> writer;
  try {
    options = ParseVideoOptions(arguments);
    if (options.help) {
      PrintVideoUsage(stdout);
      return kSucceeded;
    }
    if (options.inputFile.empty())
      supply = options.bmpFolder.empty()
                   ? MakeTestPattern(options.layout, options.frames)
                   : MakeBmpFolderFrames(options.bmpFolder, options.layout, options.frames);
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
    // Made before the graph, so that an output that cannot be written is
    // found before anything plays.
    if (!options.out.empty())
      writer = NamesAviFile(options.out) ? MakeAviFileWriter(options.out)
                                         : MakeBmpFolderWriter(options.out);
  } catch (const std::runtime_error& error) {
    fprintf(stderr, "xtrahost: %s\n", error.what());
    return kCannotStart;
  }
  if (writer) interruption.SetGiveUp([writer] { writer->Abandon(); });
  try {
    return RunGraph(global, options, std::move(supply), writer);
  } catch (const std::runtime_error& error) {
    fprintf(stderr, "xtrahost: %s\n", error.what());
    return kSomethingFailed;
  }
}

}  // namespace xtrahost
