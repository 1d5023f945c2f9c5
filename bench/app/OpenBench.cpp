// Opening a document as a person waits for it: the real frame with the
// Animation Controller shown and an empty document, the recent document
// chosen (the command its entry runs), timed until the program is idle
// again (the document read, the old one deleted, the panes and the grid
// filled, the view repainted). Beside it in every iteration, in turn: the
// reader alone (a fresh scene reads the file, with the view's context
// current) and the yardstick, a raw read of the file's bytes in the pieces
// documents are read in. Documents of cubes in 50 sequences; medians.
//
// Memory: the most the process held during the open above what it held
// before ("peak_MB"), beside what it holds once the document is open and
// the heap trimmed ("held_MB"); "transient_MB" is the difference, what the
// open took beyond what it keeps. (Blocks the records' pools kept from
// earlier documents are used again without adding to either, so the
// one-process figures of dromlet_bench's BM_DocumentOpen give the ratio.)
//
// 1,000 and 10,000 cubes run always; 100,000 (1.09 GB) only with
// DROMLET_BENCH_LARGE=1 in the environment, as BM_InputOpenDocumentLarge.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <wx/filehistory.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "AnimatedDocuments.h"
#include "BenchFrame.h"
#include "CMainFrame.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CDocShell.h"
#include "CPlorvaneApp.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DTypeCode.h"
#include "CommandIds.h"
#include "ProcessMemory.h"
#include "RawRead.h"
#include "RealInput.h"
#include "Median.h"
#include "UntilIdle.h"

namespace {
using app_bench::Clock;
using app_bench::Milliseconds;
using app_bench::UntilIdle;

constexpr int kSequences = 50;
// A large document may take its time; a wait this long is a fault.
constexpr auto kOpenGiveUp = std::chrono::minutes(10);

// The frame as a person has it before opening: an empty document, the
// Animation Controller shown.
class OpenFrame {
 public:
  OpenFrame() {
    m_frame = NewShownFrame(wxRect(0, 0, 1600, 1000), &m_history);
    m_input = std::make_unique<RealInput>();
    m_input->WaitFor([&] { return m_frame->IsShownOnScreen(); }, "the frame to show");
    m_view = m_frame->GetActiveView();
    m_view->InitOpenGL();
    m_frame->GetDocShell()->NewDocument();
    m_frame->ShowAnimationControllerPane();
    m_frame->GetAnimationControllerDlg()->ShowNewAnimation();
    m_input->Settle();
  }
  ~OpenFrame() {
    m_frame->Destroy();
    m_input->Settle();
  }
  OpenFrame(const OpenFrame&) = delete;
  OpenFrame& operator=(const OpenFrame&) = delete;

  CMainFrame* m_frame = nullptr;
  CPlorvaneView* m_view = nullptr;
  wxFileHistory m_history{1, wxID_FILE1};
  std::unique_ptr<RealInput> m_input;
};

void OpenAsAPersonWaits(benchmark::State& state, int cubes) {
  OpenFrame frame;
  frame.m_view->MakeCurrent();
  const std::string& path = AnimatedDocumentFiles::Shared().Path(CQor3DTypeCode::kCube, cubes, kSequences);
  std::vector<BYTE> buffer(kDocumentReadPiece);
  RawRead(path, buffer);
  std::vector<double> open, reader, raw, peak, held;
  bool rawFirst = true;
  for (auto _ : state) {
    frame.m_frame->GetDocShell()->NewDocument();
    UntilIdle();
    frame.m_view->MakeCurrent();
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == rawFirst) {
        const Clock::time_point start = Clock::now();
        RawRead(path, buffer);
        raw.push_back(Milliseconds(Clock::now() - start));
        continue;
      }
      auto scene = std::make_unique<CScene>();
      CQor3DAnimationArray animations;
      const Clock::time_point start = Clock::now();
      scene->ReadContent(path.c_str(), &animations);
      reader.push_back(Milliseconds(Clock::now() - start));
      DeleteAnimations(animations);
      scene.reset();
    }
    rawFirst = !rawFirst;
    malloc_trim(0);
    UntilIdle();

    frame.m_history.AddFileToHistory(path);
    const long long before = ProcessMemory::ResidentKb();
    ProcessMemory::ResetPeak();
    const Clock::time_point start = Clock::now();
    frame.m_frame->RouteCommand(ID_FILE_MRU_FILE1);
    const double ms = Milliseconds(UntilIdle(kOpenGiveUp) - start);
    peak.push_back(static_cast<double>(ProcessMemory::PeakKb() - before) / 1024.0);
    malloc_trim(0);
    held.push_back(static_cast<double>(ProcessMemory::ResidentKb() - before) / 1024.0);
    if (frame.m_frame->GetDocument()->GetScene()->GetObjectList()->GetSize() != cubes) {
      state.SkipWithError("the document did not open");
      break;
    }
    open.push_back(ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["ms"] = Median(open);
  state.counters["reader_ms"] = Median(reader);
  state.counters["raw_ms"] = Median(raw);
  state.counters["ratio"] = Median(open) / Median(raw);
  state.counters["reader_ratio"] = Median(reader) / Median(raw);
  state.counters["peak_MB"] = Median(peak);
  state.counters["held_MB"] = Median(held);
  state.counters["transient_MB"] = Median(peak) - Median(held);
}

void BM_InputOpenDocument(benchmark::State& state) {
  OpenAsAPersonWaits(state, static_cast<int>(state.range(0)));
}

void BM_InputOpenDocumentLarge(benchmark::State& state) {
  const char* large = std::getenv("DROMLET_BENCH_LARGE");
  if (!large || std::string(large) != "1")
    return state.SkipWithError("set DROMLET_BENCH_LARGE=1 to open the 1.09 GB document");
  OpenAsAPersonWaits(state, 100000);
}

BENCHMARK(BM_InputOpenDocument)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK(BM_InputOpenDocumentLarge)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
