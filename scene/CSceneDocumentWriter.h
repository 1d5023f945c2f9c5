#pragma once

#include <vector>

#include "CPtrArray.h"
#include "CString.h"
#include "CTypedPtrArray.h"
#include "WinTypes.h"

class CArchive;
class CQor3DAnimation;
class CQor3DObject;
class CScene;

// Writes the scene's document body, and saves it to a file all at once.
//
//   version                   int, written 13
//   texture count             int                    version 7 and later
//   embedded files            one record per slot    version 7 and later
//   object count              int                    version 5 and later
//   objects                   type code, then the class's record; a nested
//                             animation object (18, 19) its name (version
//                             10 and later) and a complete body of its own
//                             (for 19, which keeps no animations, one whose
//                             only animation places its children)
//   animation count           int                    version 5 and later
//   animations                the animation records
//
// A body of a version below 5 holds only the version. Spots and steps name
// their object by its index among the objects of the same body.
class CSceneDocumentWriter {
 public:
  explicit CSceneDocumentWriter(CScene& scene) : m_scene(scene) {}
  CSceneDocumentWriter(const CSceneDocumentWriter&) = delete;
  CSceneDocumentWriter& operator=(const CSceneDocumentWriter&) = delete;

  // Writes one body for the given animations (null: none) and every object
  // any of them refers to: the first animation's spot objects first, in spot
  // order. Errors pass to the caller.
  void WriteContent(CArchive& ar, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations);
  // Writes one body into a temporary file beside the target, which replaces
  // the target only once the whole body is written and on disk. On an error
  // the target is untouched and the error (CFileException or
  // CArchiveException) passes to the caller.
  void WriteContentToFile(const CString& path, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations);

 private:
  // records: the embedded-file record of each texture slot, filled as the
  // first body of the save writes it (a record is never empty).
  void WriteBody(CArchive& ar, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations, int depth,
                 std::vector<std::vector<BYTE>>& records);

  // The body of a nested object of code 19: its children, placed as they
  // stand.
  void WriteChildrenBody(CArchive& ar, CQor3DObject* object, int depth,
                         std::vector<std::vector<BYTE>>& records);

  CScene& m_scene;
};
