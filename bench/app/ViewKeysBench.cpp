// The view's keyboard editing on the real frame (run it on a display, or
// under xvfb-run): one arrow key on 1,000 selected objects in an animation
// of 50 sequences, with both propagations on, including the Animation
// Controller's rebuild of its grid. A frame of the play loop is 20 ms.

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/config.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "CDocShell.h"
#include "CMainFrame.h"
#include "CPlorvaneApp.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DAnimation.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "MessageBox.h"

namespace {

void ArrowKeyOnSelection(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int sequences = static_cast<int>(state.range(1));
  CMainFrame::Options options;
  options.showSplash = false;
  auto* frame = new CMainFrame(options);
  frame->SetSize(1000, 700);
  frame->Show();
  wxTheApp->ProcessPendingEvents();
  CPlorvaneDoc* doc = frame->GetDocument();
  CPlorvaneView* view = frame->GetActiveView();
  if (!view->InitOpenGL() || !frame->GetDocShell()->NewDocument()) {
    state.SkipWithError("no OpenGL view");
    delete frame;
    return;
  }
  CScene* scene = doc->GetScene();
  view->MakeCurrent();
  for (int i = 0; i < objects; ++i) {
    CQor3DObject* cube = scene->CreateObject(CQor3DTypeCode::kCube);
    cube->SetName(("Cube " + std::to_string(i)).c_str());
    scene->AddObject(cube, 30, 0.5f, 30, 0);
  }
  for (int s = 0; s < sequences; ++s)
    doc->GetCurrentAnimation()->AddSequence(scene->CreateSequence(1.0 / sequences));
  doc->RegisterObjectsInAnimations();
  CQor3DObjectList* list = scene->GetObjectList();
  scene->SelectObject(list->GetAt(0));
  for (double i = 1; i < list->GetSize(); i += 1) list->GetAt(i)->SetSelected(true);
  doc->SetSequenceIndex(0);
  view->SetPropagatePositions(true);
  view->SetPropagateRotations(true);
  int keys[] = {WXK_RIGHT, WXK_LEFT};
  int k = 0;
  for (auto _ : state) {
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = keys[k++ & 1];
    key.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(key);
  }
  delete frame;
}
BENCHMARK(ArrowKeyOnSelection)->Args({1000, 50})->Args({100, 50})->Unit(benchmark::kMillisecond);

}  // namespace
