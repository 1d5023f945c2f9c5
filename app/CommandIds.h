#pragma once
// The program's command ids as constants, made from the one list of commands
// (CommandList.h), and the other fixed ids of the program. Ribbon buttons,
// menu items and command events name a command by its id; the resources
// carry the command's name, which the command table resolves (see
// CCommandTable).

#define DROMLET_COMMAND(symbol, id, label) constexpr int symbol = id;
#include "CommandList.h"
#undef DROMLET_COMMAND

// The four recent documents of the File menu, 57616 to 57619.
constexpr int ID_FILE_MRU_FILE1 = 57616;

// The application looks run from the first to the last.
constexpr int ID_VIEW_APPLOOK_FIRST = ID_VIEW_APPLOOK_WIN_2000;
constexpr int ID_VIEW_APPLOOK_LAST = ID_VIEW_APPLOOK_WINDOWS_7;

// Dialogs and panes.
constexpr int IDD_ABOUTBOX = 100;
constexpr int IDD_OBJECT_DEFINITION = 500;
constexpr int IDD_PASTE_BOX = 521;
constexpr int IDD_ANIMATION_CONTROLLER = 1911;

// Timers.
constexpr int ID_TIMER_ABOUT = 50000;
constexpr int ID_TIMER_PLAY = 888;
