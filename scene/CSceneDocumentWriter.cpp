#include "CSceneDocumentWriter.h"

#include <memory>
#include <unordered_set>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CAtomicFileReplace.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationObjectExt.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"

namespace {

typedef CTypedPtrArray<CPtrArray, CQor3DAnimation*> AnimationArray;

constexpr int kBufferSize = 128 * 1024;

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

}  // namespace

void CSceneDocumentWriter::WriteContent(CArchive& ar, AnimationArray* animations) {
  std::vector<std::vector<BYTE>> records;
  WriteBody(ar, animations, 0, records);
}

void CSceneDocumentWriter::WriteBody(CArchive& ar, AnimationArray* animations, int depth,
                                     std::vector<std::vector<BYTE>>& records) {
  // A deeper document could be written but never read again.
  if (depth > CScene::kMaxNestedDepth) {
    CString detail;
    detail.Format(
        "the scene nests animation documents more than %d levels deep, too deep to be opened again; it was "
        "not saved",
        CScene::kMaxNestedDepth);
    throw CArchiveException(CArchiveException::badIndex, "", detail);
  }
  const int version = m_scene.GetFileVersion();
  ar << version;

  CQor3DObjectList written;
  CollectWrittenObjects(animations, written);

  // Every nested body repeats the whole texture section: each slot's file is
  // read once per save and its record written again from memory.
  CSceneTextureTable& textures = m_scene.Textures();
  const int textureCount = textures.GetIds()->GetSize();
  // The reader refuses more records, empty ones included; the table takes
  // no more, so this guards only against a table filled some other way.
  if (textureCount > CQor3DEmbeddedFile::kMaxFilesPerDocument) {
    CString detail;
    detail.Format(
        "the scene holds more than %d picture records, more than a document can carry; it was not saved",
        CQor3DEmbeddedFile::kMaxFilesPerDocument);
    throw CArchiveException(CArchiveException::badIndex, "", detail);
  }
  ar << textureCount;
  records.resize(static_cast<size_t>(textureCount));
  for (int i = 0; i < textureCount; ++i) {
    std::vector<BYTE>& record = records[static_cast<size_t>(i)];
    if (record.empty()) record = textures.SlotRecord(i);
  }
  for (const std::vector<BYTE>& record : records) ar.Write(record.data(), static_cast<UINT>(record.size()));

  ar << static_cast<int>(written.GetSize());
  for (double i = 0; i < written.GetSize(); ++i) {
    CQor3DObject* object = written.GetAt(i);
    // The class of code 19 reports the code of the box it derives from.
    const bool childrenOnly = dynamic_cast<CQor3DAnimationObjectExt*>(object) != nullptr;
    const int code = childrenOnly ? CQor3DTypeCode::kNestedAnimationExt : object->GetTypeCode();
    ar << code;
    if (childrenOnly) {
      ar << object->GetName();
      WriteChildrenBody(ar, object, depth + 1, records);
    } else if (CQor3DTypeCode::IsNestedAnimation(code)) {
      ar << object->GetName();
      WriteBody(ar, object->GetAnimations(), depth + 1, records);
    } else {
      object->Save(version, ar, &m_scene);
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

void CSceneDocumentWriter::WriteChildrenBody(CArchive& ar, CQor3DObject* object, int depth,
                                             std::vector<std::vector<BYTE>>& records) {
  // The object keeps no animations, and a body names only the objects its
  // animations place: one animation places the children as they stand,
  // each at its offset from the object, whose own place the document's
  // animations hold. The reader evaluates it, which puts them back, and
  // drops it.
  std::unique_ptr<CQor3DAnimation> placing(m_scene.CreateAnimation());
  placing->SetName("Initialize");
  object->GetChildren()->ForEach([&placing](CQor3DObject* child) {
    const bool matrixMode = child->IsMatrixMode();
    placing->AddObject(child);
    child->SetMatrixMode(matrixMode);
    if (CQor3DAnimationInitialSpot* spot = placing->FindSpot(child)) {
      spot->m_x = child->GetParentOffsetX();
      spot->m_y = child->GetParentOffsetY();
      spot->m_z = child->GetParentOffsetZ();
    }
  });
  AnimationArray animations;
  animations.Add(placing.get());
  WriteBody(ar, &animations, depth, records);
}

void CSceneDocumentWriter::WriteContentToFile(const CString& path, AnimationArray* animations) {
  CAtomicFileReplace replacement(path);
  {
    CArchive ar(&replacement.GetFile(), CArchive::store | CArchive::bNoFlushOnDelete, kBufferSize);
    WriteContent(ar, animations);
    ar.Close();
  }
  replacement.Commit();
}
