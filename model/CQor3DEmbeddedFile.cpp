#include "CQor3DEmbeddedFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CException.h"
#include "CFile.h"
#include "CQor3DObject.h"
#include "CTempFolder.h"

namespace {

// Largest file that the 32-bit length of a record can describe.
constexpr unsigned long long kMaxEmbeddedLength = 0xFFFFFFFFull;

// Reads the whole file; false when it cannot be opened or read, or is too
// large for a record.
bool ReadWholeFile(const CString& path, std::vector<BYTE>& bytes) {
  try {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return false;
    BYTE chunk[CQor3DEmbeddedFile::kChunkSize];
    for (;;) {
      const UINT got = file.Read(chunk, sizeof chunk);
      if (got == 0) break;
      if (bytes.size() + got > kMaxEmbeddedLength) return false;
      bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return true;
  } catch (CException&) {
    return false;
  }
}

// Creates the file afresh: a file, link or anything else of that name that
// is not a folder is removed first, and the new file is made exclusively, so
// no link is followed.
int CreateFresh(const CString& path) {
  if (::unlink(path) != 0 && errno != ENOENT) return -1;
  return ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
}

bool WriteAll(int fd, const BYTE* data, size_t count) {
  while (count > 0) {
    const ssize_t n = ::write(fd, data, count);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void CQor3DEmbeddedFile::WriteEmpty(CArchive& ar) {
  ar << CString();
  ar << static_cast<UINT>(0);
}

void CQor3DEmbeddedFile::Write(CArchive& ar, const CString& path) {
  ar << ExtensionOf(path);
  std::vector<BYTE> bytes;
  if (!ReadWholeFile(ResolvePath(path), bytes)) {
    ar << static_cast<UINT>(0);
    return;
  }
  ar << static_cast<UINT>(bytes.size());
  // The archive takes the bytes in the same chunks the reader copies them in.
  for (size_t done = 0; done < bytes.size(); done += kChunkSize) {
    const size_t n = std::min<size_t>(kChunkSize, bytes.size() - done);
    ar.Write(bytes.data() + done, static_cast<UINT>(n));
  }
}

bool CQor3DEmbeddedFile::ReadHeader(CArchive& ar, CString& extension, UINT& length) {
  try {
    ar >> extension;
    ar >> length;
  } catch (CArchiveException& e) {
    if (e.m_cause == CArchiveException::endOfFile) return false;
    throw;
  }
  return true;
}

CString CQor3DEmbeddedFile::Extract(CArchive& ar, UINT length, const CString& path) {
  int fd = -1;
  try {
    if (!path.IsEmpty() && CTempFolder::IsInside(path)) fd = CreateFresh(path);
  } catch (CException&) {
    fd = -1;
  }
  bool written = fd >= 0;

  BYTE chunk[kChunkSize];
  UINT remaining = length;
  while (remaining > 0) {
    const UINT wanted = std::min(remaining, kChunkSize);
    const UINT got = ar.Read(chunk, wanted);
    if (got != wanted) {
      if (fd >= 0) {
        ::close(fd);
        ::unlink(path);
      }
      throw CArchiveException(CArchiveException::endOfFile);
    }
    if (written && !WriteAll(fd, chunk, got)) written = false;
    remaining -= got;
  }
  if (fd >= 0 && ::close(fd) != 0) written = false;
  if (!written) {
    if (fd >= 0) ::unlink(path);
    return CString();
  }
  return path;
}

void CQor3DEmbeddedFile::Skip(CArchive& ar, UINT length) {
  BYTE chunk[kChunkSize];
  while (length > 0) {
    const UINT wanted = std::min(length, kChunkSize);
    if (ar.Read(chunk, wanted) != wanted) throw CArchiveException(CArchiveException::endOfFile);
    length -= wanted;
  }
}

int CQor3DEmbeddedFile::ReadOldTexture(CQor3DObject& object, int version, CArchive& ar,
                                       CQor3DObjectHost* scene, int keep) {
  int field = -1;
  ar >> field;
  if (field == -1) return keep;
  // Any failed load (-1, -2, -3) means the same to an object: no texture.
  return std::max(object.ReadEmbeddedFile(version, ar, scene), -1);
}

void CQor3DEmbeddedFile::WriteOldTexture(CQor3DObject& object, int version, CArchive& ar,
                                         CQor3DObjectHost* scene, int textureId) {
  const int field = std::max(textureId, -1);
  ar << field;
  if (field != -1) object.WriteEmbeddedFile(version, ar, field, scene);
}

CString CQor3DEmbeddedFile::ExtensionOf(const CString& path) {
  const int slash = ResolvePath(path).ReverseFind('/');
  const CString fileName = path.Mid(slash + 1);
  const int dot = fileName.ReverseFind('.');
  return dot < 0 ? fileName : fileName.Mid(dot + 1);
}

CString CQor3DEmbeddedFile::SafeExtension(const CString& extension) {
  const int n = extension.GetLength();
  if (n == 0 || n > kMaxExtensionLength) return "bin";
  for (int i = 0; i < n; ++i) {
    const char c = extension[i];
    const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return "bin";
  }
  return extension;
}

namespace {

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The entry of the folder whose name equals name but for the case of ASCII
// letters; the first in byte order when several do, empty when none does.
std::string EntryIgnoringCase(const std::string& folder, const std::string& name) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return std::string();
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    if (::strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    if (found.empty() || std::strcmp(entry->d_name, found.c_str()) < 0) found = entry->d_name;
  }
  ::closedir(dir);
  return found;
}

}  // namespace

CString CQor3DEmbeddedFile::ResolvePath(const CString& path) {
  CString resolved = path;
  resolved.Replace('\\', '/');
  const std::string exact = resolved.str();
  if (exact.empty() || Exists(exact)) return resolved;
  // Names in model files and documents were written on a system that does
  // not tell letter cases apart: each part of the path that is missing as
  // written is looked up ignoring case.
  std::string built;
  size_t at = 0;
  if (exact[0] == '/') {
    built = "/";
    at = 1;
  }
  while (at <= exact.size()) {
    const size_t slash = std::min(exact.find('/', at), exact.size());
    const std::string part = exact.substr(at, slash - at);
    const bool last = slash >= exact.size();
    std::string next = built + part;
    if (!part.empty() && part != "." && part != ".." && !Exists(next)) {
      const std::string entry = EntryIgnoringCase(built, part);
      if (entry.empty()) return resolved;
      next = built + entry;
    }
    built = last ? next : next + "/";
    at = slash + 1;
  }
  return CString(built.c_str());
}
