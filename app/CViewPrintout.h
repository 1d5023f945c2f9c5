#pragma once
// One printed page of the view: the picture the view showed when printing
// began, read back from its frame buffer, whole, as large as the page's
// margins allow with its proportions kept, centred within them. The print
// dialog, Print Setup and the preview share one set of printer and page
// settings, the margins included.

#include <wx/image.h>
#include <wx/print.h>

class wxPageSetupDialogData;

class CViewPrintout : public wxPrintout {
 public:
  CViewPrintout(const wxImage& picture, const wxString& title);

  bool HasPage(int page) override { return page == 1; }
  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
  bool OnPrintPage(int page) override;

  const wxImage& GetPicture() const { return m_picture; }

  // The printer and page settings of the program, kept between prints;
  // margins of kMarginMM on every side until changed.
  static wxPageSetupDialogData& PageSetup();
  static constexpr int kMarginMM = 10;

 private:
  wxImage m_picture;
};
