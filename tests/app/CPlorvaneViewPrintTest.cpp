#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/print.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "CViewPrintout.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "ViewProjection.h"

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
    printout.SetPageSizeMM(width * 254 / 960, height * 254 / 960);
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

// The program's page margins set to the given ones while it lives.
class Margins {
 public:
  explicit Margins(int mm) : m_kept(CViewPrintout::PageSetup()) {
    CViewPrintout::PageSetup().SetMarginTopLeft(wxPoint(mm, mm));
    CViewPrintout::PageSetup().SetMarginBottomRight(wxPoint(mm, mm));
  }
  ~Margins() { CViewPrintout::PageSetup() = m_kept; }
  Margins(const Margins&) = delete;
  Margins& operator=(const Margins&) = delete;

 private:
  wxPageSetupDialogData m_kept;
};

// The box around the pixels that pass the test; right < left when none do.
struct PixelBox {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};
template <class Test>
PixelBox BoxOf(const wxImage& image, Test test) {
  PixelBox box;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      if (test(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y))) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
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

  // Without margins, the picture spans the page's width.
  Margins none(0);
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
  Settle();
  EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_PRINT_PREVIEW));
  EXPECT_EQ(m_view->GetPreviewFrame(), nullptr);
  Settle();
}

// What Print Preview shows of the page: the whole view, as large as the
// margins allow, centred within them, for a wide view and a tall one.
TEST_F(ViewPrintTest, ThePreviewShowsTheWholeViewCentredWithinTheMargins) {
  // The view's background green, so that the picture's edges show on the
  // white page.
  m_doc->GetScene()->SetBackgroundColor(0.1, 0.7, 0.1);
  AddCube("Box");
  m_doc->OnViewFront();
  struct Case {
    wxSize frame;
    wxPrintOrientation orientation;
  };
  const Case cases[] = {{wxSize(1280, 800), wxPORTRAIT},
                        {wxSize(300, 900), wxPORTRAIT},
                        {wxSize(1280, 800), wxLANDSCAPE},
                        {wxSize(300, 900), wxLANDSCAPE}};
  const wxPageSetupDialogData kept = CViewPrintout::PageSetup();
  for (const Case& c : cases) {
    const wxSize frameSize = c.frame;
    const bool landscape = c.orientation == wxLANDSCAPE;
    SCOPED_TRACE(std::to_string(frameSize.x) + " x " + std::to_string(frameSize.y) +
                 (landscape ? " landscape" : ""));
    CViewPrintout::PageSetup().GetPrintData().SetOrientation(c.orientation);
    m_frame->SetSize(frameSize);
    m_frame->Layout();
    ASSERT_TRUE(WaitFor([&] { return m_frame->GetSize() == frameSize && DrawsAtItsSize(m_view); },
                        "the view drawn in the frame at its new size"));
    m_view->Render();
    const wxImage picture = m_view->ReadPicture();
    ASSERT_TRUE(picture.IsOk());

    ASSERT_TRUE(m_frame->RouteCommand(ID_FILE_PRINT_PREVIEW));
    wxPreviewFrame* frame = m_view->GetPreviewFrame();
    ASSERT_NE(frame, nullptr);
    Settle();
    wxPrintPreviewBase* preview = nullptr;
    for (wxWindow* child : frame->GetChildren())
      if (auto* bar = dynamic_cast<wxPreviewControlBar*>(child)) preview = bar->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    // The page as the preview paints it, on a red ground.
    preview->SetZoom(100);
    preview->UpdatePageRendering();
    wxPreviewCanvas* canvas = preview->GetCanvas();
    wxBitmap painted(canvas->GetVirtualSize().x, canvas->GetVirtualSize().y, 24);
    {
      wxMemoryDC dc(painted);
      dc.SetBackground(*wxRED_BRUSH);
      dc.Clear();
      ASSERT_TRUE(preview->PaintPage(canvas, dc));
    }
    const wxImage shown = painted.ConvertToImage();
    EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_PRINT_PREVIEW));  // closes it
    Settle();

    const PixelBox page = BoxOf(shown, [](int r, int g, int b) { return r == 255 && g == 255 && b == 255; });
    const PixelBox view = BoxOf(shown, [](int r, int g, int b) { return g > r + 80 && g > b + 80; });
    ASSERT_GT(page.Width(), 100);
    ASSERT_GT(view.Width(), 10);
    // The margins: kMarginMM of the A4 paper's 210 x 297 mm on every side.
    const double paperW = landscape ? 297.0 : 210.0;
    const double paperH = landscape ? 210.0 : 297.0;
    const double marginX = page.Width() * CViewPrintout::kMarginMM / paperW;
    const double marginY = page.Height() * CViewPrintout::kMarginMM / paperH;
    EXPECT_GE(view.left - page.left, marginX - 2);
    EXPECT_GE(page.right - view.right, marginX - 2);
    EXPECT_GE(view.top - page.top, marginY - 2);
    EXPECT_GE(page.bottom - view.bottom, marginY - 2);
    // Centred within them, to a few pixels of the page's rounding.
    EXPECT_NEAR(view.left - page.left, page.right - view.right, 3);
    EXPECT_NEAR(view.top - page.top, page.bottom - view.bottom, 3);
    // Whole: the view's proportions, as large as the margins allow.
    EXPECT_NEAR(static_cast<double>(view.Width()) / view.Height(),
                static_cast<double>(picture.GetWidth()) / picture.GetHeight(), 0.03);
    const bool wide = picture.GetWidth() * (paperH - 2 * CViewPrintout::kMarginMM) >
                      picture.GetHeight() * (paperW - 2 * CViewPrintout::kMarginMM);
    if (wide)
      EXPECT_NEAR(view.Width(), page.Width() - 2 * marginX, 3);
    else
      EXPECT_NEAR(view.Height(), page.Height() - 2 * marginY, 3);
  }
  CViewPrintout::PageSetup() = kept;
}
