/*
 * Looks up the command a key combination runs, in a fixed table built once, on first use, and kept
 * for the program's life.
 */
#include "CKeyAccelerators.h"

#include <wx/defs.h>
#include <wx/event.h>

#include "CommandIds.h"

const std::vector<CKeyAccelerators::Entry>& CKeyAccelerators::Entries() {
  static const std::vector<Entry> entries = {
      {wxMOD_SHIFT, WXK_DELETE, ID_EDIT_CUT},
      {wxMOD_SHIFT, WXK_NUMPAD_DELETE, ID_EDIT_CUT},
      {wxMOD_ALT, WXK_BACK, ID_EDIT_UNDO},
  };
  return entries;
}

int CKeyAccelerators::CommandOf(const wxKeyEvent& event) {
  // Modifiers must match exactly, so Ctrl+Shift+Delete finds no entry and gives 0.
  for (const Entry& entry : Entries())
    if (event.GetKeyCode() == entry.keyCode && event.GetModifiers() == entry.modifiers) return entry.command;
  return 0;
}
