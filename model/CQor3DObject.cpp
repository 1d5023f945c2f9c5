// CQor3DObject: the base of every scene object. Life cycle, identity, the
// object tree and the hooks' base bodies here; the rest by responsibility in
// CQor3DObjectTransform.cpp, CQor3DObjectDrawing.cpp,
// CQor3DObjectAppearance.cpp and CQor3DObjectArchive.cpp.

#include "CQor3DObject.h"

#include <GL/gl.h>

#include <atomic>

#include "CQor3DObjectHost.h"
#include "CQor3DSetterModeCount.h"
#include "CQor3DSizedPools.h"

// ---- Life cycle ----

namespace {
// Each call gives the next number of one counter shared by all objects, so the first object made
// gets 1 and identities follow creation order; the atomic increment keeps two calls from getting
// the same number.
std::uint64_t NextIdentity() {
  static std::atomic<std::uint64_t> last{0};
  return ++last;
}
// Objects live on the one thread of the user interface.
unsigned g_selectionChanges = 0;
// Rises each time SetPickId changes an object's id, so comparing two readings of GetPickIdChanges
// tells whether any id changed in between.
unsigned g_pickIdChanges = 0;
// The objects of the last selection changes, change n at n % kRemembered: a
// click or a box selection changes a few, and more than this is rare enough
// to be found by a walk.
constexpr unsigned kRemembered = 256;
// After 300 changes, for example, the slots hold changes 44 to 299, so SelectionChangedSince can
// answer only for the last 256.
CQor3DObject* g_changedObjects[kRemembered] = {};

// The slot is written before the count rises, so the first change goes to slot 0 and the 257th to
// slot 0 again.
void NoteSelectionChange(CQor3DObject* object) {
  g_changedObjects[g_selectionChanges % kRemembered] = object;
  ++g_selectionChanges;
}

// Never destroyed: an object may be deleted by another static's destructor
// at exit. Few emptied slabs are kept per size: a closed document's objects
// are a small part of what its records took.
CQor3DSizedPools& Pools() {
  // Made on the first allocation, so an object created while other statics are being set up still
  // finds the pools.
  static CQor3DSizedPools* pools = new CQor3DSizedPools(4);
  return *pools;
}
}  // namespace

// Every object of this class or one derived from it is placed by the shared pools at the size of
// the type actually made.
void* CQor3DObject::operator new(std::size_t size) { return Pools().Allocate(size); }

// Free gets the size delete receives; it has to equal the size Allocate was given for the same
// object, so that the block goes back to the pool it came from.
void CQor3DObject::operator delete(void* object, std::size_t size) noexcept { Pools().Free(object, size); }

const CQor3DSizedPools& CQor3DObject::GetPools() { return Pools(); }

// The identity is drawn in the initializer list, so it is set before ResetMatrices and the
// material preset run.
CQor3DObject::CQor3DObject() : m_identity(NextIdentity()) {
  ResetMatrices();
  ApplyDefaultMaterialPreset();
}

// Display lists are deleted only when m_listsMade says they were made. If ReleaseHook is virtual,
// this call runs this class's empty body, since a derived part is already destroyed by then.
CQor3DObject::~CQor3DObject() {
  if (m_listsMade) {
    DeleteDisplayList(m_geometryList);
    DeleteDisplayList(m_transformList);
  }
  ReleaseHook();
  ClearCommands();
}

// Drops only this object's reference to the record; objects sharing it keep theirs, and the record
// lives while any of them holds it.
void CQor3DObject::ClearCommands() {
  m_recorded.reset();
  m_recordedGeometry.Release();
  m_commandsPending = false;
}

// Copy on write: with no record an empty one is made; when another object holds the same record,
// this one takes its own copy first, so edits through the returned array never reach the others.
// If A and B share one, A's call gives A a copy and leaves B as the only holder.
CQor3DGLCommandArray& CQor3DObject::OwnCommands() {
  if (!m_recorded)
    m_recorded = std::make_shared<CQor3DRecordedCommands>();
  else if (m_recorded.use_count() > 1)
    m_recorded = m_recorded->Copy();
  return m_recorded->Commands();
}

// Never fails to return an array: without a record it is the one static empty array, and nothing
// is made or copied, unlike OwnCommands.
const CQor3DGLCommandArray& CQor3DObject::StoredCommands() const {
  static const CQor3DGLCommandArray none;
  return m_recorded ? m_recorded->Commands() : none;
}

// The source's pending commands are taken before its record pointer is read, so this object gets
// the record as it stands after that call; the const_cast permits it on a source passed as const.
void CQor3DObject::ShareCommands(const CQor3DObject& source) {
  if (&source == this) return;
  if (source.m_commandsPending) const_cast<CQor3DObject&>(source).TakePendingCommands();
  m_recorded = source.m_recorded;
  m_commandsPending = false;
}

// Two objects without records both hold null, yet count as not sharing; only the same non-null
// record counts.
bool CQor3DObject::SharesCommandsWith(const CQor3DObject& other) const {
  return m_recorded && m_recorded == other.m_recorded;
}

void CQor3DObject::ReleaseHook() {}

// Unlike ResetObjectDefaults, each child's parent link is cleared first, which also zeroes its
// parent offset.
void CQor3DObject::ReleaseChildren() {
  ReleaseHook();
  m_children.ForEach([](CQor3DObject* child) { child->SetParent(nullptr); });
  m_children.DetachAll();
}

// ---- Identity and scene ----

void CQor3DObject::SetScene(CQor3DObjectHost* scene) {
  m_scene = scene;
  // Recurses through the whole subtree; AddChild refusing cycles keeps the recursion finite.
  m_children.ForEach([scene](CQor3DObject* child) { child->SetScene(scene); });
  // The quadric is the scene's; an object without a scene has none and its
  // drawing skips the GLU calls.
  m_quadric = scene ? scene->GetQuadric() : nullptr;
}

void CQor3DObject::SetName(const CString& name) { m_name = name; }
CString CQor3DObject::GetName() const { return m_name; }
void CQor3DObject::SetPointNoOp(double, double, double) {}

// ---- Flags and skew ----

void CQor3DObject::SetFlags(int flags) { m_flags = flags; }
int CQor3DObject::GetFlags() { return m_flags; }
bool CQor3DObject::TestFlags(int mask) { return (m_flags & mask) != 0; }
// In this class skew reads 1.0 on each axis and SetSkew keeps nothing.
double CQor3DObject::GetSkewX() { return 1.0; }
double CQor3DObject::GetSkewY() { return 1.0; }
double CQor3DObject::GetSkewZ() { return 1.0; }
void CQor3DObject::SetSkew(double, double, double) {}

// ---- Copy and reset ----

void CQor3DObject::CopyFrom(CQor3DObject* source) {
  // Copying onto itself would delete the commands it is about to copy.
  if (!source || source == this) return;
  // The scene goes first; SetScene also takes the new scene's quadric and passes the scene down to
  // the children.
  SetScene(source->GetScene());
  SetTypeCode(source->GetTypeCode());
  // Rotations and sizes are narrowed to float on the way, so a source value beyond a float's
  // precision is rounded.
  SetRotationX(static_cast<float>(source->GetRotationX()));
  SetRotationY(static_cast<float>(source->GetRotationY()));
  SetRotationZ(static_cast<float>(source->GetRotationZ()));
  SetFitModelToSize(source->IsFitModelToSize());
  SetName(source->GetName());
  SetMatrix(source->GetMatrix());
  SetPositionX(source->GetPositionX());
  SetPositionY(source->GetPositionY());
  SetPositionZ(source->GetPositionZ());
  SetSizeX(static_cast<float>(source->GetSizeX()));
  SetSizeY(static_cast<float>(source->GetSizeY()));
  SetSizeZ(static_cast<float>(source->GetSizeZ()));
  SetScaleFactors(source->GetScaleFactorX(), source->GetScaleFactorY(), source->GetScaleFactorZ());
  SetSkew(source->GetSkewX(), source->GetSkewY(), source->GetSkewZ());

  // Clearing leaves no record, so OwnCommands makes a fresh empty one instead of copying or
  // editing a record this object shared; objects that shared it keep their commands.
  ClearCommands();
  const CQor3DGLCommandArray& commands = static_cast<const CQor3DObject*>(source)->GetCommands();
  const int count = commands.GetSize();
  CQor3DGLCommandArray& own = OwnCommands();
  // Each command is copied into a new one; null entries are skipped, so five entries with one null
  // give four.
  for (int i = 0; i < count; ++i) {
    const CQor3DGLCommand* original = commands.GetAt(i);
    if (original) own.Add(new CQor3DGLCommand(*original));
  }
  // The commands may come from a document: drawn from vertex runs.
  ShowRecordedCommands();

  ShowAlternateGeometryOf(*source);
  SetOwnGeometry(TRUE);
}

void CQor3DObject::ResetToDefaults() { ResetObjectDefaults(); }

// Puts the object back to a blank state without deleting it; its identity, scene and selection are
// untouched here.
void CQor3DObject::ResetObjectDefaults() {
  for (int i = 0; i < 3; ++i) {
    m_sizeSnapshot[i] = 0.0;
    m_savedPosition[i] = 0.0;
  }
  m_matrixModeSnapshot = false;
  m_visible = true;
  // Goes through SetCounted, so the setter mode count rises only when matrix mode was on.
  SetMatrixMode(false);
  ResetMatrices();

  SetPositionX(0);
  SetPositionY(0);
  SetPositionZ(0);
  SetRotationX(0);
  SetRotationY(0);
  SetRotationZ(0);

  SetSideTextureId(-1);
  SetTextureId(-1);
  SetTextureRepeat(false, 4);
  SetTopTextureId(-1);
  SetBottomTextureId(-1);

  SetSecondRotation(0, 0, 0);

  // The children are let go of, not deleted; they keep their parent link.
  ReleaseHook();
  m_children.DetachAll();

  SetModelName("");
  m_reservedFlag = true;
  m_name = "";

  ClearCommands();
}

// ---- Extra values ----

void CQor3DObject::SetExtraValueX(float value) { m_extraValues[0] = value; }
void CQor3DObject::SetExtraValueY(float value) { m_extraValues[1] = value; }
void CQor3DObject::SetExtraValueZ(float value) { m_extraValues[2] = value; }
double CQor3DObject::GetExtraValueX() { return m_extraValues[0]; }
double CQor3DObject::GetExtraValueY() { return m_extraValues[1]; }
double CQor3DObject::GetExtraValueZ() { return m_extraValues[2]; }

// ---- Selection and handles ----

bool CQor3DObject::IsSelected() { return m_selected; }
unsigned CQor3DObject::GetSelectionChanges() { return g_selectionChanges; }
unsigned CQor3DObject::GetPickIdChanges() { return g_pickIdChanges; }

// Appends, without clearing changed, each object whose selection or group flag changed since the
// count read since, oldest first; an object changed twice appears twice. Returns false and adds
// nothing once more than 256 changes passed. Example: since 10 with count 15 gives slots 10 to 14.
bool CQor3DObject::SelectionChangedSince(unsigned since, std::vector<CQor3DObject*>& changed) {
  // Unsigned differences stay right when the count wraps.
  const unsigned count = g_selectionChanges - since;
  if (count > kRemembered) return false;
  // Stopping at equality rather than a less-than test lets the loop run across a wrap: since
  // 4294967294 with count 1 reads three changes.
  for (unsigned n = since; n != g_selectionChanges; ++n) changed.push_back(g_changedObjects[n % kRemembered]);
  return true;
}

void CQor3DObject::SetSelected(bool selected) {
  if (m_selected == selected) return;
  m_selected = selected;
  NoteSelectionChange(this);
}
bool CQor3DObject::IsAxisHandleActiveX() { return m_axisHandleActive[0]; }
bool CQor3DObject::IsAxisHandleActiveY() { return m_axisHandleActive[1]; }
bool CQor3DObject::IsAxisHandleActiveZ() { return m_axisHandleActive[2]; }
namespace {
// Writes the flag, counting a change of its value.
void SetCounted(bool& flag, bool on) {
  // An unchanged value never reaches CQor3DSetterModeCount::Note, so repeated writes of the same
  // value are not counted.
  if (flag == on) return;
  flag = on;
  CQor3DSetterModeCount::Note();
}
}  // namespace

void CQor3DObject::SetMultiSelect(bool held) { SetCounted(m_multiSelect, held); }
void CQor3DObject::SetMatrixMode(bool on) { SetCounted(m_matrixMode, on); }
void CQor3DObject::SetAxisHandleActiveX(bool active) { SetCounted(m_axisHandleActive[0], active); }
void CQor3DObject::SetAxisHandleActiveY(bool active) { SetCounted(m_axisHandleActive[1], active); }
void CQor3DObject::SetAxisHandleActiveZ(bool active) { SetCounted(m_axisHandleActive[2], active); }
bool CQor3DObject::IsTargetHandleActiveX() { return m_targetHandleActive[0]; }
bool CQor3DObject::IsTargetHandleActiveY() { return m_targetHandleActive[1]; }
bool CQor3DObject::IsTargetHandleActiveZ() { return m_targetHandleActive[2]; }
// Target, end-point, start-point and corner handles are written directly, without the change count
// the axis handles get.
void CQor3DObject::SetTargetHandleActiveX(bool active) { m_targetHandleActive[0] = active; }
void CQor3DObject::SetTargetHandleActiveY(bool active) { m_targetHandleActive[1] = active; }
void CQor3DObject::SetTargetHandleActiveZ(bool active) { m_targetHandleActive[2] = active; }
bool CQor3DObject::IsEndPointHandleActive() { return m_endPointHandleActive; }
bool CQor3DObject::IsStartPointHandleActive() { return m_startPointHandleActive; }
void CQor3DObject::SetEndPointHandleActive(bool active) { m_endPointHandleActive = active; }
void CQor3DObject::SetStartPointHandleActive(bool active) { m_startPointHandleActive = active; }
bool CQor3DObject::IsCornerHandleActive() { return m_cornerHandleActive; }
void CQor3DObject::SetCornerHandleActive(bool active) { m_cornerHandleActive = active; }

// ---- Tree ----

void CQor3DObject::SetPickId(double id) {
  // The double is compared exactly. Children are set whether or not this id changed, each
  // differing one adding its own count: a parent and two children going from 1 to 2 raise the
  // counter by three.
  if (m_pickId != id) ++g_pickIdChanges;
  m_pickId = id;
  m_children.ForEach([id](CQor3DObject* child) { child->SetPickId(id); });
}

CQor3DObjectList* CQor3DObject::GetChildren() { return &m_children; }

bool CQor3DObject::IsSelfOrAncestor(CQor3DObject* object) {
  // Walks up the parent links two at a time beside a walker going one at a
  // time, so that links which already loop (parents are set freely) still end
  // the walk once every object on it has been looked at.
  CQor3DObject* slow = this;
  CQor3DObject* fast = this;
  // Example: with links A to B to C and no further parent, asking A about C checks A and B, then
  // finds C on the next pass; about any other object it checks all three and returns false. A null
  // object is never matched.
  while (fast) {
    if (fast == object) return true;
    fast = fast->GetParent();
    if (!fast) break;
    if (fast == object) return true;
    fast = fast->GetParent();
    slow = slow->GetParent();
    // Meeting happens only when the links loop, and by then the fast walker has checked every
    // object on the tail and the loop.
    if (fast == slow) break;
  }
  return false;
}

// The offset is this object's position minus the parent's at linking time: a child at x 5 under a
// parent at x 2 gets 3. Only the link is set, and nothing is marked dirty, unlike the offset
// setters.
void CQor3DObject::SetParent(CQor3DObject* parent) {
  m_parent = parent;
  if (parent) {
    m_parentOffset[0] = static_cast<double>(m_position[0]) - parent->GetPositionX();
    m_parentOffset[1] = static_cast<double>(m_position[1]) - parent->GetPositionY();
    m_parentOffset[2] = static_cast<double>(m_position[2]) - parent->GetPositionZ();
  } else {
    m_parentOffset[0] = m_parentOffset[1] = m_parentOffset[2] = 0.0;
  }
}

void CQor3DObject::SetParentOffsetX(double x) {
  m_parentOffset[0] = x;
  m_transformDirty = true;
}
void CQor3DObject::SetParentOffsetY(double y) {
  m_parentOffset[1] = y;
  m_transformDirty = true;
}
void CQor3DObject::SetParentOffsetZ(double z) {
  m_parentOffset[2] = z;
  m_transformDirty = true;
}
double CQor3DObject::GetParentOffsetX() { return m_parentOffset[0]; }
double CQor3DObject::GetParentOffsetY() { return m_parentOffset[1]; }
double CQor3DObject::GetParentOffsetZ() { return m_parentOffset[2]; }

// The cycle check runs before anything changes, and SetParent reads both positions for the offset.
// With A parent of B, B->AddChild(A) is refused because A is B's ancestor.
void CQor3DObject::AddChild(CQor3DObject* child) {
  if (!child) return;
  // An object that is this one or one of its ancestors would close a cycle,
  // and every operation that walks the children would never end.
  if (IsSelfOrAncestor(child)) return;
  child->SetScene(m_scene);
  child->SetParent(this);
  child->SetTextureTable(m_textureTable);
  m_children.Add(child);
  m_geometryDirty = true;
  // The id goes to every child, old ones too; those already holding it add nothing to the pick id
  // count.
  const double id = m_pickId;
  m_children.ForEach([id](CQor3DObject* each) { each->SetPickId(id); });
}

CQor3DObject* CQor3DObject::GetParent() { return m_parent; }

// ---- Identity ----

void CQor3DObject::SetTypeCode(int code) { m_typeCode = code; }
int CQor3DObject::GetTypeCode() { return m_typeCode; }
CString CQor3DObject::GetModelName() { return m_modelName; }
void CQor3DObject::SetModelName(const CString& name) { m_modelName = name; }
int CQor3DObject::GetModelKind() { return m_modelKind; }
void CQor3DObject::SetModelKind(int kind) { m_modelKind = kind; }
void CQor3DObject::SetOwnGeometry(BOOL own) { m_ownGeometry = own != 0; }
bool CQor3DObject::HasOwnGeometry() { return m_ownGeometry; }
void CQor3DObject::SetReservedFlag(bool flag) { m_reservedFlag = flag; }
bool CQor3DObject::GetReservedFlag() { return m_reservedFlag; }
void CQor3DObject::SetReservedFlag2(bool flag) { m_reservedFlag2 = flag; }
bool CQor3DObject::GetReservedFlag2() { return m_reservedFlag2; }
void CQor3DObject::SetGroupScale(double scale) { m_groupScale = scale; }
double CQor3DObject::GetGroupScale() { return m_groupScale; }
bool CQor3DObject::AlwaysTrue() { return true; }
void CQor3DObject::SetVisible(bool visible) { m_visible = visible; }
bool CQor3DObject::IsVisible() { return m_visible; }
void CQor3DObject::SetFitModelToSize(bool fit) { m_fitModelToSize = fit; }
bool CQor3DObject::IsFitModelToSize() { return m_fitModelToSize; }
// A group flag change goes into the same ring and count as a selection change, so
// SelectionChangedSince reports it too.
void CQor3DObject::SetGroupFlag(bool group) {
  if (m_isGroup == group) return;
  m_isGroup = group;
  NoteSelectionChange(this);
}
bool CQor3DObject::IsGroup() { return m_isGroup; }
void CQor3DObject::SetNestedInAnimation(bool nested) { m_nestedInAnimation = nested; }
bool CQor3DObject::IsNestedInAnimation() { return m_nestedInAnimation; }

void CQor3DObject::SetAuxColor(double r, double g, double b, double a) {
  m_auxColor[0] = r;
  m_auxColor[1] = g;
  m_auxColor[2] = b;
  m_auxColor[3] = a;
}

// ---- Auxiliary vectors ----

double CQor3DObject::GetAuxVectorX() { return m_auxVector[0]; }
double CQor3DObject::GetAuxVectorY() { return m_auxVector[1]; }
double CQor3DObject::GetAuxVectorZ() { return m_auxVector[2]; }
void CQor3DObject::SetAuxVectorX(double x) {
  m_auxVector[0] = x;
  m_geometryDirty = true;
}
void CQor3DObject::SetAuxVectorY(double y) {
  m_auxVector[1] = y;
  m_geometryDirty = true;
}
void CQor3DObject::SetAuxVectorZ(double z) {
  m_auxVector[2] = z;
  m_geometryDirty = true;
}

void CQor3DObject::SetAuxVector(double x, double y, double z) {
  m_auxVector[0] = x;
  m_auxVector[1] = y;
  m_auxVector[2] = z;
  m_geometryDirty = true;
}

void CQor3DObject::SetAuxVector2(double x, double y, double z) {
  m_auxVector2[0] = x;
  m_auxVector2[1] = y;
  m_auxVector2[2] = z;
  m_geometryDirty = true;
}

void CQor3DObject::SetAuxVector2X(double x) {
  m_auxVector2[0] = x;
  m_geometryDirty = true;
}
void CQor3DObject::SetAuxVector2Y(double y) {
  m_auxVector2[1] = y;
  m_geometryDirty = true;
}
void CQor3DObject::SetAuxVector2Z(double z) {
  m_auxVector2[2] = z;
  m_geometryDirty = true;
}

// ---- What the scene hands in ----

void CQor3DObject::SetDeviceContext(void* deviceContext) { m_deviceContext = deviceContext; }
void CQor3DObject::SetFontListBase(unsigned int listBase) { m_fontListBase = listBase; }
void CQor3DObject::SetGlyphMetrics(GLYPHMETRICSFLOAT* metrics) { m_glyphMetrics = metrics; }
void CQor3DObject::SetTextureTable(CQor3DTextureTable* table) { m_textureTable = table; }

// ---- Hooks with an empty or constant body ----

void CQor3DObject::ReservedIntHook(int) {}
void CQor3DObject::OnResized() {}
void CQor3DObject::OnAddedToScene(int) {}
void CQor3DObject::ReservedStringHook(const CString&) {}
void CQor3DObject::ReservedHook() {}
void CQor3DObject::ReservedVectorHook(double, double, double) {}

// Robot arms.
void CQor3DObject::SetJointColor(double, double, double) {}
void CQor3DObject::SetArmBasePosition(double, double, double) {}
void CQor3DObject::SetLinkLength(double) {}
double CQor3DObject::GetLinkLength() { return 0.0; }
void CQor3DObject::SetJointRadius(double) {}
void CQor3DObject::SetArmOption(bool) {}
void CQor3DObject::OpenGripper() {}
void CQor3DObject::CloseGripper() {}
void CQor3DObject::SetGripper(int) {}
void CQor3DObject::SetArmStyle1() {}
void CQor3DObject::SetArmStyle8() {}
void CQor3DObject::SetArmStyle9() {}
void CQor3DObject::SetArmStyle4() {}
void CQor3DObject::SetArmStyle7() {}
void CQor3DObject::SetArmStyle2() {}
void CQor3DObject::SetArmStyle3() {}
void CQor3DObject::SetArmStyle6() {}
void CQor3DObject::SetArmStyle5() {}

// Connections.
void CQor3DObject::SetEndPoint(double, double, double) {}
void CQor3DObject::ToggleSupports() {}
void CQor3DObject::UpdateRollerCount() {}
void CQor3DObject::SetSupportColor(double, double, double) {}
void CQor3DObject::SetStyleRollers() {}
void CQor3DObject::SetStyleSlab() {}
void CQor3DObject::SetStyleDoubleSlab() {}
void CQor3DObject::SetStyleLoadedModel() {}
void CQor3DObject::SetStyleTube() {}
void CQor3DObject::ClearSecondaryFlag() {}
void CQor3DObject::SetSecondaryFlag() {}
void CQor3DObject::HideSupports() {}
void CQor3DObject::ShowSupports() {}
void CQor3DObject::SetThicknessRatio(double) {}
void CQor3DObject::ReservedConnectionHook(double) {}
void CQor3DObject::DrawSlabBody() {}
void CQor3DObject::DrawDoubleSlabBody() {}
void CQor3DObject::DrawRollerSupports() {}
void CQor3DObject::DrawDoubleSlabSupports() {}
void CQor3DObject::DrawSupports() {}
void CQor3DObject::DrawArrowBody() {}
void CQor3DObject::SetStyleArrow() {}
void CQor3DObject::DrawRollersAltBody() {}
void CQor3DObject::SetStyleRollersAlt() {}
void CQor3DObject::SetStartLength(double) {}
void CQor3DObject::SetEndLength(double) {}
void CQor3DObject::SetSpareConnectionFlag(bool) {}
bool CQor3DObject::GetSpareConnectionFlag() { return false; }
void CQor3DObject::SetSupportBaseLevel(double) {}
double CQor3DObject::GetEndPointX() { return 0.0; }
double CQor3DObject::GetEndPointY() { return 0.0; }
double CQor3DObject::GetEndPointZ() { return 0.0; }
void CQor3DObject::SetSegmentCount(int) {}
void CQor3DObject::RealignToPrevious() {}
void CQor3DObject::DrawRailsBody() {}
void CQor3DObject::SetStyleRails() {}
void CQor3DObject::SetModelDisplayList(int) {}
void CQor3DObject::SetModelFitThickness(bool) {}
void CQor3DObject::DrawEditHandles() {}

// Cylinders and the sphere.
double CQor3DObject::GetBaseRadius() { return 0.0; }
double CQor3DObject::GetTopRadius() { return 0.0; }
double CQor3DObject::GetCylinderHeight() { return 0.0; }
void CQor3DObject::SetBaseRadius(double) {}
void CQor3DObject::SetTopRadius(double) {}
void CQor3DObject::SetCylinderHeight(double) {}
double CQor3DObject::GetSphereRadius() { return -1.0; }

// The pyramid.
void CQor3DObject::DrawSelectionBox() {}

// Vertex-defined solids.
void CQor3DObject::AddTrianglePolygon(CQor3DTrianglePolygon*) {}
void CQor3DObject::AddQuadPolygon(CQor3DQuadPolygon*) {}
void CQor3DObject::SetLoadedTexture(int) {}
void CQor3DObject::SetVertexObjectOption(double) {}
CQor3DTrianglePolygonArray* CQor3DObject::GetTrianglePolygons() { return nullptr; }

// Value widgets and the output container.
void CQor3DObject::SetValue(double) {}
double CQor3DObject::GetValue() { return 0.0; }
void CQor3DObject::SetLabel1(const CString&) {}
void CQor3DObject::SetLabel2(const CString&) {}
void CQor3DObject::SetLabel3(const CString&) {}
void CQor3DObject::SetOrientation(int) {}
void CQor3DObject::AddOutput(CQor3DObject*) {}
CQor3DObject* CQor3DObject::RemoveOutput(int) { return nullptr; }
CQor3DObject* CQor3DObject::GetOutput(int) { return nullptr; }
int CQor3DObject::GetOutputCount() { return 0; }
void CQor3DObject::SetBoxColor(double, double, double) {}
void CQor3DObject::SetBoxStyle(int) {}

// Nested animations.
void CQor3DObject::SetAnimationState(const CString&, double) {}
void CQor3DObject::AddAnimation(CQor3DAnimation*) {}
CQor3DAnimationArray* CQor3DObject::GetAnimations() { return nullptr; }
void CQor3DObject::RemoveAllAnimations() {}
bool CQor3DObject::ReplaceNestedObject(CQor3DObject*, const CString&) { return false; }
bool CQor3DObject::RemoveReplacementObject(CQor3DObject*) { return false; }
CStringArray* CQor3DObject::GetAnimationNames() { return nullptr; }
void CQor3DObject::GetAnimationBounds(double&, double&, double&, double&, double&, double&) {}
void CQor3DObject::SetPlayback(double, bool, bool, double, double) {}
int CQor3DObject::Advance(bool) { return 0; }
void CQor3DObject::SetNormalization(double, double, double, double, double, double) {}
// The normalisation scales and animation centres read -1.0 on each axis here, whatever
// SetNormalization was given.
double CQor3DObject::GetNormalizeScaleX() { return -1.0; }
double CQor3DObject::GetNormalizeScaleY() { return -1.0; }
double CQor3DObject::GetNormalizeScaleZ() { return -1.0; }
double CQor3DObject::GetAnimationCenterX() { return -1.0; }
double CQor3DObject::GetAnimationCenterY() { return -1.0; }
double CQor3DObject::GetAnimationCenterZ() { return -1.0; }
void CQor3DObject::SetPlaying(bool) {}
bool CQor3DObject::IsPlaying() { return false; }
