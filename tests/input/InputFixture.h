#pragma once
// The real frame at a laptop's and a desktop's size, at the top left of the
// tests' own screen, with a new document, and a person's hands on it.

#include <gtest/gtest.h>

#include <wx/filehistory.h>

#include <memory>
#include <string>
#include <vector>

#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CDockableDialogWrapper.h"
#include "CGXTavrikGridWnd.h"
#include "CNewAnimationDefinitionDlg.h"
#include "DocumentFixture.h"
#include "GridDriver.h"
#include "MenuBarDriver.h"
#include "PaneDriver.h"
#include "RealInput.h"
#include "RibbonDriver.h"
#include "ViewProjection.h"

class InputTest : public DocumentTest, public ::testing::WithParamInterface<wxSize> {
 public:
  // "1280x800" for the test names.
  static std::string SizeName(const ::testing::TestParamInfo<wxSize>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
  }

 protected:
  void SetUp() override {
    wxConfigBase::Get()->DeleteAll();
    m_frame = MakeFrame(wxRect(wxPoint(0, 0), GetParam()), &m_history);
    m_input = std::make_unique<RealInput>();
    m_ribbon = std::make_unique<RibbonDriver>(m_frame, *m_input);
    m_panes = std::make_unique<PaneDriver>(m_frame, *m_input);
    m_grid = std::make_unique<GridDriver>(m_frame->GetAnimationControllerDlg()->GetGrid(), *m_input);
    m_menus = std::make_unique<MenuBarDriver>(m_frame, *m_input);
    ASSERT_TRUE(WaitForFrameShown());
    ASSERT_NO_FATAL_FAILURE(OpenNewDocument());
    // The keyboard goes to the frame, as to the window a person works in.
    m_frame->Raise();
    m_input->MoveTo(m_frame->GetScreenRect().GetPosition() + GetParam() / 2);
    ASSERT_TRUE(m_input->WaitFor([&] { return m_frame->IsActive(); }, "the keyboard to go to the frame"));
  }
  void TearDown() override {
    m_menus.reset();
    m_grid.reset();
    m_panes.reset();
    m_ribbon.reset();
    DocumentTest::TearDown();
    m_input.reset();
  }

  // The frame on the screen at the top left, at the test's size.
  bool WaitForFrameShown() {
    return m_input->WaitFor(
        [&] {
          return m_frame->IsShownOnScreen() && m_frame->GetScreenRect() == wxRect(wxPoint(0, 0), GetParam());
        },
        "the frame to show at the top left at its size");
  }

  // The objects of the scene's list, in order.
  std::vector<CQor3DObject*> Objects() const {
    std::vector<CQor3DObject*> objects;
    CQor3DObjectList* list = m_doc->GetScene()->GetObjectList();
    for (double i = 0; i < list->GetSize(); i += 1)
      if (CQor3DObject* object = list->GetAt(i)) objects.push_back(object);
    return objects;
  }
  std::vector<CQor3DObject*> Selected() const {
    std::vector<CQor3DObject*> selected;
    for (CQor3DObject* object : Objects())
      if (object->IsSelected()) selected.push_back(object);
    return selected;
  }
  CQor3DObject* LastObject() const {
    const std::vector<CQor3DObject*> objects = Objects();
    return objects.empty() ? nullptr : objects.back();
  }
  // An object added with its ribbon button; null when none came.
  CQor3DObject* AddWithRibbon(int command) {
    const size_t before = Objects().size();
    EXPECT_TRUE(m_ribbon->Click(command)) << m_ribbon->LastWhy();
    return Objects().size() == before + 1 ? LastObject() : nullptr;
  }
  // Puts an object somewhere else on the floor, with its initial spot: the
  // set-up of a test, not what it tests.
  void PlaceAt(CQor3DObject* object, double x, double z) {
    object->SetPositionX(x);
    object->SetPositionZ(z);
    if (CQor3DAnimationInitialSpot* spot = m_doc->GetCurrentAnimation()->FindSpot(object)) {
      spot->m_x = x;
      spot->m_z = z;
    }
    m_view->Render();
  }
  // Where the view shows the object's centre, on the screen.
  wxPoint ScreenPointOf(CQor3DObject* object) {
    const wxPoint at =
        ProjectedInView(m_view, object->GetPositionX(), object->GetPositionY(), object->GetPositionZ());
    EXPECT_TRUE(wxRect(m_view->GetClientSize()).Contains(at))
        << "the view does not show the object at " << object->GetPositionX() << ", " << object->GetPositionY()
        << ", " << object->GetPositionZ() << ": " << at.x << ", " << at.y;
    return m_view->ClientToScreen(at);
  }
  // Clicks the object where the view shows it.
  void ClickObject(CQor3DObject* object, int modifiers = wxMOD_NONE) {
    m_input->Click(ScreenPointOf(object), wxMOUSE_BTN_LEFT, modifiers);
  }
  // Clicks where the view shows the world point.
  void ClickAt(double x, double y, double z, int modifiers = wxMOD_NONE) {
    const wxPoint at = ProjectedInView(m_view, x, y, z);
    EXPECT_TRUE(wxRect(m_view->GetClientSize()).Contains(at))
        << "the view does not show " << x << ", " << y << ", " << z;
    m_input->Click(m_view->ClientToScreen(at), wxMOUSE_BTN_LEFT, modifiers);
  }

  // The Animation Controller's tab clicked, its grid on the screen.
  void ShowAnimationController() {
    EXPECT_TRUE(m_panes->ClickTab(m_frame->GetAnimationControllerPane()));
    m_input->WaitFor([&] { return m_frame->GetAnimationControllerDlg()->GetGrid()->IsShownOnScreen(); },
                     "the Animation Controller's grid to show");
  }

  // The recent documents of the File menu.
  wxFileHistory m_history{4, wxID_FILE1};
  std::unique_ptr<RealInput> m_input;
  std::unique_ptr<RibbonDriver> m_ribbon;
  std::unique_ptr<PaneDriver> m_panes;
  std::unique_ptr<GridDriver> m_grid;
  std::unique_ptr<MenuBarDriver> m_menus;
};

// Every input test runs at both sizes.
#define INPUT_TEST_SIZES(Fixture)                                                                    \
  INSTANTIATE_TEST_SUITE_P(Sizes, Fixture, ::testing::Values(wxSize(1280, 800), wxSize(1920, 1080)), \
                           InputTest::SizeName)
