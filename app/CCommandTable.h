#pragma once
// The table of the program's commands (CommandList.h): id, resource name and
// label, and the ids the resources give them. The ribbon resource names each
// button, menu item and control by its command's name; before the resources
// are read the table gives every name its id, so that a command is declared
// in the list alone. A window or menu item id must stay below 32767: a
// command whose id is that high is carried by an id of the toolkit's own
// range, which the table maps back. The recent documents are carried by the
// toolkit's file ids.

#include <wx/string.h>

#include <vector>

class CCommandTable {
 public:
  struct Entry {
    int id;
    const char* name;
    const char* label;
  };

  // Every command, in the list's order.
  static const std::vector<Entry>& Entries();
  // The command of the id or of the resource name; null for none.
  static const Entry* Find(int command);
  static const Entry* FindByName(const wxString& name);
  // The resource name and the label; empty for an id that is no command.
  static wxString NameOf(int command);
  static wxString LabelOf(int command);

  // Gives every command's name its resource id. Runs once, before the
  // first resource is read; each of the lookups below runs it too.
  static void RegisterResourceNames();
  // The id a ribbon button, menu item or control of the command carries:
  // the command id below 32767. An id that is no command is its own.
  static int ResourceId(int command);
  // The command a ribbon button, menu item or control id stands for; an id
  // that stands for none is its own.
  static int CommandOf(int resourceId);
};
