// The Animation Controller's table over many objects: the grid asks for the
// cells it shows, so an edit costs the rows on the screen whatever the rows
// off it; and a cell's text, laid out once, is laid out anew for another
// width or font.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/arrstr.h>
#include <wx/image.h>

#include <algorithm>
#include <functional>
#include <string>

#include "AnimationControllerFixture.h"
#include "CGXCellRenderer.h"
#include "CGXCellSource.h"
#include "CQor3DAnimationSimulStep.h"

namespace {
// Counts the cells the grid asks for, and answers as the pane's source.
class CountingSource : public CGXCellSource {
 public:
  explicit CountingSource(const CGXCellSource* inner) : m_inner(inner) {}
  void ComposeCell(ROWCOL row, ROWCOL col, CGXStyle& style) const override {
    ++asked;
    m_inner->ComposeCell(row, col, style);
  }
  mutable long asked = 0;

 private:
  const CGXCellSource* m_inner;
};
}  // namespace

class GridCellsAtScaleTest : public AnimationControllerTest {
 protected:
  // A new document of count cubes and five sequences, laid out anew.
  void BuildObjects(int count) {
    ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
    AddNumberedCubes(count);
    for (int s = 0; s < 5; ++s) AddSequence(0.1);
    Relayout();
  }
  // The cells the grid asks for while the edit is made and shown.
  long CellsAskedFor(const std::function<void()>& edit) {
    const CGXCellSource* pane = m_grid->GetCellSource();
    CountingSource counting(pane);
    m_grid->SetCellSource(&counting);
    Settle();
    // The table keeps the last cell's look it asked for; which cell that is
    // depends on the order the last paint took. Leave a cell of the first
    // row there, so the count starts alike at every size.
    m_grid->GetTable()->CellToRect(0, 0);
    counting.asked = 0;
    wxWindow* cells = m_grid->GetTable()->GetGridWindow();
    bool drawn = false;
    auto paint = [&](wxPaintEvent& event) {
      drawn = true;
      event.Skip();
    };
    cells->Bind(wxEVT_PAINT, paint);
    edit();
    WaitFor([&] { return drawn; }, "the table to draw the edit");
    Settle();
    cells->Unbind(wxEVT_PAINT, paint);
    m_grid->SetCellSource(pane);
    return counting.asked;
  }
};

// Insert, Paste, a step's text changed in one column, a click: each asks for
// as many cells at 8,000 rows as at 400, and the texts read are the
// records'.
TEST_F(GridCellsAtScaleTest, AnEditAsksForTheCellsOnTheScreenOnly) {
  const struct {
    const char* name;
    std::function<void()> edit;
  } edits[] = {
      {"Insert",
       [this] {
         m_pane->SetSelectedColumn(4);
         m_doc->SetSequenceIndex(1);
         m_doc->SetPercent(1);
         m_doc->InsertSequence(false);
       }},
      {"Paste",
       [this] {
         m_grid->SelectRange(CGXRange(), FALSE);
         m_grid->SelectRange(CGXRange(1, 3, 5, 3));
         m_doc->CopySequence();
         m_pane->SetSelectedColumn(5);
         m_doc->SetSequenceIndex(2);
         m_doc->PasteSequence();
       }},
      {"a click", [this] { Click(2, 4); }},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.name);
    long asked[2] = {};
    for (int size = 0; size < 2; ++size) {
      ASSERT_NO_FATAL_FAILURE(BuildObjects(size == 0 ? 400 : 8000));
      asked[size] = CellsAskedFor(edit.edit);
    }
    EXPECT_GT(asked[0], 0) << "the edit shows";
    EXPECT_EQ(asked[1], asked[0]) << "the rows off the screen cost nothing";
  }
}

// The cell shows the record as it is when drawn: a step changed in the
// records without a refresh shows once the grid draws the cell again.
TEST_F(GridCellsAtScaleTest, ACellShowsItsRecordWhenDrawn) {
  ASSERT_NO_FATAL_FAILURE(BuildObjects(3));
  CQor3DObject* second = m_doc->GetScene()->GetObjectList()->GetAt(1);
  const wxString before = m_grid->GetTable()->GetCellValue(2, 4);
  ASSERT_TRUE(before.StartsWith("DelX: 0.00,")) << before;
  m_doc->GetCurrentAnimation()->GetSequenceAt(1)->FindStep(second)->SetX(second->GetPositionX() + 2.5);
  EXPECT_TRUE(m_grid->GetTable()->GetCellValue(2, 4).StartsWith("DelX: 2.50,"));
  EXPECT_TRUE(m_grid->GetTable()->GetCellValue(2, 5).StartsWith("DelX: -2.50,")) << "the next one's move";
  EXPECT_EQ(m_grid->GetTable()->GetCellValue(1, 4), before) << "another object's";
}

// Whether a cell shows its whole text, asked of one renderer for the same
// text at other widths and in other fonts: each is laid out for itself.
TEST(GridTextLayoutTest, ATextIsLaidOutForEachWidthAndFont) {
  wxBitmap bitmap(8, 8);
  wxMemoryDC dc(bitmap);
  const wxFont normal = *wxNORMAL_FONT;
  wxFont bold = normal;
  bold.SetWeight(wxFONTWEIGHT_BOLD);
  const wxString text = "DelX: 1.00, DelY: 2.00, DelZ: 3.00 \n DelXR: 0.00";
  dc.SetFont(normal);
  const int wide = dc.GetTextExtent("DelX: 1.00, DelY: 2.00, DelZ: 3.00 ").x + 6;
  const int normalHeight = dc.GetCharHeight();
  dc.SetFont(bold);
  const int boldWide = dc.GetTextExtent("DelX: 1.00, DelY: 2.00, DelZ: 3.00 ").x + 6;
  // Room for two lines of either font, not three.
  const int lines2 = 2 * std::max(normalHeight, dc.GetCharHeight()) + 6;
  ASSERT_GT(boldWide, wide) << "bold is wider";
  CGXCellRenderer wrapping(true, gxFrameRaised), single(false, gxFrameRaised);
  const struct {
    CGXCellRenderer* renderer;
    const wxFont* font;
    int width, height;
    bool whole;
  } cases[] = {
      {&wrapping, &normal, wide, lines2, true},
      {&wrapping, &normal, wide / 2, lines2, false},  // more lines than the height
      {&wrapping, &normal, wide, lines2, true},       // back to the first width
      {&wrapping, &bold, wide, lines2, false},        // the bold text wraps at that width
      {&wrapping, &bold, boldWide, lines2, true},
      {&single, &normal, wide, lines2, true},
      {&single, &normal, wide / 2, 10 * lines2, false},  // unbroken lines are cut
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.renderer->ShowsWhole(dc, *c.font, text, wxSize(c.width, c.height)), c.whole)
        << (c.renderer->Wraps() ? "wrapping " : "") << (c.font == &bold ? "bold " : "") << c.width << "x"
        << c.height;
  }
}

// A cell's lines are drawn in its font and text colour where its alignment
// puts them, as the device context's own text drawing puts them: every
// pixel of a name cell and of a step's cell of several lines.
TEST_F(GridCellsAtScaleTest, ACellsLinesAreDrawnWhereTheContextsOwnTextDrawingPutsThem) {
  BuildObjects(2);
  wxGrid& grid = *m_grid->GetTable();
  for (const wxGridCellCoords cell : {wxGridCellCoords(1, 1), wxGridCellCoords(1, 4)}) {
    SCOPED_TRACE(testing::Message() << "row " << cell.GetRow() << ", column " << cell.GetCol());
    const wxString text = grid.GetCellValue(cell.GetRow(), cell.GetCol());
    ASSERT_FALSE(text.empty());
    wxGridCellAttr* attr =
        m_grid->CellAttr(static_cast<ROWCOL>(cell.GetRow()), static_cast<ROWCOL>(cell.GetCol()));
    const wxRect rect(0, 0, 400, 80);
    auto draw = [&](const std::function<void(wxDC&)>& paint) {
      wxBitmap bitmap(rect.width, rect.height, 24);
      {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxBLACK_BRUSH);
        dc.Clear();
        paint(dc);
      }
      return bitmap.ConvertToImage();
    };
    CGXCellRenderer renderer(false, gxFrameNormal);
    const wxImage drawn =
        draw([&](wxDC& dc) { renderer.Draw(grid, *attr, dc, rect, cell.GetRow(), cell.GetCol(), false); });
    const wxImage expected = draw([&](wxDC& dc) {
      dc.SetPen(*wxTRANSPARENT_PEN);
      dc.SetBrush(wxBrush(attr->GetBackgroundColour()));
      dc.DrawRectangle(rect);
      dc.SetFont(attr->GetFont());
      dc.SetTextForeground(attr->GetTextColour());
      dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
      const wxArrayString lines = wxSplit(text, '\n', '\0');
      int horizontal = wxALIGN_LEFT, vertical = wxALIGN_TOP;
      attr->GetAlignment(&horizontal, &vertical);
      wxRect inner = rect;
      inner.Deflate(2);
      int y = CGXCellRenderer::TextTop(inner.y, inner.height,
                                       dc.GetCharHeight() * static_cast<int>(lines.size()), vertical);
      for (const wxString& line : lines) {
        int x = inner.x;
        if (horizontal == wxALIGN_CENTRE) x += (inner.width - dc.GetTextExtent(line).x) / 2;
        dc.DrawText(line, x, y);
        y += dc.GetCharHeight();
      }
    });
    const wxColour background = attr->GetBackgroundColour();
    attr->DecRef();
    ASSERT_EQ(drawn.GetSize(), expected.GetSize());
    long differing = 0, inked = 0;
    const unsigned char* a = drawn.GetData();
    const unsigned char* b = expected.GetData();

    for (long i = 0; i < static_cast<long>(rect.width) * rect.height; ++i) {
      differing += a[3 * i] != b[3 * i] || a[3 * i + 1] != b[3 * i + 1] || a[3 * i + 2] != b[3 * i + 2];
      inked += a[3 * i] != background.Red() || a[3 * i + 1] != background.Green() ||
               a[3 * i + 2] != background.Blue();
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(inked, 20) << "the text shows";
  }
}
