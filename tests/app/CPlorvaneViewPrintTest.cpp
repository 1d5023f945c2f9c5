#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/print.h>

#include <cstdlib>

#include "CViewPrintout.h"
#include "CommandIds.h"
#include "DocumentFixture.h"

namespace {

// One page printed onto a white bitmap of the given size, the printer's
// resolution that of the screen.
wxImage PrintPage(CViewPrintout& printout, int width, int height) {
  wxBitmap page(width, height, 24);
  {
    wxMemoryDC dc(page);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    printout.SetDC(&dc);
    printout.SetPageSizePixels(width, height);
    printout.SetPaperRectPixels(wxRect(0, 0, width, height));
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(96, 96);
    EXPECT_TRUE(printout.OnPrintPage(1));
    printout.SetDC(nullptr);
  }
  return page.ConvertToImage();
}

bool Near(const wxImage& a, int ax, int ay, const wxImage& b, int bx, int by) {
  return std::abs(a.GetRed(ax, ay) - b.GetRed(bx, by)) < 24 &&
         std::abs(a.GetGreen(ax, ay) - b.GetGreen(bx, by)) < 24 &&
         std::abs(a.GetBlue(ax, ay) - b.GetBlue(bx, by)) < 24;
}

// The first and the last row of the column where the scene's blue cube
// shows; -1 when it does not.
struct Span {
  int first = -1;
  int last = -1;
};
Span BlueRows(const wxImage& image, int x) {
  Span span;
  for (int y = 0; y < image.GetHeight(); ++y) {
    if (image.GetBlue(x, y) < 100 || image.GetRed(x, y) > 80 || image.GetGreen(x, y) > 80) continue;
    if (span.first < 0) span.first = y;
    span.last = y;
  }
  return span;
}

bool White(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
}

}  // namespace

using ViewPrintTest = DocumentTest;

TEST_F(ViewPrintTest, APageCarriesTheViewsPictureScaledToFitAndCentred) {
  AddCube("Box");
  m_doc->OnViewFront();
  const wxImage picture = m_view->ReadPicture();
  ASSERT_TRUE(picture.IsOk());
  const int w = picture.GetWidth();
  const int h = picture.GetHeight();
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  ASSERT_FALSE(White(picture, w / 2, h / 2));

  CViewPrintout printout(picture, "Dromlet");
  // A page much taller than the picture: the picture spans its width and
  // sits in the middle. The cube's rows on the page are its rows in the
  // picture, scaled and moved down by the margin.
  const int pageW = 300;
  const int pageH = pageW * h / w * 3;
  const wxImage page = PrintPage(printout, pageW, pageH);
  const double scale = static_cast<double>(pageW) / w;
  const double margin = (pageH - h * scale) / 2;
  const Span cube = BlueRows(picture, w / 2);
  const Span printed = BlueRows(page, pageW / 2);
  ASSERT_GE(cube.first, 0);
  ASSERT_GE(printed.first, 0);
  EXPECT_NEAR(printed.first, cube.first * scale + margin, 2);
  EXPECT_NEAR(printed.last, cube.last * scale + margin, 2);
  EXPECT_TRUE(Near(page, pageW / 2, pageH / 2, picture, w / 2, h / 2));
  // Above and below the picture the page stays white.
  for (int x = 0; x < pageW; x += 7) {
    EXPECT_TRUE(White(page, x, static_cast<int>(margin) - 2)) << x;
    EXPECT_TRUE(White(page, x, static_cast<int>(pageH - margin) + 2)) << x;
  }

  // Without a picture the page stays blank rather than failing.
  CViewPrintout blank(wxImage(), "Dromlet");
  const wxImage empty = PrintPage(blank, 50, 50);
  EXPECT_TRUE(White(empty, 25, 25));
}

TEST_F(ViewPrintTest, PrintPreviewOpensAndASecondPreviewClosesIt) {
  ASSERT_EQ(m_view->GetPreviewFrame(), nullptr);
  EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_PRINT_PREVIEW));
  wxPreviewFrame* preview = m_view->GetPreviewFrame();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->IsShown());
  // The main window stays usable while the preview is shown.
  EXPECT_TRUE(m_frame->IsEnabled());
  Pump();
  EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_PRINT_PREVIEW));
  EXPECT_EQ(m_view->GetPreviewFrame(), nullptr);
  Pump();
}
