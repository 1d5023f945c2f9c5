#include "CTempFolder.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "CFileException.h"

namespace fs = std::filesystem;

namespace {

CString MakeFolder() {
  std::error_code ec;
  const fs::path base = fs::absolute(fs::temp_directory_path(ec), ec);
  if (ec) throw CFileException(CFileException::badPath, ec.value(), "$TMPDIR");
  std::string name = (base / "dromlet-XXXXXX").string();
  // mkdtemp makes the folder with mode 0700.
  if (::mkdtemp(name.data()) == nullptr) CFileException::ThrowOsError(errno, CString(name));
  return CString(fs::path(name).lexically_normal().string() + "/");
}

}  // namespace

CString CTempFolder::Path() {
  static std::once_flag once;
  static CString folder;
  std::call_once(once, [] { folder = MakeFolder(); });
  return folder;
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
