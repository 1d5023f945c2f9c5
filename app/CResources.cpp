#include "CResources.h"

#include <wx/filename.h>
#include <wx/xrc/xh_auitoolb.h>
#include <wx/xrc/xh_ribbon.h>
#include <wx/xrc/xmlres.h>

#include "CIconArtProvider.h"

wxString CResources::Folder() {
  wxString folder;
  if (wxGetEnv("DROMLET_RES_DIR", &folder) && !folder.empty()) return folder;
  return DROMLET_RES_DIR;
}

wxString CResources::IconPath(const wxString& name) {
  return wxFileName(Folder() + "/icons", name, "svg").GetFullPath();
}

bool CResources::Load() {
  static int loaded = -1;
  if (loaded >= 0) return loaded == 1;
  wxArtProvider::Push(new CIconArtProvider);
  wxXmlResource* resources = wxXmlResource::Get();
  resources->InitAllHandlers();
  resources->AddHandler(new wxRibbonXmlHandler);
  resources->AddHandler(new wxAuiToolBarXmlHandler);
  const bool ok = resources->Load(Folder() + "/ribbon.xrc") && resources->Load(Folder() + "/dialogs.xrc");
  loaded = ok ? 1 : 0;
  return ok;
}
