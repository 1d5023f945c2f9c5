#pragma once
// The Animation Controller pane's dialog: the current animation as a table
// of the scene's objects against the initial positions and the sequences,
// the play progress with its percentage, and the current sequence. A click
// in a cell selects a sequence and toggles the row's object, a double click
// edits the object's initial position or its step, and while playing the
// progress follows the play position.

#include <wx/panel.h>

#include <functional>
#include <memory>
#include <vector>

#include "CPtrArray.h"
#include "CString.h"
#include "CTypedPtrArray.h"
#include "GridWinTypes.h"

class CGXStyle;
class CGXTavrikGridWnd;
class CPaneKeyFilter;
class CPlorvaneDoc;
class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSimulStep;
class CQor3DObject;
class CWndMessageEvent;
class wxGauge;
class wxStaticText;

class CNewAnimationDefinitionDlg : public wxPanel {
 public:
  static constexpr int IDD = 1911;
  static constexpr int IDC_GRID = 6037;
  static constexpr int IDC_PROGRESS = 6071;
  static constexpr int IDC_PERCENT = 6072;
  static constexpr int IDC_CURRENT_SEQUENCE = 6073;
  // The column of the initial positions; sequence s is column s + 3.
  static constexpr int kInitialColumn = 2;
  static constexpr int kFirstSequenceColumn = 3;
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
  // edit counts as cancelled.
  using InitialPositionEditor = std::function<bool(
      CQor3DAnimationInitialSpot* spot, ObjectArray& selected, CQor3DAnimation* animation,
      const double* pastePosition, const double* pasteRotation, const double* pasteSize, const double* pasteMatrix)>;
  using StepEditor =
      std::function<bool(CQor3DAnimationSimulStep* step, ObjectArray& selected, int sequence,
                         CQor3DAnimation* animation, const double* pastePosition, const CString& caption)>;

  explicit CNewAnimationDefinitionDlg(wxWindow* parent);
  ~CNewAnimationDefinitionDlg() override;

  // The document shown; null is only stored and the table keeps what it
  // shows.
  void SetDocument(CPlorvaneDoc* doc);
  CPlorvaneDoc* GetDocument() const { return m_pDocument; }
  CGXTavrikGridWnd* GetGrid() const { return m_pGrid; }

  // The whole table anew: rows, columns, cells, row heights, headers,
  // column widths (from the lengths after a relayout request) and colours.
  void RefreshGrid();
  // The texts of the cells there are, the headers and the widths kept, then
  // the colours; then empty sequences go.
  void RebuildGrid();
  void SelectInitialColumn();
  // Every object into its state at the end of the selected sequence (at the
  // start for the initial positions), and one frame drawn.
  void ShowSelectedColumn();
  // Registers every object of the scene with every animation.
  void RegisterSceneObjects();
  // Play position in thousandths of the animation, and the index of the
  // sequence that holds it.
  void UpdateTimeline(double position, int sequence);
  // Colours the header row, the name column, the selected column and the
  // selected objects' cells.
  void PaintGrid();
  // Deletes every sequence of length exactly 0, with its width entry.
  void RemoveEmptySequences();
  // The grid's notifications and every other command sent to the pane:
  // true when the pane took it.
  bool OnCommand(WPARAM wParam, LPARAM lParam);
  // Lengths from the dragged column widths. Called for every release of the
  // left button over the grid.
  void OnSequenceColumnResized();
  // Consumes every key press and release aimed at the pane or a window in
  // it; true when the event was consumed.
  bool PreTranslateMessage(wxEvent& event);

  void SetInitialPositionEditor(InitialPositionEditor editor) { m_initialPositionEditor = std::move(editor); }
  void SetStepEditor(StepEditor editor) { m_stepEditor = std::move(editor); }

  int GetSelectedColumn() const { return m_nSelectedColumn; }
  int GetTimelinePosition() const;
  wxString GetPercentText() const;
  wxString GetSequenceText() const;

  // The next RefreshGrid lays the sequence columns out anew from the
  // sequence lengths, then clears it.
  bool m_bRelayoutColumns = true;
  int m_nSelectedColumn = kInitialColumn;
  // Grid row of the last cell click; rows count from 1.
  int m_nSelectedRow = -1;
  // The percent of Insert and Set Percentage.
  double m_dPercent = 10.0;
  // Held Ctrl key, set by the view's key handlers; nothing here reads it.
  bool m_bCtrlDown = false;
  // The last answer of the "Animation At 100%" question.
  int m_nDragChoice = 0;
  // Width of each sequence column in pixels, indexed by sequence.
  std::vector<int> m_columnWidths;

 private:
  void OnSize(wxSizeEvent& event);
  void OnGridMessage(CWndMessageEvent& event);
  void OnCellClick(LPARAM lParam);
  void OnCellDoubleClick();
  // The grid's name and initial columns and their headers as set up.
  void SetUpFixedColumns();
  // Object rows' cells: the pane's one cell style with the interior given.
  CGXStyle CellStyle(COLORREF interior) const;
  void WriteCells(bool wholeStyle);
  void WriteHeadersAndWidths();
  // The current animation's sequence count, 0 without one.
  int SequenceCount() const;
  // Keeps the selected column and the document's sequence index on a
  // column and a sequence that exist.
  void ClampSelection();
  // Walks the non-null objects numbering them from 1: the object numbered
  // row is selected (toggled, or just selected), the selected ones are
  // counted and the scene's selection is set from them. Returns that
  // object, or null.
  CQor3DObject* SelectRowObject(int row, bool toggle);

  CPlorvaneDoc* m_pDocument = nullptr;
  CGXTavrikGridWnd* m_pGrid = nullptr;
  wxGauge* m_ctrlTimeline = nullptr;
  wxStaticText* m_percent = nullptr;
  wxStaticText* m_sequence = nullptr;
  std::unique_ptr<CPaneKeyFilter> m_keyFilter;
  InitialPositionEditor m_initialPositionEditor;
  StepEditor m_stepEditor;
};
