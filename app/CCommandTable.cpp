/*
 * Builds the command table once from the CommandList.h macro list and maps each command id to a
 * resource id and back. Resource ids come from the XRC name registry, filled on first use or by
 * RegisterResourceNames. The four recent-file commands map to the toolkit's file ids instead. An
 * id the table does not know passes through unchanged.
 */
#include "CCommandTable.h"

#include <wx/defs.h>
#include <wx/xrc/xmlres.h>

#include <unordered_map>

#include "CommandIds.h"

namespace {
// Window and menu item ids stay below this.
const int kLowestHighId = 32767;
const int kRecentFiles = 4;

struct Registry {
  std::unordered_map<int, int> resourceOfCommand;
  std::unordered_map<int, int> commandOfResource;
};

const Registry& Ids() {
  static const Registry registry = [] {
    Registry made;
    for (const CCommandTable::Entry& entry : CCommandTable::Entries()) {
      // A name the resources already resolved keeps its id.
      const int id = entry.id < kLowestHighId ? wxXmlResource::GetXRCID(entry.name, entry.id)
                                              : wxXmlResource::GetXRCID(entry.name);
      made.resourceOfCommand[entry.id] = id;
      // If two entries share an id, the later one wins in both maps.
      made.commandOfResource[id] = entry.id;
    }
    return made;
  }();
  return registry;
}
}  // namespace

const std::vector<CCommandTable::Entry>& CCommandTable::Entries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> made;
// Each DROMLET_COMMAND line of the list becomes an entry with its id, its symbol spelt as the
// name, and its label.
#define DROMLET_COMMAND(symbol, id, label) made.push_back({id, #symbol, label})
#include "CommandList.h"
#undef DROMLET_COMMAND
    return made;
  }();
  return entries;
}

const CCommandTable::Entry* CCommandTable::Find(int command) {
  static const std::unordered_map<int, const Entry*> byId = [] {
    std::unordered_map<int, const Entry*> made;
    // emplace keeps the first entry for a repeated id. The pointers stay valid because the entries
    // vector is built once and never changed.
    for (const Entry& entry : Entries()) made.emplace(entry.id, &entry);
    return made;
  }();
  const auto found = byId.find(command);
  return found == byId.end() ? nullptr : found->second;
}

const CCommandTable::Entry* CCommandTable::FindByName(const wxString& name) {
  // A linear scan by name; the first match wins.
  for (const Entry& entry : Entries())
    if (name == entry.name) return &entry;
  return nullptr;
}

wxString CCommandTable::NameOf(int command) {
  const Entry* entry = Find(command);
  return entry ? wxString(entry->name) : wxString();
}

wxString CCommandTable::LabelOf(int command) {
  const Entry* entry = Find(command);
  // Labels are read as UTF-8.
  return entry ? wxString::FromUTF8(entry->label) : wxString();
}

void CCommandTable::RegisterResourceNames() { Ids(); }

int CCommandTable::ResourceId(int command) {
  if (command >= ID_FILE_MRU_FILE1 && command < ID_FILE_MRU_FILE1 + kRecentFiles)
    return wxID_FILE1 + (command - ID_FILE_MRU_FILE1);
  const auto found = Ids().resourceOfCommand.find(command);
  return found == Ids().resourceOfCommand.end() ? command : found->second;
}

int CCommandTable::CommandOf(int resourceId) {
  if (resourceId >= wxID_FILE1 && resourceId < wxID_FILE1 + kRecentFiles)
    return ID_FILE_MRU_FILE1 + (resourceId - wxID_FILE1);
  const auto found = Ids().commandOfResource.find(resourceId);
  return found == Ids().commandOfResource.end() ? resourceId : found->second;
}
