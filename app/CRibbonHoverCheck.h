#pragma once
// A ribbon button bar keeps the button under the pointer drawn highlighted
// until the pointer leaves it. A modal dialog or menu that a button opened
// holds the pointer, and a bar hidden or moved by what the button did is
// not where the pointer left it: such a bar never hears that the pointer
// left. Once the button's event is done, such a bar is told, when the
// pointer is no longer over it. Asking the display where the pointer is
// costs round trips and a pass of the event loop, so a button that opened
// nothing modal and left its bar in place is not asked about.

#include <wx/gdicmn.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

class wxObject;
class wxRibbonButtonBar;

class CRibbonHoverCheck : public wxModalDialogHook {
 public:
  // What a button's bar was before its command ran.
  struct Before {
    wxWeakRef<wxRibbonButtonBar> bar;
    int modals = 0;
    bool shown = false;
    // A bar of a minimised panel that a person opened goes back into it,
    // unseen, as the opened panel closes after the button's event.
    bool inOpenedPanel = false;
    wxRect place;
  };

  CRibbonHoverCheck() { Register(); }
  ~CRibbonHoverCheck() override { Unregister(); }
  CRibbonHoverCheck(const CRibbonHoverCheck&) = delete;
  CRibbonHoverCheck& operator=(const CRibbonHoverCheck&) = delete;

  // Notes the bar of the element a button event came from.
  Before Note(wxObject* element) const;
  // After the command: checks the bar's hover once the event is done, when
  // a modal dialog ran, the bar was hidden or moved meanwhile, or its
  // opened panel closes.
  void CheckIfMoved(const Before& before) const;
  // Checks the bar's hover once the event is done, whatever happened: a
  // menu it showed held the pointer.
  static void Check(wxObject* element);

 private:
  int Enter(wxDialog*) override {
    ++m_modals;
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}
  // The bar's place within its top-level window, from the sizes and
  // positions the windows keep: no round trip to the display.
  static wxRect PlaceOf(const wxRibbonButtonBar& bar);

  int m_modals = 0;
};
