#pragma once
// Hands out the program's icons by name (the XRC files ask for them as
// stock ids): res/icons/<name>.svg drawn at the size asked, 32 pixels when
// none is given. Other names are left to the providers below it.

#include <wx/artprov.h>

class CIconArtProvider : public wxArtProvider {
 protected:
  wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;
};
