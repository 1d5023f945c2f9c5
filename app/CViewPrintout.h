#pragma once
// One printed page of the view: the picture the view showed when printing
// began, read back from its frame buffer, as large as the page allows with
// its proportions kept, centred. The print dialog, Print Setup and the
// preview share one set of printer and page settings.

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

  // The printer and page settings of the program, kept between prints.
  static wxPageSetupDialogData& PageSetup();

 private:
  wxImage m_picture;
};
