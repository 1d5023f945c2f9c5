/*
 * Plays a nested animation document as one scene object. It owns the nested objects as children,
 * its animations, and any scene objects put in place of placeholders. SetAnimationState picks an
 * animation by name and evaluates it, and Advance steps the object's own time by its speed within
 * [start, end]. Draw then places the current animation's spot objects in this object's frame,
 * aligning replacements by anchor face and driving nested animation objects' time from the current
 * sequence step. ReplaceNestedObject and RemoveReplacementObject move objects between the scene's
 * list and this object's replacement list, deleting displaced replacements that nothing else
 * shows.
 */
#include "CQor3DAnimationObject.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObjectExt.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObjectHost.h"
#include "CQor3DTypeCode.h"
#include "CVector3D.h"

namespace {

// The axis-aligned box around eight corners.
struct Box {
  double min[3];
  double max[3];
};

Box BoxOf(const CVector3D (&c)[8]) {
  // Seeding min and max from the first corner needs no sentinel values. For corners with x in {-1,
  // 2}, the box's x range is -1 to 2.
  Box box{{c[0].GetX(), c[0].GetY(), c[0].GetZ()}, {c[0].GetX(), c[0].GetY(), c[0].GetZ()}};
  for (const CVector3D& corner : c) {
    const double v[3] = {corner.GetX(), corner.GetY(), corner.GetZ()};
    for (int axis = 0; axis < 3; ++axis) {
      box.min[axis] = std::min(box.min[axis], v[axis]);
      box.max[axis] = std::max(box.max[axis], v[axis]);
    }
  }
  return box;
}

Box WorldBox(CQor3DObject& object) {
  CVector3D c[8];
  // The corners are in world space, so two boxes compared in AlignToAnchorFace share one frame.
  object.GetWorldBoxCorners(&c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6], &c[7]);
  return BoxOf(c);
}

bool IsNestedAnimation(CQor3DObject* object) {
  // An object counts as nested by its type code or by being either animation object class.
  return object &&
         (CQor3DTypeCode::IsNestedAnimation(object->GetTypeCode()) ||
          dynamic_cast<CQor3DAnimationObject*>(object) || dynamic_cast<CQor3DAnimationObjectExt*>(object));
}

CQor3DAnimationObject* AsAnimationObject(CQor3DObject* object) {
  // Both the exact type code and the class must match. Anything else gives null, so DrawSpotObject
  // drives time only for such objects.
  return object && object->GetTypeCode() == CQor3DTypeCode::kNestedAnimation
             ? dynamic_cast<CQor3DAnimationObject*>(object)
             : nullptr;
}

// Deletes an object with everything below it, the children first.
void DeleteTree(CQor3DObject* object) {
  // Children are deleted before their parent. The list is emptied so the parent's own destructor
  // finds no children.
  CQor3DObjectList* children = object->GetChildren();
  children->ForEach([](CQor3DObject* child) { DeleteTree(child); });
  children->RemoveAll();
  delete object;
}

// True when a spot or step of the animations refers to the object, as its
// own object or as its replacement.
bool AnimationsShow(CQor3DAnimationArray& animations, const CQor3DObject* object) {
  // Null animations, sequences and steps are skipped.
  for (CQor3DAnimation* animation : animations) {
    if (!animation) continue;
    for (CQor3DAnimationInitialSpot* spot : animation->m_spots)
      if (spot && (spot->m_object == object || spot->m_replacement == object)) return true;
    for (CQor3DAnimationSequence* sequence : animation->m_sequences) {
      if (!sequence) continue;
      for (CQor3DAnimationSimulStep* step : sequence->m_steps)
        if (step && step->RefersTo(object)) return true;
    }
  }
  return false;
}

// True when the object or any object below it is, or shows through its
// animations, the given one. The skipped object is not looked into.
bool TreeShows(CQor3DObject* root, const CQor3DObject* object, const CQor3DObject* skipped) {
  // The object test comes before the skip test, so the skipped object still matches when it is the
  // one sought. Only its children and animations are left out.
  if (root == object) return true;
  if (root == skipped) return false;
  CQor3DAnimationArray* animations = root->GetAnimations();
  if (animations && AnimationsShow(*animations, object)) return true;
  bool shows = false;
  root->GetChildren()->ForEach(
      [&](CQor3DObject* child) { shows = shows || TreeShows(child, object, skipped); });
  return shows;
}

}  // namespace

CQor3DAnimationObject::CQor3DAnimationObject() : m_stateName(CString(std::string(42, '0').c_str())) {
  m_typeCode = CQor3DTypeCode::kNestedAnimation;
}

CQor3DAnimationObject::~CQor3DAnimationObject() {
  // Order of teardown: names and state, children, replacements, then animations.
  m_animationNames.RemoveAll();
  ClearState();
  DeleteChildren();
  DeleteReplacements();
  DeleteAnimations();
  m_currentAnimation = nullptr;
}

void CQor3DAnimationObject::ClearState() {
  m_stateInitialised = false;
  m_stateName.Empty();
  m_currentIndex = -1;
}

void CQor3DAnimationObject::DeleteChildren() {
  m_children.ForEach([](CQor3DObject* child) { DeleteTree(child); });
  m_children.RemoveAll();
}

void CQor3DAnimationObject::DeleteReplacements() {
  // Taken out of the list first: a replacement's own deletion never reaches
  // back here.
  std::vector<CQor3DObject*> owned;
  owned.swap(m_replacements);
  for (CQor3DObject* replacement : owned) DeleteTree(replacement);
}

bool CQor3DAnimationObject::OwnsReplacement(const CQor3DObject* object) const {
  return std::find(m_replacements.begin(), m_replacements.end(), object) != m_replacements.end();
}

void CQor3DAnimationObject::Disown(const CQor3DObject* object) {
  // Erase-remove drops every entry equal to the object.
  m_replacements.erase(std::remove(m_replacements.begin(), m_replacements.end(), object),
                       m_replacements.end());
}

void CQor3DAnimationObject::DeleteAnimations() {
  for (CQor3DAnimation* animation : m_animations) delete animation;
  m_animations.RemoveAll();
  // The current animation pointed into the deleted list.
  m_currentAnimation = nullptr;
}

void CQor3DAnimationObject::ResetToDefaults() {
  m_end = 1.0;
  m_start = 0.0;
  m_continuous = false;
  m_speed = 0.0;
  m_previousTime = 0.0;
  m_animationNames.RemoveAll();
  ClearState();
  m_currentAnimation = nullptr;
  DeleteChildren();
  DeleteReplacements();
  DeleteAnimations();
  for (int axis = 0; axis < 3; ++axis) {
    m_normalizeScale[axis] = 1.0;
    m_animationCenter[axis] = 0.0;
  }
  // The base reset runs last, after this object's own state and owned objects are gone.
  CQor3DSkewObject::ResetToDefaults();
}

// ---- Animations and state ----

void CQor3DAnimationObject::SetAnimationState(const CString& name, double time) {
  const int count = m_animations.GetSize();
  // A kept choice that no longer names an animation (the list was emptied,
  // or there was none when it was made) is made again.
  const bool stale = m_currentIndex >= count || (m_currentIndex == -1 && count > 0);
  if (name != m_stateName || !m_stateInitialised || stale) {
    m_stateInitialised = true;
    m_stateName = name;
    m_currentIndex = -1;
    // The name is searched first, then "Default". Once an index is found, the inner loop stops for
    // both passes. With {"Walk","Default","Run"}, "Jump" gives index 1 and "Run" gives 2. Without
    // a "Default", "Jump" falls back to index 0.
    for (const CString& wanted : {name, CString("Default")}) {
      for (int i = 0; i < count && m_currentIndex == -1; ++i) {
        CQor3DAnimation* animation = m_animations.GetAt(i);
        if (animation && animation->GetName() == wanted) m_currentIndex = i;
      }
    }
    if (m_currentIndex == -1 && count > 0) m_currentIndex = 0;
  }
  // With no animations, the times and the current animation stay as they were.
  if (m_currentIndex == -1) return;
  // The time before this call becomes the previous time, which Advance and DriveNestedTime step
  // from.
  m_previousTime = m_currentTime;
  m_currentTime = time;
  m_currentAnimation = m_animations.GetAt(m_currentIndex);
  m_stateName = name;
  if (m_currentAnimation) m_currentAnimation->Evaluate(time);
}

void CQor3DAnimationObject::AddAnimation(CQor3DAnimation* animation) {
  if (!animation) return;
  m_animations.Add(animation);
  m_currentAnimation = animation;
}

void CQor3DAnimationObject::AdoptMember(CQor3DObject& holder, CQor3DObject* member) {
  if (!member) return;
  member->SetOwnGeometry(TRUE);
  member->SetParent(nullptr);
  holder.AddChild(member);
  member->SetMatrixMode(true);
  member->SetImmediateMode(true);
}

void CQor3DAnimationObject::AdoptAnimation(CQor3DAnimation* animation) {
  if (!animation) return;
  AddAnimation(animation);
  // Null spots are skipped. Each spot's object becomes a child of this object.
  for (int e = 0; e < animation->GetSpotCount(); ++e)
    if (CQor3DAnimationInitialSpot* spot = animation->GetSpotAt(e)) AdoptMember(*this, spot->m_object);
  // Selecting by the new animation's name makes it current and evaluates it at time 0.
  SetAnimationState(animation->GetName(), 0.0);
}

CQor3DAnimationArray* CQor3DAnimationObject::GetAnimations() { return &m_animations; }
CQor3DAnimationArray* CQor3DAnimationObject::GetAnimationArray() { return &m_animations; }

void CQor3DAnimationObject::RemoveAllAnimations() {
  m_currentAnimation = nullptr;
  // The animations are not deleted, so whoever holds them must delete them.
  m_animations.RemoveAll();
}

CStringArray* CQor3DAnimationObject::GetAnimationNames() {
  // Rebuilt on every call. The returned pointer is to the member, so the next call overwrites what
  // it holds.
  m_animationNames.RemoveAll();
  for (CQor3DAnimation* animation : m_animations)
    if (animation) m_animationNames.Add(animation->GetName());
  return &m_animationNames;
}

void CQor3DAnimationObject::SetCurrentTime(double time) { m_currentTime = time; }
double CQor3DAnimationObject::GetCurrentTime() { return m_currentTime; }
void CQor3DAnimationObject::SetPlaying(bool playing) { m_playing = playing; }
bool CQor3DAnimationObject::IsPlaying() { return m_playing; }

void CQor3DAnimationObject::SetPlayback(double speed, bool playing, bool restart, double start, double end) {
  m_end = end;
  m_start = start;
  m_continuous = playing;
  m_playing = playing;
  m_speed = speed;
  // Restart zeroes only the previous time. The current time is kept.
  if (restart) m_previousTime = 0.0;
  m_children.ForEach(
      [speed, playing](CQor3DObject* child) { child->SetPlayback(speed, playing, false, 0.0, 1.0); });
}

int CQor3DAnimationObject::Advance(bool wrap) {
  // The negated test also rejects a NaN speed.
  if (!m_currentAnimation || !(m_speed > 0.0)) return 0;
  // Example: previous 0.95, speed 0.1, range 0 to 1 gives 1.05. That wraps to 0, or is held at 1
  // without wrap.
  m_currentTime = m_speed + m_previousTime;
  if (m_currentTime < m_start) m_currentTime = m_start;
  if (m_currentTime > m_end) m_currentTime = wrap ? m_start : m_end;
  m_playing = true;
  m_children.ForEach([](CQor3DObject* child) { child->SetPlaying(true); });
  // SetAnimationState copies the new current time into the previous time. So each Advance adds the
  // speed exactly once to the last stepped time.
  SetAnimationState(m_currentAnimation->GetName(), m_currentTime);
  return 1;
}

void CQor3DAnimationObject::SetFramesPerSecond(int fps) {
  m_framesPerSecond = fps;
  m_children.ForEach([fps](CQor3DObject* child) {
    // The type code is checked before the cast. Other children are left alone.
    if (!CQor3DTypeCode::IsNestedAnimation(child->GetTypeCode())) return;
    if (auto* nested = dynamic_cast<CQor3DAnimationObject*>(child)) nested->SetFramesPerSecond(fps);
  });
}

void CQor3DAnimationObject::ResetAnimationStates() {
  // Unless an animation is named "", the empty name makes the choice fall to "Default" or the
  // first animation.
  SetAnimationState("", 0.0);
  m_children.ForEach([](CQor3DObject* child) {
    // Only children with exactly this type code are reset, through the base interface.
    if (child->GetTypeCode() == CQor3DTypeCode::kNestedAnimation) child->SetAnimationState("", 0.0);
  });
}

// ---- Geometry ----

void CQor3DAnimationObject::GetAnimationBounds(double& extentX, double& extentY, double& extentZ,
                                               double& centreX, double& centreY, double& centreZ) {
  CQor3DAnimation* chosen = nullptr;
  for (CQor3DAnimation* animation : m_animations)
    if (animation && animation->GetName() == "Initialize") chosen = animation;
  if (!chosen && !m_animations.IsEmpty()) chosen = m_animations.GetAt(0);
  if (!chosen) return;
  extentX = chosen->GetExtentX();
  extentY = chosen->GetExtentY();
  extentZ = chosen->GetExtentZ();
  centreX = chosen->GetCenterX();
  centreY = chosen->GetCenterY();
  centreZ = chosen->GetCenterZ();
}

void CQor3DAnimationObject::SetNormalization(double scaleX, double scaleY, double scaleZ, double centreX,
                                             double centreY, double centreZ) {
  m_normalizeScale[0] = scaleX;
  m_normalizeScale[1] = scaleY;
  m_normalizeScale[2] = scaleZ;
  m_animationCenter[0] = centreX;
  m_animationCenter[1] = centreY;
  m_animationCenter[2] = centreZ;
}

double CQor3DAnimationObject::GetNormalizeScaleX() { return m_normalizeScale[0]; }
double CQor3DAnimationObject::GetNormalizeScaleY() { return m_normalizeScale[1]; }
double CQor3DAnimationObject::GetNormalizeScaleZ() { return m_normalizeScale[2]; }
double CQor3DAnimationObject::GetAnimationCenterX() { return m_animationCenter[0]; }
double CQor3DAnimationObject::GetAnimationCenterY() { return m_animationCenter[1]; }
double CQor3DAnimationObject::GetAnimationCenterZ() { return m_animationCenter[2]; }

void CQor3DAnimationObject::SetPositionX(double x) {
  // The coordinate is stored as float. The old value is kept as the previous position before it is
  // overwritten.
  m_previousPosition[0] = m_position[0];
  m_position[0] = static_cast<float>(x);
  m_transformDirty = true;
}

void CQor3DAnimationObject::SetPositionY(double y) {
  m_previousPosition[1] = m_position[1];
  m_position[1] = static_cast<float>(y);
  m_transformDirty = true;
}

void CQor3DAnimationObject::SetPositionZ(double z) {
  m_previousPosition[2] = m_position[2];
  m_position[2] = static_cast<float>(z);
  m_transformDirty = true;
}

void CQor3DAnimationObject::ApplyNormalizedScale() {
  // Example: size 2 and normalisation 0.5 give a scale of 1 on that axis.
  glScalef(static_cast<float>(m_size[0] * m_normalizeScale[0]),
           static_cast<float>(m_size[1] * m_normalizeScale[1]),
           static_cast<float>(m_size[2] * m_normalizeScale[2]));
}

void CQor3DAnimationObject::ApplyTransform() {
  // Calls apply to vertices in reverse, so the content is scaled first, then oriented and fitted,
  // then translated.
  glTranslatef(m_position[0], m_position[1], m_position[2]);
  ApplyFitToSize();
  ApplyOrientation();
  ApplyNormalizedScale();
}

// Unlike the base, the scale comes before the orientation.
void CQor3DAnimationObject::ApplyParentRelativeTransform() {
  // Without a parent, this falls back to the object's own transform.
  if (!m_parent) {
    ApplyTransform();
    return;
  }
  TranslateInParent();
  ApplyNormalizedScale();
  ApplyOrientation();
}

void CQor3DAnimationObject::ApplyTransformToChild(int index) {
  // An index out of range adds no translation.
  if (index < 0 || index >= m_children.GetSize()) return;
  if (CQor3DObject* child = m_children.GetAt(index))
    glTranslatef(static_cast<float>(child->GetParentOffsetX()), static_cast<float>(child->GetParentOffsetY()),
                 static_cast<float>(child->GetParentOffsetZ()));
}

void CQor3DAnimationObject::ApplyFrame() {
  // The relative transform is used only under a nested animation parent.
  if (m_parent && m_parent->GetTypeCode() == CQor3DTypeCode::kNestedAnimation)
    ApplyParentRelativeTransform();
  else
    ApplyTransform();
}

// ---- Drawing ----

void CQor3DAnimationObject::Draw() {
  // Always placed directly: a nested object moves every frame.
  m_immediateMode = true;
  // The object's own geometry is drawn before, and outside, the push below.
  DrawPlacedOwnGeometry();

  glPushMatrix();
  if (m_currentAnimation) {
    // The count is read again before every spot.
    for (double i = 0; i < m_currentAnimation->GetSpotCount(); ++i) {
      // Each spot gets its own push/pop, so one spot's transform never reaches the next.
      glPushMatrix();
      if (CQor3DAnimationInitialSpot* spot = m_currentAnimation->GetSpotAt(static_cast<int>(i)))
        DrawSpotObject(*spot);
      glPopMatrix();
    }
  }
  // Without continuous playback, playing stops after one drawn frame.
  if (!m_continuous) m_playing = false;
  glPopMatrix();
  // The highlight is drawn after the pop, in the caller's matrix.
  if (m_selected) DrawSelectionHighlight();
}

void CQor3DAnimationObject::DrawSpotObject(CQor3DAnimationInitialSpot& spot) {
  CQor3DObject* shown = spot.GetEffectiveObject();
  // A spot that shows this object itself would draw it without end.
  if (!shown || shown == this || !shown->IsVisible()) return;
  glPushMatrix();
  // A plain spot object gets this object's full frame, including size x normalisation.
  if (!spot.m_isPlaceholder) {
    ApplyFrame();
  } else {
    // A replacement keeps its own size: only this object's place and turn.
    glTranslatef(m_position[0], m_position[1], m_position[2]);
    ApplyOrientation();
    // This writes the replacement's saved position, so it must come before shown->Draw().
    AlignToAnchorFace(spot, *shown);
  }
  // Only a true nested animation object has its time driven.
  if (CQor3DAnimationObject* nested = AsAnimationObject(shown)) DriveNestedTime(spot, *nested);
  shown->Draw();
  glPopMatrix();
}

void CQor3DAnimationObject::AlignToAnchorFace(CQor3DAnimationInitialSpot& spot, CQor3DObject& shown) {
  // With no placeholder object to measure, the replacement keeps its saved position.
  if (!spot.m_object) return;
  const Box placeholder = WorldBox(*spot.m_object);
  const Box own = WorldBox(shown);
  double k[3];
  // The placeholder's box is scaled by size x normalisation to match how the replacement is drawn.
  // Example for kTop: placeholder max y 0.5 and k 2 give 1. A replacement max y of 0.3 gives a y
  // offset of 0.7. Only the anchor axis is offset and the other two are set to 0. kNoFace leaves
  // the position alone.
  for (int axis = 0; axis < 3; ++axis) k[axis] = m_size[axis] * m_normalizeScale[axis];
  switch (spot.m_anchorFace) {
    case CQor3DAnimationInitialSpot::kTop:
      shown.SetSavedPosition(0.0, placeholder.max[1] * k[1] - own.max[1], 0.0);
      break;
    case CQor3DAnimationInitialSpot::kBottom:
      shown.SetSavedPosition(0.0, placeholder.min[1] * k[1] - own.min[1], 0.0);
      break;
    case CQor3DAnimationInitialSpot::kFront:
      shown.SetSavedPosition(0.0, 0.0, placeholder.max[2] * k[2] - own.max[2]);
      break;
    case CQor3DAnimationInitialSpot::kBack:
      shown.SetSavedPosition(0.0, 0.0, placeholder.min[2] * k[2] - own.min[2]);
      break;
    case CQor3DAnimationInitialSpot::kLeft:
      shown.SetSavedPosition(placeholder.min[0] * k[0] - own.min[0], 0.0, 0.0);
      break;
    case CQor3DAnimationInitialSpot::kRight:
      shown.SetSavedPosition(placeholder.max[0] * k[0] - own.max[0], 0.0, 0.0);
      break;
    default:
      break;
  }
}

void CQor3DAnimationObject::DriveNestedTime(CQor3DAnimationInitialSpot& spot, CQor3DAnimationObject& nested) {
  // The spot's name is used unless a step of the current sequence names another.
  CString name = spot.m_nestedAnimationName;
  CQor3DAnimationSimulStep* step = nullptr;
  double fraction = 0.0;
  double from = 0.0;
  double to = 0.0;
  // At previous time 0 no step is looked up, so the spot's name and stored time apply.
  if (m_previousTime > 0.0 && m_currentAnimation) {
    double start = 0.0;
    double end = 0.0;
    int index = 0;
    // FindSequence gives the sequence index at the previous time and the fraction through that
    // sequence.
    m_currentAnimation->FindSequence(m_previousTime, start, end, index, fraction);
    // The index is checked against the count before the sequence is fetched.
    if (m_currentAnimation->GetSequenceCount() > 0 && index >= 0 &&
        index < m_currentAnimation->GetSequenceCount()) {
      if (CQor3DAnimationSequence* sequence = m_currentAnimation->GetSequenceAt(index))
        step = sequence->FindStep(&nested);
      if (step) step->GetNestedAnimation(name, from, to);
    }
  }

  // While this object is not playing, the nested object is held at time 0 of the chosen name on
  // every draw.
  if (!m_playing) {
    nested.SetCurrentTime(0.0);
    nested.SetAnimationState(name, 0.0);
    return;
  }
  // A nested object whose animation does not exist keeps its last state.
  bool found = false;
  for (CQor3DAnimation* animation : *nested.GetAnimationArray())
    if (animation && animation->GetName() == name) found = true;
  if (!found) return;

  double time = 0.0;
  // On the first frame, the nested time is the spot's stored time.
  if (m_previousTime == 0.0) {
    time = spot.m_nestedAnimationTime;
  } else {
    // The step's range is in percent: 50 becomes 0.5.
    from /= 100.0;
    to /= 100.0;
    // A stored fraction not below the current one means the sequence started over. Example: stored
    // 0.4 and now 0.2 restarts at from. Stored 0.2 and now 0.4 advances by step speed x this
    // speed.
    if (nested.GetSequenceFraction() >= fraction) {
      // A new pass of this object's sequence starts the nested time over.
      time = from;
      nested.SetSequenceFraction(fraction);
    } else {
      nested.SetSequenceFraction(fraction);
      if (step) time = step->GetSpeed() * m_speed + nested.GetCurrentTime();
    }
    // With no step, the nested time is 0 whatever was computed above.
    if (!step) {
      time = 0.0;
    } else if (step->IsRepeat()) {
      // Wrap at "to", keeping what went past it. Without a range to wrap
      // in there is nothing to repeat: the time stays at the start.
      if (to == 0.0) {
        time = 0.0;
      } else {
        // Example: to 0.5, nested current 1.2 and speed product 0.1 give passes 2, a remainder of
        // 0.2 and a time of 0.3.
        const double passes = std::trunc(nested.GetCurrentTime() / to);
        time = step->GetSpeed() * m_speed + (nested.GetCurrentTime() - passes * to);
        if (to < time || !std::isfinite(time)) time = 0.0;
      }
    } else if (to < time) {
      time = to;
    }
    // Playback is changed only when the speed differs, so it and its push to the nested children
    // do not run on every draw.
    if (step && nested.GetSpeed() != m_speed * step->GetSpeed())
      nested.SetPlayback(m_speed * step->GetSpeed(), true, false, 0.0, 1.0);
  }
  nested.SetCurrentTime(time);
  nested.SetAnimationState(name, time);
}

// ---- Replacement of nested objects ----

bool CQor3DAnimationObject::IsReplacementInUse(CQor3DObject* replacement) {
  // This object's own animations are checked first, then every scene object's tree. This object's
  // subtree is skipped because its animations were just checked.
  if (AnimationsShow(m_animations, replacement)) return true;
  if (!m_scene) return false;
  bool shown = false;
  m_scene->GetObjectList()->ForEach(
      [&](CQor3DObject* object) { shown = shown || TreeShows(object, replacement, this); });
  return shown;
}

bool CQor3DAnimationObject::ReplaceNestedObject(CQor3DObject* object, const CString& name) {
  if (!object || object == this || IsNestedAnimation(object)) return false;
  // One owner: an object that already belongs below another (a child, or a
  // replacement of another nested object) is not taken.
  if (object->GetParent() && !OwnsReplacement(object)) return false;

  // What the spots and steps of that name show now: each is displaced.
  std::vector<CQor3DObject*> displaced;
  // Each distinct replacement now on a spot or step whose own object bears the name is recorded.
  // This is done before ReplaceObjectByName overwrites them.
  auto note = [&displaced, &name](CQor3DObject* own, CQor3DObject* replacement) {
    if (own && replacement && own->GetName() == name &&
        std::find(displaced.begin(), displaced.end(), replacement) == displaced.end())
      displaced.push_back(replacement);
  };
  bool anyFound = false;
  for (CQor3DAnimation* animation : m_animations) {
    if (!animation) continue;
    for (CQor3DAnimationInitialSpot* spot : animation->m_spots)
      if (spot) note(spot->m_object, spot->m_replacement);
    for (CQor3DAnimationSequence* sequence : animation->m_sequences) {
      if (!sequence) continue;
      for (CQor3DAnimationSimulStep* step : sequence->m_steps)
        if (step) note(step->m_object, step->GetReplacement());
    }
    bool found = false;
    animation->ReplaceObjectByName(object, name, found);
    anyFound = anyFound || found;
  }
  // With no match, nothing below runs and ownership is unchanged.
  if (!anyFound) return false;

  if (m_scene) {
    CQor3DObjectList* objects = m_scene->GetObjectList();
    const double count = objects->GetSize();
    for (double i = 0; i < count; ++i) {
      if (objects->GetAt(i) == object) {
        // The slot is nulled rather than removed, so the other entries keep their indices.
        objects->SetAt(i, nullptr);
        break;
      }
    }
  }
  // The replacement shares this object's pick id.
  object->SetPickId(m_pickId);
  if (!OwnsReplacement(object)) m_replacements.push_back(object);
  for (CQor3DObject* old : displaced) {
    if (old == object || old == this) continue;
    // A displaced replacement still shown elsewhere is kept. It leaves the owned list only if none
    // of this object's animations shows it.
    if (IsReplacementInUse(old)) {
      // Held elsewhere only (the scene's list): no longer this object's.
      if (!AnimationsShow(m_animations, old)) Disown(old);
      continue;
    }
    Disown(old);
    DeleteTree(old);
  }
  // The size is snapshotted before the object is parented, and RemoveReplacementObject restores
  // it.
  object->SaveSizeSnapshot();
  object->SetMatrixMode(true);
  object->SetParent(this);
  return true;
}

bool CQor3DAnimationObject::RemoveReplacementObject(CQor3DObject* object) {
  if (!object) return false;
  bool removed = false;
  for (CQor3DAnimation* animation : m_animations)
    if (animation && animation->RemoveReplacement(object)) removed = true;
  if (!removed) return false;
  // The scene takes it back; without a scene it stays this object's, shown
  // by nothing, and goes with it.
  if (m_scene) {
    Disown(object);
    m_scene->AddObject(object, 0.0f, 0.0f, 0.0f, 0);
  }
  // Restoring the size and zeroing the saved position undo the replacement's scaling and anchor
  // offset.
  object->RestoreSizeSnapshot();
  object->SetSavedPosition(0.0, 0.0, 0.0);
  return true;
}
