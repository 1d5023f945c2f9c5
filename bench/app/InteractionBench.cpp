// What a person waits for: each interaction sent as real input through the
// X server (the pointer, the keys, the wheel), timed from the input until
// the program is idle again (no X or toolkit event left, the idle and
// update pass done, the view's repaint included), on the real frame with
// 1,000, 10,000 or 30,000 cubes in the picture (View Reset Front), 50 sequences and
// the Animation Controller shown. Beside every figure the same measure of a
// click that changes nothing (on the Animation Controller's progress bar;
// the frame has no status bar), and one unchanged frame of the scene, each
// in the same round as the interaction: other work on the machine slows all
// three alike. Medians are the counters "ms", "nothing_ms" and "frame_ms";
// "goal_ms" is the do-nothing click and the frame with 50 ms more. Edits
// that draw the picture again also give "to_picture_ms", the time from the
// input until the view began to draw: what the edit costs beyond its frame,
// without the frame's own spread from run to run (tens of milliseconds on a
// shared machine at 30,000 objects, more than the edit's work), and
// "picture_ms", the view's first paint alone (drawn and swapped), to set
// beside "frame_ms"; "paints" counts the view's paints of one run;
// "after_picture_ms" is what follows that paint until idle (the other
// windows' paints, the idle and update pass, what was posted for later).
// "paints_ms" is the time the windows other than the view spent in their
// paint handlers within the measure (the table, the ribbon, the panes and
// the frame beneath them). "frame_cpu_ms" and "picture_cpu_ms" are the
// processor time of the program's own thread in the unchanged frame and in
// the edit's picture: the software renderer draws on that thread, so a
// frame that took longer on the clock and as long here waited for the
// machine, and one that took longer here too did more work or ran on a
// slower share of it. "over_goal_ms" is the median over the rounds of each
// round's measure less that round's own goal (its do-nothing click and its
// frame, with 50 ms more): at or below zero, the interaction is within. The
// rounds pair the measure with yardsticks taken moments before it, on the
// same processor (HeldProcessor), so a stretch of the run on a slower share
// of the machine lifts both sides of a pair, where the medians of "ms" and
// "goal_ms", each over the whole run, may land one on a slow frame and the
// other on a quick one.
#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AnimatedDocuments.h"
#include "CDocumentEdit.h"
#include "CDocShell.h"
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
#include "CommandIds.h"
#include "GridDriver.h"
#include "HeldProcessor.h"
#include "LoopedInput.h"
#include "RealInput.h"
#include "RibbonDriver.h"
#include "Median.h"
#include "UntilIdle.h"
#include "XInput.h"
#include "InteractionScene.h"

namespace {
using app_bench::Clock;
using app_bench::InteractionScene;
using app_bench::Milliseconds;
using app_bench::UntilIdle;
using app_bench::XInput;
// The sequence whose column's border is dragged: the first, whose border
// the Controller shows.
constexpr int kDraggedSequence = 0;

// Notes when a modal dialog's loop first goes idle, and then clicks its OK
// (or its Cancel). The dialog may be shown again later: the watch leaves it
// as it ends.
class DialogWatch : public wxModalDialogHook {
 public:
  explicit DialogWatch(XInput& input, bool cancel = false) : m_input(input), m_cancel(cancel) { Register(); }
  ~DialogWatch() override { Unregister(); }
  Clock::time_point shown{};
  Clock::time_point okSent{};

 protected:
  int Enter(wxDialog* dialog) override {
    m_dialog = dialog;
    dialog->Bind(wxEVT_IDLE, &DialogWatch::OnIdle, this);
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) override { dialog->Unbind(wxEVT_IDLE, &DialogWatch::OnIdle, this); }

 private:
  void OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (shown != Clock::time_point{}) return;
    shown = Clock::now();
    wxWindow* button =
        m_dialog->FindWindow(m_cancel ? m_dialog->GetEscapeId() : m_dialog->GetAffirmativeId());
    if (!button) {
      m_dialog->EndModal(wxID_CANCEL);
      return;
    }
    m_input.MoveTo(button->GetScreenRect().GetPosition() + button->GetSize() / 2);
    okSent = Clock::now();
    m_input.Click();
  }

  XInput& m_input;
  const bool m_cancel;
  wxDialog* m_dialog = nullptr;
};

// One scene per object count, made once: building 10,000 rows takes longer
// than all the measures on it.
InteractionScene& SceneOf(int objects) {
  static std::map<int, std::unique_ptr<InteractionScene>> scenes;
  std::unique_ptr<InteractionScene>& scene = scenes[objects];
  if (!scene) {
    scenes.clear();
    scene = std::make_unique<InteractionScene>(objects);
  }
  return *scene;
}

// How many runs of the interaction changed what it is to change (sequences
// inserted or deleted, a column's width): a run that changed nothing would
// time nothing.
int g_effective = 0;
// For edits that draw the picture again, each run's time until the view
// began to draw (InteractionScene::ToPicture), its first paint alone (InteractionScene::Picture)
// and how many times the view painted.
std::vector<double> g_toPicture, g_picture, g_pictureCpu, g_afterPicture, g_paints;
void NotePicture(const InteractionScene& scene) {
  g_toPicture.push_back(scene.ToPicture());
  g_afterPicture.push_back(scene.AfterPicture());
  g_picture.push_back(scene.Picture());
  g_pictureCpu.push_back(scene.m_pictureCpu);
  g_paints.push_back(scene.m_paints);
}

// The yardsticks of one round, measured just before its interaction: the
// do-nothing click in the interaction's state, and one unchanged frame.
struct Yardsticks {
  std::vector<double> nothing, frames, frameCpu, over;
  void Measure(InteractionScene& scene, const std::function<void(InteractionScene&)>& prepare) {
    if (prepare) prepare(scene);
    nothing.push_back(scene.NothingClick());
    double cpu = 0;
    frames.push_back(scene.Frame(cpu));
    frameCpu.push_back(cpu);
    UntilIdle();
  }
  // The round's measure against its own goal.
  void Note(double ms) { over.push_back(ms - (nothing.back() + frames.back() + 50)); }
  void Report(benchmark::State& state) const {
    state.counters["nothing_ms"] = Median(nothing);
    state.counters["frame_ms"] = Median(frames);
    state.counters["frame_cpu_ms"] = Median(frameCpu);
    state.counters["goal_ms"] = Median(nothing) + Median(frames) + 50;
    state.counters["over_goal_ms"] = Median(over);
  }
};

// Runs the interaction as often as the benchmark asks; before each run the
// yardsticks are measured in the same state.
void Run(benchmark::State& state, const std::function<void(InteractionScene&)>& prepare,
         const std::function<double(InteractionScene&)> interact) {
  InteractionScene& scene = SceneOf(static_cast<int>(state.range(0)));
  std::vector<double> times, paints;
  Yardsticks yardsticks;
  g_effective = 0;
  g_toPicture.clear();
  g_picture.clear();
  g_pictureCpu.clear();
  g_afterPicture.clear();
  g_paints.clear();
  for (auto _ : state) {
    const HeldProcessor held;
    yardsticks.Measure(scene, prepare);
    if (prepare) prepare(scene);
    const double ms = interact(scene);
    times.push_back(ms);
    yardsticks.Note(ms);
    paints.push_back(scene.m_paintClock->Milliseconds());
    state.SetIterationTime(ms / 1000);
  }
  state.counters["ms"] = Median(times);
  state.counters["paints_ms"] = Median(paints);
  yardsticks.Report(state);
  state.counters["effective"] = g_effective;
  if (!g_toPicture.empty()) {
    state.counters["to_picture_ms"] = Median(g_toPicture);
    state.counters["picture_ms"] = Median(g_picture);
    state.counters["picture_cpu_ms"] = Median(g_pictureCpu);
    state.counters["after_picture_ms"] = Median(g_afterPicture);
    state.counters["paints"] = Median(g_paints);
  }
}

int SequenceCount(InteractionScene& s) { return s.m_doc->GetCurrentAnimation()->GetSequenceCount(); }

// A click on a cell of the third sequence, down the rows the table shows
// and from the first again: a point off the table would click elsewhere.
void BM_CellClick(benchmark::State& state) {
  int row = 0;
  Run(state, nullptr, [&](InteractionScene& s) {
    row = row % 12 + 1;
    wxPoint at = s.m_grid->CellPoint(row, 5);
    if (at.x < 0) at = s.m_grid->CellPoint(row = 1, 5);
    s.m_input.MoveTo(at);
    UntilIdle();
    const double ms = s.Measure([&] { s.m_input.Click(); });
    // The selection's highlight is drawn: the click's own work is what
    // comes before.
    NotePicture(s);
    return ms;
  });
}

// Insert Sequence in the mode the program starts in, at the end: what the
// selected column shows stays as it was.
void BM_RibbonInsertSequence(benchmark::State& state) {
  Run(
      state, [](InteractionScene& s) { s.SelectInView(1, 5); },
      [](InteractionScene& s) {
        const wxPoint at = s.ButtonPoint(ID_INSERT_SEQUENCE_BUTTON);
        const int before = SequenceCount(s);
        const double ms = s.Measure([&] { s.ClickAt(at); });
        g_effective += SequenceCount(s) == before + 1;
        return ms;
      });
}

// Insert In Place on the third sequence: the new sequence takes the
// selected column, which now shows the new sequence's end, so the picture is
// evaluated and drawn again (an insert at the end leaves it as it was).
void BM_RibbonInsertSequenceInPlace(benchmark::State& state) {
  Run(
      state,
      [](InteractionScene& s) {
        s.SelectInView(1, 5);
        s.m_doc->SetInsertAtEnd(false);
      },
      [](InteractionScene& s) {
        const wxPoint at = s.ButtonPoint(ID_INSERT_SEQUENCE_BUTTON);
        const int before = SequenceCount(s);
        const double ms = s.Measure([&] { s.ClickAt(at); });
        g_effective += SequenceCount(s) == before + 1;
        NotePicture(s);
        s.m_doc->SetInsertAtEnd(true);
        return ms;
      });
}

// Two columns of the first twenty rows copied, pasted over the fifth. The
// copied steps are written anew before each round, so that every paste
// writes records as a person's paste of other positions does; a paste of
// what is there already keeps and writes nothing.
void BM_RibbonPasteSequence(benchmark::State& state) {
  constexpr int kRows = 20, kFirstCopied = 4, kPastedAt = 7;
  int round = 0;
  const auto sequenceAt = [](InteractionScene& s, int column) {
    return s.m_doc->GetCurrentAnimation()->GetSequenceAt(column -
                                                         CNewAnimationDefinitionDlg::kFirstSequenceColumn);
  };
  Run(
      state,
      [&](InteractionScene& s) {
        ++round;
        {
          CDocumentEdit edit = s.m_doc->OpenEdit();
          CQor3DObjectList* list = s.m_doc->GetScene()->GetObjectList();
          for (int column = kFirstCopied; column <= kFirstCopied + 1; ++column)
            for (int row = 1; row <= kRows; ++row) {
              CQor3DObject* object = list->GetAt(row - 1);
              CQor3DAnimationSimulStep* step = sequenceAt(s, column)->FindStep(object);
              if (!step) continue;
              edit.Keep(step);
              step->Set(object, true, step->GetKind(), row + round, 0.5, column, 0, round % 360, 0);
            }
        }
        CGXTavrikGridWnd* grid = s.m_pane->GetGrid();
        grid->SelectRange(CGXRange(), FALSE);
        grid->SelectRange(CGXRange(1, kFirstCopied, kRows, kFirstCopied + 1));
        s.m_doc->CopySequence();
        s.SelectInView(1, kPastedAt);
        // The objects show the column pasted onto, as the click that
        // selects its cell shows it: the steps written above reach it.
        s.m_doc->ShowColumnEnd(kPastedAt);
        UntilIdle();
      },
      [&](InteractionScene& s) {
        const wxPoint at = s.ButtonPoint(ID_PASTE_SEQUENCE_BUTTON);
        const double ms = s.Measure([&] { s.ClickAt(at); });
        CQor3DObject* first = s.m_doc->GetScene()->GetObjectList()->GetAt(0);
        const CQor3DAnimationSimulStep* pasted = sequenceAt(s, kPastedAt)->FindStep(first);
        g_effective += pasted && pasted->GetX() == 1 + round;
        NotePicture(s);
        return ms;
      });
}

// A double click on a cell of the column until its dialog shows, and that
// dialog's OK (or Cancel) until idle: two figures of one run.
void DialogOfCell(benchmark::State& state, int column, bool cancel = false) {
  InteractionScene& scene = SceneOf(static_cast<int>(state.range(0)));
  std::vector<double> shown, ok, paints;
  Yardsticks yardsticks;
  for (auto _ : state) {
    const HeldProcessor held;
    yardsticks.Measure(scene, nullptr);
    const wxPoint at = scene.m_grid->CellPoint(2, column);
    scene.m_input.MoveTo(at);
    UntilIdle();
    DialogWatch watch(scene.m_input, cancel);
    const Clock::time_point start = Clock::now();
    scene.m_paintClock->Start();
    scene.m_input.Click();
    scene.m_input.Click();
    const Clock::time_point end = UntilIdle();
    scene.m_paintClock->Stop();
    paints.push_back(scene.m_paintClock->Milliseconds());
    if (watch.shown == Clock::time_point{}) {
      state.SkipWithError("no dialog showed");
      break;
    }
    shown.push_back(Milliseconds(watch.shown - start));
    yardsticks.Note(shown.back());
    ok.push_back(Milliseconds(end - watch.okSent));
    state.SetIterationTime(Milliseconds(watch.shown - start) / 1000);
  }
  state.counters["ms"] = Median(shown);
  state.counters["ok_ms"] = Median(ok);
  state.counters["paints_ms"] = Median(paints);
  yardsticks.Report(state);
}

// The step dialog, from a cell of the third sequence.
void BM_StepDialog(benchmark::State& state) { DialogOfCell(state, 5); }
// The same dialog ended by its Cancel ("ok_ms" is then the Cancel's time).
void BM_StepDialogCancel(benchmark::State& state) { DialogOfCell(state, 5, true); }

// The Initial Position dialog, from a cell of the Initial Pos column.
void BM_InitialPositionDialog(benchmark::State& state) {
  DialogOfCell(state, CNewAnimationDefinitionDlg::kInitialColumn);
}

// Grid Snap repeating Snap X (what the menu's Snap X runs), on an object
// moved off the grid each time.
void SnapSetUp(InteractionScene& s) {
  s.SelectInView(3, 5);
  CQor3DObject* object = s.m_doc->GetScene()->GetSelectedObject();
  object->SetPositionX(object->GetPositionX() + 0.3);
  s.m_doc->SetLastSnap(1);
}
void BM_RibbonGridSnap(benchmark::State& state) {
  Run(state, SnapSetUp, [](InteractionScene& s) {
    const wxPoint at = s.ButtonPoint(ID_GRID_SNAP_BUTTON);
    return s.Measure([&] { s.ClickAt(at); });
  });
}

// The view's keys and wheel on the selected object.
void ViewInput(benchmark::State& state, const std::function<void(XInput&)>& send) {
  Run(
      state, [](InteractionScene& s) { s.SelectInView(4, 5); },
      [&](InteractionScene& s) {
        const double ms = s.Measure([&] { send(s.m_input); });
        NotePicture(s);
        return ms;
      });
}
void BM_RightArrow(benchmark::State& state) {
  ViewInput(state, [](XInput& input) { input.Key(XK_Right); });
}
void BM_Wheel(benchmark::State& state) {
  ViewInput(state, [](XInput& input) { input.Click(5); });
}
void BM_Cut(benchmark::State& state) {
  ViewInput(state, [](XInput& input) { input.Key(XK_Delete, XK_Shift_L); });
}
void BM_Undo(benchmark::State& state) {
  ViewInput(state, [](XInput& input) { input.Key(XK_BackSpace, XK_Alt_L); });
}

// The first sequence's column widened by 12 pixels: from the release.
void BM_ColumnDrag(benchmark::State& state) {
  Run(state, nullptr, [](InteractionScene& s) {
    const wxPoint from =
        s.m_grid->BorderPoint(CNewAnimationDefinitionDlg::kFirstSequenceColumn + kDraggedSequence);
    s.m_input.MoveTo(from);
    UntilIdle();
    s.m_input.Button(1, true);
    for (int i = 1; i <= 6; ++i) {
      s.m_input.MoveTo(from + wxPoint(2 * i, 0));
      UntilIdle();
    }
    const double length = s.m_doc->GetCurrentAnimation()->GetSequenceAt(kDraggedSequence)->GetLength();
    const double ms = s.Measure([&] { s.m_input.Button(1, false); });
    g_effective += s.m_doc->GetCurrentAnimation()->GetSequenceAt(kDraggedSequence)->GetLength() != length;
    return ms;
  });
}

// Deletes the last sequence (those the inserts added, first).
void BM_RibbonDeleteSequence(benchmark::State& state) {
  Run(
      state,
      [](InteractionScene& s) {
        s.SelectInView(1, CNewAnimationDefinitionDlg::kFirstSequenceColumn + SequenceCount(s) - 1);
      },
      [](InteractionScene& s) {
        const wxPoint at = s.ButtonPoint(ID_DELETE_SEQUENCE_BUTTON);
        const int before = SequenceCount(s);
        const double ms = s.Measure([&] { s.ClickAt(at); });
        g_effective += SequenceCount(s) == before - 1;
        return ms;
      });
}

// Set Percentage on the selected sequence, between two lengths in turn.
void BM_RibbonSetPercentage(benchmark::State& state) {
  int run = 0;
  Run(
      state,
      [&](InteractionScene& s) {
        s.SelectInView(1, 6);
        if (auto* edit = dynamic_cast<wxTextCtrl*>(s.m_frame->FindRibbonControl(ID_SET_PERCENTAGE_EDIT))) {
          edit->ChangeValue(run % 2 ? "0.5" : "0.4");
          s.m_frame->RouteCommand(ID_SET_PERCENTAGE_EDIT);
        }
      },
      [&](InteractionScene& s) {
        ++run;
        const wxPoint at = s.ButtonPoint(ID_SET_PERCENTAGE_BUTTON);
        CQor3DAnimationSequence* sequence = s.m_doc->GetCurrentAnimation()->GetSequenceAt(
            6 - CNewAnimationDefinitionDlg::kFirstSequenceColumn);
        const double length = sequence->GetLength();
        const double ms = s.Measure([&] { s.ClickAt(at); });
        g_effective += sequence->GetLength() != length;
        return ms;
      });
}

// While playing, run by the toolkit's own loop: a click on Stop, sent at
// some moment between frames or during one, until play has stopped
// ("ms"), beside the time from one frame to the next, the play timer's
// 20 ms included ("frame_ms").
void BM_PlayStopClick(benchmark::State& state) {
  InteractionScene& s = SceneOf(static_cast<int>(state.range(0)));
  const wxPoint at = s.ButtonPoint(ID_PLAY_ANIMATION_BUTTON);
  LoopedInput looped;
  std::vector<double> answered, frames;
  int run = 0;
  for (auto _ : state) {
    s.m_frame->RouteCommand(ID_PLAY_ANIMATION_BUTTON);
    if (!s.m_view->IsPlaying()) {
      state.SkipWithError("Play did not start");
      break;
    }
    std::vector<Clock::time_point> drawn;
    double last = s.m_view->GetTime();
    LoopedInput::RunUntil(
        [&] {
          if (s.m_view->GetTime() != last) {
            last = s.m_view->GetTime();
            drawn.push_back(Clock::now());
          }
          return drawn.size() >= 4;
        },
        std::chrono::seconds(30));
    for (size_t i = 1; i < drawn.size(); ++i) frames.push_back(Milliseconds(drawn[i] - drawn[i - 1]));
    // The click comes at another moment of the frame each run.
    Clock::time_point sent{};
    wxTimer send;
    send.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      sent = Clock::now();
      looped.Click(at);
    });
    send.StartOnce(1 + (run++ * 13) % 40);
    const auto stopped = LoopedInput::RunUntil(
        [&] { return sent != Clock::time_point{} && !s.m_view->IsPlaying(); }, std::chrono::seconds(30));
    if (!stopped) {
      state.SkipWithError("the click on Stop went unanswered");
      s.m_frame->RouteCommand(ID_PLAY_ANIMATION_BUTTON);
      break;
    }
    answered.push_back(Milliseconds(*stopped - sent));
    state.SetIterationTime(answered.back() / 1000);
    UntilIdle();
  }
  state.counters["ms"] = Median(answered);
  state.counters["frame_ms"] = Median(frames);
}

// The first click on a cell of the third sequence after the document was
// opened (a saved document of cubes, each with a spot and a step in every
// one of 50 sequences) or built anew (the scene's own cubes and still
// sequences), the program left until idle in between as a person looks at
// the document before clicking. Beside it, as in every round, the
// do-nothing click and an unchanged frame; "to_picture_ms" is the click's
// time until the view began to draw. "ready_ms" is the open or the build
// until idle, "ready_picture_ms" the time from its start until the view
// began to draw.
void FirstCellClick(benchmark::State& state, bool open) {
  const int objects = static_cast<int>(state.range(0));
  InteractionScene& scene = SceneOf(objects);
  const std::string path = open ? AnimatedDocumentFiles::Shared().Path(CQor3DTypeCode::kCube, objects,
                                                                       InteractionScene::kSequences)
                                : std::string();
  std::vector<double> times, toPicture, ready, readyPicture;
  Yardsticks yardsticks;
  for (auto _ : state) {
    ready.push_back(scene.Measure([&] {
      if (open)
        scene.m_frame->GetDocShell()->OpenDocumentFile(path);
      else
        scene.BuildDocument(objects);
    }));
    readyPicture.push_back(scene.ToPicture());
    if (scene.m_doc->GetScene()->GetObjectList()->GetSize() != objects) {
      state.SkipWithError("the document is not there");
      break;
    }
    const HeldProcessor held;
    yardsticks.Measure(scene, nullptr);
    const wxPoint at = scene.m_grid->CellPoint(1, 5);
    scene.m_input.MoveTo(at);
    UntilIdle();
    const double ms = scene.Measure([&] { scene.m_input.Click(); });
    times.push_back(ms);
    toPicture.push_back(scene.ToPicture());
    yardsticks.Note(ms);
    state.SetIterationTime(ms / 1000);
  }
  state.counters["ms"] = Median(times);
  state.counters["to_picture_ms"] = Median(toPicture);
  state.counters["ready_ms"] = Median(ready);
  state.counters["ready_picture_ms"] = Median(readyPicture);
  yardsticks.Report(state);
}
void BM_FirstCellClickAfterOpen(benchmark::State& state) { FirstCellClick(state, true); }
void BM_FirstCellClickAfterBuild(benchmark::State& state) { FirstCellClick(state, false); }

// One frame of the scene, nothing changed: drawn and swapped.
void BM_UnchangedFrame(benchmark::State& state) {
  InteractionScene& scene = SceneOf(static_cast<int>(state.range(0)));
  std::vector<double> times, cpu;
  for (auto _ : state) {
    double frameCpu = 0;
    const double ms = scene.Frame(frameCpu);
    times.push_back(ms);
    cpu.push_back(frameCpu);
    state.SetIterationTime(ms / 1000);
  }
  state.counters["ms"] = Median(times);
  state.counters["cpu_ms"] = Median(cpu);
}

// One frame with the objects of the first twelve rows selected, as clicks
// down one column leave them (each click toggles its row's object), beside
// one unchanged frame with none selected, in turn: each selected object
// draws its handles.
void BM_SelectedFrame(benchmark::State& state) {
  InteractionScene& scene = SceneOf(static_cast<int>(state.range(0)));
  CScene* objects = scene.m_doc->GetScene();
  std::vector<double> selected, plain;
  for (auto _ : state) {
    objects->DeselectAll();
    plain.push_back(scene.Frame());
    objects->SetMultiSelect(TRUE);
    for (int row = 0; row < 12; ++row) objects->SelectObject(objects->GetObjectList()->GetAt(row));
    selected.push_back(scene.Frame());
    state.SetIterationTime(selected.back() / 1000);
  }
  objects->DeselectAll();
  objects->SetMultiSelect(FALSE);
  UntilIdle();
  state.counters["ms"] = Median(selected);
  state.counters["frame_ms"] = Median(plain);
}

// Every interaction at 1,000 objects, then every one at 10,000 and at
// 30,000: one scene of each size is built.
const bool kRegistered = [] {
  const std::pair<const char*, void (*)(benchmark::State&)> interactions[] = {
      {"BM_InputCellClick", BM_CellClick},
      {"BM_InputRibbonInsertSequence", BM_RibbonInsertSequence},
      {"BM_InputRibbonInsertSequenceInPlace", BM_RibbonInsertSequenceInPlace},
      {"BM_InputRibbonPasteSequence", BM_RibbonPasteSequence},
      {"BM_InputStepDialog", BM_StepDialog},
      {"BM_InputInitialPositionDialog", BM_InitialPositionDialog},
      {"BM_InputStepDialogCancel", BM_StepDialogCancel},
      {"BM_InputRibbonGridSnap", BM_RibbonGridSnap},
      {"BM_InputRightArrow", BM_RightArrow},
      {"BM_InputWheel", BM_Wheel},
      {"BM_InputCut", BM_Cut},
      {"BM_InputUndo", BM_Undo},
      {"BM_InputColumnDrag", BM_ColumnDrag},
      {"BM_InputRibbonDeleteSequence", BM_RibbonDeleteSequence},
      {"BM_InputRibbonSetPercentage", BM_RibbonSetPercentage},
      {"BM_InputPlayStopClick", BM_PlayStopClick},
      {"BM_InputUnchangedFrame", BM_UnchangedFrame},
      {"BM_InputSelectedFrame", BM_SelectedFrame},
      // Last: each round puts another document into the scene.
      {"BM_InputFirstCellClickAfterOpen", BM_FirstCellClickAfterOpen},
      {"BM_InputFirstCellClickAfterBuild", BM_FirstCellClickAfterBuild},
  };
  for (const int objects : {1000, 10000, 30000})
    for (const auto& [name, run] : interactions)
      benchmark::RegisterBenchmark(name, run)
          ->Arg(objects)
          ->Unit(benchmark::kMillisecond)
          ->UseManualTime()
          ->Iterations(7);
  return true;
}();

}  // namespace
