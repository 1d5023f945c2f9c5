/*
 * Makes, edits, writes and reads one step, an object's record in a sequence. Steps take their
 * memory from a record pool that lives for the whole process, through the class's own new and
 * delete. The plain fields sit in the step, while matrix, replacement and nesting go through
 * m_extras. Load first tries LoadPlainRecord, which reads a whole newest-layout record from peeked
 * bytes when it names no nested animation, and otherwise LoadValues, field by field; it reports
 * false when the step ends with no object.
 */
#include "CQor3DAnimationSimulStep.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "CArchive.h"
#include "CQor3DAnimation.h"
#include "CQor3DObjectHost.h"
#include "CQor3DObjectList.h"
#include "SameBits.h"

namespace {

// A step is kept by the million (5 million in a document of 100,000
// objects in 50 sequences): every byte more is megabytes to clear at an open.
static_assert(sizeof(void*) != 8 || sizeof(CQor3DAnimationSimulStep) == 80, "a step grew");

// Where the fields of a record of kWholeRecordVersion or later lie when it
// names no nested animation (its name one byte, the length 0): object index,
// kind, flag and six values, the name, from and to percent, the matrix's
// flag, the matrix when the flag is set, then the repeat flag and the speed.
constexpr UINT kKindAt = 4;
// The index and the kind take four bytes each and the visible flag one, so the six values start at
// 9 and the one-byte name at 9 + 48 = 57.
constexpr UINT kVisibleAt = 8;
constexpr UINT kValuesAt = 9;
constexpr UINT kNameAt = kValuesAt + 6 * 8;
constexpr UINT kFromAt = kNameAt + 1;
// The two percents are eight bytes each from 58, so the matrix's flag lies at 74 and the matrix at
// 75.
constexpr UINT kToAt = kFromAt + 8;
constexpr UINT kHasMatrixAt = kToAt + 8;
constexpr UINT kMatrixAt = kHasMatrixAt + 1;
constexpr UINT kMatrixBytes = CQor3DCompactMatrix::kValues * 8;
// After the matrix, or its flag alone, come the repeat flag and the eight-byte speed: 75 + 1 + 8 =
// 84 bytes without a matrix, kMatrixBytes more with one.
constexpr UINT kPlainWithoutMatrix = kMatrixAt + 1 + 8;
constexpr UINT kPlainWithMatrix = kPlainWithoutMatrix + kMatrixBytes;

// The identity matrix as a record holds it.
const BYTE* IdentityRecordBytes() {
  // Built once, on the first call, low byte first; the comparison is by exact bits, so a matrix
  // equal in value with other bits, as -0.0 for 0.0, takes the general path.
  static const std::array<BYTE, kMatrixBytes> bytes = [] {
    std::array<BYTE, kMatrixBytes> encoded{};
    const double* identity = CQor3DCompactMatrix::Identity();
    for (UINT i = 0; i < CQor3DCompactMatrix::kValues; ++i) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &identity[i], sizeof bits);
      for (UINT b = 0; b < 8; ++b) encoded[8 * i + b] = static_cast<BYTE>(bits >> (8 * b));
    }
    return encoded;
  }();
  return bytes.data();
}

// Never destroyed: a step may be deleted by another static's destructor at
// exit.
CQor3DRecordPool& Pool() {
  static CQor3DRecordPool* pool = new CQor3DRecordPool(sizeof(CQor3DAnimationSimulStep));
  return *pool;
}

}  // namespace

// Any step made with new takes its memory from the pool, and delete gives it back with its size.
void* CQor3DAnimationSimulStep::operator new(std::size_t size) { return Pool().AllocateSized(size); }

void CQor3DAnimationSimulStep::operator delete(void* step, std::size_t size) noexcept {
  Pool().FreeSized(step, size);
}

const CQor3DRecordPool& CQor3DAnimationSimulStep::GetPool() { return Pool(); }

std::unique_ptr<CQor3DRecordPool::Preparation> CQor3DAnimationSimulStep::PrepareRoom(std::size_t steps) {
  // Each step takes a pointer in its sequence's list too.
  const std::size_t listRoom = steps / (sizeof(CQor3DAnimationSimulStep) / sizeof(void*));
  return std::make_unique<CQor3DRecordPool::Preparation>(Pool(), steps + listRoom);
}

// The members start at a fresh step's values, as Reset leaves them.
CQor3DAnimationSimulStep::CQor3DAnimationSimulStep(CQor3DObjectHost* owner) : m_owner(owner) {}

CQor3DAnimationSimulStep* CQor3DAnimationSimulStep::Create(CQor3DObjectHost* scene) {
  // Without a scene the step is constructed with no owner and reset, so its values are those Reset
  // sets.
  if (scene) return scene->CreateSimulStep();
  CQor3DAnimationSimulStep* step = new CQor3DAnimationSimulStep(nullptr);
  step->Reset();
  return step;
}

CQor3DAnimationSimulStep& CQor3DAnimationSimulStep::SetX(double x) {
  m_x = x;
  return *this;
}

CQor3DAnimationSimulStep& CQor3DAnimationSimulStep::SetY(double y) {
  m_y = y;
  return *this;
}

CQor3DAnimationSimulStep& CQor3DAnimationSimulStep::SetZ(double z) {
  m_z = z;
  return *this;
}

CQor3DAnimationSimulStep& CQor3DAnimationSimulStep::SetRotationX(double degrees) {
  m_rotX = degrees;
  return *this;
}

CQor3DAnimationSimulStep& CQor3DAnimationSimulStep::SetRotationY(double degrees) {
  m_rotY = degrees;
  return *this;
}

CQor3DAnimationSimulStep& CQor3DAnimationSimulStep::SetRotationZ(double degrees) {
  m_rotZ = degrees;
  return *this;
}

// Storing a matrix also marks that the step has one, which Save then writes from version 9 on.
void CQor3DAnimationSimulStep::SetMatrix(const double* matrix) {
  m_extras.SetMatrix(matrix);
  m_hasMatrix = true;
}

void CQor3DAnimationSimulStep::Set(CQor3DObject* object, bool visible, int kind, double x, double y, double z,
                                   double rotX, double rotY, double rotZ) {
  // The replacement is cleared with every Set, while matrix, repeat and nesting are left as they
  // were.
  m_object = object;
  m_extras.SetReplacement(nullptr);
  m_visible = visible;
  m_kind = kind;
  m_x = x;
  m_y = y;
  m_z = z;
  m_rotX = rotX;
  m_rotY = rotY;
  m_rotZ = rotZ;
}

void CQor3DAnimationSimulStep::CopyValuesFrom(const CQor3DAnimationSimulStep& source) {
  if (&source == this) return;
  Set(source.m_object, source.m_visible, source.m_kind, source.m_x, source.m_y, source.m_z, source.m_rotX,
      source.m_rotY, source.m_rotZ);
  m_extras.CopyMatrixAndNestingFrom(source.m_extras);
  m_hasMatrix = source.m_hasMatrix;
  m_repeat = source.m_repeat;
}

void CQor3DAnimationSimulStep::SetNestedAnimation(const CString& name, double fromPercent, double toPercent) {
  // The speed already set is kept, as SetOptionValue keeps the name and percents.
  m_extras.SetNesting(name, fromPercent, toPercent, GetNesting().GetSpeed());
}

void CQor3DAnimationSimulStep::SetOptionValue(double speed) {
  const CQor3DCompactNesting& nesting = GetNesting();
  m_extras.SetNesting(nesting.GetName(), nesting.GetFromPercent(), nesting.GetToPercent(), speed);
}

void CQor3DAnimationSimulStep::GetNestedAnimation(CString& name, double& fromPercent,
                                                  double& toPercent) const {
  const CQor3DCompactNesting& nesting = GetNesting();
  name = nesting.GetName();
  fromPercent = nesting.GetFromPercent();
  toPercent = nesting.GetToPercent();
}

void CQor3DAnimationSimulStep::Reset() {
  m_object = nullptr;
  m_extras.SetReplacement(nullptr);
  m_kind = kMove;
  m_visible = true;
  m_hasMatrix = true;
  m_x = m_y = m_z = 0.0;
  m_rotX = m_rotY = m_rotZ = 0.0;
  m_extras.ResetPlayback();
}

void CQor3DAnimationSimulStep::ResetDefaults() {
  Reset();
  m_owner = nullptr;
  SetNestedAnimation(GetNesting().GetName(), 0.0, 100.0);
}

void CQor3DAnimationSimulStep::Save(int version, CArchive& ar, CQor3DAnimation* animation,
                                    const CQor3DObjectList& objects) {
  if (version < 5) return;
  // The object's index comes from the animation when there is one, else from the object list
  // alone.
  ar << (animation ? animation->IndexOfWrittenObject(m_object, objects)
                   : CQor3DAnimation::IndexOfObject(m_object, objects));
  // Each later version only adds fields after these: name and percents from 6, the matrix's flag
  // and matrix from 9, repeat and speed from kWholeRecordVersion.
  ar << m_kind << m_visible;
  for (double value : {m_x, m_y, m_z, m_rotX, m_rotY, m_rotZ}) ar << value;
  const CQor3DCompactNesting& nesting = GetNesting();
  if (version >= 6) ar << nesting.GetName() << nesting.GetFromPercent() << nesting.GetToPercent();
  if (version < 9) return;
  ar << m_hasMatrix;
  if (m_hasMatrix) {
    const double* matrix = GetMatrix();
    for (std::size_t i = 0; i < CQor3DCompactMatrix::kValues; ++i) ar << matrix[i];
  }
  if (version >= kWholeRecordVersion) ar << m_repeat << nesting.GetSpeed();
}

bool CQor3DAnimationSimulStep::LoadPlainRecord(CArchive& ar, const CQor3DObjectList& objects) {
  const BYTE* at = nullptr;
  // Up to the longest plain record is looked at without being read; held tells how many bytes the
  // archive can show.
  const UINT held = ar.Peek(kPlainWithMatrix, &at);
  // Too short for the shortest plain record, or a name whose first byte is not 0: nothing has been
  // taken from the archive, so LoadValues reads the same record from its start.
  if (held < kPlainWithoutMatrix || at[kNameAt] != 0) return false;
  const bool hasMatrix = CArchive::BoolAt(at + kHasMatrixAt);
  const UINT bytes = hasMatrix ? kPlainWithMatrix : kPlainWithoutMatrix;
  // A record with a matrix needs kMatrixBytes more, and a short one falls back the same way.
  if (held < bytes) return false;
  const int index = CArchive::IntAt(at);
  m_object = index == -1 ? nullptr : objects.GetAtIndex(index);
  m_extras.SetReplacement(nullptr);
  m_kind = CArchive::IntAt(at + kKindAt);
  m_visible = CArchive::BoolAt(at + kVisibleAt);
  m_x = CArchive::DoubleAt(at + kValuesAt);
  m_y = CArchive::DoubleAt(at + kValuesAt + 8);
  m_z = CArchive::DoubleAt(at + kValuesAt + 16);
  m_rotX = CArchive::DoubleAt(at + kValuesAt + 24);
  m_rotY = CArchive::DoubleAt(at + kValuesAt + 32);
  m_rotZ = CArchive::DoubleAt(at + kValuesAt + 40);
  m_hasMatrix = hasMatrix;
  UINT tail = kMatrixAt;
  if (hasMatrix) {
    // Nearly always the identity: told by its bytes where they lie.
    if (std::memcmp(at + tail, IdentityRecordBytes(), kMatrixBytes) == 0) {
      // A step with fresh extras is left without a call; any other gets the identity written.
      if (!m_extras.IsFresh()) m_extras.SetMatrix(CQor3DCompactMatrix::Identity());
    } else {
      double matrix[CQor3DCompactMatrix::kValues];
      for (UINT i = 0; i < CQor3DCompactMatrix::kValues; ++i)
        matrix[i] = CArchive::DoubleAt(at + tail + 8 * i);
      m_extras.SetMatrix(matrix);
    }
    // The repeat flag lies at tail and the speed at tail + 1, so 75 and 76 without a matrix.
    tail += kMatrixBytes;
  }
  m_repeat = CArchive::BoolAt(at + tail);
  const double fromPercent = CArchive::DoubleAt(at + kFromAt), toPercent = CArchive::DoubleAt(at + kToAt);
  const double speed = CArchive::DoubleAt(at + tail + 1);
  // A fresh step's settings stay without a call, as nearly every step's.
  if (!m_extras.IsFresh() || !SameBits(fromPercent, 0.0) || !SameBits(toPercent, 0.0) ||
      !SameBits(speed, 1.0))
    m_extras.SetNesting(CString(), fromPercent, toPercent, speed);
  // The bytes are consumed only once every field has been read from them.
  ar.Skip(bytes);
  return true;
}

bool CQor3DAnimationSimulStep::Load(int version, CArchive& ar, CQor3DAnimation*,
                                    const CQor3DObjectList& objects) {
  if (version < 5) return true;
  // A plain record read returns whether its object was found; a record it would not read goes to
  // LoadValues whole.
  if (version >= kWholeRecordVersion && LoadPlainRecord(ar, objects)) return m_object != nullptr;
  return LoadValues(version, ar, objects);
}

bool CQor3DAnimationSimulStep::LoadValues(int version, CArchive& ar, const CQor3DObjectList& objects) {
  int index = -1;
  ar >> index;
  // As for a spot: -1 names an object that was not written.
  m_object = index == -1 ? nullptr : objects.GetAt(index);
  m_extras.SetReplacement(nullptr);
  ar >> m_kind >> m_visible;
  for (double* value : {&m_x, &m_y, &m_z, &m_rotX, &m_rotY, &m_rotZ}) ar >> *value;
  // What an older version does not hold stays as it was.
  const CQor3DCompactNesting& nesting = GetNesting();
  CString name = nesting.GetName();
  double fromPercent = nesting.GetFromPercent(), toPercent = nesting.GetToPercent();
  double speed = nesting.GetSpeed();
  if (version >= 6) ar >> name >> fromPercent >> toPercent;
  if (version < 9) {
    // Before version 9 the step is marked as having no matrix; the matrix in its extras is not
    // changed.
    m_hasMatrix = false;
  } else {
    ar >> m_hasMatrix;
    if (m_hasMatrix) {
      double matrix[CQor3DCompactMatrix::kValues];
      ar.ReadDoubles(matrix, CQor3DCompactMatrix::kValues);
      m_extras.SetMatrix(matrix);
    }
    if (version >= kWholeRecordVersion) ar >> m_repeat >> speed;
  }
  // The nesting is always set here, with the values read or those kept.
  m_extras.SetNesting(name, fromPercent, toPercent, speed);
  // False for an index of -1, which Load passes on, so the sequence's Load drops the step.
  return m_object != nullptr;
}
