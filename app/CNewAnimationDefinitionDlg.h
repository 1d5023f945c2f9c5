#pragma once
// The Animation Controller pane's dialog: the play progress, its percentage,
// the current sequence, and the place of the animation grid.

#include <wx/panel.h>

class CPlorvaneDoc;
class wxGauge;
class wxStaticText;

class CNewAnimationDefinitionDlg : public wxPanel {
 public:
  static constexpr int IDD = 1911;
  static constexpr int IDC_GRID = 6037;
  static constexpr int IDC_PROGRESS = 6071;
  static constexpr int IDC_PERCENT = 6072;
  static constexpr int IDC_CURRENT_SEQUENCE = 6073;
  // The column of the initial positions.
  static constexpr int kInitialColumn = 2;

  explicit CNewAnimationDefinitionDlg(wxWindow* parent);

  // The document whose current animation the pane shows; null clears it.
  void SetDocument(CPlorvaneDoc* doc);
  CPlorvaneDoc* GetDocument() const { return m_pDoc; }
  // Refills the grid from the document.
  void RefreshGrid();
  // Selects the initial-positions column (the document's sequence index -1).
  void SelectInitialColumn();
  int GetSelectedColumn() const { return m_nSelectedColumn; }
  // Play progress: position 0..1000, and the index of the sequence that
  // holds it.
  void UpdateTimeline(int position, int sequence);
  int GetTimelinePosition() const;
  wxString GetPercentText() const;
  wxString GetSequenceText() const;

  // Set around a refresh that lays the sequence columns out anew from the
  // sequence lengths.
  bool m_bRelayoutColumns = false;

 private:
  CPlorvaneDoc* m_pDoc = nullptr;
  int m_nSelectedColumn = kInitialColumn;
  wxGauge* m_progress = nullptr;
  wxStaticText* m_percent = nullptr;
  wxStaticText* m_sequence = nullptr;
};
