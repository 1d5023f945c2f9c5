#pragma once

#include <GL/gl.h>

#include <cstdint>
#include <vector>

#include "CPtrArray.h"
#include "CString.h"
#include "CStringArray.h"
#include "CTypedPtrArray.h"
#include "WinTypes.h"

class CArchive;
class CPictureHeader;

// The scene's texture table: names, paths and OpenGL texture names in three
// parallel arrays, one index per texture; a null id cell is a free slot. It
// also names the temporary copies made of texture and embedded files, in a
// folder of this table's own inside the program's temporary folder, so that
// two scenes never share a file; the folder goes with the table. And it
// remembers what each slot's embedded-file record was last seen to be.
//
// The pictures of the table take driver memory once loaded; together they
// may take no more than the table's picture budget, so that every document
// the program saves opens again within bounds, and no document opens past
// them: a picture beyond the budget takes its slot without an image.
//
// Texture files are loaded with the scene's OpenGL context current.
class CSceneTextureTable {
 public:
  CSceneTextureTable() = default;
  // Releases the textures and removes the table's folder with its files.
  ~CSceneTextureTable();
  CSceneTextureTable(const CSceneTextureTable&) = delete;
  CSceneTextureTable& operator=(const CSceneTextureTable&) = delete;

  CTypedPtrArray<CPtrArray, UINT*>* GetIds() { return &m_ids; }
  CStringArray* GetPaths() { return &m_paths; }
  CStringArray* GetNames() { return &m_names; }
  // Increments the temporary-file counter and returns it (1 on the first call).
  int NextTempFileNumber() { return ++m_tempFileCounter; }
  // A new file name "temp_<n>.<extension>" in the table's folder (the
  // extension made safe first), counted among the table's temporary files;
  // the empty string when the folder cannot be made.
  CString NewTempFilePath(const CString& extension);
  // The table's folder, with a trailing '/'; empty until a temporary file
  // was named, or when the folder cannot be made.
  const CString& GetFolder() const { return m_folder; }
  // How many temporary files the table has named.
  size_t GetTempFileCount() const { return m_tempFiles.size(); }

  // What the loaded pictures of a table may take in the driver, mipmap
  // levels included (CMipmapLevels::ChainBytes), unless set otherwise.
  static constexpr uint64_t kPictureBudget = uint64_t{384} << 20;
  void SetPictureBudget(uint64_t bytes) { m_pictureBudget = bytes; }
  uint64_t GetPictureBudget() const { return m_pictureBudget; }
  // What the loaded pictures take now.
  uint64_t GetPictureBytes() const;
  // Whether the picture whose header is given fits in what is left of the
  // budget once loaded as a whole mipmap chain: the size of its first level
  // (within what the driver takes) in *width and *height, what the chain
  // takes in *bytes, and why not (a phrase) in *why when given.
  bool FitsBudget(const CPictureHeader& header, int* width, int* height, uint64_t* bytes,
                  CString* why = nullptr) const;

  // What the table knows of a slot beside its three arrays.
  struct SlotFacts {
    // The file LoadFile loaded it from, as one name for it; empty for any
    // other slot.
    CString source;
    // What its texture takes in the driver.
    uint64_t bytes = 0;
    // Why its picture did not load (a phrase); empty when it did, or when
    // the slot was never loaded.
    CString leftOut;
  };

  // The table as it stands, so that a failed read can put it back.
  struct Mark {
    std::vector<UINT*> ids;
    std::vector<CString> names;
    std::vector<CString> paths;
    std::vector<SlotFacts> facts;
    size_t tempFiles = 0;
  };
  Mark MarkState() const;
  // Releases the textures loaded since the mark, removes the temporary files
  // named since, and puts the slots back as they were.
  void TakeBack(const Mark& mark);

  // Releases every texture and empties the three arrays.
  void DeleteAll();
  // Loads an image file into a slot under the given name and returns the
  // slot's index: a free slot is reused first, else one is appended. A ".bmp"
  // file is decoded in place; any other file is first copied to
  // "temp_<n>.bmp" in the temporary folder, and the copy is what the path
  // array remembers. -1 when the file cannot be opened (the table is
  // unchanged), -2 when the copy fails, -3 on any other error, kTableFull
  // when the table is full (IsFull: a document could not carry another
  // file). A file that
  // opens but does not decode still takes a slot, whose texture has no image,
  // so that a document's textures keep the indices they were saved with.
  // The strings are read after the table has grown, so they are never the
  // table's own entries (GetPaths, GetNames). why, when given: empty when the
  // picture loaded, else why it did not (a phrase: the file cannot be opened
  // or copied, or its content cannot be decoded), also when a slot was made.
  int LoadFile(const CString& path, const CString& name, CString* why = nullptr);
  static constexpr int kTableFull = -4;
  // Whether no slot is free and the table holds as many slots as a document
  // may carry records (CQor3DEmbeddedFile::kMaxFilesPerDocument); the empty
  // slots count, as they take a record each in the document.
  bool IsFull() const;
  // How many slots hold a picture (a file loaded, or a record kept): the
  // taken slots less the empty ones ReserveSlot made.
  int CountPictures() const;
  // Why a full table takes no picture, as a sentence without its full stop:
  // how many pictures it holds, and how many empty records take the rest.
  CString DescribeFull() const;
  // The index of the first taken slot loaded under that name, else LoadFile
  // with the name as path and name.
  int FindOrLoad(const CString& fileName, CString* why = nullptr);
  // As LoadFile with the path as name, for a file the table named itself
  // (NewTempFilePath) and that was just written, such as a document's
  // embedded picture: it is not probed, and is not copied: a file of another
  // extension than ".bmp" gets a second name, "temp_<n>.bmp", that shares
  // its bytes (a copy only where the folder takes no such name).
  int LoadOwnFile(const CString& path, CString* why = nullptr);
  // The first taken slot that LoadFile loaded from the file at path, however
  // the path names it (backslashes, letter case as ResolvePath takes it,
  // links, "." and ".."); -1 when none is. why, when given: why that slot's
  // picture did not load (as LoadFile said then), empty when it did or when
  // no slot is found.
  int FindFile(const CString& path, CString* why = nullptr) const;
  // Decodes the file into a new mipmapped texture in a slot; -1 on error. A
  // picture that would take more than is left of the picture budget is not
  // decoded: its slot has no image, and why says so.
  int Load(const CString& loadPath, const CString& name, CString* why = nullptr);
  // Copies the file into the table's folder and loads the copy; -2 when the
  // copy fails (also when there is no folder) or on error.
  int LoadViaTempCopy(const CString& sourcePath, const CString& name, CString* why = nullptr);
  // The image as 8-bit blue-green-red triples, bottom row first, each row
  // padded to a multiple of 4 bytes; free it with delete[]. Null (width and
  // height untouched, and why it failed, a phrase, in *why when given) when
  // the file cannot be read or decoded (CPictureDecoder).
  static BYTE* LoadImagePixels(const CString& path, int* width, int* height, CString* why = nullptr);
  // Frees one taken slot for the next load: its name becomes empty, its path
  // stays. False, changing nothing, for an index outside the table or a free
  // slot.
  bool Remove(int index);
  // The OpenGL name of a taken slot; false for -1, an index outside the table
  // or a free slot, which draw untextured.
  bool GetGLName(int index, GLuint* name) const;
  // A slot without an image for a record that brought no usable file; its
  // path keeps the record's extension and names no file. It takes no
  // OpenGL texture: its name is 0, which draws untextured, as an imageless
  // texture does.
  int ReserveSlot(const CString& extension);
  // A reserved slot that keeps an embedded-file record as it was read,
  // because no file could take its content: the slot's record is those bytes
  // until the slot is freed, so saving writes the picture again.
  int KeepRecord(const std::vector<BYTE>& record, const CString& extension);

  // The embedded-file record of a slot; an index that names no slot gives
  // the empty record.
  void WriteRecord(CArchive& ar, int slot) const;
  // The bytes WriteRecord writes for a slot.
  std::vector<BYTE> SlotRecord(int slot) const;
  // The first taken slot (preferredSlot first, when it is one) whose record
  // would carry the same content as the record, else -1. The extensions are
  // not compared: a slot keeps a ".bmp" copy of any other file, and images
  // decode by their content.
  int SlotWithRecord(const std::vector<BYTE>& record, int preferredSlot);

 private:
  CStringArray m_names;
  CStringArray m_paths;
  CTypedPtrArray<CPtrArray, UINT*> m_ids;
  int m_tempFileCounter = 0;
  CString m_folder;
  bool m_folderFailed = false;
  std::vector<CString> m_tempFiles;  // every temporary file named, in order
  uint64_t m_pictureBudget = kPictureBudget;
  // By slot.
  std::vector<SlotFacts> m_facts;

  // What each slot's embedded-file record was last seen to be, so that
  // matching records read from a document against the table reads each
  // texture file once rather than once per record.
  struct SlotDigest {
    bool valid = false;
    CString path;
    uint64_t digest = 0;
  };
  std::vector<SlotDigest> m_slotDigests;
  // By slot: the record kept by KeepRecord; empty for every other slot.
  std::vector<std::vector<BYTE>> m_keptRecords;

  void ForgetKeptRecord(int slot);
  // Sets what the table knows of a slot beside its three arrays.
  void SetSlotFacts(int slot, SlotFacts facts);
  // Decodes the file into the bound texture as a whole mipmap chain; what
  // the chain takes in the driver, 0 when there is no image (why says why,
  // also when memory ran out).
  uint64_t LoadPicture(const CString& path, CString* why);
  // Loads the file under a new name "temp_<n>.bmp" of the table's folder:
  // a copy, or for a file the table made itself, a second name for its
  // bytes where the folder takes one; -2 when neither can be made.
  int LoadBmpNamed(const CString& sourcePath, const CString& name, bool ownFile, CString* why);
  uint64_t DecodeAndUpload(const CString& path, CString* why);
};
