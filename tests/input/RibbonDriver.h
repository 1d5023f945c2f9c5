#pragma once
// Finds the ribbon's elements where a person sees them and uses them with
// real input: a category is opened by clicking its tab, a minimised panel by
// clicking it, a button by clicking inside its rectangle, a drop-down by
// clicking its arrow and then an entry of the menu.

#include <wx/gdicmn.h>
#include <wx/string.h>

class CMainFrame;
class RealInput;
class wxRibbonButtonBar;
class wxRibbonPanel;
class wxWindow;

class RibbonDriver {
 public:
  RibbonDriver(CMainFrame* frame, RealInput& input) : m_frame(frame), m_input(input) {}

  // Where an element is shown, after its category was opened and, when its
  // panel is minimised, the panel was clicked open.
  struct Place {
    wxRect rect;                  // on the screen
    bool shown = false;           // the whole rectangle can be seen on the screen
    bool minimisedPanel = false;  // it was reached through a minimised panel
    wxString why;                 // what is wrong when it is not shown
  };
  // A button (by command id) or a check box, combo box or edit.
  Place Show(int id);

  // Opens the category with a click on its tab; false when its tab cannot
  // be seen or the click did not open it.
  bool OpenCategory(size_t page);
  size_t CategoryOf(int id) const;
  // The panel that holds the element.
  wxRibbonPanel* PanelOf(int id) const;

  // Clicks the button; for a split button its main part. False when it
  // cannot be seen.
  bool Click(int id);
  // Clicks the arrow of a split button and chooses the entry of the command
  // in the menu that opens.
  bool Choose(int buttonId, int entryCommand);
  // The menu a split button's arrow opens shows; the menu is closed again.
  bool DropDownOpens(int buttonId);
  // Clicks a check box.
  bool Toggle(int id);
  // Replaces an edit's text (or a combo box's) as a person does: click,
  // select all, type, and Return.
  bool Enter(int id, const char* text);
  // The same without the Return: the text stands in the box uncommitted.
  bool Type(int id, const char* text);
  // Chooses the item of the combo box by its place in the list with the
  // wheel over it; false when another is chosen then.
  bool Pick(int id, int index);
  // Clicks the help button of the tab row.
  bool ClickHelp();
  // Why the last element asked for could not be used.
  const wxString& LastWhy() const { return m_lastWhy; }

  // The point that a click on the button's main part, or its arrow, goes to.
  static wxPoint MainPart(const wxRect& rect);
  static wxPoint ArrowPart(const wxRect& rect);

 private:
  wxRibbonButtonBar* BarOf(int id) const;
  // The element's window: its button bar or the control itself.
  wxWindow* WindowOf(int id) const;
  Place Measure(int id) const;

  CMainFrame* m_frame;
  RealInput& m_input;
  wxString m_lastWhy;
};
