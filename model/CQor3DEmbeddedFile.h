#pragma once

#include "CString.h"
#include "WinTypes.h"

class CArchive;
class CQor3DObject;
class CQor3DObjectHost;

// The embedded file record that carries a copy of a texture image inside a
// document: the extension of the file, a 32-bit length and that many raw
// bytes. An empty record (no extension, length 0) stands for "no texture".
//
// The record is read back into the program's private temporary folder. Its
// extension comes from the document and is joined to a file name, so it is
// checked first: a crafted one must never steer the write elsewhere.
class CQor3DEmbeddedFile {
 public:
  // Longest extension taken from a document; anything longer becomes "bin".
  static constexpr int kMaxExtensionLength = 8;
  // Files extracted from one document beyond this many make it a format
  // error: a small document of many tiny records could otherwise fill the
  // temporary folder. The scene's texture table holds no more slots than
  // this, so that every document the program saves opens again.
  static constexpr int kMaxFilesPerDocument = 10000;
  // Chunk in which bytes are copied between files and the archive.
  static constexpr UINT kChunkSize = 2048;

  // Writes the empty record.
  static void WriteEmpty(CArchive& ar);
  // Writes the record of the file at path: its extension, its length and its
  // bytes. A file that cannot be read (or is too large for the 32-bit
  // length) gives its extension and the length 0. The file is read once into
  // memory, so the length written always matches the bytes that follow,
  // even when the file changes meanwhile.
  static void Write(CArchive& ar, const CString& path);

  // Reads the extension and the length. False (nothing consumed beyond what
  // was there) when the archive ends first; other archive errors pass on.
  static bool ReadHeader(CArchive& ar, CString& extension, UINT& length);
  // Copies the length bytes that follow into the file at path, which must lie
  // in the private temporary folder, replacing a file of that name without
  // following links. Returns the path, or the empty string when the file
  // could not be made or written (an empty path makes none); the bytes are
  // consumed from the archive either way, so the records that follow stay in
  // step. Throws CArchiveException(CArchiveException::endOfFile) when the
  // archive holds fewer bytes than the length, after removing the partial
  // file.
  static CString Extract(CArchive& ar, UINT length, const CString& path);
  // Reads and drops length bytes; throws end of file when they are not there.
  static void Skip(CArchive& ar, UINT length);

  // The texture field of old records (versions up to 12): an int that is -1
  // for no texture, else followed by the embedded file of the texture.
  // ReadOldTexture returns the texture index that the extracted file got, -1
  // when it could not be loaded, or keep when the field holds -1.
  static int ReadOldTexture(CQor3DObject& object, int version, CArchive& ar, CQor3DObjectHost* scene,
                            int keep);
  static void WriteOldTexture(CQor3DObject& object, int version, CArchive& ar, CQor3DObjectHost* scene,
                              int textureId);

  // The extension of a path as it is written into a record: the text after
  // the last '.' of the file name (a dot in a folder name does not count);
  // the whole file name when it has no '.'.
  static CString ExtensionOf(const CString& path);
  // The extension as stored, when it is 1 to kMaxExtensionLength ASCII
  // letters and digits; "bin" otherwise. Image decoding goes by the content,
  // not the name, so "bin" loses nothing.
  static CString SafeExtension(const CString& extension);
  // A path read from a document or a model file, made openable here:
  // backslashes become '/', and a part of the path that is missing as
  // written names the entry that differs from it only in the case of ASCII
  // letters (the first in byte order when several do). Stored paths keep
  // their own form.
  static CString ResolvePath(const CString& path);
};
