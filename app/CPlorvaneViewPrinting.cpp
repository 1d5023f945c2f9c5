// The view's printing: Print, Quick Print and Print Preview print the
// picture the view shows, read back from its frame buffer.

#include <wx/cmndata.h>
#include <wx/print.h>
#include <wx/printdlg.h>

#include <memory>

#include "CDocumentFrame.h"
#include "CDocumentReader.h"
#include "CPlorvaneView.h"
#include "CSystemPrinters.h"
#include "CViewPrintout.h"
#include "MessageBox.h"

namespace {
const char* const kPrintTitle = "Dromlet";
}

CViewPrintout* CPlorvaneView::MakePrintout() { return new CViewPrintout(ReadPicture(), kPrintTitle); }

wxWindow* CPlorvaneView::PrintParent() const {
  CDocumentFrame* frame = Reader() ? Reader()->GetFrame() : nullptr;
  wxWindow* parent = frame ? frame->GetDialogParent() : nullptr;
  return parent ? parent : const_cast<CPlorvaneView*>(this);
}

bool CPlorvaneView::Print(bool showDialog) {
  // While the preview is shown, Print prints from it.
  if (GetPreviewFrame() && showDialog && m_pPreview) return m_pPreview->Print(true);
  // Quick Print goes to the printer without a dialog: with no printer it
  // would go nowhere, without a word.
  if (!showDialog && !CSystemPrinters::AnyPrinter()) {
    AfxMessageBox(
        "No printer is set up, so Quick Print cannot print. Set up a printer in the system's printer "
        "settings, "
        "or use Print to choose where to print (to a PDF file, for one).",
        MB_OK | MB_ICONINFORMATION);
    return false;
  }
  wxPageSetupDialogData& setup = CViewPrintout::PageSetup();
  wxPrintDialogData data(setup.GetPrintData());
  wxPrinter printer(&data);
  std::unique_ptr<CViewPrintout> printout(MakePrintout());
  const bool printed = printer.Print(PrintParent(), printout.get(), showDialog);
  if (printed)
    setup.SetPrintData(printer.GetPrintDialogData().GetPrintData());
  else if (wxPrinter::GetLastError() == wxPRINTER_ERROR)
    AfxMessageBox("The document could not be printed.");
  return printed;
}

bool CPlorvaneView::ShowPrintPreview() {
  // Print Preview while the preview is shown closes it.
  if (wxPreviewFrame* shown = GetPreviewFrame()) {
    shown->Close(true);
    m_previewFrame = nullptr;
    m_pPreview = nullptr;
    return false;
  }
  wxPrintDialogData data(CViewPrintout::PageSetup().GetPrintData());
  auto* preview = new wxPrintPreview(MakePrintout(), MakePrintout(), &data);
  if (!preview->IsOk()) {
    delete preview;
    AfxMessageBox("The print preview could not be shown.");
    return false;
  }
  auto* frame =
      new wxPreviewFrame(preview, PrintParent(), "Print Preview", wxDefaultPosition, wxSize(800, 700));
  frame->Centre(wxBOTH);
  // The main window stays usable: Print Preview again closes the preview,
  // Print prints from it.
  frame->InitializeWithModality(wxPreviewFrame_NonModal);
  frame->Show(true);
  m_previewFrame = frame;
  m_pPreview = preview;  // the frame's, valid while the frame is there
  return true;
}

wxPreviewFrame* CPlorvaneView::GetPreviewFrame() const {
  return dynamic_cast<wxPreviewFrame*>(m_previewFrame.get());
}
