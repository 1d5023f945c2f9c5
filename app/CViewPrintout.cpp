#include "CViewPrintout.h"

#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/dc.h>

CViewPrintout::CViewPrintout(const wxImage& picture, const wxString& title)
    : wxPrintout(title), m_picture(picture) {}

void CViewPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
  *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool CViewPrintout::OnPrintPage(int page) {
  wxDC* dc = GetDC();
  if (!dc || page != 1) return false;
  // Without a picture (the view had nothing drawn) the page stays blank.
  if (!m_picture.IsOk() || m_picture.GetWidth() <= 0 || m_picture.GetHeight() <= 0) return true;
  const wxSize size(m_picture.GetWidth(), m_picture.GetHeight());
  // The picture in its own pixels, scaled onto the page and centred there;
  // the preview's zoom is part of the fit.
  FitThisSizeToPage(size);
  const wxRect pageRect = GetLogicalPageRect();
  OffsetLogicalOrigin((pageRect.width - size.x) / 2, (pageRect.height - size.y) / 2);
  dc->DrawBitmap(wxBitmap(m_picture), 0, 0, false);
  return true;
}

wxPageSetupDialogData& CViewPrintout::PageSetup() {
  static wxPageSetupDialogData data;
  return data;
}
