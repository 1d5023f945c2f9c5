#pragma once

#include <string_view>

#include "CString.h"

class CQor3DObject;
class CModelImportState;
class CSceneObjectMaker;

// Reads an object text file (".qor3D") into a new object tree: a root with
// its direct children, each with placement, colour and the size of a child
// primitive. One engine reads every layout; what differs between the
// readers (the layout, the root's class, the child classes accepted, the
// finishing step and whether the root's scale factors go before its colour)
// is one row of a table.
//
// Values are whitespace-separated numbers in the C locale. A file that ends
// early, holds something other than a number where one belongs, or gives a
// child count that is negative, fractional or above kMaxChildren, is
// refused: what was built is deleted, the scene's last import error says
// why, and the result is null. A child whose type the reader does not
// accept is skipped with its common values.
class CObjectTextFileReader {
 public:
  // The readers, one row of the table each.
  enum Kind {
    kVersion1,      // layout of versions 1 and 2, a group root
    kVersion3,      // layout of version 3, a group root
    kVersion4,      // as version 3, filled cylinders accepted
    kSkewVersion2,  // layout of versions 1 and 2, a skewed-box root
    kSkewVersion2AtOrigin,
    kSkewVersion3AtOrigin,
    kSkewVersion4AtOrigin,
    kGroupFile  // the group layout of the group writer
  };
  static constexpr int kMaxChildren = 100000;

  // The maker makes the objects read; the state takes the last error.
  CObjectTextFileReader(CSceneObjectMaker& maker, CModelImportState& state)
      : m_maker(maker), m_state(state) {}

  // A new root, not added to the scene, or null. flag picks between the two
  // root classes of the skewed and group readers (1: the first).
  CQor3DObject* Read(Kind kind, const CString& path, int flag);
  // Reads the format version and hands the file to the reader of that
  // version: 1 and 2, 3, 4 and 5. Null for any other version.
  CQor3DObject* ReadAnyVersion(const CString& path);

 private:
  // The reader of the kind over the file's text.
  CQor3DObject* Run(Kind kind, std::string_view text, const CString& path, int flag);

  CSceneObjectMaker& m_maker;
  CModelImportState& m_state;
};
