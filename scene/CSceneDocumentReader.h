#pragma once

#include <GL/gl.h>

#include <vector>

#include "CPtrArray.h"
#include "CString.h"
#include "CTypedPtrArray.h"
#include "WinTypes.h"

class CArchive;
class CFile;
class CQor3DAnimation;
class CQor3DObject;
class CScene;

// Reads document bodies (see CSceneDocumentWriter for the layout) into the
// scene: a document's own body, whose objects join the scene, and nested
// bodies, each read into one nested animation object whose children are the
// body's objects. Also reads the embedded texture files of the bodies and of
// the object records into the scene's texture table. Every error of the
// format is raised as CArchiveException; nothing is read past the data.
//
// Against the main body, a nested one gives its objects to the nested object
// through AddChild (immediate mode on) instead of to the scene, a negative
// type code ends its object list, code 9 stays 9 at version 5, every
// animation is evaluated at time 0, and the nested object is scaled from the
// box of its "Initialize" animation (else its first) to a unit box.
class CSceneDocumentReader {
 public:
  explicit CSceneDocumentReader(CScene& scene) : m_scene(scene) {}
  CSceneDocumentReader(const CSceneDocumentReader&) = delete;
  CSceneDocumentReader& operator=(const CSceneDocumentReader&) = delete;

  // Opens the file, reads one body into the scene and appends its animations
  // to the list (null: they are dropped). On an error the objects and
  // animations read so far are deleted, the scene's ids and texture table
  // are as before (the files extracted are removed), and the error passes on
  // with the file name.
  void ReadContent(const CString& path, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations);
  // Reads the body at the archive's position into a new nested animation
  // object of the type code (18 or 19), not added to the scene. Errors pass
  // to the caller, after deleting what was built.
  CQor3DObject* ReadNestedContent(CArchive& ar, int typeCode);
  // A whole document file as one nested animation object; null, with the
  // scene's last import error saying why, when the file cannot be opened or
  // read, leaving the texture table as it was.
  CQor3DObject* ImportAnimationDocument(const CString& path, int typeCode);
  // After a read or import: which pictures of the document are missing and
  // why (their files could not be made in the temporary folder, they do not
  // decode, or they would take more than the pictures of a document may);
  // empty when none are. An import also makes it the scene's import note.
  const CString& GetMissingPicturesNote() const { return m_missingPictures; }
  // Reads one embedded-file record into a new slot of the texture table and
  // returns its index. A record without content, or whose file cannot be
  // made, still takes a slot (without an image), so that the object records'
  // texture ids keep their meaning; the slot of a record whose file cannot be
  // made keeps the record's bytes for the next save.
  int ExtractEmbeddedFile(CArchive& ar);
  // Reads the content of an embedded-file record whose extension and length
  // are read, for the records inside object records: the first slot that
  // would be written as the same record is reused, so that reading a
  // document does not add a slot per object each time it is opened; else the
  // file is extracted and loaded as a texture (a negative result when that
  // fails). A record without content names no texture: -1.
  int FindOrExtractEmbeddedFile(CArchive& ar, const CString& extension, UINT length);
  // While a body with a texture section is read: the OpenGL name that a
  // bind-texture command saved with this value binds. The value counts the
  // section's records from 1. A value that names no record with a picture
  // binds the section's only picture when it has exactly one (documents
  // saved with the name the driver happened to give), else nothing (name 0).
  // False outside such a body.
  bool MapSavedTextureName(double saved, GLuint* name) const;

 private:
  // Versions at which the body gained its parts. From kTextureIdVersion on,
  // object records carry texture ids, indices into the body's own texture
  // section; before it their textures came embedded in the records.
  static constexpr int kFirstBodyVersion = 5;
  static constexpr int kTextureSectionVersion = 7;
  static constexpr int kNestedNameVersion = 10;
  static constexpr int kTextureIdVersion = 13;

  // Whether the open file is a document this program can read, by its
  // length and its leading version; throws CArchiveException naming the path
  // with words that say what it is instead (empty, not a document, from a
  // newer version). The file is left at its start.
  void CheckDocumentStart(CFile& file, const CString& path) const;
  // A count of the body; a negative one is a format error.
  static int ReadBodyCount(CArchive& ar);
  CQor3DObject* ReadNestedBody(CArchive& ar, int typeCode, int depth);
  // One object entry whose type code is read, for both readers: a nested
  // animation object (its name from kNestedNameVersion on, then its body at
  // the given depth), else a new object of the code with its record read and
  // its texture ids mapped to textureSlots. Errors pass on, after deleting
  // what was made; a code no class has is a format error.
  CQor3DObject* ReadObjectEntry(CArchive& ar, int version, int code, const std::vector<int>& textureSlots,
                                int depth);
  // Reads the texture section of a body; entry i is the slot of the table
  // that record i now names. A nested body repeats textures the table may
  // hold already, and reuses those slots (reuseSlots).
  // It also becomes the section whose saved texture names are mapped
  // (MapSavedTextureName) until the body is read.
  std::vector<int> ReadTextureSection(CArchive& ar, bool reuseSlots);
  // Record i of a nested body: a slot whose record would be the same bytes
  // (slot i first), else a new slot.
  int ReuseOrExtract(const std::vector<BYTE>& record, int recordIndex);
  // Extracts the record held in memory into a new slot; a slot without an
  // image when it has no content or no file could take it, the latter
  // keeping the record's bytes.
  int ExtractRecord(const std::vector<BYTE>& record);
  // Extracts the content of a record whose header is read into a new file
  // of the table's folder and loads it through the table: the slot, or -1
  // when no file could be made (noted) or it did not load.
  int ExtractAndLoad(CArchive& ar, const CString& extension, UINT length);
  // A document read or import begins: its extractions are counted afresh.
  void BeginDocument();
  // A document was read whole: the note of its missing pictures is made.
  void EndDocument();
  // Notes a picture that took its slot without an image, and why.
  void NoteLeftOut(const CString& why);
  // Counts one more slot the document's records take, empty ones included;
  // throws a format error when the table would then hold more than a
  // document can carry.
  void CountNewSlot();
  // Turns the texture ids of an object just read from a body into the slots
  // the body's records took.
  static void MapTextureIds(CQor3DObject* object, const std::vector<int>& textureSlots);

  // The texture section of the body being read, for MapSavedTextureName.
  struct Section {
    bool read = false;
    std::vector<int> slots;     // by record: the slot it took
    std::vector<bool> picture;  // by record: whether it carried a file
    int onlyPicture = -1;       // the slot of the section's only picture
  };
  // Puts back the section of the enclosing body when a nested one is done.
  class SectionScope;

  CScene& m_scene;
  Section m_section;
  int m_extracted = 0;
  int m_slotsBefore = 0;  // the table's slots when the document began
  CString m_missingPictures;
  // Of the document being read: the section record being extracted (from 1;
  // 0 outside a section), the pictures left out and the first of them
  // listed, and whether a picture could not be unpacked.
  int m_recordNumber = 0;
  int m_leftOut = 0;
  CString m_leftOutList;
  bool m_unpackFailed = false;
};
