// A body of the document layout read into one nested animation object: the
// body's objects become its children and its animations its own. Used for
// the nested entries of a document and for importing a whole document file.
//
// Against the main reader: the objects go to the nested object through
// AddChild (immediate mode on) instead of into the scene, a negative type
// code ends the object list, code 9 stays 9 at version 5, every animation is
// evaluated at time 0, and the nested object is scaled from the box of its
// "Initialize" animation (else its first) to a unit box.

#include <algorithm>
#include <cmath>
#include <memory>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CException.h"
#include "CFile.h"
#include "CMemFile.h"
#include "CQor3DAnimation.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CScene.h"

namespace {

typedef std::unique_ptr<CQor3DObject, void (*)(CQor3DObject*)> ObjectTree;

constexpr int kBufferSize = 4096;
// The box assumed for a nested document without animations, and for an axis
// whose extent gives no scale.
constexpr double kDefaultExtent = 0.25;
const char* const kInitializeName = "Initialize";

double ScaleFor(double extent) {
  const double scale = 1.0 / extent;
  return std::isfinite(scale) ? scale : 1.0 / kDefaultExtent;
}

// Reads one embedded-file record and gives it back as the bytes it is written
// as; length is its content's length. The content is read in chunks, so a
// length the data does not hold ends at the end of the data rather than in
// one large allocation.
std::vector<BYTE> ReadRecord(CArchive& ar, UINT& length) {
  CString extension;
  if (!CQor3DEmbeddedFile::ReadHeader(ar, extension, length)) throw CArchiveException(CArchiveException::endOfFile);
  CMemFile file;
  CArchive record(&file, CArchive::store);
  record << extension << length;
  BYTE chunk[CQor3DEmbeddedFile::kChunkSize];
  for (UINT remaining = length; remaining > 0;) {
    const UINT wanted = std::min(remaining, CQor3DEmbeddedFile::kChunkSize);
    if (ar.Read(chunk, wanted) != wanted) throw CArchiveException(CArchiveException::endOfFile);
    record.Write(chunk, wanted);
    remaining -= wanted;
  }
  record.Close();
  return file.GetData();
}

}  // namespace

CQor3DObject* CScene::ReadNestedContent(CArchive& ar, int typeCode) { return ReadNestedBody(ar, typeCode, 1); }

CQor3DObject* CScene::ReadNestedBody(CArchive& ar, int typeCode, int depth) {
  if (depth > kMaxNestedDepth) throw CArchiveException(CArchiveException::badIndex);
  ObjectTree nested(CreateObject(typeCode), &CScene::DeleteObjectTree);
  if (!nested) throw CArchiveException(CArchiveException::badClass);
  nested->SetScene(this);

  int version = 0;
  ar >> version;
  if (version > m_fileVersion) throw CArchiveException(CArchiveException::badSchema);
  if (version < kFirstBodyVersion) return nested.release();

  std::vector<int> textureSlots;
  if (version >= kTextureSectionVersion) textureSlots = ReadTextureSection(ar, true);

  CQor3DObjectList readObjects;
  const int objectCount = ReadBodyCount(ar);
  for (int i = 0; i < objectCount; ++i) {
    int code = 0;
    ar >> code;
    if (code < 0) break;
    ObjectTree child(nullptr, &CScene::DeleteObjectTree);
    if (IsNestedTypeCode(code)) {
      CString name;
      if (version >= kNestedNameVersion) ar >> name;
      child.reset(ReadNestedBody(ar, code, depth + 1));
      if (version >= kNestedNameVersion) child->SetName(name);
    } else {
      child.reset(CreateObject(code));
      if (!child) throw CArchiveException(CArchiveException::badClass);
      child->SetScene(this);
      child->Load(version, ar, this);
      if (version >= kTextureIdVersion) MapTextureIds(child.get(), textureSlots);
    }
    child->SetScene(this);
    child->SetOwnGeometry(TRUE);
    child->SetParent(nullptr);
    nested->AddChild(child.get());
    CQor3DObject* added = child.release();
    added->SetMatrixMode(true);
    added->SetImmediateMode(true);
    readObjects.Add(added);
  }

  // Code 19 keeps no animations: they are evaluated for the children's start
  // state and then dropped.
  CTypedPtrArray<CPtrArray, CQor3DAnimation*>* own = nested->GetAnimations();
  bool hasInitialize = false;
  CString firstName;
  const int animationCount = ReadBodyCount(ar);
  for (int i = 0; i < animationCount; ++i) {
    std::unique_ptr<CQor3DAnimation> animation(CreateAnimation());
    animation->Load(version, ar, readObjects);
    if (i == 0) firstName = animation->GetName();
    if (animation->GetName() == kInitializeName) hasInitialize = true;
    CQor3DAnimation* evaluated = animation.get();
    if (own) nested->AddAnimation(animation.release());
    evaluated->Evaluate(0.0);
  }

  const bool hasAnimations = own && own->GetSize() > 0;
  double extent[3] = {kDefaultExtent, kDefaultExtent, kDefaultExtent};
  double centre[3] = {0.0, 0.0, 0.0};
  if (hasAnimations) nested->GetAnimationBounds(extent[0], extent[1], extent[2], centre[0], centre[1], centre[2]);
  // Bounds come from the file unchecked; an empty extent keeps the default
  // scale rather than an infinite one.
  nested->SetNormalization(ScaleFor(extent[0]), ScaleFor(extent[1]), ScaleFor(extent[2]), centre[0], centre[1],
                           centre[2]);
  if (hasAnimations) nested->SetAnimationState(hasInitialize ? CString(kInitializeName) : firstName, 0.0);
  return nested.release();
}

int CScene::ReuseOrExtract(CArchive& ar, int recordIndex, std::vector<std::vector<BYTE>>& slotRecords) {
  UINT length = 0;
  const std::vector<BYTE> record = ReadRecord(ar, length);
  // The writer repeats the host's own table in every nested body, so slot
  // recordIndex is the likely match; an imported document may share any.
  const int slot = SlotWithRecord(record, recordIndex, slotRecords);
  return slot >= 0 ? slot : ExtractRecord(record);
}

int CScene::FindOrExtractEmbeddedFile(int, CArchive& ar) {
  UINT length = 0;
  const std::vector<BYTE> record = ReadRecord(ar, length);
  if (length == 0) return -1;
  std::vector<std::vector<BYTE>> slotRecords;
  const int slot = SlotWithRecord(record, -1, slotRecords);
  return slot >= 0 ? slot : ExtractRecord(record);
}

int CScene::SlotWithRecord(const std::vector<BYTE>& record, int preferredSlot,
                           std::vector<std::vector<BYTE>>& slotRecords) {
  const int slotCount = m_textureIds.GetSize();
  slotRecords.resize(static_cast<size_t>(slotCount));
  auto matches = [&](int slot) {
    if (!m_textureIds[slot]) return false;
    // A record is never empty, so an empty entry is one not yet made.
    std::vector<BYTE>& known = slotRecords[static_cast<size_t>(slot)];
    if (known.empty()) {
      CMemFile file;
      CArchive out(&file, CArchive::store);
      WriteEmbeddedFile(m_fileVersion, out, slot);
      out.Close();
      known = file.GetData();
    }
    return known == record;
  };
  if (preferredSlot >= 0 && preferredSlot < slotCount && matches(preferredSlot)) return preferredSlot;
  for (int slot = 0; slot < slotCount; ++slot)
    if (slot != preferredSlot && matches(slot)) return slot;
  return -1;
}

int CScene::ExtractRecord(const std::vector<BYTE>& record) {
  CMemFile copy(record.data(), static_cast<UINT>(record.size()));
  CArchive in(&copy, CArchive::load);
  return ExtractEmbeddedFile(m_fileVersion, in);
}

CQor3DObject* CScene::ImportAnimationDocument(const CString& path, int typeCode) {
  CFile file;
  if (!file.Open(CQor3DEmbeddedFile::ResolvePath(path), CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary))
    return nullptr;
  try {
    CArchive ar(&file, CArchive::load, kBufferSize);
    ObjectTree nested(ReadNestedContent(ar, typeCode), &CScene::DeleteObjectTree);
    ar.Close();
    file.Close();
    return nested.release();
  } catch (CException&) {
    return nullptr;
  } catch (std::bad_alloc&) {
    return nullptr;
  }
}
