#include "CSceneDocumentReader.h"

#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CException.h"
#include "CFile.h"
#include "CFileException.h"
#include "CInvalidArgException.h"
#include "CMemFile.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObject.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CQor3DSharedLists.h"
#include "CScene.h"

namespace {

typedef CTypedPtrArray<CPtrArray, CQor3DAnimation*> AnimationArray;

constexpr int kBufferSize = 128 * 1024;

// The pictures a note of pictures left out names: a long list helps nobody,
// the rest are counted.
constexpr int kListedPictures = 8;

[[noreturn]] void ThrowFormatError(int cause = CArchiveException::badIndex) {
  throw CArchiveException(cause);
}

// An object that is in no list yet, deleted with its children unless released.
typedef std::unique_ptr<CQor3DObject, void (*)(CQor3DObject*)> ObjectTree;

// The box assumed for a nested document without animations, and for an axis
// whose extent gives no scale.
constexpr double kDefaultExtent = 0.25;
const char* const kInitializeName = "Initialize";

// The scale and centre of one axis of a nested document's box. The box comes
// from the file unchecked: an extent of 0 would give an infinite scale, and
// one that is not finite, or reversed (negative), nothing that can be shown or
// a mirror image; such an axis keeps the default scale about centre 0. (A
// document whose "Initialize" animation places nothing stores bounds of
// -inf.)
void NormaliseAxis(double extent, double centre, double& scale, double& placedCentre) {
  const bool usable = std::isfinite(extent) && std::isfinite(centre) && extent >= 0.0;
  scale = usable ? 1.0 / extent : 1.0 / kDefaultExtent;
  if (!std::isfinite(scale)) scale = 1.0 / kDefaultExtent;
  placedCentre = usable ? centre : 0.0;
}

// The content of an embedded-file record whose header is read, copied out
// together with that header. The content is read in chunks, so a length the
// data does not hold ends at the end of the data rather than in one large
// allocation.
std::vector<BYTE> ReadRecordAfterHeader(CArchive& ar, const CString& extension, UINT length) {
  CMemFile file;
  CArchive record(&file, CArchive::store);
  record << extension << length;
  BYTE chunk[CQor3DEmbeddedFile::kChunkSize];
  for (UINT remaining = length; remaining > 0;) {
    const UINT wanted = std::min(remaining, CQor3DEmbeddedFile::kChunkSize);
    if (ar.Read(chunk, wanted) != wanted) ThrowFormatError(CArchiveException::endOfFile);
    record.Write(chunk, wanted);
    remaining -= wanted;
  }
  record.Close();
  return file.GetData();
}

// Code 19 keeps no animations: the spots of the animation that places its
// children hold each child's offset from it, which carries the child along
// wherever the document's animations put it. Taken from the spots, not from
// the positions they gave, which the floor bounds.
void TakeChildOffsets(CQor3DObject& holder, const CQor3DAnimation& placing) {
  for (const CQor3DAnimationInitialSpot* spot : placing.m_spots) {
    CQor3DObject* child = spot ? spot->GetObject() : nullptr;
    if (!child || child->GetParent() != &holder) continue;
    child->SetParentOffsetX(spot->m_x);
    child->SetParentOffsetY(spot->m_y);
    child->SetParentOffsetZ(spot->m_z);
  }
}

// Reads one embedded-file record and gives it back as the bytes it is written
// as; length is its content's length.
std::vector<BYTE> ReadRecord(CArchive& ar, UINT& length) {
  CString extension;
  if (!CQor3DEmbeddedFile::ReadHeader(ar, extension, length)) ThrowFormatError(CArchiveException::endOfFile);
  return ReadRecordAfterHeader(ar, extension, length);
}

}  // namespace

void CSceneDocumentReader::CheckDocumentStart(CFile& file, const CString& path) const {
  // A newer program could only have counted up from ours; a larger number
  // is no version at all.
  constexpr int kLargestLikelyVersion = 1000;
  if (file.GetLength() == 0) throw CArchiveException(CArchiveException::endOfFile, path, "the file is empty");
  BYTE start[4] = {};
  const UINT got = file.Read(start, sizeof start);
  file.SeekToBegin();
  const int version =
      static_cast<int>(static_cast<uint32_t>(start[0]) | (static_cast<uint32_t>(start[1]) << 8) |
                       (static_cast<uint32_t>(start[2]) << 16) | (static_cast<uint32_t>(start[3]) << 24));
  const int current = m_scene.GetFileVersion();
  if (got == sizeof start && version >= 0 && version <= current) return;
  CString detail("it is not a Dromlet document");
  if (got == sizeof start && version > current && version <= kLargestLikelyVersion)
    detail.Format("it was saved by a newer version of Dromlet (file version %d; this one reads up to %d)",
                  version, current);
  throw CArchiveException(CArchiveException::badSchema, path, detail);
}

class CSceneDocumentReader::SectionScope {
 public:
  explicit SectionScope(CSceneDocumentReader& reader)
      : m_reader(reader), m_outer(std::move(reader.m_section)) {
    m_reader.m_section = Section();
  }
  ~SectionScope() { m_reader.m_section = std::move(m_outer); }
  SectionScope(const SectionScope&) = delete;
  SectionScope& operator=(const SectionScope&) = delete;

 private:
  CSceneDocumentReader& m_reader;
  Section m_outer;
};

int CSceneDocumentReader::ReadBodyCount(CArchive& ar) {
  int count = 0;
  ar >> count;
  if (count < 0) ThrowFormatError();
  return count;
}

void CSceneDocumentReader::ReadContent(const CString& path, AnimationArray* animations) {
  CFile file;
  CFileException openError;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &openError))
    throw openError;
  CheckDocumentStart(file, path);

  BeginDocument();
  const SectionScope section(*this);
  std::vector<CQor3DObject*> added;
  std::vector<std::unique_ptr<CQor3DAnimation>> read;
  const CScene::IdMark mark = m_scene.MarkIds();
  const CSceneTextureTable::Mark textureMark = m_scene.Textures().MarkState();
  auto undo = [&]() {
    read.clear();
    m_scene.TakeBackObjects(added, mark);
    m_scene.Textures().TakeBack(textureMark);
  };
  try {
    const CQor3DSharedLists::DocumentRead reading(m_scene.GetSharedLists());
    CArchive ar(&file, CArchive::load, kBufferSize);
    int version = 0;
    ar >> version;
    // No version was ever negative: such a file is not a document (binary
    // junk would otherwise open as an empty one, without a word).
    if (version < 0 || version > m_scene.GetFileVersion()) ThrowFormatError(CArchiveException::badSchema);
    if (version >= kFirstBodyVersion) {
      std::vector<int> textureSlots;
      if (version >= kTextureSectionVersion) textureSlots = ReadTextureSection(ar, false);

      CQor3DObjectList readObjects;
      const int objectCount = ReadBodyCount(ar);
      for (int i = 0; i < objectCount; ++i) {
        int code = 0;
        ar >> code;
        // A version-5 file stored the plain vertex-defined solid under the
        // code of the proportional one.
        if (version == kFirstBodyVersion && code == CQor3DTypeCode::kProportionalVertexSolid)
          code = CQor3DTypeCode::kVertexSolid;
        ObjectTree object(ReadObjectEntry(ar, version, code, textureSlots, 1), &CScene::DeleteObjectTree);
        m_scene.AddObject(object.get(), 0.0f, 0.0f, 0.0f, 0);
        CQor3DObject* placed = object.release();
        added.push_back(placed);
        placed->SetImmediateMode(false);
        placed->SetMatrixMode(true);
        placed->SetOwnGeometry(TRUE);
        readObjects.Add(placed);
      }

      const int animationCount = ReadBodyCount(ar);
      for (int i = 0; i < animationCount; ++i) {
        read.emplace_back(m_scene.CreateAnimation());
        read.back()->Load(version, ar, readObjects);
        if (i == 0) read.back()->Evaluate(0.0);
      }
    }
    ar.Close();
    EndDocument();
  } catch (CArchiveException& e) {
    undo();
    throw CArchiveException(e.m_cause, e.m_strFileName.IsEmpty() ? path : e.m_strFileName, e.m_strDetail);
  } catch (CInvalidArgException&) {
    // A spot or step naming an object the body does not hold.
    undo();
    throw CArchiveException(CArchiveException::badIndex, path);
  } catch (const std::bad_alloc&) {
    // A damaged count or length can ask for more than there is.
    undo();
    throw CArchiveException(CArchiveException::genericException, path,
                            "there is not enough memory to open the document, or the file is damaged");
  } catch (...) {
    undo();
    throw;
  }
  if (!animations) return;
  for (auto& animation : read) animations->Add(animation.release());
}

CQor3DObject* CSceneDocumentReader::ReadObjectEntry(CArchive& ar, int version, int code,
                                                    const std::vector<int>& textureSlots, int depth) {
  if (CQor3DTypeCode::IsNestedAnimation(code)) {
    CString name;
    if (version >= kNestedNameVersion) ar >> name;
    ObjectTree nested(ReadNestedBody(ar, code, depth), &CScene::DeleteObjectTree);
    if (version >= kNestedNameVersion) nested->SetName(name);
    return nested.release();
  }
  // A code no class has: what follows cannot be told apart from anything
  // else, so the body cannot be read on.
  ObjectTree object(m_scene.CreateObject(code), &CScene::DeleteObjectTree);
  if (!object) ThrowFormatError(CArchiveException::badClass);
  object->Load(version, ar, &m_scene);
  if (version >= kTextureIdVersion) MapTextureIds(object.get(), textureSlots);
  return object.release();
}

std::vector<int> CSceneDocumentReader::ReadTextureSection(CArchive& ar, bool reuseSlots) {
  Section section;
  section.read = true;
  const int count = ReadBodyCount(ar);
  int pictures = 0;
  // Not reserved: the count is the file's, and a damaged file would ask for
  // gigabytes before its first record failed to read.
  for (int i = 0; i < count; ++i) {
    UINT length = 0;
    const std::vector<BYTE> record = ReadRecord(ar, length);
    m_recordNumber = i + 1;
    const int slot = reuseSlots ? ReuseOrExtract(record, i) : ExtractRecord(record);
    m_recordNumber = 0;
    // NOLINTNEXTLINE(performance-inefficient-vector-operation)
    section.slots.push_back(slot);
    section.picture.push_back(length > 0);
    if (length > 0 && slot != section.onlyPicture) {
      ++pictures;
      section.onlyPicture = slot;
    }
  }
  if (pictures != 1) section.onlyPicture = -1;
  m_section = section;
  return section.slots;
}

bool CSceneDocumentReader::MapSavedTextureName(double saved, GLuint* name) const {
  if (!m_section.read) return false;
  int slot = m_section.onlyPicture;
  if (saved >= 1.0 && saved < static_cast<double>(m_section.slots.size()) + 1.0) {
    const size_t record = static_cast<size_t>(saved) - 1;
    if (m_section.picture[record] || slot < 0) slot = m_section.slots[record];
  }
  *name = 0;
  if (slot >= 0) m_scene.Textures().GetGLName(slot, name);
  return true;
}

int CSceneDocumentReader::ExtractEmbeddedFile(CArchive& ar) {
  UINT length = 0;
  return ExtractRecord(ReadRecord(ar, length));
}

void CSceneDocumentReader::BeginDocument() {
  m_extracted = 0;
  m_slotsBefore = m_scene.Textures().GetIds()->GetSize();
  m_missingPictures.Empty();
  m_leftOutList.Empty();
  m_leftOut = 0;
  m_unpackFailed = false;
  m_recordNumber = 0;
}

void CSceneDocumentReader::CountNewSlot() {
  // The slots a document's records take join those the scene had: together
  // they must fit in a document again. An empty record takes a slot (and a
  // record at the next save) as one with content does.
  if (m_slotsBefore + ++m_extracted <= CQor3DEmbeddedFile::kMaxFilesPerDocument) return;
  CString detail;
  if (m_slotsBefore == 0)
    detail.Format("the document holds more than %d picture records",
                  CQor3DEmbeddedFile::kMaxFilesPerDocument);
  else
    detail.Format("with its pictures the scene would hold more than %d, more than a document can carry",
                  CQor3DEmbeddedFile::kMaxFilesPerDocument);
  throw CArchiveException(CArchiveException::badIndex, "", detail);
}

int CSceneDocumentReader::ExtractAndLoad(CArchive& ar, const CString& extension, UINT length) {
  CountNewSlot();
  CSceneTextureTable& textures = m_scene.Textures();
  const CString path = CQor3DEmbeddedFile::Extract(ar, length, textures.NewTempFilePath(extension));
  if (path.IsEmpty()) {
    m_unpackFailed = true;
    return -1;
  }
  CString why;
  const int slot = textures.LoadOwnFile(path, &why);
  // The slot stays, without an image, and keeps the file: the picture is
  // saved again with the document.
  if (!why.IsEmpty()) NoteLeftOut(why);
  return slot;
}

void CSceneDocumentReader::NoteLeftOut(const CString& why) {
  ++m_leftOut;
  if (m_leftOut > kListedPictures) return;
  CString line;
  if (m_recordNumber > 0)
    line.Format("\n- picture %d of its picture table: %s.", m_recordNumber, why.GetString());
  else
    line.Format("\n- a picture of an object's own record: %s.", why.GetString());
  m_leftOutList += line;
}

void CSceneDocumentReader::EndDocument() {
  m_missingPictures.Empty();
  if (m_leftOut > 0) {
    if (m_leftOut == 1)
      m_missingPictures.Format(
          "The document shows without one of its pictures; the objects that use it are drawn without it, and "
          "saving keeps it as it was:%s",
          m_leftOutList.GetString());
    else
      m_missingPictures.Format(
          "The document shows without %d of its pictures; the objects that use them are drawn without them, "
          "and "
          "saving keeps them as they were:%s",
          m_leftOut, m_leftOutList.GetString());
    if (m_leftOut > kListedPictures)
      m_missingPictures.AppendFormat("\n- and %d more.", m_leftOut - kListedPictures);
  }
  if (m_unpackFailed)
    m_missingPictures += CString(m_missingPictures.IsEmpty() ? "" : "\n\n") +
                         "Some pictures of the document could not be unpacked into the temporary folder; "
                         "the document shows without them.";
}

void CSceneDocumentReader::MapTextureIds(CQor3DObject* object, const std::vector<int>& textureSlots) {
  auto slotOf = [&](int id) {
    return id >= 0 && static_cast<size_t>(id) < textureSlots.size() ? textureSlots[static_cast<size_t>(id)]
                                                                    : -1;
  };
  // Only a face the class has is touched: the base class answers -1 for the
  // upper and lower faces, and its setters for them would change the side.
  const int side = object->GetTextureId();
  const int upper = object->GetUpperFaceTextureId();
  const int lower = object->GetLowerFaceTextureId();
  if (slotOf(side) != side) object->SetSideTextureId(slotOf(side));
  if (upper >= 0 && slotOf(upper) != upper) object->SetTopTextureId(slotOf(upper));
  if (lower >= 0 && slotOf(lower) != lower) object->SetBottomTextureId(slotOf(lower));
}

CQor3DObject* CSceneDocumentReader::ReadNestedContent(CArchive& ar, int typeCode) {
  return ReadNestedBody(ar, typeCode, 1);
}

CQor3DObject* CSceneDocumentReader::ReadNestedBody(CArchive& ar, int typeCode, int depth) {
  if (depth > CScene::kMaxNestedDepth) {
    CString detail;
    detail.Format("the document nests animation documents more than %d levels deep", CScene::kMaxNestedDepth);
    throw CArchiveException(CArchiveException::badIndex, "", detail);
  }
  ObjectTree nested(m_scene.CreateObject(typeCode), &CScene::DeleteObjectTree);
  if (!nested) ThrowFormatError(CArchiveException::badClass);
  nested->SetScene(&m_scene);

  int version = 0;
  ar >> version;
  if (version < 0 || version > m_scene.GetFileVersion()) ThrowFormatError(CArchiveException::badSchema);
  if (version < kFirstBodyVersion) return nested.release();

  const SectionScope section(*this);
  std::vector<int> textureSlots;
  if (version >= kTextureSectionVersion) textureSlots = ReadTextureSection(ar, true);

  CQor3DObjectList readObjects;
  const int objectCount = ReadBodyCount(ar);
  for (int i = 0; i < objectCount; ++i) {
    int code = 0;
    ar >> code;
    if (code < 0) break;
    ObjectTree child(ReadObjectEntry(ar, version, code, textureSlots, depth + 1), &CScene::DeleteObjectTree);
    child->SetScene(&m_scene);
    CQor3DObject* added = child.get();
    CQor3DAnimationObject::AdoptMember(*nested, child.release());
    readObjects.Add(added);
  }

  // Code 19 keeps no animations: they are evaluated for the children's start
  // state and then dropped.
  CTypedPtrArray<CPtrArray, CQor3DAnimation*>* own = nested->GetAnimations();
  bool hasInitialize = false;
  CString firstName;
  const int animationCount = ReadBodyCount(ar);
  for (int i = 0; i < animationCount; ++i) {
    std::unique_ptr<CQor3DAnimation> animation(m_scene.CreateAnimation());
    animation->Load(version, ar, readObjects);
    if (i == 0) firstName = animation->GetName();
    if (animation->GetName() == kInitializeName) hasInitialize = true;
    CQor3DAnimation* evaluated = animation.get();
    if (own) nested->AddAnimation(animation.release());
    evaluated->Evaluate(0.0);
    if (!own) TakeChildOffsets(*nested, *evaluated);
  }

  const bool hasAnimations = own && own->GetSize() > 0;
  double extent[3] = {kDefaultExtent, kDefaultExtent, kDefaultExtent};
  double centre[3] = {0.0, 0.0, 0.0};
  if (hasAnimations)
    nested->GetAnimationBounds(extent[0], extent[1], extent[2], centre[0], centre[1], centre[2]);
  double scale[3];
  for (int axis = 0; axis < 3; ++axis) NormaliseAxis(extent[axis], centre[axis], scale[axis], centre[axis]);
  nested->SetNormalization(scale[0], scale[1], scale[2], centre[0], centre[1], centre[2]);
  if (hasAnimations) nested->SetAnimationState(hasInitialize ? CString(kInitializeName) : firstName, 0.0);
  return nested.release();
}

int CSceneDocumentReader::ReuseOrExtract(const std::vector<BYTE>& record, int recordIndex) {
  // The writer repeats the host's own table in every nested body, so slot
  // recordIndex is the likely match; an imported document may share any.
  const int slot = m_scene.Textures().SlotWithRecord(record, recordIndex);
  return slot >= 0 ? slot : ExtractRecord(record);
}

int CSceneDocumentReader::FindOrExtractEmbeddedFile(CArchive& ar, const CString& extension, UINT length) {
  if (length == 0) return -1;
  const std::vector<BYTE> record = ReadRecordAfterHeader(ar, extension, length);
  CSceneTextureTable& textures = m_scene.Textures();
  const int slot = textures.SlotWithRecord(record, -1);
  if (slot >= 0) return slot;
  CMemFile copy(record.data(), static_cast<UINT>(record.size()));
  CArchive in(&copy, CArchive::load);
  CString storedExtension;
  UINT storedLength = 0;
  CQor3DEmbeddedFile::ReadHeader(in, storedExtension, storedLength);
  return ExtractAndLoad(in, storedExtension, storedLength);
}

int CSceneDocumentReader::ExtractRecord(const std::vector<BYTE>& record) {
  CMemFile copy(record.data(), static_cast<UINT>(record.size()));
  CArchive in(&copy, CArchive::load);
  CString extension;
  UINT length = 0;
  CQor3DEmbeddedFile::ReadHeader(in, extension, length);
  CSceneTextureTable& textures = m_scene.Textures();
  if (length == 0) {
    CountNewSlot();
    return textures.ReserveSlot(extension);
  }
  const int slot = ExtractAndLoad(in, extension, length);
  // No file took the picture: the slot keeps the record's bytes, so that
  // the next save writes the picture again rather than an empty record.
  return slot >= 0 ? slot : textures.KeepRecord(record, extension);
}

CQor3DObject* CSceneDocumentReader::ImportAnimationDocument(const CString& path, int typeCode) {
  // Why the import failed, for the user.
  auto fail = [&](const CException& why) {
    m_scene.SetLastImportError(why.DescribeFor("Cannot read the animation document", path));
  };
  CFile file;
  CFileException openError;
  if (!file.Open(CQor3DEmbeddedFile::ResolvePath(path),
                 CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &openError)) {
    fail(openError);
    return nullptr;
  }
  try {
    CheckDocumentStart(file, path);
  } catch (const CException& e) {
    fail(e);
    return nullptr;
  }
  BeginDocument();
  CSceneTextureTable& textures = m_scene.Textures();
  const CSceneTextureTable::Mark textureMark = textures.MarkState();
  try {
    const CQor3DSharedLists::DocumentRead reading(m_scene.GetSharedLists());
    CArchive ar(&file, CArchive::load, kBufferSize);
    ObjectTree nested(ReadNestedContent(ar, typeCode), &CScene::DeleteObjectTree);
    ar.Close();
    file.Close();
    EndDocument();
    if (!m_missingPictures.IsEmpty()) m_scene.ImportState().SetImportNote(m_missingPictures);
    return nested.release();
  } catch (CException& e) {
    fail(e);
  } catch (std::bad_alloc&) {
    fail(CException("there is not enough memory to read it, or the file is damaged"));
  }
  // The slots of the failed import are nobody's: they would be embedded at
  // the next save.
  textures.TakeBack(textureMark);
  return nullptr;
}
