#pragma once

#include <wx/gauge.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <GL/gl.h>

#include <functional>
#include <memory>

#include "AnsweringDragDlg.h"
#include "BenchFrame.h"
#include "CDocShell.h"
#include "CMainFrame.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneApp.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CommandIds.h"
#include "CubeFloor.h"
#include "GridDriver.h"
#include "PaintClock.h"
#include "RealInput.h"
#include "RibbonDriver.h"
#include "ThreadClock.h"
#include "UntilIdle.h"
#include "XInput.h"

namespace app_bench {

// The frame, its document of cubes and sequences, shown as a person sees it.
class InteractionScene {
 public:
  static constexpr int kSequences = 50;
  // Each sequence's length: half of the animation in all, so that an insert,
  // a paste or a wider column fits without the "Animation At 100%" question.
  static constexpr double kLength = 0.5 / kSequences;

  explicit InteractionScene(int objects) {
    m_frame = NewShownFrame(wxRect(0, 0, 1600, 1000));
    m_realInput = std::make_unique<RealInput>();
    m_realInput->WaitFor([&] { return m_frame->IsShownOnScreen(); }, "the frame to show");
    m_doc = m_frame->GetDocument();
    m_view = m_frame->GetActiveView();
    m_view->InitOpenGL();
    // Bound after the view's own handler, this one is told first: it runs
    // the view's handler within itself, so that the time until the picture
    // was drawn and swapped is known too.
    m_view->Bind(wxEVT_PAINT, [this](wxPaintEvent& event) {
      if (m_inPaint) {
        event.Skip();
        return;
      }
      const Clock::time_point began = Clock::now();
      if (m_paintBegan == Clock::time_point{}) m_paintBegan = began;
      ++m_paints;
      m_inPaint = true;
      const double cpuBegan = ThreadSeconds();
      m_view->ProcessWindowEventLocally(event);
      m_inPaint = false;
      if (m_paintEnded == Clock::time_point{}) {
        m_paintEnded = Clock::now();
        m_pictureCpu = 1000 * (ThreadSeconds() - cpuBegan);
      }
    });
    m_pane = m_frame->GetAnimationControllerDlg();
    m_pane->SetDragDialogFactory(
        [](CNewAnimationDefinitionDlg* owner) { return std::make_unique<AnsweringDragDlg>(owner); });
    BuildDocument(objects);
    m_frame->ShowAnimationControllerPane();
    m_pane->ShowNewAnimation();
    // Inserts of a tenth of a percent: fifty of them still fit.
    if (auto* edit = dynamic_cast<wxTextCtrl*>(m_frame->FindRibbonControl(ID_SET_PERCENTAGE_EDIT))) {
      edit->ChangeValue("0.1");
      m_frame->RouteCommand(ID_SET_PERCENTAGE_EDIT);
    }
    m_grid = std::make_unique<GridDriver>(m_pane->GetGrid(), *m_realInput);
    m_ribbon = std::make_unique<RibbonDriver>(m_frame, *m_realInput);
    m_paintClock = std::make_unique<app_bench::PaintClock>(m_view);
    m_realInput->Settle();
  }
  ~InteractionScene() {
    m_paintClock.reset();
    m_grid.reset();
    m_ribbon.reset();
    m_frame->Destroy();
    m_realInput->Settle();
  }

  // A new document filled with the cubes and their still sequences, shown
  // from the front: what the scene starts with.
  void BuildDocument(int objects) {
    m_frame->GetDocShell()->NewDocument();
    m_view->MakeCurrent();
    AddCubeFloor(*m_doc, objects, 100);
    AddStillSequences(*m_doc, kSequences, kLength);
    m_pane->ShowNewAnimation();
    m_frame->RouteCommand(ID_VIEW_RESET_FRONT);
  }

  // The time from the input until idle.
  double Measure(const std::function<void()>& send) {
    const Clock::time_point start = Clock::now();
    m_measureStart = start;
    m_paintBegan = Clock::time_point{};
    m_paintEnded = Clock::time_point{};
    m_paints = 0;
    m_paintClock->Start();
    send();
    m_measureEnd = UntilIdle();
    m_paintClock->Stop();
    return Milliseconds(m_measureEnd - start);
  }
  // After Measure: from the input until the view's first paint began;
  // negative when the view did not paint.
  double ToPicture() const {
    return m_paintBegan == Clock::time_point{} ? -1.0 : Milliseconds(m_paintBegan - m_measureStart);
  }
  // After Measure: the view's first paint alone, from its start until the
  // picture was swapped; negative when the view did not paint.
  double Picture() const {
    return m_paintEnded == Clock::time_point{} ? -1.0 : Milliseconds(m_paintEnded - m_paintBegan);
  }
  // After Measure: from the end of the view's first paint until idle;
  // negative when the view did not paint.
  double AfterPicture() const {
    return m_paintEnded == Clock::time_point{} ? -1.0 : Milliseconds(m_measureEnd - m_paintEnded);
  }
  double NothingClick() {
    wxGauge* gauge = dynamic_cast<wxGauge*>(m_pane->FindWindow(CNewAnimationDefinitionDlg::IDC_PROGRESS));
    const wxPoint at = gauge->GetScreenRect().GetPosition() + gauge->GetSize() / 2;
    m_input.MoveTo(at);
    UntilIdle();
    return Measure([&] { m_input.Click(); });
  }
  // The object of the grid's row, alone selected, its column the selected
  // one (a sequence's), and the keyboard in the view.
  void SelectInView(int row, int column) {
    CQor3DObject* object = m_doc->GetScene()->GetObjectList()->GetAt(row - 1);
    m_doc->GetScene()->DeselectAll();
    m_doc->GetScene()->SelectObject(object);
    m_pane->SetSelectedColumn(column);
    m_doc->SetSequenceIndex(column - CNewAnimationDefinitionDlg::kFirstSequenceColumn);
    m_view->SetFocus();
    m_input.MoveTo(m_view->GetScreenRect().GetPosition() + m_view->GetSize() / 2);
    UntilIdle();
  }
  // One frame of the scene, nothing changed: drawn and swapped. cpu gets
  // the processor time of this thread in it.
  double Frame(double& cpu) {
    const Clock::time_point start = Clock::now();
    const double cpuBegan = ThreadSeconds();
    m_view->Render();
    glFinish();
    cpu = 1000 * (ThreadSeconds() - cpuBegan);
    return Milliseconds(Clock::now() - start);
  }
  double Frame() {
    double cpu = 0;
    return Frame(cpu);
  }
  wxPoint ButtonPoint(int command) {
    const RibbonDriver::Place place = m_ribbon->Show(command);
    const wxPoint at = RibbonDriver::MainPart(place.rect);
    // A person's pointer reaches the button, and its hover highlight is
    // drawn, before the click; the click is what is measured, as with the
    // do-nothing click. Two clicks on one button within the double-click
    // time would be a double click; a person pauses.
    m_input.MoveTo(at);
    wxMilliSleep(450);
    UntilIdle();
    return at;
  }
  void ClickAt(const wxPoint& at) {
    m_input.MoveTo(at);
    m_input.Click();
  }

  CMainFrame* m_frame = nullptr;
  CPlorvaneDoc* m_doc = nullptr;
  CPlorvaneView* m_view = nullptr;
  CNewAnimationDefinitionDlg* m_pane = nullptr;
  XInput m_input;
  std::unique_ptr<RealInput> m_realInput;
  std::unique_ptr<GridDriver> m_grid;
  std::unique_ptr<RibbonDriver> m_ribbon;
  Clock::time_point m_measureStart{};
  Clock::time_point m_paintBegan{};
  Clock::time_point m_paintEnded{};
  // The processor time of the view's first paint in the last measure.
  double m_pictureCpu = 0;
  Clock::time_point m_measureEnd{};
  int m_paints = 0;
  bool m_inPaint = false;
  // The paints of the table, the ribbon and the panes within a measure.
  std::unique_ptr<app_bench::PaintClock> m_paintClock;
};

}  // namespace app_bench
