#pragma once
// The real frame at a laptop's and a desktop's size, at the top left of the
// tests' own screen, with a new document, and a person's hands on it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DocumentFixture.h"
#include "RealInput.h"
#include "RibbonDriver.h"

class InputTest : public DocumentTest, public ::testing::WithParamInterface<wxSize> {
 public:
  // "1280x800" for the test names.
  static std::string SizeName(const ::testing::TestParamInfo<wxSize>& info) {
    return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
  }

 protected:
  void SetUp() override {
    wxConfigBase::Get()->DeleteAll();
    m_frame = MakeFrame(wxRect(wxPoint(0, 0), GetParam()));
    m_input = std::make_unique<RealInput>();
    m_ribbon = std::make_unique<RibbonDriver>(m_frame, *m_input);
    m_input->Settle(200);
    ASSERT_EQ(m_frame->GetSize(), GetParam());
    ASSERT_NO_FATAL_FAILURE(OpenNewDocument());
    // The keyboard goes to the frame, as to the window a person works in.
    m_frame->Raise();
    m_input->MoveTo(m_frame->GetScreenRect().GetPosition() + GetParam() / 2);
    m_input->Settle(100);
  }
  void TearDown() override {
    m_ribbon.reset();
    DocumentTest::TearDown();
    m_input.reset();
  }

  std::unique_ptr<RealInput> m_input;
  std::unique_ptr<RibbonDriver> m_ribbon;
};

// Every input test runs at both sizes.
#define INPUT_TEST_SIZES(Fixture)                                                                    \
  INSTANTIATE_TEST_SUITE_P(Sizes, Fixture, ::testing::Values(wxSize(1280, 800), wxSize(1920, 1080)), \
                           InputTest::SizeName)
