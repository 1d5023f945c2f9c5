#pragma once
// The Animation Controller on the real frame with the "Animation At 100%"
// dialog answered from a script: each question runs the real dialog's
// set-up and presses the scripted button, without a modal loop.

#include <wx/combobox.h>

#include <deque>
#include <initializer_list>
#include <memory>
#include <vector>

#include "AnimationControllerFixture.h"
#include "CAnimationDragDlg.h"
#include "MessageBoxRecorder.h"

class ScriptedDragDlg : public CAnimationDragDlg {
 public:
  // Whether all four buttons showed is appended to allShown.
  ScriptedDragDlg(CNewAnimationDefinitionDlg* owner, int button, std::vector<bool>* allShown)
      : CAnimationDragDlg(owner), m_button(button), m_allShown(allShown) {}

  int DoModal() override {
    OnInitDialog();
    m_allShown->push_back(FindWindow(IDC_RESCALE_NEIGHBOR)->IsShown() &&
                          FindWindow(IDC_STOP_AT_100)->IsShown());
    wxCommandEvent click(wxEVT_BUTTON, m_button);
    wxWindow* button = FindWindow(m_button);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
    return Result();
  }

 private:
  int m_button;
  std::vector<bool>* m_allShown;
};

class SequenceEditingTest : public AnimationControllerTest {
 protected:
  static constexpr int kNeighbor = CAnimationDragDlg::IDC_RESCALE_NEIGHBOR;
  static constexpr int kAll = CAnimationDragDlg::IDC_RESCALE_ALL;
  static constexpr int kStop = CAnimationDragDlg::IDC_STOP_AT_100;
  static constexpr int kCancel = CAnimationDragDlg::IDC_CANCEL;

  void SetUp() override {
    AnimationControllerTest::SetUp();
    m_pane->SetDragDialogFactory(
        [this](CNewAnimationDefinitionDlg* owner) -> std::unique_ptr<CAnimationDragDlg> {
          ++m_asked;
          // An unscripted question is a failure; it is answered with Cancel.
          EXPECT_FALSE(m_buttons.empty()) << "unexpected question";
          const int button = m_buttons.empty() ? kCancel : m_buttons.front();
          if (!m_buttons.empty()) m_buttons.pop_front();
          return std::make_unique<ScriptedDragDlg>(owner, button, &m_allShown);
        });
  }

  // A new document with the objects named and sequences of the lengths,
  // laid out anew.
  void Build(std::initializer_list<double> lengths, int objects = 2) {
    ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
    m_objects.clear();
    for (int i = 0; i < objects; ++i) m_objects.push_back(AddCube(i == 0 ? "A" : i == 1 ? "B" : "C"));
    for (double length : lengths) AddSequence(length);
    Relayout();
    m_asked = 0;
  }

  std::vector<double> Lengths() const {
    std::vector<double> out;
    CQor3DAnimation* animation = m_doc->GetCurrentAnimation();
    out.reserve(static_cast<size_t>(animation->GetSequenceCount()));
    for (int i = 0; i < animation->GetSequenceCount(); ++i)
      out.push_back(animation->GetSequenceAt(i)->GetLength());
    return out;
  }

  CQor3DAnimationSequence* Sequence(int i) const { return m_doc->GetCurrentAnimation()->GetSequenceAt(i); }

  // Drags the right border of a column in the header row by dx pixels and
  // releases the button there.
  void DragBorder(int col, int dx) {
    Spot press = CellSpot(0, col, m_grid->GetColWidth(static_cast<ROWCOL>(col)) - 1);
    Spot release = press;
    release.local.x += dx;
    SendMouse(press, wxEVT_LEFT_DOWN, true);
    SendMouse(release, wxEVT_LEFT_UP, false);
  }

  void Answer(const std::vector<int>& buttons) { m_buttons.assign(buttons.begin(), buttons.end()); }

  void Select(int column) {
    m_pane->SetSelectedColumn(column);
    m_doc->SetSequenceIndex(column >= 3 ? column - 3 : -1);
  }

  std::deque<int> m_buttons;
  int m_asked = 0;
  std::vector<bool> m_allShown;
  std::vector<CQor3DObject*> m_objects;
};

// Lengths compared with a tolerance for the sums and quotients on the way.
#define EXPECT_LENGTHS(actual, ...)                                                                       \
  do {                                                                                                    \
    const std::vector<double> expected_ = __VA_ARGS__;                                                    \
    const std::vector<double> actual_ = (actual);                                                         \
    ASSERT_EQ(actual_.size(), expected_.size());                                                          \
    for (size_t k_ = 0; k_ < expected_.size(); ++k_) EXPECT_NEAR(actual_[k_], expected_[k_], 1e-9) << k_; \
  } while (0)
