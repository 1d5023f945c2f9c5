#include "CViewPrintout.h"

#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/dc.h>

#include <cmath>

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
  // The picture in its own pixels, as large as the page's margins allow
  // with its proportions kept, and centred within them; the preview's zoom
  // is part of the fit. The place is taken from the margins' rectangle as
  // the fit leaves it, wherever the device puts its origin, and the origin
  // moves by whole device pixels, so the picture's pixels stay sharp.
  const wxPageSetupDialogData& setup = PageSetup();
  FitThisSizeToPageMargins(size, setup);
  const wxRect margins = GetLogicalPageMarginsRect(setup);
  OffsetLogicalOrigin(margins.x + static_cast<int>(std::lround((margins.width - size.x) / 2.0)),
                      margins.y + static_cast<int>(std::lround((margins.height - size.y) / 2.0)));
  dc->DrawBitmap(wxBitmap(m_picture), 0, 0, false);
  return true;
}

wxPageSetupDialogData& CViewPrintout::PageSetup() {
  static wxPageSetupDialogData data = [] {
    wxPageSetupDialogData initial;
    // No printer prints to the paper's edge: the picture keeps clear of it.
    initial.SetMarginTopLeft(wxPoint(kMarginMM, kMarginMM));
    initial.SetMarginBottomRight(wxPoint(kMarginMM, kMarginMM));
    return initial;
  }();
  return data;
}
