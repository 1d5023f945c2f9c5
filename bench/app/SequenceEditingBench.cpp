// Sequence editing in the Animation Controller on 100 to 10,000 objects and
// 50 sequences, each operation with the grid refresh it makes and the
// drawing that follows until the program is idle: a click on a cell, a
// column-drag release, Snap X, an Insert, a Delete and a paste of five
// columns. A frame of the play loop is 20 ms; each operation is to stay
// within 50 ms at 1,000 objects.
#include <benchmark/benchmark.h>

#include <wx/app.h>

#include <memory>

#include "BenchFrame.h"
#include "CAnimationDragDlg.h"
#include "CDocShell.h"
#include "CMessageBox.h"
#include "MessageBox.h"
#include "CGXTavrikGridWnd.h"
#include "CMainFrame.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneApp.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CubeFloor.h"

namespace {
constexpr int kSequences = 50;

// The object counts each operation is measured at.
void Objects(benchmark::internal::Benchmark* bench) {
  bench->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(5);
}

// Lets the toolkit draw what the operation left to draw, as the program
// does before it is idle again.
void UntilIdle(CNewAnimationDefinitionDlg* pane) {
  pane->GetGrid()->Update();
  wxTheApp->ProcessPendingEvents();
}

// Answers every "Animation At 100%" question with one button, without a
// modal loop.
class AnsweringDragDlg : public CAnimationDragDlg {
 public:
  AnsweringDragDlg(CNewAnimationDefinitionDlg* owner, int button)
      : CAnimationDragDlg(owner), m_button(button) {}
  int DoModal() override {
    OnInitDialog();
    wxCommandEvent click(wxEVT_BUTTON, m_button);
    FindWindow(m_button)->GetEventHandler()->ProcessEvent(click);
    return Result();
  }

 private:
  int m_button;
};

// The frame with a document of kObjects cubes and kSequences sequences of
// the length given, laid out.
class SequenceBench {
 public:
  SequenceBench(double length, int objects) {
    m_frame = NewShownFrame(wxRect(wxDefaultPosition, wxSize(1500, 800)));
    m_doc = m_frame->GetDocument();
    m_frame->GetActiveView()->InitOpenGL();
    m_frame->GetDocShell()->NewDocument();
    m_pane = m_frame->GetAnimationControllerDlg();
    m_pane->SetDragDialogFactory([](CNewAnimationDefinitionDlg* owner) {
      return std::make_unique<AnsweringDragDlg>(owner, CAnimationDragDlg::IDC_RESCALE_NEIGHBOR);
    });
    m_frame->GetActiveView()->MakeCurrent();
    AddCubeFloor(*m_doc, objects, 40, 30);
    AddStillSequences(*m_doc, kSequences, length);
    Relayout();
  }
  ~SequenceBench() { delete m_frame; }

  void Relayout() {
    m_pane->RequestRelayout();
    m_pane->RefreshGrid();
  }
  void SetLengths(double length) {
    CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
    for (int s = 0; s < animation->GetSequenceCount(); ++s) animation->GetSequenceAt(s)->SetLength(length);
  }

  CMainFrame* m_frame = nullptr;
  CPlorvaneDoc* m_doc = nullptr;
  CNewAnimationDefinitionDlg* m_pane = nullptr;
};

// A click on a cell of sequence 10, as the grid reports it: the release
// before the click, the click, and the release after it.
void BM_CellClick(benchmark::State& state) {
  SequenceBench bench(1.0 / kSequences, static_cast<int>(state.range(0)));
  CNewAnimationDefinitionDlg* pane = bench.m_pane;
  int row = 1;
  for (auto _ : state) {
    const LPARAM cell = CGXTavrikGridWnd::PackCell(static_cast<ROWCOL>(row), 12);
    pane->OnCommand(CGXTavrikGridWnd::kButtonReleased, 0);
    pane->OnCommand(CGXTavrikGridWnd::kCellClicked, cell);
    pane->OnCommand(CGXTavrikGridWnd::kButtonReleased, 0);
    UntilIdle(pane);
    row = row % 50 + 1;
  }
}
BENCHMARK(BM_CellClick)->Apply(Objects);

// Column 3 widened by 60 pixels past 100% and released: the question is
// answered "Rescale Neighbor" and the grid is refreshed in full.
void BM_ColumnDragRelease(benchmark::State& state) {
  SequenceBench bench(1.0 / kSequences, static_cast<int>(state.range(0)));
  CGXTavrikGridWnd* grid = bench.m_pane->GetGrid();
  for (auto _ : state) {
    state.PauseTiming();
    bench.SetLengths(1.0 / kSequences);
    bench.Relayout();
    grid->SetColWidth(3, 3, grid->GetColWidth(3) + 60);
    UntilIdle(bench.m_pane);
    state.ResumeTiming();
    bench.m_pane->OnSequenceColumnResized();
    UntilIdle(bench.m_pane);
  }
  state.counters["sequences"] = bench.m_doc->GetCurrentAnimation()->GetSequenceCount();
}
BENCHMARK(BM_ColumnDragRelease)->Apply(Objects);

// Column 3 widened by 20 pixels while the sequences fill half of the
// animation: the new length fits, no question is asked, and the table is
// rewritten from the kept widths.
void BM_ColumnDragWithin100(benchmark::State& state) {
  SequenceBench bench(0.01, static_cast<int>(state.range(0)));
  CGXTavrikGridWnd* grid = bench.m_pane->GetGrid();
  for (auto _ : state) {
    state.PauseTiming();
    bench.SetLengths(0.01);
    bench.Relayout();
    grid->SetColWidth(3, 3, grid->GetColWidth(3) + 20);
    UntilIdle(bench.m_pane);
    state.ResumeTiming();
    bench.m_pane->OnSequenceColumnResized();
    UntilIdle(bench.m_pane);
  }
}
BENCHMARK(BM_ColumnDragWithin100)->Apply(Objects);

// Snap X on one selected object in sequence 10.
void BM_SnapX(benchmark::State& state) {
  SequenceBench bench(1.0 / kSequences, static_cast<int>(state.range(0)));
  CNewAnimationDefinitionDlg* pane = bench.m_pane;
  pane->OnCommand(CGXTavrikGridWnd::kCellClicked, CGXTavrikGridWnd::PackCell(5, 12));
  UntilIdle(pane);
  for (auto _ : state) {
    bench.m_doc->OnSnapX();
    UntilIdle(pane);
  }
}
BENCHMARK(BM_SnapX)->Apply(Objects);

// A 1% sequence inserted before the first, where it fits without a question.
void BM_InsertSequence(benchmark::State& state) {
  SequenceBench bench(0.01, static_cast<int>(state.range(0)));
  bench.m_doc->SetPercent(1);
  bench.m_pane->SetSelectedColumn(3);
  for (auto _ : state) {
    bench.m_doc->InsertSequence(false);
    UntilIdle(bench.m_pane);
    state.PauseTiming();
    bench.m_doc->DeleteSequence();
    bench.m_pane->SetSelectedColumn(3);
    UntilIdle(bench.m_pane);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_InsertSequence)->Apply(Objects);

// The first sequence deleted (and inserted again between the rounds).
void BM_DeleteSequence(benchmark::State& state) {
  SequenceBench bench(0.01, static_cast<int>(state.range(0)));
  bench.m_doc->SetPercent(1);
  for (auto _ : state) {
    state.PauseTiming();
    bench.m_pane->SetSelectedColumn(3);
    bench.m_doc->InsertSequence(false);
    bench.m_pane->SetSelectedColumn(3);
    UntilIdle(bench.m_pane);
    state.ResumeTiming();
    bench.m_doc->DeleteSequence();
    UntilIdle(bench.m_pane);
  }
}
BENCHMARK(BM_DeleteSequence)->Apply(Objects);

// Five copied columns pasted over five others of the same lengths.
void BM_PasteFiveColumns(benchmark::State& state) {
  SequenceBench bench(1.0 / kSequences, static_cast<int>(state.range(0)));
  bench.m_pane->GetGrid()->SelectRange(CGXRange().SetCols(3, 7));
  bench.m_doc->CopySequence();
  bench.m_pane->SetSelectedColumn(20);
  for (auto _ : state) {
    bench.m_doc->PasteSequence();
    UntilIdle(bench.m_pane);
  }
}
BENCHMARK(BM_PasteFiveColumns)->Apply(Objects);

// One object in the middle of the list deleted from the view's keyboard
// command, the question answered Yes: its row goes from the table.
void BM_DeleteObject(benchmark::State& state) {
  SequenceBench bench(1.0 / kSequences, static_cast<int>(state.range(0)));
  const CMessageBox::Handler kept =
      CMessageBox::SetHandler([](const CString&, const CString&, UINT) { return IDYES; });
  CScene* scene = bench.m_doc->GetScene();
  for (auto _ : state) {
    state.PauseTiming();
    CQor3DObjectList* objects = scene->GetObjectList();
    scene->SelectObject(objects->GetAt(objects->GetSize() / 2));
    state.ResumeTiming();
    wxKeyEvent press(wxEVT_KEY_DOWN);
    press.m_keyCode = WXK_DELETE;
    bench.m_frame->GetActiveView()->GetEventHandler()->ProcessEvent(press);
    UntilIdle(bench.m_pane);
  }
  CMessageBox::SetHandler(kept);
}
BENCHMARK(BM_DeleteObject)->Apply(Objects);

// A double click on a step of sequence 10 after the click that selects it:
// the step editor answers at once, with Cancel (nothing changed) or with
// OK after moving the step, and the pane refreshes what the OK changed.
void DoubleClickStep(benchmark::State& state, bool ok) {
  SequenceBench bench(1.0 / kSequences, static_cast<int>(state.range(0)));
  CNewAnimationDefinitionDlg* pane = bench.m_pane;
  pane->SetStepEditor([ok](CQor3DAnimationSimulStep* step, auto&&...) {
    if (ok && step) step->SetX(step->GetX() + 1);
    return ok;
  });
  int row = 1;
  for (auto _ : state) {
    const LPARAM cell = CGXTavrikGridWnd::PackCell(static_cast<ROWCOL>(row), 12);
    pane->OnCommand(CGXTavrikGridWnd::kCellClicked, cell);
    pane->OnCommand(CGXTavrikGridWnd::kCellDoubleClicked, cell);
    pane->OnCommand(CGXTavrikGridWnd::kButtonReleased, 0);
    UntilIdle(pane);
    row = row % 50 + 1;
  }
}
void BM_DoubleClickCancel(benchmark::State& state) { DoubleClickStep(state, false); }
BENCHMARK(BM_DoubleClickCancel)->Apply(Objects);
void BM_DoubleClickOk(benchmark::State& state) { DoubleClickStep(state, true); }
BENCHMARK(BM_DoubleClickOk)->Apply(Objects);
}  // namespace

namespace {
// The grid refresh alone, with a relayout, on a document that did not
// change: which each of the operations above ends with.
void BM_RefreshGridAlone(benchmark::State& state) {
  SequenceBench bench(1.0 / kSequences, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.Relayout();
    UntilIdle(bench.m_pane);
  }
}
BENCHMARK(BM_RefreshGridAlone)->Apply(Objects);

// The grid made anew from no cells, every cell written: what each refresh
// cost before it wrote only the cells that changed.
void BM_ResetGridAlone(benchmark::State& state) {
  SequenceBench bench(1.0 / kSequences, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.m_pane->RequestRelayout();
    bench.m_pane->ResetGrid();
    UntilIdle(bench.m_pane);
  }
}
BENCHMARK(BM_ResetGridAlone)->Apply(Objects);

// A release of the button that changed no width, as every click in the
// grid makes twice.
void BM_ReleaseWithoutDrag(benchmark::State& state) {
  SequenceBench bench(1.0 / kSequences, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    bench.m_pane->OnSequenceColumnResized();
    UntilIdle(bench.m_pane);
  }
}
BENCHMARK(BM_ReleaseWithoutDrag)->Apply(Objects);
}  // namespace
