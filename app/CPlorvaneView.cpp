#include "CPlorvaneView.h"

#include <wx/app.h>
#include <wx/dcclient.h>

#include <vector>

#include "CDocumentChange.h"
#include "CDocumentFrame.h"
#include "CNewAnimationDefinitionDlg.h"
#include "CPlorvaneDoc.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationPlayer.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CommandIds.h"
#include "MessageBox.h"

namespace {

wxGLAttributes PixelFormat() {
  wxGLAttributes attributes;
  attributes.PlatformDefaults().RGBA().DoubleBuffer().Depth(24).EndList();
  return attributes;
}
}  // namespace

CPlorvaneView::CPlorvaneView(wxWindow* parent, CPlorvaneDoc* doc)
    : wxGLCanvas(parent, PixelFormat(), wxID_ANY, wxDefaultPosition, wxDefaultSize,
                 wxFULL_REPAINT_ON_RESIZE | wxCLIP_CHILDREN | wxCLIP_SIBLINGS | wxWANTS_CHARS),
      m_pDoc(doc),
      m_timer(this, ID_TIMER_PLAY) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  SetBackgroundColour(*wxBLACK);
  if (!wxGLCanvas::IsDisplaySupported(PixelFormat())) {
    AfxMessageBox("ChoosePixelFormat failed");
    m_bContextFailed = true;
  } else {
    // The platform defaults ask for a direct context; without them the
    // toolkit reads its direct-rendering flag uninitialised and may ask the
    // X server for an indirect one, which servers refuse by default.
    wxGLContextAttrs attrs;
    attrs.PlatformDefaults().CompatibilityProfile().EndList();
    m_context = std::make_unique<wxGLContext>(this, nullptr, &attrs);
    if (!m_context->IsOK()) {
      AfxMessageBox("SetPixelFormat failed");
      m_context.reset();
      m_bContextFailed = true;
    }
  }
  Bind(wxEVT_PAINT, &CPlorvaneView::OnPaint, this);
  Bind(wxEVT_SIZE, &CPlorvaneView::OnSize, this);
  Bind(wxEVT_TIMER, &CPlorvaneView::OnTimer, this, ID_TIMER_PLAY);
  Bind(wxEVT_IDLE, &CPlorvaneView::OnIdle, this);
  BindMouse();
  BindKeys();
  AddCommand(ID_FILE_PRINT, [this] { Print(true); });
  AddCommand(ID_FILE_PRINT_DIRECT, [this] { Print(false); });
  AddCommand(ID_FILE_PRINT_PREVIEW, [this] { ShowPrintPreview(); });
  if (m_pDoc) m_pDoc->AddListener(this);
}

void CPlorvaneView::ForgetDocument() {
  if (m_pDoc) m_pDoc->RemoveListener(this);
  m_pDoc = nullptr;
}

void CPlorvaneView::SetPropagatePositions(bool on) {
  if (m_pDoc) m_pDoc->SetPropagatePositionsOn(on);
}

bool CPlorvaneView::GetPropagatePositions() const { return m_pDoc && m_pDoc->GetPropagatePositionsOn(); }

void CPlorvaneView::SetPropagateRotations(bool on) {
  if (m_pDoc) m_pDoc->SetPropagateRotationsOn(on);
}

bool CPlorvaneView::GetPropagateRotations() const { return m_pDoc && m_pDoc->GetPropagateRotationsOn(); }

bool CPlorvaneView::PictureShows(const CDocumentChange& change) {
  const unsigned unseen = CDocumentChange::kModifiedMark | CDocumentChange::kLengths |
                          CDocumentChange::kSelectedSequence | CDocumentChange::kSequences;
  return (change.GetKinds() & ~unseen) != 0;
}

void CPlorvaneView::OnDocumentChanged(const CDocumentChange& change) {
  if (m_pPlayerAnimation && m_pDoc && change.StoresRecords()) {
    // The player keeps what the change did not reach: the states before
    // the edited sequence stay, a change of the lists it follows itself.
    // Sequences that came, went or moved change the lists, which the player
    // follows; what it kept before the first sequence reached holds. It
    // reads the lengths as it plays: the states it kept hold after other
    // lengths alone.
    // An edit that showed its picture last told the player of its records
    // then, and the states kept in that evaluation hold.
    if (change.Has(CDocumentChange::kAnimations))
      m_pPlayerAnimation = nullptr;
    else if ((change.Has(CDocumentChange::kRecords) || change.Has(CDocumentChange::kSequences)) &&
             !change.IsEvaluated())
      ForgetWrittenStates(*m_player, change);
    m_nPlayerEdits = m_pDoc->GetRecordEdits();
  }
  // A frame of a large document costs more than the edit: a sequence
  // inserted after the selected one, deleted or moved leaves every object
  // where it is, and the picture as it was. The toolkit folds every request
  // until the next paint into one: the picture is drawn once per idle,
  // after the last edit.
  if (PictureShows(change)) Refresh(false);
}

const CDocumentReader* CPlorvaneView::Reader() const { return m_pDoc; }

CPlorvaneView::~CPlorvaneView() {
  ForgetDocument();
  m_timer.Stop();
  CloseSpaceMouse();
  m_player.reset();
  if (HasCapture()) ReleaseMouse();
}

bool CPlorvaneView::MakeCurrent() {
  if (!m_context || !IsShownOnScreen()) return false;
  return SetCurrent(*m_context);
}

bool CPlorvaneView::InitOpenGL() {
  if (m_bGLReady) return true;
  if (m_bContextFailed || !MakeCurrent()) return false;
  glClearDepth(1.0);
  glEnable(GL_DEPTH_TEST);
  m_dPickNear = 1.0;
  m_dPickFar = 5000.0;
  glOrtho(-1, 1, -1, 1, 1, -1);
  CScene* scene = m_pDoc->GetScene();
  scene->InitGL();
  if (!m_bSpaceMouseOpened) OpenSpaceMouse();
  scene->ViewFront(0);
  scene->SetCameraPositionX(30);
  scene->SetCameraPositionY(10);
  scene->SetCameraPositionZ(30);
  scene->SetMouseMode1();
  scene->CreateLabelFont(&m_dc);
  m_viewportSize = wxSize();
  MatchViewportToWindow();
  m_bGLReady = true;
  return true;
}

void CPlorvaneView::SetPlaying(bool playing) {
  m_bPlaying = playing;
  // A new play starts from no kept state: whatever changed while stopped
  // is seen.
  m_pPlayerAnimation = nullptr;
  m_bArmAfterIdle = false;
  if (playing)
    m_timer.Start(50, wxTIMER_CONTINUOUS);
  else
    m_timer.Stop();
}

void CPlorvaneView::SetFrameRate(int framesPerSecond) {
  m_dTime = 0.0;
  m_nFramesPerSecond = framesPerSecond;
}

double CPlorvaneView::TimeStep() const { return m_nFramesPerSecond > 0 ? 1.0 / m_nFramesPerSecond : 0.0; }

void CPlorvaneView::OnPaint(wxPaintEvent& /*event*/) {
  wxPaintDC dc(this);
  if (!m_pDoc) return;
  if (m_bDrawAfterIdle && !m_bPlaying) {
    // The window keeps the picture last swapped until then.
    m_bPaintWaiting = true;
    return;
  }
  if (!m_bGLReady) InitOpenGL();
  // A size the window took while the context could not be made current
  // reaches the scene here, before the picture is drawn.
  if (m_bGLReady && MakeCurrent()) MatchViewportToWindow();
  Render();
}

void CPlorvaneView::OnSize(wxSizeEvent& event) {
  if (m_bGLReady && MakeCurrent()) MatchViewportToWindow();
  event.Skip();
}

void CPlorvaneView::MatchViewportToWindow() {
  if (!m_pDoc) return;
  const wxSize size = GetClientSize() * GetContentScaleFactor();
  if (size == m_viewportSize) return;
  m_viewportSize = size;
  m_pDoc->GetScene()->Resize(size.x, size.y);
}

void CPlorvaneView::OnTimer(wxTimerEvent& /*event*/) {
  m_timer.Stop();
  Refresh(false);
}

void CPlorvaneView::DrawAfterIdle() { m_bDrawAfterIdle = true; }

void CPlorvaneView::OnIdle(wxIdleEvent& event) {
  event.Skip();
  if (m_bDrawAfterIdle) {
    m_bDrawAfterIdle = false;
    if (m_bPaintWaiting) Refresh(false);
    m_bPaintWaiting = false;
  }
  PreparePlayerWhenIdle();
  // The input that came while the frame was drawn has been answered and the
  // idle pass has run: the next frame may come.
  if (!m_bArmAfterIdle) return;
  m_bArmAfterIdle = false;
  if (m_bPlaying) m_timer.Start(20, wxTIMER_CONTINUOUS);
}

void CPlorvaneView::ResetScene() {
  // The player keeps its states' memory across edits; the document that
  // went takes it along, so a smaller one opened after a large one holds
  // no more than its own.
  m_player.reset();
  m_pPlayerAnimation = nullptr;
  if (!m_bGLReady || !MakeCurrent()) {
    // The set-up of the new scene waits for the window.
    m_bGLReady = false;
    return;
  }
  CScene* scene = m_pDoc->GetScene();
  scene->InitGL();
  scene->SetCameraPositionX(30);
  scene->SetCameraPositionY(10);
  scene->SetCameraPositionZ(30);
  scene->SetMouseMode1();
  scene->CreateLabelFont(&m_dc);
  m_viewportSize = wxSize();
  MatchViewportToWindow();
  Render();
}

void CPlorvaneView::Render() {
  if (!m_pDoc) return;
  if (m_bPlaying) {
    PlayFrame();
    m_dTime += TimeStep();
    if (m_dTime >= m_dEndTime) m_dTime = m_dStartTime;
    if (m_dTime < m_dStartTime) m_dTime = m_dStartTime;
    ArmNextFrame();
  } else {
    ResetNestedObjects();
  }
  // Without a working context there is nothing to draw into.
  if (!m_bGLReady || !MakeCurrent()) return;
  m_pDoc->GetScene()->Draw(-1);
  SwapBuffers();
}

void CPlorvaneView::ArmNextFrame() {
  // The timer is armed once the program is idle after this frame, not now: a
  // frame that takes longer than the timer's period would otherwise find it
  // expired, and frame would follow frame with the input and the idle pass
  // waiting behind them. A pending arm stands for the earlier one.
  m_timer.Stop();
  m_bArmAfterIdle = true;
  wxWakeUpIdle();
}

void CPlorvaneView::PlayFrame() {
  CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
  if (!animation) return;
  PlayerFor(*animation).Evaluate(m_dTime);
  double start = 0, end = 0, fraction = 0;
  int index = 0;
  animation->FindSequence(m_dTime, start, end, index, fraction);
  DriveNestedObjects(index, fraction);
  CDocumentFrame* frame = m_pDoc->GetFrame();
  if (frame && frame->GetAnimationControllerDlg())
    frame->GetAnimationControllerDlg()->UpdateTimeline(m_dTime * 1000, index);
}

void CPlorvaneView::ShowAnimationAt(const CQor3DAnimation& animation, double t,
                                    const CDocumentChange& written) {
  CQor3DAnimationPlayer& player = PlayerFor(animation);
  if (!written.IsEmpty()) ForgetWrittenStates(player, written);
  player.Evaluate(t);
}

void CPlorvaneView::ForgetWrittenStates(CQor3DAnimationPlayer& player, const CDocumentChange& change) {
  // The player looks again only at the records the change reached: the
  // steps of the objects it names, or the sequences it names.
  CQor3DAnimationPlayer::Written written;
  const bool records = change.Has(CDocumentChange::kRecords);
  const bool sequences = change.Has(CDocumentChange::kSequences);
  if (records && !sequences && !change.GetObjects().empty())
    written.objects = &change.GetObjects();
  else if (sequences && !records && change.GetFirstSequence() <= change.GetLastSequence())
    written.lastSequence = change.GetLastWrittenSequence();
  player.InvalidateFrom(change.GetFirstChangedSequence(), written);
}

CQor3DAnimationPlayer& CPlorvaneView::PlayerFor(const CQor3DAnimation& animation) {
  // Started anew rather than invalidated: a replaced animation may come
  // back at the same address, with spots and sequences at the old ones'.
  // The player keeps the room of the states it kept.
  const unsigned edits = m_pDoc->GetRecordEdits();
  if (!m_player)
    m_player = std::make_unique<CQor3DAnimationPlayer>(animation);
  else if (m_pPlayerAnimation != &animation || m_nPlayerEdits != edits)
    m_player->Restart(animation);
  m_pPlayerAnimation = &animation;
  m_nPlayerEdits = edits;
  return *m_player;
}

namespace {
// The objects a slice of the player's preparing takes on: a few
// milliseconds of work at most, so that a click waits for little.
constexpr size_t kObjectsPreparedAtOnce = 8192;
}  // namespace

bool CPlorvaneView::PlayerWaitsForPreparing() const {
  // Not while playing (play keeps its own states) or while a drag holds the
  // pointer (the objects are in the middle of a change).
  if (!m_pDoc || m_bPlaying || HasCapture()) return false;
  const CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
  if (!animation) return false;
  return !m_player || m_pPlayerAnimation != animation || m_nPlayerEdits != m_pDoc->GetRecordEdits() ||
         !m_player->Prepared();
}

void CPlorvaneView::PreparePlayerWhenIdle() {
  if (m_bPreparePosted || !PlayerWaitsForPreparing()) return;
  m_bPreparePosted = true;
  CallAfter([this] { PreparePlayerSlice(); });
}

void CPlorvaneView::PreparePlayerSlice() {
  m_bPreparePosted = false;
  if (!PlayerWaitsForPreparing()) return;
  // The player started anew when the animation or its records changed
  // untold, as a column shown would start it.
  if (PlayerFor(*m_pDoc->GetCurrentAnimation()).Prepare(kObjectsPreparedAtOnce)) {
    m_bPreparePosted = true;
    CallAfter([this] { PreparePlayerSlice(); });
  }
}

void CPlorvaneView::DriveNestedObjects(int sequenceIndex, double fraction) {
  CQor3DAnimation* animation = m_pDoc->GetCurrentAnimation();
  const double p = m_dTime;
  const double step = TimeStep();
  const CQor3DAnimationSequence* sequence =
      p > 0 && animation->GetSequenceCount() > 0 ? animation->GetSequenceAt(sequenceIndex) : nullptr;
  for (int s = 0; s < animation->GetSpotCount(); ++s) {
    const CQor3DAnimationInitialSpot* spot = animation->GetSpotAt(s);
    CQor3DObject* object = spot ? spot->GetObject() : nullptr;
    if (!object || object->GetTypeCode() != CQor3DTypeCode::kNestedAnimation) continue;
    auto* nested = dynamic_cast<CQor3DAnimationObject*>(object);
    if (!nested) continue;
    CString name;
    double startTime = 0;
    spot->GetNestedAnimation(name, startTime);
    const CQor3DAnimationSimulStep* simulStep = sequence ? sequence->FindStep(object) : nullptr;
    double from = 0, to = 0;
    if (simulStep) simulStep->GetNestedAnimation(name, from, to);
    double t = 0;
    if (p == 0) {
      t = startTime;
    } else {
      from /= 100;
      to /= 100;
      const double speed = simulStep ? simulStep->GetSpeed() : 1.0;
      if (nested->GetSequenceFraction() >= fraction)
        t = from;  // the sequence has begun again
      else
        t = nested->GetCurrentTime() + speed * step;
      nested->SetSequenceFraction(fraction);
      if (simulStep) {
        if (simulStep->IsRepeat() && t > to)
          t = 0;  // a repeat starts again at 0
        else if (!simulStep->IsRepeat() && t > to)
          t = to;
      } else {
        t = 0;
      }
    }
    if (simulStep && nested->GetSpeed() != simulStep->GetSpeed() * step)
      nested->SetPlayback(simulStep->GetSpeed() * step, true, false, 0.0, 1.0);
    nested->SetCurrentTime(t);
    object->SetAnimationState(name, t);
  }
}

void CPlorvaneView::ResetNestedObjects() {
  CQor3DObjectList* objects = m_pDoc->GetScene()->GetObjectList();
  // The idle speed is the whole passes one frame makes: 1 at one frame per
  // pass, none at more (not the fraction a frame plays, which only Play
  // hands out); none either for a rate of 0 or less.
  const double speed = m_nFramesPerSecond == 1 ? 1.0 : 0.0;
  for (double i = 0; i < objects->GetSize(); i += 1) {
    CQor3DObject* object = objects->GetAt(i);
    if (!object || object->GetTypeCode() != CQor3DTypeCode::kNestedAnimation) continue;
    object->SetPlayback(speed, false, true, 0.0, 1.0);
    if (auto* nested = dynamic_cast<CQor3DAnimationObject*>(object)) nested->ResetAnimationStates();
  }
}

wxImage CPlorvaneView::ReadPicture() {
  if (!m_bGLReady || !MakeCurrent()) return wxImage();
  const wxSize size = GetClientSize() * GetContentScaleFactor();
  if (size.x <= 0 || size.y <= 0) return wxImage();
  m_pDoc->GetScene()->Draw(-1);
  std::vector<unsigned char> pixels(static_cast<size_t>(size.x) * size.y * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  wxImage image(size.x, size.y);
  unsigned char* out = image.GetData();
  const size_t row = static_cast<size_t>(size.x) * 3;
  for (int y = 0; y < size.y; ++y)  // OpenGL's rows run bottom-up
    std::copy(pixels.begin() + (size.y - 1 - y) * row, pixels.begin() + (size.y - y) * row, out + y * row);
  return image;
}
