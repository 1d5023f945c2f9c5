#include "CProfileFile.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "CTextCodec.h"
#include "MessageBox.h"

namespace {

wxString SystemReason(int error) { return wxString::FromUTF8(std::strerror(error)); }

// The reason a path could not be looked at or opened, in words.
wxString ReasonOf(int error) {
  switch (error) {
    case EISDIR:
      return "it is a folder, not a file";
    case ELOOP:
      return "it is a symbolic link that leads round in a loop";
    case EACCES:
    case EPERM:
      return "permission to read it is denied";
    case ENOTDIR:
      return "a part of its path is a file, not a folder";
    default:
      return SystemReason(error);
  }
}

std::string Bytes(const wxString& path) {
  const CString bytes = CTextCodec::ToFilePath(path);
  return std::string(bytes.GetString(), static_cast<size_t>(bytes.GetLength()));
}

// Reads the whole file, opened without waiting (a pipe put in its place
// gives nothing instead of holding the program); empty reason when read.
wxString ReadWhole(const std::string& path, std::string& content) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ReasonOf(errno);
  wxString reason;
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    reason = ReasonOf(errno);
  } else if (S_ISDIR(status.st_mode)) {
    reason = ReasonOf(EISDIR);
  } else if (!S_ISREG(status.st_mode)) {
    reason = "it is not a regular file";
  } else if (status.st_size > CProfileFile::kMaxBytes) {
    reason = wxString::Format("it is larger (%lld bytes) than a settings file can be",
                              static_cast<long long>(status.st_size));
  } else {
    char buffer[8192];
    for (;;) {
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        reason = ReasonOf(errno);
        break;
      }
      if (got == 0) break;
      content.append(buffer, static_cast<size_t>(got));
      // The file grew while it was read.
      if (content.size() > static_cast<size_t>(CProfileFile::kMaxBytes)) {
        reason = "it is larger than a settings file can be";
        break;
      }
    }
  }
  ::close(fd);
  return reason;
}

// Whether the text is settings as the profile writes them: blank lines,
// comments, "[group]" lines and "name=value" lines; else the reason.
wxString TextProblem(const std::string& content) {
  if (content.find('\0') != std::string::npos) return "it does not hold text";
  size_t start = 0;
  // A byte-order mark before the first line is the encoding's.
  if (content.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
  for (int line = 1; start < content.size(); ++line) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string text = content.substr(start, end - start);
    start = end + 1;
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.erase(text.begin());
    while (!text.empty() && blank(text.back())) text.pop_back();
    if (text.empty() || text[0] == ';' || text[0] == '#') continue;
    if (text[0] == '[' && text.back() == ']' && text.size() > 2) continue;
    const size_t equals = text.find('=');
    if (text[0] != '[' && equals != std::string::npos && equals > 0) continue;
    return wxString::Format("line %d is not a setting", line);
  }
  return wxString();
}

wxString Quoted(const wxString& path) { return "\"" + path + "\""; }

}  // namespace

CProfileFile::CProfileFile(const wxString& path)
    : wxFileConfig("Dromlet", wxEmptyString, path, wxEmptyString, wxCONFIG_USE_LOCAL_FILE),
      m_path(path),
      m_bSaves(true) {}

CProfileFile::CProfileFile(wxInputStream& in) : wxFileConfig(in) {}

CProfileFile::~CProfileFile() {
  if (m_bSaves) {
    wxLogNull quiet;
    wxFileConfig::Flush();
  }
  // Nothing is left for the toolkit's own save to report.
  DisableAutoSave();
}

wxString CProfileFile::ReadProblem(const wxString& path) {
  const std::string bytes = Bytes(path);
  struct stat status {};
  if (::stat(bytes.c_str(), &status) != 0) {
    // No file yet: the first start, or a link to nothing that a save
    // replaces; or no folder to hold one, which is the save's to say.
    if (errno == ENOENT || errno == ENOTDIR) return wxString();
    return ReasonOf(errno);
  }
  if (S_ISDIR(status.st_mode)) return ReasonOf(EISDIR);
  std::string content;
  const wxString reason = ReadWhole(bytes, content);
  return reason.empty() ? TextProblem(content) : reason;
}

wxString CProfileFile::SaveProblem(const wxString& path) {
  const std::string bytes = Bytes(path);
  struct stat status {};
  if (::stat(bytes.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) return ReasonOf(EISDIR);
  const wxString folder = wxFileName(path).GetPath();
  const std::string folderBytes = Bytes(folder);
  if (::stat(folderBytes.c_str(), &status) != 0) {
    const int error = errno;
    return "its folder " + Quoted(folder) + " cannot be made (" + SystemReason(error) + ")";
  }
  if (!S_ISDIR(status.st_mode)) return "its folder " + Quoted(folder) + " is a file, not a folder";
  // A save writes a new file beside the old one and puts it in its place.
  if (::access(folderBytes.c_str(), W_OK | X_OK) != 0) {
    const int error = errno;
    return "its folder " + Quoted(folder) + " cannot be written to (" + SystemReason(error) + ")";
  }
  return wxString();
}

std::unique_ptr<wxConfigBase> CProfileFile::Open(const wxString& path, wxString& problem) {
  problem.clear();
  const wxString readProblem = ReadProblem(path);
  if (!readProblem.empty()) {
    problem = "The settings file " + Quoted(path) + " cannot be used: " + readProblem +
              ".\n\nDromlet starts with its default settings and leaves the file as it is; the look, "
              "the window's place and the recent documents chosen now are kept until Dromlet closes. "
              "Correct or remove the file to keep settings again.";
    wxMemoryInputStream nothing("", 0);
    return std::unique_ptr<wxConfigBase>(new CProfileFile(nothing));
  }
  const wxString saveProblem = SaveProblem(path);
  if (!saveProblem.empty()) {
    problem = "The settings cannot be saved to " + Quoted(path) + ": " + saveProblem +
              ".\n\nDromlet goes on with the settings it could read; what is changed now is kept "
              "until Dromlet closes.";
    // What the file holds was read and found to be settings.
    std::string content;
    ReadWhole(Bytes(path), content);
    wxMemoryInputStream in(content.data(), content.size());
    return std::unique_ptr<wxConfigBase>(new CProfileFile(in));
  }
  return std::unique_ptr<wxConfigBase>(new CProfileFile(path));
}

bool CProfileFile::Flush(bool currentOnly) {
  if (!m_bSaves) return true;
  bool saved = false;
  int error = 0;
  {
    // The toolkit's own message names neither the file nor the cause.
    wxLogNull quiet;
    errno = 0;
    saved = wxFileConfig::Flush(currentOnly);
    error = errno;
  }
  if (saved || m_bToldFailure) return saved;
  m_bToldFailure = true;
  wxString cause = SaveProblem(m_path);
  if (cause.empty()) cause = error ? SystemReason(error) : wxString("the system refused to write it");
  AfxMessageBox(
      CTextCodec::FromWx("The settings cannot be saved to " + Quoted(m_path) + ": " + cause +
                         ".\n\nThe settings changed since Dromlet started are kept until it closes."),
      MB_OK | MB_ICONEXCLAMATION);
  return false;
}
