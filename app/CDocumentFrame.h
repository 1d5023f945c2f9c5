#pragma once
// What the document, its view and its panes ask of the window that holds
// them: the view, the two working panes, the ribbon's animation combo box and
// edits, the title. The document owns this interface and knows no window
// class behind it: the main frame implements it, and tests hand in a fake
// that records what it was told.

#include <wx/string.h>

#include <vector>

class CDefinedObjectsDlg;
class CDocumentView;
class CNewAnimationDefinitionDlg;
class CPlorvaneDoc;
class wxMenu;
class wxWindow;

class CDocumentFrame {
 public:
  virtual ~CDocumentFrame() = default;

  // The view, null while there is none.
  virtual CDocumentView* GetDocumentView() const = 0;
  // The window the document's dialogs and file choosers belong to; may be
  // null.
  virtual wxWindow* GetDialogParent() = 0;

  // ---- The panes; null where there is none ----
  virtual CDefinedObjectsDlg* GetObjectDefinitionDlg() const = 0;
  virtual CNewAnimationDefinitionDlg* GetAnimationControllerDlg() const = 0;
  // Hands the document to the Animation Controller and has the Object
  // Definition list refill from it; null clears both.
  virtual void UpdatePanes(CPlorvaneDoc* doc) = 0;
  // Shows the pane where it is (back in the docked group when it was
  // hidden) and gives it the focus.
  virtual void ShowObjectDefinitionPane() = 0;
  virtual void ShowAnimationControllerPane() = 0;

  // ---- The ribbon's "Selected Animation:" combo box, which follows the
  // document's animations as a listener ----
  // The selected item, -1 for none (or without a combo box).
  virtual int GetSelectedAnimationItem() const = 0;
  // The items become the names in their order; the item of the index is
  // selected when there is one.
  virtual void SetAnimationItems(const std::vector<wxString>& names, int selected) = 0;

  // ---- The ribbon's edits and buttons, by command id ----
  // The text of an edit; empty without it.
  virtual wxString GetRibbonText(int command) const = 0;
  // Sets an edit's text without sending its command.
  virtual void SetRibbonText(int command, const wxString& text) = 0;
  virtual void SetButtonLabel(int command, const wxString& label) = 0;

  // ---- The window ----
  // The application part of the window title.
  virtual void SetAppTitle(const wxString& title) = 0;
  // Shows the window minimised and then in its normal state, when it is
  // shown.
  virtual void BlinkWindow() = 0;
  // Whether any target of the command routing runs the command.
  virtual bool IsCommandHandled(int command) const = 0;
  // Asks the update handlers about the items of a menu and its submenus.
  virtual void UpdateMenu(wxMenu* menu) = 0;
};
