#pragma once

struct aiFileIO;

// The file system Assimp reads models through: it opens only regular files,
// so a model (or a material file or texture a model names) that is a FIFO,
// a device or a folder fails at once instead of holding the program in a
// read that never ends. Files are read through CFile.
class CRegularFileIO {
 public:
  // The callbacks to hand to aiImportFileEx; they keep no state between
  // imports.
  static aiFileIO* Get();
};
