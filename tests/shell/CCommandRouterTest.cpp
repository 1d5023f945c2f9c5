// The command routing without a window: targets asked in order, the update
// pass, and handlers that change the routing while they run.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCmdUI.h"
#include "CCommandRouter.h"
#include "CCommandTarget.h"

namespace {

// kCommand is handled by more than one target in these tests and kOther by one only, so routing
// order decides which target runs each.
const int kCommand = 40006;
const int kOther = 98;

// A target that records the commands it ran under its name.
class Target : public CCommandTarget {
 public:
  Target(std::string name, std::vector<std::string>& ran) : m_name(std::move(name)), m_ran(ran) {}
  // Handle registers a command whose action appends this target's name to the shared list, so
  // m_ran shows which target ran each routed command, in order.
  void Handle(int id) {
    AddCommand(id, [this] { m_ran.push_back(m_name); });
  }

 private:
  std::string m_name;
  std::vector<std::string>& m_ran;
};

class CommandRouterTest : public ::testing::Test {
 protected:
  std::vector<std::string> m_ran;
  Target m_view{"view", m_ran};
  Target m_doc{"doc", m_ran};
  Target m_frame{"frame", m_ran};
  CCommandRouter m_router;
};

TEST_F(CommandRouterTest, TheFirstTargetThatHandlesACommandRunsIt) {
  // The nullptr entry sits between the targets, yet routing still reaches doc; doc comes before
  // frame, so frame runs kOther only, and 99 finds no handler.
  m_router.SetTargets({&m_view, nullptr, &m_doc, &m_frame});
  m_doc.Handle(kCommand);
  m_frame.Handle(kCommand);
  m_frame.Handle(kOther);
  EXPECT_TRUE(m_router.Route(kCommand));
  EXPECT_TRUE(m_router.Route(kOther));
  EXPECT_FALSE(m_router.Route(99));
  EXPECT_EQ(m_ran, (std::vector<std::string>{"doc", "frame"}));
}

TEST_F(CommandRouterTest, UpdatesEnableHandledCommandsAndTheFirstUpdateHandlerDecides) {
  m_router.SetTargets({&m_view, &m_doc, &m_frame});
  struct Case {
    const char* name;
    bool handled;
    bool docRule;
    bool frameRule;
    bool enabled;
    bool checked;
  };
  // In "the document's rule" doc is asked before frame, so its disable and check win over frame's
  // enable; "a rule without a handler" shows a rule alone sets enabling.
  const Case cases[] = {
      {"nobody handles it", false, false, false, false, false},
      {"handled, no rule", true, false, false, true, false},
      {"the document's rule", true, true, true, false, true},
      {"the frame's rule", true, false, true, true, false},
      {"a rule without a handler", false, false, true, true, false},
  };
  // Each case takes a fresh id from 1001 on, so handlers and rules added by earlier cases never
  // reach it.
  int id = 1000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++id;
    if (c.handled) m_view.Handle(id);
    if (c.docRule)
      m_doc.AddUpdate(id, [](CCmdUI& ui) {
        ui.Enable(false);
        ui.SetCheck(1);
      });
    if (c.frameRule) m_frame.AddUpdate(id, [](CCmdUI& ui) { ui.Enable(true); });
    CCmdUI ui(id);
    m_router.Update(ui);
    ASSERT_TRUE(ui.GetEnabled().has_value());
    EXPECT_EQ(*ui.GetEnabled(), c.enabled);
    EXPECT_EQ(ui.GetChecked().value_or(false), c.checked);
    // None of these rules sets a text, so it stays unset after the update pass.
    EXPECT_FALSE(ui.GetText().has_value());
  }
}

TEST_F(CommandRouterTest, AHandlerMayChangeTheTargetsAndItsOwnHandlersWhileItRuns) {
  m_router.SetTargets({&m_view, &m_doc});
  // The running handler replaces its own kCommand handler and drops view from the routing; the
  // second route then reaches doc, and "second" runs only when view is asked directly.
  m_view.AddCommand(kCommand, [&] {
    m_ran.push_back("first");
    m_view.AddCommand(kCommand, [&] { m_ran.push_back("second"); });
    m_router.SetTargets({&m_doc});
  });
  m_doc.Handle(kCommand);
  EXPECT_TRUE(m_router.Route(kCommand));
  EXPECT_TRUE(m_router.Route(kCommand));
  EXPECT_EQ(m_ran, (std::vector<std::string>{"first", "doc"}));
  EXPECT_TRUE(m_view.OnCmdMsg(kCommand));
  EXPECT_EQ(m_ran.back(), "second");
}

TEST_F(CommandRouterTest, RangesHandEachCommandItsId) {
  std::vector<int> ids;
  // Bounds are inclusive: 205 and 210 route, 211 does not, and the handler receives the routed id.
  m_frame.AddCommandRange(205, 210, [&](int id) { ids.push_back(id); });
  // SetRadio marks only 207, which GetChecked reports as checked.
  m_frame.AddUpdateRange(205, 210, [](CCmdUI& ui) { ui.SetRadio(ui.GetID() == 207); });
  m_router.SetTargets({&m_frame});
  for (int id : {205, 207, 210}) EXPECT_TRUE(m_router.Route(id));
  EXPECT_FALSE(m_router.Route(211));
  EXPECT_EQ(ids, (std::vector<int>{205, 207, 210}));
  for (int id : {206, 207}) {
    CCmdUI ui(id);
    m_router.Update(ui);
    EXPECT_EQ(ui.GetChecked().value_or(false), id == 207) << id;
  }
}

}  // namespace
