/*
 * Builds the aiFileIO callbacks through which Assimp reads files. Open wraps a CFile opened for
 * binary reading in an aiFile whose procs each recover that CFile from UserData, and Close deletes
 * both. A CException thrown by the file becomes the zero or failure result each callback returns.
 * Writing writes nothing and flushing does nothing.
 */
#include "CRegularFileIO.h"

#include <assimp/cfileio.h>

#include <algorithm>
#include <memory>

#include "CFile.h"
#include "CException.h"

namespace {

CFile* FileOf(aiFile* file) { return reinterpret_cast<CFile*>(file->UserData); }

size_t Read(aiFile* file, char* buffer, size_t size, size_t count) {
  if (size == 0 || count == 0) return 0;
  try {
    size_t done = 0;
    const size_t wanted = size * count;
    // A size * count product that wrapped is refused as 0 items read.
    if (wanted / size != count) return 0;
    while (done < wanted) {
      // At most 1 GiB per call, so the step fits in a UINT; a short read means the file has ended
      // and stops the loop.
      const size_t step = std::min<size_t>(wanted - done, 1u << 30);
      const UINT got = FileOf(file)->Read(buffer + done, static_cast<UINT>(step));
      done += got;
      if (got < step) break;
    }
    // Counts whole items only: 10 bytes read in 4-byte items gives 2.
    return done / size;
  } catch (const CException&) {
    return 0;
  }
}

size_t Write(aiFile*, const char*, size_t, size_t) { return 0; }

size_t Tell(aiFile* file) {
  try {
    return static_cast<size_t>(FileOf(file)->GetPosition());
  } catch (const CException&) {
    return 0;
  }
}

size_t Size(aiFile* file) {
  try {
    return static_cast<size_t>(FileOf(file)->GetLength());
  } catch (const CException&) {
    return 0;
  }
}

aiReturn Seek(aiFile* file, size_t offset, aiOrigin origin) {
  UINT from = CFile::begin;
  if (origin == aiOrigin_CUR) from = CFile::current;
  if (origin == aiOrigin_END) from = CFile::end;
  try {
    FileOf(file)->Seek(static_cast<int64_t>(offset), from);
    return aiReturn_SUCCESS;
  } catch (const CException&) {
    return aiReturn_FAILURE;
  }
}

void Flush(aiFile*) {}

aiFile* Open(aiFileIO*, const char* path, const char* mode) {
  // Models are only read.
  if (!path || !mode || mode[0] != 'r') return nullptr;
  auto opened = std::make_unique<CFile>();
  if (!opened->Open(path, CFile::modeRead | CFile::typeBinary)) return nullptr;
  auto file = std::make_unique<aiFile>();
  file->ReadProc = Read;
  file->WriteProc = Write;
  file->TellProc = Tell;
  file->FileSizeProc = Size;
  file->SeekProc = Seek;
  file->FlushProc = Flush;
  // The CFile now belongs to the aiFile, and Close deletes it.
  file->UserData = reinterpret_cast<aiUserData>(opened.release());
  return file.release();
}

void Close(aiFileIO*, aiFile* file) {
  if (!file) return;
  delete FileOf(file);
  delete file;
}

}  // namespace

aiFileIO* CRegularFileIO::Get() {
  // One table for every import, with null user data, since no callback keeps state in it.
  static aiFileIO io{Open, Close, nullptr};
  return &io;
}
