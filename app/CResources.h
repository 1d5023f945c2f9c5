#pragma once
// The program's resources: the ribbon, menus and dialogs from XRC files and
// the icons from SVG files, all under the resource folder.

#include <wx/string.h>

class wxMenu;

class CResources {
 public:
  // Loads the XRC files and installs the icon provider, once; false when a
  // file cannot be loaded.
  static bool Load();
  // The resource folder: $DROMLET_RES_DIR when set, else the folder the
  // program was built with.
  static wxString Folder();
  // An icon's SVG file, by its name without extension.
  static wxString IconPath(const wxString& name);
  // Whether the ribbon's button of the command is a split button with a
  // drop-down menu.
  static bool HasDropDownMenu(int command);
  // A new drop-down menu of the ribbon's split button of the command; null
  // when the button has none.
  static wxMenu* LoadDropDownMenu(int command);
};
