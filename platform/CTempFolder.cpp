#include "CTempFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "CException.h"
#include "CFileException.h"

namespace fs = std::filesystem;

namespace {

// Makes "<prefix>XXXXXX" in the folder; the path with a trailing '/', or the
// empty string (errno set) when it cannot be made.
std::string MakeUniqueFolder(const fs::path& folder, const char* prefix) {
  std::string name = (folder / (std::string(prefix) + "XXXXXX")).string();
  // mkdtemp makes the folder with mode 0700.
  if (::mkdtemp(name.data()) == nullptr) return std::string();
  return fs::path(name).lexically_normal().string() + "/";
}

constexpr char kPrivatePrefix[] = "dromlet-";
// mkdtemp's six letters.
constexpr size_t kUniqueLetters = 6;

// Makes "dromlet-XXXXXX" in the folder, locked by this process: it is made
// under a hidden name, locked, and only then given its name. The lock's
// descriptor stays open for the life of the process (and is not handed to
// programs it starts). The path with a trailing '/', or the empty string
// (errno set) when it cannot be made.
std::string MakeLockedFolder(const fs::path& folder) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string hidden = MakeUniqueFolder(folder, ".dromlet-");
    if (hidden.empty()) return std::string();
    const fs::path made = fs::path(hidden).parent_path();
    const int fd = ::open(made.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      const int error = errno;
      if (fd >= 0) ::close(fd);
      ::rmdir(made.c_str());
      errno = error;
      return std::string();
    }
    const std::string letters = made.filename().string().substr(sizeof(".dromlet-") - 1);
    const fs::path named = made.parent_path() / (kPrivatePrefix + letters);
    // A name taken by another folder is never replaced.
    if (::renameat2(AT_FDCWD, made.c_str(), AT_FDCWD, named.c_str(), RENAME_NOREPLACE) == 0) {
      static std::vector<int> held;
      held.push_back(fd);
      return named.string() + "/";
    }
    const int error = errno;
    ::close(fd);
    ::rmdir(made.c_str());
    if (error != EEXIST) {
      errno = error;
      return std::string();
    }
  }
  errno = EEXIST;
  return std::string();
}

// Whether the name is one MakeLockedFolder gives.
bool IsPrivateName(const std::string& name) {
  const size_t prefix = sizeof(kPrivatePrefix) - 1;
  if (name.size() != prefix + kUniqueLetters || name.compare(0, prefix, kPrivatePrefix) != 0) return false;
  for (size_t i = prefix; i < name.size(); ++i) {
    const char c = name[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

CString g_folder;

void RemoveAtExit() { CTempFolder::RemoveNow(); }

}  // namespace

CString CTempFolder::MakePrivateFolder(const CString& base) {
  if (!base.IsEmpty()) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(base.str()), ec);
    if (!ec) {
      const std::string made = MakeLockedFolder(absolute);
      if (!made.empty()) return CString(made);
    }
  }
  const std::string made = MakeLockedFolder("/tmp");
  if (made.empty()) CFileException::ThrowOsError(errno, "/tmp");
  return CString(made);
}

int CTempFolder::RemoveEndedFolders(const CString& base) {
  int removed = 0;
  std::error_code ec;
  fs::directory_iterator entries(fs::path(base.str()), ec);
  if (ec) return 0;
  for (const fs::directory_entry& entry : entries) {
    const fs::path& path = entry.path();
    if (!IsPrivateName(path.filename().string())) continue;
    struct stat seen;
    if (::lstat(path.c_str(), &seen) != 0 || !S_ISDIR(seen.st_mode) || seen.st_uid != ::geteuid()) continue;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened;
    // The lock is taken on the folder looked at, not on one put in its
    // place meanwhile; it is held while the folder goes, so that no new run
    // can take it for its own.
    if (::fstat(fd, &opened) == 0 && opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::error_code ignored;
      // remove_all removes a link inside, never what it points to.
      if (fs::remove_all(path, ignored) > 0 && !ignored) ++removed;
    }
    ::close(fd);
  }
  return removed;
}

void CTempFolder::RemoveNow() {
  std::error_code ignored;
  if (!g_folder.IsEmpty()) fs::remove_all(fs::path(g_folder.str()), ignored);
}

CString CTempFolder::Path() {
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  if (g_folder.IsEmpty()) {
    // The system temporary folder as the standard library finds it (TMPDIR
    // and its kin); one that is not a folder falls back to /tmp.
    std::error_code ec;
    const fs::path system = fs::temp_directory_path(ec);
    // The folders that runs which have ended left behind (a run ended by a
    // crash or SIGKILL cannot remove its own).
    if (!ec) RemoveEndedFolders(CString(system.string()));
    g_folder = MakePrivateFolder(ec ? CString() : CString(system.string()));
    std::atexit(RemoveAtExit);
  }
  return g_folder;
}

CString CTempFolder::TryPath() {
  try {
    return Path();
  } catch (CException&) {
    return CString();
  }
}

CString CTempFolder::MakeSubfolder(const char* prefix) {
  const CString folder = TryPath();
  if (folder.IsEmpty()) return CString();
  return CString(MakeUniqueFolder(fs::path(folder.str()), prefix));
}

void CTempFolder::RemoveSubfolder(const CString& folder) {
  if (folder.IsEmpty() || !IsInside(folder)) return;
  std::error_code ignored;
  fs::remove_all(fs::path(folder.str()), ignored);
}

bool CTempFolder::CopyFile(const CString& from, const CString& to, bool failIfExists) {
  std::error_code ec;
  const auto options = failIfExists ? fs::copy_options::none : fs::copy_options::overwrite_existing;
  return fs::copy_file(fs::path(from.str()), fs::path(to.str()), options, ec) && !ec;
}

bool CTempFolder::IsInside(const CString& path) {
  if (path.IsEmpty()) return false;
  std::error_code ec;
  const fs::path absolute = fs::absolute(fs::path(path.str()), ec);
  if (ec) return false;
  const fs::path target = absolute.lexically_normal();
  const fs::path folder = fs::path(Path().str()).lexically_normal().parent_path();
  auto t = target.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++t) {
    if (t == target.end() || *t != *f) return false;
  }
  // Something must follow the folder; a trailing "/" shows as an empty part.
  return t != target.end() && !t->empty();
}
