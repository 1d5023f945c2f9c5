#pragma once
// The frame's accelerator table: key combinations that run a command
// wherever the focus is in the frame, before the focused window sees the
// key. Ctrl+X and Ctrl+Z are deliberately absent: they reach the view as
// Ctrl with a letter key, which turns the selection.

#include <vector>

class wxKeyEvent;

class CKeyAccelerators {
 public:
  struct Entry {
    int modifiers;  // wxMOD_* flags, matched exactly
    int keyCode;    // toolkit key code
    int command;
  };

  static const std::vector<Entry>& Entries();
  // The command of the key event, 0 when it is no accelerator.
  static int CommandOf(const wxKeyEvent& event);
};
