#pragma once
// What the framework does for the one document: New, Open, Save, Save As,
// the recent-file list, dropped files and the window title. The document
// and its view stay; New and Open reset them in place.

#include <wx/string.h>

#include "CCommandTarget.h"

class CMainFrame;
class CPlorvaneDoc;
class wxFileHistory;

class CDocShell : public CCommandTarget {
 public:
  // history may be null (no recent-file list).
  CDocShell(CMainFrame* frame, CPlorvaneDoc* doc, wxFileHistory* history);

  bool NewDocument();
  // Opens the file into the document. On success the document is bound to
  // the path and the path heads the recent-file list; a file that could not
  // be read whole leaves the document, its name and its path as they were.
  bool OpenDocumentFile(const wxString& path);
  // Save: to the bound path, else as Save As.
  bool Save();
  // Asks for a name, adds the documents' extension to a name without one,
  // asks before replacing an existing file (No asks for a name again), then
  // saves there and binds the document to it.
  bool SaveAs();
  bool SaveTo(const wxString& path);

  // Before the document is replaced: a modified document asks "Save changes
  // to <title>?". Yes saves (false when that fails or is cancelled), No
  // goes on without saving, Cancel gives false; an unmodified one gives
  // true without asking.
  bool SaveModified();

  const wxString& GetPathName() const { return m_pathName; }
  // The document's title: the file's name, or "Untitled".
  wxString GetTitle() const;
  // Updates the frame's title: "<title> - <application title>", with a "*"
  // after the title while the document is modified.
  void UpdateFrameTitle();

 private:
  // Binds the document to the path (empty: untitled).
  void SetPathName(const wxString& path);
  void OnFileNew();
  void OnFileOpen();
  void OnRecentFile(int index);

  CMainFrame* m_pFrame;
  CPlorvaneDoc* m_pDoc;
  wxFileHistory* m_pHistory;
  wxString m_pathName;
};
