#include "CResources.h"

#include <wx/filename.h>
#include <wx/xml/xml.h>
#include <wx/xrc/xh_auitoolb.h>
#include <wx/xrc/xh_ribbon.h>
#include <wx/xrc/xmlres.h>

#include <memory>

#include "CCommandTable.h"
#include "CIconArtProvider.h"

namespace {
// The caption beside a command's combo box or edit is named so.
const char* const kCaptionPrefix = "caption_";

// A text as XRC reads it: there "_" marks a mnemonic and "\" an escape.
wxString XrcText(const wxString& text) {
  wxString out;
  for (const wxUniChar c : text) {
    if (c == '_' || c == '\\') out << c;
    out << c;
  }
  return out;
}

bool HasChild(const wxXmlNode* node, const wxString& name) {
  for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
    if (child->GetType() == wxXML_ELEMENT_NODE && child->GetName() == name) return true;
  return false;
}

// Every object named after a command, and the caption of one, gets the
// command's label from the table.
void LabelCommands(wxXmlNode* node) {
  for (; node; node = node->GetNext()) {
    if (node->GetType() != wxXML_ELEMENT_NODE) continue;
    if (node->GetName() == "object") {
      wxString name = node->GetAttribute("name");
      name.StartsWith(kCaptionPrefix, &name);
      const CCommandTable::Entry* entry = CCommandTable::FindByName(name);
      if (entry && *entry->label && !HasChild(node, "label")) {
        auto* label = new wxXmlNode(wxXML_ELEMENT_NODE, "label");
        label->AddChild(
            new wxXmlNode(wxXML_TEXT_NODE, wxString(), XrcText(wxString::FromUTF8(entry->label))));
        node->InsertChild(label, node->GetChildren());
      }
    }
    LabelCommands(node->GetChildren());
  }
}

// Reads the file whose elements are named after commands: the names take
// the commands' ids and the elements their labels.
bool LoadCommandResource(wxXmlResource* resources, const wxString& path) {
  CCommandTable::RegisterResourceNames();
  auto document = std::make_unique<wxXmlDocument>();
  if (!document->Load(path) || !document->GetRoot()) return false;
  LabelCommands(document->GetRoot()->GetChildren());
  return resources->LoadDocument(document.release(), path);
}
}  // namespace

wxString CResources::Folder() {
  wxString folder;
  if (wxGetEnv("DROMLET_RES_DIR", &folder) && !folder.empty()) return folder;
  return DROMLET_RES_DIR;
}

wxString CResources::IconPath(const wxString& name) {
  return wxFileName(Folder() + "/icons", name, "svg").GetFullPath();
}

namespace {
wxString DropDownMenuName(int command) {
  const wxString name = CCommandTable::NameOf(command);
  return name.empty() ? wxString() : "menu_" + name;
}
}  // namespace

bool CResources::HasDropDownMenu(int command) {
  const wxString name = DropDownMenuName(command);
  return !name.empty() && wxXmlResource::Get()->GetResourceNode(name) != nullptr;
}

wxMenu* CResources::LoadDropDownMenu(int command) {
  const wxString name = DropDownMenuName(command);
  return name.empty() ? nullptr : wxXmlResource::Get()->LoadMenu(name);
}

bool CResources::Load() {
  static int loaded = -1;
  if (loaded >= 0) return loaded == 1;
  wxArtProvider::Push(new CIconArtProvider);
  wxXmlResource* resources = wxXmlResource::Get();
  resources->InitAllHandlers();
  resources->AddHandler(new wxRibbonXmlHandler);
  resources->AddHandler(new wxAuiToolBarXmlHandler);
  const bool ok =
      LoadCommandResource(resources, Folder() + "/ribbon.xrc") && resources->Load(Folder() + "/dialogs.xrc");
  loaded = ok ? 1 : 0;
  return ok;
}
