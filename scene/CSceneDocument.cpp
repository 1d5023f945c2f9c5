// The document body: its writer, its reader, the embedded texture files and
// the safe save.
//
//   version                   int, written 13
//   texture count             int                    version 7 and later
//   embedded files            one record per slot    version 7 and later
//   object count              int                    version 5 and later
//   objects                   type code, then the class's record; a nested
//                             animation object (18, 19) its name (version
//                             10 and later) and a complete body of its own
//   animation count           int                    version 5 and later
//   animations                the animation records
//
// A body of a version below 5 holds only the version. Spots and steps name
// their object by its index among the objects of the same body.

#include <GL/gl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unordered_set>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CFile.h"
#include "CFileException.h"
#include "CInvalidArgException.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "CTempFolder.h"

namespace {

typedef CTypedPtrArray<CPtrArray, CQor3DAnimation*> AnimationArray;

// A version-5 file stored the plain vertex-defined solid under code 9.
constexpr int kOldSolidCode = 9;
constexpr int kSolidCode = 16;
constexpr int kBufferSize = 4096;

// Every object that an animation of the list refers to, once each: the spot
// objects of the first animation in spot order, then those the other spots
// and the steps name, in order of appearance. Spots and steps are written
// as indices into this list, so none of them may name an object outside it.
void CollectWrittenObjects(AnimationArray* animations, CQor3DObjectList& written) {
  if (!animations) return;
  std::unordered_set<const CQor3DObject*> seen;
  auto take = [&](CQor3DObject* object) {
    if (object && seen.insert(object).second) written.Add(object);
  };
  for (int a = 0; a < animations->GetSize(); ++a) {
    const CQor3DAnimation* animation = animations->GetAt(a);
    if (!animation) continue;
    for (const CQor3DAnimationInitialSpot* spot : animation->m_spots)
      if (spot) take(spot->GetObject());
    for (const CQor3DAnimationSequence* sequence : animation->m_sequences) {
      if (!sequence) continue;
      for (int s = 0; s < sequence->GetStepCount(); ++s) {
        const CQor3DAnimationSimulStep* step = sequence->GetStepAt(s);
        if (step) take(step->GetObject());
      }
    }
  }
}

[[noreturn]] void ThrowFormatError(int cause = CArchiveException::badIndex) { throw CArchiveException(cause); }

}  // namespace

int CScene::ReadBodyCount(CArchive& ar) {
  int count = 0;
  ar >> count;
  if (count < 0) ThrowFormatError();
  return count;
}

// ---- Writing ----

void CScene::WriteContent(CArchive& ar, AnimationArray* animations) { WriteBody(ar, animations, 0); }

void CScene::WriteBody(CArchive& ar, AnimationArray* animations, int depth) {
  // A deeper document could be written but never read again.
  if (depth > kMaxNestedDepth) ThrowFormatError();
  const int version = m_fileVersion;
  ar << version;

  CQor3DObjectList written;
  CollectWrittenObjects(animations, written);

  const int textureCount = m_textureIds.GetSize();
  ar << textureCount;
  for (int i = 0; i < textureCount; ++i) WriteEmbeddedFile(version, ar, i);

  ar << static_cast<int>(written.GetSize());
  for (double i = 0; i < written.GetSize(); ++i) {
    CQor3DObject* object = written.GetAt(i);
    const int code = object->GetTypeCode();
    ar << code;
    if (IsNestedTypeCode(code)) {
      ar << object->GetName();
      WriteBody(ar, object->GetAnimations(), depth + 1);
    } else {
      object->Save(version, ar, this);
    }
  }

  int animationCount = 0;
  if (animations)
    for (int a = 0; a < animations->GetSize(); ++a)
      if (animations->GetAt(a)) ++animationCount;
  ar << animationCount;
  if (!animations) return;
  for (int a = 0; a < animations->GetSize(); ++a) {
    CQor3DAnimation* animation = animations->GetAt(a);
    if (animation) animation->Save(version, ar, written);
  }
}

void CScene::WriteEmbeddedFile(int, CArchive& ar, int textureIndex) {
  if (textureIndex < 0 || textureIndex >= m_textureIds.GetSize() || textureIndex >= m_texturePaths.GetSize()) {
    CQor3DEmbeddedFile::WriteEmpty(ar);
    return;
  }
  CQor3DEmbeddedFile::Write(ar, m_texturePaths[textureIndex]);
}

namespace {

// Makes the file durable: its data, then (after a rename) the folder entry.
void SyncPath(const std::string& path, bool folder) {
  const int fd = ::open(path.c_str(), (folder ? O_DIRECTORY : 0) | O_RDONLY | O_CLOEXEC);
  // The folder's entry is made durable where the system lets us; the file
  // is saved either way.
  if (fd < 0 && folder) return;
  if (fd < 0) CFileException::ThrowOsError(errno, path.c_str());
  const bool synced = ::fsync(fd) == 0;
  const int error = errno;
  ::close(fd);
  if (!synced && !folder) CFileException::ThrowOsError(error, path.c_str());
}

// The mode a new file gets from the umask, or the mode of the file it
// replaces.
mode_t ModeFor(const std::string& target) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) return info.st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void CScene::WriteContentToFile(const CString& path, AnimationArray* animations) {
  namespace fs = std::filesystem;
  fs::path target(path.str());
  // Saving through a link writes the file it names, as opening would.
  std::error_code ignored;
  if (fs::is_symlink(fs::symlink_status(target, ignored))) {
    const fs::path resolved = fs::canonical(target, ignored);
    if (!ignored) target = resolved;
  }
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) CFileException::ThrowOsError(errno, path);
  ::close(fd);

  CFile file;
  try {
    CFileException error;
    if (!file.Open(temporary.c_str(), CFile::modeWrite | CFile::typeBinary, &error)) throw error;
    {
      CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, kBufferSize);
      WriteContent(ar, animations);
      ar.Close();
    }
    file.Close();
    if (::chmod(temporary.c_str(), ModeFor(target.string())) != 0) CFileException::ThrowOsError(errno, path);
    SyncPath(temporary, false);
    if (::rename(temporary.c_str(), target.c_str()) != 0) CFileException::ThrowOsError(errno, path);
  } catch (...) {
    file.Abort();
    ::unlink(temporary.c_str());
    throw;
  }
  SyncPath(folder.string(), true);
}

// ---- Reading ----

bool CScene::IsNestedTypeCode(int code) const {
  return code == m_typeIds[kAnimationObjectPosition] || code == m_typeIds[kAnimationObjectExtPosition];
}

void CScene::ReadContent(const CString& path, AnimationArray* animations) {
  CFile file;
  CFileException openError;
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &openError)) throw openError;

  std::vector<CQor3DObject*> added;
  std::vector<std::unique_ptr<CQor3DAnimation>> read;
  auto undo = [&]() {
    read.clear();
    for (auto it = added.rbegin(); it != added.rend(); ++it) DeleteObject(*it);
  };
  try {
    CArchive ar(&file, CArchive::load, kBufferSize);
    int version = 0;
    ar >> version;
    if (version > m_fileVersion) ThrowFormatError(CArchiveException::badSchema);
    if (version >= kFirstBodyVersion) {
      std::vector<int> textureSlots;
      if (version >= kTextureSectionVersion) textureSlots = ReadTextureSection(ar, false);

      CQor3DObjectList readObjects;
      const int objectCount = ReadBodyCount(ar);
      for (int i = 0; i < objectCount; ++i) {
        int code = 0;
        ar >> code;
        if (version == kFirstBodyVersion && code == kOldSolidCode) code = kSolidCode;
        std::unique_ptr<CQor3DObject, void (*)(CQor3DObject*)> object(nullptr, &CScene::DeleteObjectTree);
        if (IsNestedTypeCode(code)) {
          CString name;
          if (version >= kNestedNameVersion) ar >> name;
          object.reset(ReadNestedBody(ar, code, 1));
          if (version >= kNestedNameVersion) object->SetName(name);
        } else {
          object.reset(CreateObject(code));
          // A code no class has: what follows cannot be told apart from
          // anything else, so the file cannot be read on.
          if (!object) ThrowFormatError(CArchiveException::badClass);
          object->Load(version, ar, this);
          if (version >= kTextureIdVersion) MapTextureIds(object.get(), textureSlots);
        }
        AddObject(object.get(), 0.0f, 0.0f, 0.0f, 0);
        CQor3DObject* placed = object.release();
        added.push_back(placed);
        placed->SetImmediateMode(false);
        placed->SetMatrixMode(true);
        placed->SetOwnGeometry(TRUE);
        readObjects.Add(placed);
      }

      const int animationCount = ReadBodyCount(ar);
      for (int i = 0; i < animationCount; ++i) {
        read.emplace_back(CreateAnimation());
        read.back()->Load(version, ar, readObjects);
        if (i == 0) read.back()->Evaluate(0.0);
      }
    }
    ar.Close();
  } catch (CArchiveException& e) {
    undo();
    throw CArchiveException(e.m_cause, e.m_strFileName.IsEmpty() ? path : e.m_strFileName);
  } catch (CInvalidArgException&) {
    // A spot or step naming an object the body does not hold.
    undo();
    throw CArchiveException(CArchiveException::badIndex, path);
  } catch (...) {
    undo();
    throw;
  }
  if (!animations) return;
  for (auto& animation : read) animations->Add(animation.release());
}

std::vector<int> CScene::ReadTextureSection(CArchive& ar, bool reuseSlots) {
  std::vector<int> slots;
  std::vector<std::vector<BYTE>> slotRecords;
  const int count = ReadBodyCount(ar);
  for (int i = 0; i < count; ++i)
    slots.push_back(reuseSlots ? ReuseOrExtract(ar, i, slotRecords) : ExtractEmbeddedFile(m_fileVersion, ar));
  return slots;
}

int CScene::ExtractEmbeddedFile(int, CArchive& ar) {
  CString extension;
  UINT length = 0;
  if (!CQor3DEmbeddedFile::ReadHeader(ar, extension, length)) ThrowFormatError(CArchiveException::endOfFile);
  if (length == 0) return ReserveTextureSlot(extension);
  const CString path = CQor3DEmbeddedFile::Extract(ar, extension, length, NextTempFileNumber());
  if (path.IsEmpty()) return ReserveTextureSlot(extension);
  const int slot = FindOrLoadTexture(path);
  return slot >= 0 ? slot : ReserveTextureSlot(extension);
}

int CScene::ReserveTextureSlot(const CString& extension) {
  UINT* cell = new UINT(0);
  glGenTextures(1, cell);
  const int index = m_textureIds.Add(cell);
  m_textureNames.SetSize(index + 1);
  m_texturePaths.SetSize(index + 1);
  m_textureNames[index] = CString();
  // A file the program never makes, so that saving writes the record again
  // with its extension and no content; no name from the document reaches it.
  m_texturePaths[index] = extension.IsEmpty()
                              ? CString()
                              : CTempFolder::Path() + "missing." + CQor3DEmbeddedFile::SafeExtension(extension);
  return index;
}

void CScene::MapTextureIds(CQor3DObject* object, const std::vector<int>& textureSlots) {
  auto slotOf = [&](int id) {
    return id >= 0 && static_cast<size_t>(id) < textureSlots.size() ? textureSlots[static_cast<size_t>(id)] : -1;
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

void CScene::DeleteObjectTree(CQor3DObject* object) {
  if (!object) return;
  DeleteChildren(object);
  delete object;
}
