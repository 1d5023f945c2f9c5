#pragma once
// The Animation Controller pane's dialog: the current animation as a table
// of the scene's objects against the initial positions and the sequences,
// the play progress with its percentage, and the current sequence. A click
// in a cell selects a sequence and toggles the row's object, a double click
// edits the object's initial position or its step, and while playing the
// progress follows the play position. The document owns the current
// animation and the selected sequence, which the table shows; a click tells
// the document which sequence the person picked, a double click opens an
// edit of the document around the editor, and a dragged column width has
// the document set the lengths, with the "Animation At 100%" question
// asked here when a change would take the animation past 100%. The table
// follows every change the document announces and never edits it from
// there.

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CDocumentListener.h"
#include "CPtrArray.h"
#include "CSequenceColumns.h"
#include "CSequenceLengthRules.h"
#include "CString.h"
#include "CTypedPtrArray.h"
#include "GridWinTypes.h"

class CAnimationDragDlg;
class CAnimationGridCells;
class CDocumentEdit;
class CGXStyle;
class CGXTavrikGridWnd;
class CPaneKeyFilter;
class CPlorvaneDoc;
class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;
class CWndMessageEvent;
class wxGauge;
class wxStaticText;

class CNewAnimationDefinitionDlg : public wxPanel, public CDocumentListener, public CSequenceColumns {
 public:
  static constexpr int IDD = 1911;
  static constexpr int IDC_GRID = 6037;
  static constexpr int IDC_PROGRESS = 6071;
  static constexpr int IDC_PERCENT = 6072;
  static constexpr int IDC_CURRENT_SEQUENCE = 6073;
  // Height of an object row, and width of the name and initial columns.
  static constexpr int kRowHeight = 35;
  static constexpr int kFixedColumnWidth = 280;

  typedef CTypedPtrArray<CPtrArray, CQor3DObject*> ObjectArray;
  // The editors a double click opens: the initial position of an object
  // (with the selected objects, the animation and the document's paste
  // buffer: position, rotation angles, size, matrix) and an object's step
  // in a sequence (with the selected objects, the sequence index, the
  // animation, the paste position and the dialog's caption). Each answers
  // true when the user accepted. Without an editor nothing opens and the
  // edit counts as cancelled. Each is handed the edit the double click
  // opened: what it writes, it gets from that edit.
  using InitialPositionEditor =
      std::function<bool(CQor3DAnimationInitialSpot* spot, ObjectArray& selected, CQor3DAnimation* animation,
                         const double* pastePosition, const double* pasteRotation, const double* pasteSize,
                         const double* pasteMatrix, CDocumentEdit& edit)>;
  using StepEditor = std::function<bool(CQor3DAnimationSimulStep* step, ObjectArray& selected, int sequence,
                                        CQor3DAnimation* animation, const double* pastePosition,
                                        const CString& caption, CDocumentEdit& edit)>;

  // Makes the "Animation At 100%" dialog for a question; tests hand in
  // one that answers from a script.
  using DragDialogFactory =
      std::function<std::unique_ptr<CAnimationDragDlg>(CNewAnimationDefinitionDlg* owner)>;

  explicit CNewAnimationDefinitionDlg(wxWindow* parent);
  ~CNewAnimationDefinitionDlg() override;

  // The document shown, whose changes the pane listens to from now on;
  // null is only stored (and the pane stops listening) and the table keeps
  // what it shows.
  void SetDocument(CPlorvaneDoc* doc);
  // The table shows what the change touched, each kind it holds: the rows
  // of the edited objects from the edited sequence on, the columns of
  // sequences that came, went or moved, new or gone rows, the headers after
  // lengths changed, the selected sequence; after New, Open or another
  // animation the initial column, and after New or Open no progress of an
  // earlier play.
  void OnDocumentChanged(const CDocumentChange& change) override;
  // The progress bar, the percentage and "Current Sequence" as before any
  // play.
  void ResetTimeline();
  CPlorvaneDoc* GetDocument() const { return m_pDocument; }
  CGXTavrikGridWnd* GetGrid() const { return m_pGrid; }

  // The table brought up to date: rows, columns, row heights, the cells
  // whose content changed since the last refresh (only those are written),
  // headers, column widths (from the lengths after a relayout request) and
  // colours.
  void RefreshGrid();
  // The rows brought in step with the object list after objects were
  // deleted (their rows go) or added, the other rows' cells taken as they
  // are: for edits that change no remaining object's records.
  void RefreshObjectRows();
  // After an edit of the objects' records in the sequence given (-1: their
  // initial spots) and the ones after it: only their rows' cells from that
  // column on are compared, the rest of the table taken as it is.
  void RefreshObjects(const std::vector<CQor3DObject*>& objects, int fromSequence);
  // The table made anew from no cells, every cell written: what a refresh
  // shows when the table showed nothing before.
  void ResetGrid();
  // The texts of the cells there are, the headers and the widths kept, then
  // the colours; then the document lets empty sequences go.
  void RebuildGrid();
  void SelectInitialColumn();
  // The sequence columns laid out anew from the lengths while the initial
  // column is selected (and shown); no relayout stays pending after it.
  void RelayoutAndSelectInitialColumn();
  // For an animation that just became the current one: the initial column
  // selected and the table refreshed with its sequence columns laid out
  // anew from the lengths; no relayout stays pending after it.
  void ShowNewAnimation();
  // The next refresh lays the sequence columns out anew from the lengths
  // instead of keeping the widths it has.
  void RequestRelayout() override { m_bRelayoutColumns = true; }
  bool IsRelayoutRequested() const { return m_bRelayoutColumns; }
  // Every object into its state at the end of the selected sequence (at the
  // start for the initial positions), and one frame drawn.
  void ShowSelectedColumn();
  // Play position in thousandths of the animation, and the index of the
  // sequence that holds it.
  void UpdateTimeline(double position, int sequence);
  // Colours the header row, the name column, the selected column and the
  // selected objects' cells.
  void PaintGrid();
  // Whether the last paint shows the objects' selection as it is now: no
  // object was selected or let go, and no row came or went, since.
  bool PaintedSelectionHolds() const;
  // Has the document delete every empty sequence (shorter than
  // CSequenceLengthRules::kEmptyLength) but the one at keep (none when -1),
  // whose index after the removal it returns; the columns and their width
  // entries go as the document tells of it.
  int RemoveEmptySequences(int keep = -1);
  // The grid's notifications and every other command sent to the pane:
  // true when the pane took it.
  bool OnCommand(WPARAM wParam, LPARAM lParam);
  // Lengths from the dragged column widths, which the document sets. Called
  // for every release of the left button over the grid.
  void OnSequenceColumnResized();

  void SetDragDialogFactory(DragDialogFactory factory) { m_dragDialogFactory = std::move(factory); }
  // Consumes every key press and release aimed at the pane or a window in
  // it; true when the event was consumed.
  bool PreTranslateMessage(wxEvent& event);

  void SetInitialPositionEditor(InitialPositionEditor editor) { m_initialPositionEditor = std::move(editor); }
  void SetStepEditor(StepEditor editor) { m_stepEditor = std::move(editor); }

  // The column that shows the document's selected sequence (the name
  // column after a click there).
  int GetSelectedColumn() const { return m_nSelectedColumn; }
  // The column selected as a click would select it, without the click's
  // other effects: the document's selected sequence follows.
  void SetSelectedColumn(int column);
  Cells SelectedCells() const override;
  std::vector<double> SequenceWidths(double* shownTotal) const override;
  std::vector<double> KeptWidths() const override;
  bool AskDragChoice() override;
  int GetTimelinePosition() const;
  wxString GetPercentText() const;
  wxString GetSequenceText() const;
  // Grid row of the last cell click; rows count from 1.
  int GetSelectedRow() const { return m_nSelectedRow; }
  void SetSelectedRow(int row) { m_nSelectedRow = row; }
  // An object's row went from the table: the selected row moves up one.
  void ObjectRowRemoved() { --m_nSelectedRow; }
  // The Ctrl key held or released, as the view's key handlers see it.
  bool IsCtrlDown() const { return m_bCtrlDown; }
  void SetCtrlDown(bool down) { m_bCtrlDown = down; }
  // The last answer of the "Animation At 100%" question, which the
  // dialog's buttons write.
  int GetDragChoice() const override { return m_nDragChoice; }
  void SetDragChoice(int choice) override { m_nDragChoice = choice; }
  // Width of each sequence column in pixels, indexed by sequence, as the
  // last layout or drag left it.
  const std::vector<int>& GetColumnWidths() const override { return m_columnWidths; }
  // The width kept for one sequence's column; the grid's column is left
  // as it is.
  void SetColumnWidth(int sequence, int width) override {
    m_columnWidths.at(static_cast<size_t>(sequence)) = width;
  }

 private:
  void OnSize(wxSizeEvent& event);
  void OnGridMessage(CWndMessageEvent& event);
  void OnCellClick(LPARAM lParam);
  void OnCellDoubleClick();
  // The object rows' cells given to the grid as it draws them.
  void SetUpCells();
  // The cells read from the document's records from now on; without one,
  // the cells on the screen kept as they are.
  void ShowCellsOf(CPlorvaneDoc* doc);
  // A refresh after an edit of the sequences first to last (-1: the
  // initial column; first above last: none) or, with edited, of those
  // objects' records: the rows and columns brought to the document's, the
  // headers, widths and colours, and the table drawn again. The cells are
  // read from the records as they are drawn, so the refresh costs the rows
  // on the screen, whatever the edit touched.
  void RefreshSequences(int first, int last, const std::vector<CQor3DObject*>* edited = nullptr);
  // The columns and kept widths follow a sequence that came at the index,
  // went from it, or two that swapped.
  void SequenceInserted(int sequence);
  void SequenceRemoved(int sequence);
  void SequencesSwapped(int first, int second);
  // The selected column follows the document's selected sequence.
  void FollowSelectedSequence();
  // A column for the sequence inserted at the index, or the sequence's
  // column removed, the other columns moving with their cells; the
  // refresh that follows writes what the move changed.
  void InsertSequenceColumn(int sequence);
  void RemoveSequenceColumn(int sequence);
  void WriteHeadersAndWidths();
  // The current animation's sequence count, 0 without one.
  int SequenceCount() const;
  // Keeps the selected column on a column that exists.
  void ClampSelection();
  // Walks the non-null objects numbering them from 1: the object numbered
  // row is selected (toggled, or just selected), the selected ones are
  // counted and the scene's selection is set from them. Returns that
  // object, or null.
  CQor3DObject* SelectRowObject(int row, bool toggle);

  CQor3DAnimation* CurrentAnimation() const;

  // The next RefreshGrid lays the sequence columns out anew from the
  // sequence lengths, then clears it.
  bool m_bRelayoutColumns = true;
  int m_nSelectedColumn = kInitialColumn;
  int m_nSelectedRow = -1;
  // Nothing here reads it.
  bool m_bCtrlDown = false;
  int m_nDragChoice = 0;
  std::vector<int> m_columnWidths;
  CPlorvaneDoc* m_pDocument = nullptr;
  CGXTavrikGridWnd* m_pGrid = nullptr;
  wxGauge* m_ctrlTimeline = nullptr;
  wxStaticText* m_percent = nullptr;
  wxStaticText* m_sequence = nullptr;
  std::unique_ptr<CPaneKeyFilter> m_keyFilter;
  InitialPositionEditor m_initialPositionEditor;
  StepEditor m_stepEditor;
  DragDialogFactory m_dragDialogFactory;
  // The object rows' cells, read from the records as the grid draws them,
  // with the colours of the last paint.
  std::unique_ptr<CAnimationGridCells> m_cells;
};
