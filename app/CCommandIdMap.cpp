/*
 * Maps command ids both ways. The four recent-file commands go to the toolkit's file ids, ids
 * below 32767 stay unchanged, and higher ones go to the XRC id of the name cmd_<id>.
 */
#include "CCommandIdMap.h"

#include <wx/defs.h>
#include <wx/xrc/xmlres.h>

#include "CommandIds.h"

namespace {
const int kLowestHighId = 32767;
const int kRecentFiles = 4;
}  // namespace

int CCommandIdMap::ToWx(int command) {
  if (command >= ID_FILE_MRU_FILE1 && command < ID_FILE_MRU_FILE1 + kRecentFiles)
    return wxID_FILE1 + (command - ID_FILE_MRU_FILE1);
  if (command < kLowestHighId) return command;
  return wxXmlResource::GetXRCID(wxString::Format("cmd_%d", command));
}

int CCommandIdMap::ToCommand(int wxId) {
  if (wxId >= wxID_FILE1 && wxId < wxID_FILE1 + kRecentFiles) return ID_FILE_MRU_FILE1 + (wxId - wxID_FILE1);
  // Only a negative id is looked up by name; any other is its own command.
  if (wxId >= 0) return wxId;
  const wxString name = wxXmlResource::FindXRCIDById(wxId);
  long command = 0;
  if (name.StartsWith("cmd_") && name.Mid(4).ToLong(&command)) return static_cast<int>(command);
  // A negative id with no cmd_<number> name is returned unchanged.
  return wxId;
}
