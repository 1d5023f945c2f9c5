#include "CTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <system_error>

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

CString g_folder;

void RemoveAtExit() {
  std::error_code ignored;
  if (!g_folder.IsEmpty()) fs::remove_all(fs::path(g_folder.str()), ignored);
}

}  // namespace

CString CTempFolder::MakePrivateFolder(const CString& base) {
  if (!base.IsEmpty()) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(fs::path(base.str()), ec);
    if (!ec) {
      const std::string made = MakeUniqueFolder(absolute, "dromlet-");
      if (!made.empty()) return CString(made);
    }
  }
  const std::string made = MakeUniqueFolder("/tmp", "dromlet-");
  if (made.empty()) CFileException::ThrowOsError(errno, "/tmp");
  return CString(made);
}

CString CTempFolder::Path() {
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  if (g_folder.IsEmpty()) {
    // The system temporary folder as the standard library finds it (TMPDIR
    // and its kin); one that is not a folder falls back to /tmp.
    std::error_code ec;
    const fs::path system = fs::temp_directory_path(ec);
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
