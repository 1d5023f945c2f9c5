#pragma once
// Command ids and the ids of menu items and windows. A menu item or window
// id must stay below 32767, so a command id from there up is carried by the
// id that the resources give the name "cmd_<id>"; the recent documents are
// carried by the toolkit's file ids.

class CCommandIdMap {
 public:
  // The id a menu item or window of the command carries.
  static int ToWx(int command);
  // The command of a menu item or window id.
  static int ToCommand(int wxId);
};
