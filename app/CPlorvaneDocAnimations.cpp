// The animation list commands: choose, rename, create, delete and copy an
// animation, set the frames per second and play or stop. Each is one edit;
// the ribbon's combo box, which lists the animations' names in list order
// with the current one selected, follows the edits as a listener and tells
// the document when the person picks another.

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "CCLocaleScope.h"
#include "CCommandTable.h"
#include "CDocumentFrame.h"
#include "CPlorvaneDoc.h"
#include "CDocumentEdit.h"
#include "CDocumentView.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTextCodec.h"
#include "CommandIds.h"
#include "MessageBox.h"

namespace {
const char* const kNameTaken = "Animation name already exists. Animation names must be unique, ";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int Saturate(double value) {
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);  // truncates toward zero
}

// The decimal number the text begins with, after blanks: sign, digits, a
// fraction and an exponent, read in the C locale; 0 when it begins with
// none. Too large a number saturates.
double LeadingNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const size_t start = i;
  auto digits = [&] {
    const size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - from;
  };
  size_t count = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    count += digits();
  }
  if (count == 0) return 0;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && text[j] >= '0' && text[j] <= '9') {
      i = j;
      digits();
    }
  }
  // The span is plain decimal by now, so strtod reads nothing else; too
  // large a number comes back as infinity and saturates.
  const std::string number = text.substr(start, i - start);
  CCLocaleScope cLocale;
  const double value = std::strtod(number.c_str(), nullptr);
  return negative ? -value : value;
}
}  // namespace

void CPlorvaneDoc::BindAnimationCommands() {
  AddCommand(ID_SELECTED_ANIMATION_COMBO, [this] { OnSelectedAnimationChanged(); });
  AddCommand(ID_RENAME_ANIMATION, [this] { OnRenameAnimation(); });
  AddUpdate(ID_RENAME_ANIMATION, [](CCmdUI& ui) { ui.Enable(true); });
  AddUpdate(ID_RENAME_ANIMATION_EDIT, [](CCmdUI& ui) { ui.Enable(true); });
  AddCommand(ID_SET_FRAMES_EDIT, [this] { OnSetFramesPerSecond(); });
  AddUpdate(ID_SET_FRAMES_EDIT, [](CCmdUI& ui) { ui.Enable(true); });
  AddCommand(ID_CREATE_NEW_ANIMATION, [this] { OnCreateNewAnimation(); });
  AddUpdate(ID_CREATE_NEW_ANIMATION, [](CCmdUI& ui) { ui.Enable(true); });
  AddCommand(ID_DELETE_ANIMATION, [this] { OnDeleteAnimation(); });
  AddUpdate(ID_DELETE_ANIMATION, [this](CCmdUI& ui) { OnUpdateDeleteAnimation(ui); });
  AddCommand(ID_COPY_CURRENT_ANIMATION, [this] { OnCopyAnimation(); });
  AddUpdate(ID_COPY_CURRENT_ANIMATION, [](CCmdUI& ui) { ui.Enable(true); });
  AddCommand(ID_PLAY_ANIMATION_BUTTON, [this] { OnPlayAnimation(); });
  AddUpdate(ID_PLAY_ANIMATION_BUTTON, [](CCmdUI& ui) { ui.Enable(true); });
}

wxString CPlorvaneDoc::RibbonText(int id) const {
  return m_pFrame ? m_pFrame->GetRibbonText(id) : wxString();
}

int CPlorvaneDoc::IndexOfAnimation(const CQor3DAnimation* animation) const {
  for (int i = 0; i < m_arrAnimations.GetSize(); ++i)
    if (m_arrAnimations.GetAt(i) == animation) return i;
  return -1;
}

void CPlorvaneDoc::MakeCurrent(int index) {
  CDocumentEdit edit = OpenEdit();
  SetCurrentAnimation(m_arrAnimations.GetAt(index));
  SetSequenceIndex(-1);
  if (m_pFrame)
    m_pFrame->SetRibbonText(ID_RENAME_ANIMATION_EDIT, CTextCodec::ToWx(m_pCurrentAnimation->GetName()));
  // The objects stand where the animation starts, as its selected initial
  // positions say.
  ShowColumnEnd(CSequenceColumns::kInitialColumn);
}

void CPlorvaneDoc::OnSelectedAnimationChanged() {
  // The person picked another item of the combo box.
  const int i = m_pFrame ? m_pFrame->GetSelectedAnimationItem() : -1;
  if (i < 0 || i >= m_arrAnimations.GetSize()) return;
  MakeCurrent(i);
}

void CPlorvaneDoc::OnRenameAnimation() {
  if (!m_pCurrentAnimation) return;
  // As typed: not trimmed, and an empty name is a name.
  const CString name = CTextCodec::FromWx(RibbonText(ID_RENAME_ANIMATION_EDIT));
  for (int i = 0; i < m_arrAnimations.GetSize(); ++i) {
    if (m_arrAnimations.GetAt(i)->GetName().str() == name.str()) {
      AfxMessageBox(CString(kNameTaken) + "Animation name not changed");
      return;
    }
  }
  // A name given again stores nothing; the combo shows it all the same.
  CDocumentEdit edit = OpenEdit();
  edit.KeepAnimationName(m_pCurrentAnimation);
  m_pCurrentAnimation->SetName(name);
  edit.Add(CDocumentChange::Animations());
}

void CPlorvaneDoc::OnCreateNewAnimation() {
  CString name = CTextCodec::FromWx(RibbonText(ID_RENAME_ANIMATION_EDIT));
  name.Trim();
  if (name.IsEmpty()) return;
  for (int i = 0; i < m_arrAnimations.GetSize(); ++i) {
    if (m_arrAnimations.GetAt(i)->GetName().str() == name.str()) {
      AfxMessageBox(CString(kNameTaken) + "Animation not added");
      return;
    }
  }
  CDocumentEdit edit = OpenEdit();
  edit.KeepAnimations();
  CQor3DAnimation* animation = m_pScene->CreateAnimation();
  animation->SetName(name);
  m_arrAnimations.Add(animation);
  animation->AddObjects(m_pScene->GetObjectList()->Objects());
  // One edit: the list grew and the new animation is the current one.
  SetCurrentAnimation(animation);
  SetSequenceIndex(-1);
  edit.Add(CDocumentChange::Animations());
}

void CPlorvaneDoc::OnUpdateDeleteAnimation(CCmdUI& ui) { ui.Enable(m_arrAnimations.GetSize() > 1); }

void CPlorvaneDoc::OnDeleteAnimation() {
  // The current animation is the one the combo shows selected.
  const int i = IndexOfAnimation(m_pCurrentAnimation);
  if (i < 0 || m_arrAnimations.GetSize() <= 1) return;
  CDocumentEdit edit = OpenEdit();
  edit.KeepAnimations();
  CQor3DAnimation* removed = m_arrAnimations.GetAt(i);
  m_arrAnimations.RemoveAt(i);
  // A player must not outlive the animation it plays: no listener hears of
  // the edit before the one before it is current.
  SetCurrentAnimation(nullptr);
  // The edit deletes it when it closes.
  edit.AnimationRemoved(removed);
  edit.Add(CDocumentChange::Animations());
  MakeCurrent(std::max(i - 1, 0));
}

CString CPlorvaneDoc::CopyAnimationName(const CString& name) {
  const int p = name.Find("Copy");
  if (p < 0) return name + "- Copy";
  const int k = Saturate(LeadingNumber(name.str().substr(static_cast<size_t>(p) + 4)));
  // The prefix is plain text, and k + 1 is counted wide enough not to wrap.
  return CString(name.str().substr(0, static_cast<size_t>(p)) + "Copy" +
                 std::to_string(static_cast<long long>(k) + 1));
}

void CPlorvaneDoc::OnCopyAnimation() {
  const int i = IndexOfAnimation(m_pCurrentAnimation);
  if (i < 0 || !m_pFrame) return;
  CString typed = CTextCodec::FromWx(RibbonText(ID_RENAME_ANIMATION_EDIT));
  if (typed.Trim().IsEmpty()) return;

  CDocumentEdit edit = OpenEdit();
  edit.KeepAnimations();
  const CString name = CopyAnimationName(m_arrAnimations.GetAt(i)->GetName());
  CQor3DAnimation* copy = m_pScene->CreateAnimation();
  copy->SetName(name);
  m_arrAnimations.Add(copy);
  // The other animations hold every object already; the copy is announced
  // below.
  copy->AddObjects(m_pScene->GetObjectList()->Objects());

  CQor3DAnimation* source = m_pCurrentAnimation;
  const int spots = std::min(source->GetSpotCount(), copy->GetSpotCount());
  for (int k = 0; k < spots; ++k) {
    const CQor3DAnimationInitialSpot* from = source->GetSpotAt(k);
    CQor3DAnimationInitialSpot* to = copy->GetSpotAt(k);
    to->m_isPlaceholder = from->m_isPlaceholder;
    to->m_visible = from->m_visible;
    to->m_sizeX = from->m_sizeX;
    to->m_sizeY = from->m_sizeY;
    to->m_sizeZ = from->m_sizeZ;
    to->m_rotX = from->m_rotX;
    to->m_rotY = from->m_rotY;
    to->m_rotZ = from->m_rotZ;
    to->m_x = from->m_x;
    to->m_y = from->m_y;
    to->m_z = from->m_z;
    // The copy starts as its source does, not as the objects stand now.
    std::copy(std::begin(from->m_matrix), std::end(from->m_matrix), std::begin(to->m_matrix));
    to->m_hasMatrix = from->m_hasMatrix;
    to->m_nestedAnimationName = from->m_nestedAnimationName;
    to->m_nestedAnimationTime = from->m_nestedAnimationTime;
    to->SetObject(from->GetObject());
  }
  for (int s = 0; s < source->GetSequenceCount(); ++s) {
    const CQor3DAnimationSequence* from = source->GetSequenceAt(s);
    if (!from) continue;
    CQor3DAnimationSequence* to = m_pScene->CreateSequence(from->GetLength());
    for (int t = 0; t < from->GetStepCount(); ++t) {
      const CQor3DAnimationSimulStep* step = from->GetStepAt(t);
      if (!step || !step->GetObject()) continue;
      to->AddStepForObject(step->GetObject());
      // Every value of the source step, its turn's matrix and the nested
      // animation it plays included: the copy plays as its source does.
      to->GetStepAt(to->GetStepCount() - 1)->CopyValuesFrom(*step);
    }
    copy->AddSequence(to);
  }
  // One edit: the copy is a stored animation of its own, and the current
  // one.
  edit.Add(CDocumentChange::Animations());
  MakeCurrent(m_arrAnimations.GetSize() - 1);
}

int CPlorvaneDoc::ReadFramesPerSecond(const wxString& text) {
  const std::string digits = text.ToStdString();
  size_t i = 0;
  while (i < digits.size() && IsBlank(digits[i])) ++i;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '+' || digits[i] == '-')) negative = digits[i++] == '-';
  long long value = 0;
  for (; i < digits.size() && digits[i] >= '0' && digits[i] <= '9'; ++i) {
    value = value * 10 + (digits[i] - '0');
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void CPlorvaneDoc::OnSetFramesPerSecond() {
  const int n = ReadFramesPerSecond(RibbonText(ID_SET_FRAMES_EDIT));
  if (CDocumentView* view = GetView()) view->SetFrameRate(n);
  // The rate is the player's, not a record of the document: a nested
  // animation keeps none of it in the file, so nothing here marks the
  // document modified.
  CQor3DObjectList* objects = m_pScene->GetObjectList();
  for (double i = 0; i < objects->GetSize(); i += 1) {
    CQor3DObject* object = objects->GetAt(i);
    if (!object || !CQor3DTypeCode::IsNestedAnimation(object->GetTypeCode())) continue;
    if (auto* nested = dynamic_cast<CQor3DAnimationObject*>(object)) nested->SetFramesPerSecond(n);
  }
  Announce(CDocumentChange::Picture());
}

void CPlorvaneDoc::StopPlaying() {
  CDocumentView* view = GetView();
  if (!view || !view->IsPlaying()) return;
  if (m_pFrame)
    m_pFrame->SetButtonLabel(ID_PLAY_ANIMATION_BUTTON, CCommandTable::LabelOf(ID_PLAY_ANIMATION_BUTTON));
  view->SetPlaying(false);
}

void CPlorvaneDoc::OnPlayAnimation() {
  const int n = ReadFramesPerSecond(RibbonText(ID_SET_FRAMES_EDIT));
  CDocumentView* view = GetView();
  if (!view) return;
  if (view->IsPlaying()) {
    StopPlaying();
  } else {
    m_pFrame->SetButtonLabel(ID_PLAY_ANIMATION_BUTTON, "Stop Animation");
    view->SetFrameRate(n);
    view->SetPlaying(true);
  }
  view->Render();
}
