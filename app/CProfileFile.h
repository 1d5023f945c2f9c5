#pragma once
// The settings file. It is looked at before it is read, so that a file that
// cannot serve (a folder, a link that loops, a pipe, a file without text or
// with lines that are no settings, one that cannot be read or whose folder
// cannot be written) is named to the person with what is wrong, the
// program goes on with what it could read or its defaults, nothing waits
// on it, and what it could not read is never overwritten. A save that fails
// later names the file and the cause, once, in place of the toolkit's bare
// "Failed to update user configuration file".

#include <wx/fileconf.h>

#include <memory>

class CProfileFile : public wxFileConfig {
 public:
  // A settings file larger than this is no settings file.
  static constexpr long kMaxBytes = 1024 * 1024;

  // The settings kept in the file at the path. When the file cannot serve,
  // problem says why and what the program does about it (empty when all is
  // well), and the settings are held in memory alone: what could be read,
  // else the defaults.
  static std::unique_ptr<wxConfigBase> Open(const wxString& path, wxString& problem);

  // What keeps the file at the path from being read as settings, as the end
  // of a sentence ("it is a folder, not a file"); empty when nothing does,
  // a missing file included.
  static wxString ReadProblem(const wxString& path);
  // What keeps the file at the path from being saved; empty when nothing
  // does.
  static wxString SaveProblem(const wxString& path);

  // A last save that fails says nothing: the program is ending, and the
  // save at its end has said what there was to say.
  ~CProfileFile() override;

  bool Flush(bool currentOnly = false) override;

 private:
  // Kept in the file at the path.
  explicit CProfileFile(const wxString& path);
  // Held in memory alone: read from the stream, never written.
  explicit CProfileFile(wxInputStream& in);

  wxString m_path;
  bool m_bSaves = false;
  bool m_bToldFailure = false;
};
