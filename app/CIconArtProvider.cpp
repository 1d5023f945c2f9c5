#include "CIconArtProvider.h"

#include <wx/bmpbndl.h>
#include <wx/filename.h>

#include "CResources.h"

wxBitmap CIconArtProvider::CreateBitmap(const wxArtID& id, const wxArtClient& /*client*/,
                                        const wxSize& size) {
  const wxString path = CResources::IconPath(id);
  if (!wxFileName::FileExists(path)) return wxNullBitmap;
  const wxBitmapBundle bundle = wxBitmapBundle::FromSVGFile(path, wxSize(32, 32));
  if (!bundle.IsOk()) return wxNullBitmap;
  // The picture of the about box is drawn at the size of its own file.
  const wxSize wanted = size.IsFullySpecified() ? size : bundle.GetDefaultSize();
  return bundle.GetBitmap(id == "about" ? wxSize(534, 492) : wanted);
}
