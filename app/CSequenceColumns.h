#pragma once
// What the document asks of the pane that shows the current animation's
// sequences as columns, for the sequence commands it applies: which cells
// the grid has selected, the widths the pane keeps per sequence column and
// its relayout, and the "Animation At 100%" question. The pane hears of the
// sequences that came, went or moved from the document's changes; the
// document owns this interface and knows no window behind it.

#include <vector>

class CSequenceColumns {
 public:
  // Column 1 names the objects, column 2 holds the initial positions and
  // sequence s is column s + 3.
  static constexpr int kInitialColumn = 2;
  static constexpr int kFirstSequenceColumn = 3;

  // Grid cells: rows top..bottom, columns left..right.
  struct Cells {
    int top = 0, left = 0, bottom = 0, right = 0;
  };

  virtual ~CSequenceColumns() = default;

  // The last of the grid's selected column and row ranges; columns and rows
  // 0 where none is selected.
  virtual Cells SelectedCells() const = 0;
  // The width kept for each sequence's column (the shown width where none
  // is kept yet), and the sum of the shown widths.
  virtual std::vector<double> SequenceWidths(double* shownTotal) const = 0;
  // The kept widths alone, 0 for a sequence without one.
  virtual std::vector<double> KeptWidths() const = 0;
  // The kept widths in pixels, by sequence, as the last layout or drag
  // left them; a drag's length keeps the width it came from.
  virtual const std::vector<int>& GetColumnWidths() const = 0;
  virtual void SetColumnWidth(int sequence, int width) = 0;
  // The next refresh lays the sequence columns out anew from the lengths.
  virtual void RequestRelayout() = 0;
  // Runs "Animation At 100%"; false when it was cancelled, otherwise the
  // answer is GetDragChoice().
  virtual bool AskDragChoice() = 0;
  virtual int GetDragChoice() const = 0;
  virtual void SetDragChoice(int choice) = 0;
};
