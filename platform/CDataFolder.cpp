/*
 * Finds the data folder from XDG_DATA_HOME or the home folder, and on request creates the folders
 * above one of its files.
 */
#include "CDataFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// HOME counts only when it is absolute; otherwise the password entry's home folder is used, and
// "/" when neither gives one.
std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return home;
  const passwd* entry = getpwuid(getuid());
  if (entry && entry->pw_dir) return entry->pw_dir;
  return "/";
}

// Creates every missing folder of the path, each 0700; an existing one is
// left as it is.
bool MakeFolders(const std::string& folder, std::string* error) {
  // Stops at each '/' and at the end, making each prefix in turn: "/a/b" tries "/a", then "/a/b".
  // EEXIST skips a prefix that already exists; the stat after the loop rejects a final one that
  // exists but is not a folder.
  for (size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (part.empty() || part.back() == '/') continue;
    if (mkdir(part.c_str(), 0700) == 0 || errno == EEXIST) continue;
    *error = "Cannot create the folder \"" + part + "\": " + std::strerror(errno);
    return false;
  }
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    *error = "\"" + folder + "\" is not a folder";
    return false;
  }
  return true;
}

}  // namespace

CString CDataFolder::Path() {
  std::string base;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    base = HomeFolder();
    if (base.empty() || base.back() != '/') base += '/';
    base += ".local/share";
  }
  if (base.back() != '/') base += '/';
  return CString(base + "dromlet/");
}

bool CDataFolder::PrepareFile(const CString& relativeFile, CString* path, CString* error) {
  const std::string full = Path().str() + relativeFile.str();
  // Path() ends in '/', so rfind always finds a slash, and the substring is the file's folder
  // without its trailing slash.
  const size_t slash = full.rfind('/');
  std::string reason;
  if (!MakeFolders(full.substr(0, slash), &reason)) {
    if (error) *error = CString(reason);
    return false;
  }
  if (path) *path = CString(full);
  return true;
}
