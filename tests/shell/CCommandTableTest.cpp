// The one table of commands, and the ribbon resource that names its
// elements after it: no window is made, the resource is read as XML.

#include <gtest/gtest.h>

#include <wx/defs.h>
#include <wx/xml/xml.h>

#include <set>
#include <string>

#include "CCommandTable.h"
#include "CResources.h"
#include "CommandIds.h"

namespace {

const int kLowestHighId = 32767;

TEST(CommandTableTest, EveryCommandIsDeclaredOnceUnderItsOwnName) {
  std::set<int> ids;
  std::set<std::string> names;
  for (const CCommandTable::Entry& entry : CCommandTable::Entries()) {
    EXPECT_TRUE(ids.insert(entry.id).second) << entry.name;
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
    EXPECT_EQ(std::string(entry.name).rfind("ID_", 0), 0u) << entry.name;
    ASSERT_EQ(CCommandTable::Find(entry.id), &entry);
    EXPECT_EQ(CCommandTable::FindByName(entry.name), &entry);
  }
  // The constants are the table's.
  EXPECT_EQ(CCommandTable::NameOf(ID_ADD_CUBE), "ID_ADD_CUBE");
  EXPECT_EQ(CCommandTable::LabelOf(ID_ADD_CUBE), "Cube");
  EXPECT_EQ(CCommandTable::LabelOf(ID_FILE_NEW), "&New\tCtrl+N");
  EXPECT_EQ(CCommandTable::NameOf(99), "");
  EXPECT_EQ(CCommandTable::FindByName("ID_NO_SUCH_COMMAND"), nullptr);
}

TEST(CommandTableTest, ResourceIdsStayBelowTheWindowLimitAndLeadBackToTheirCommands) {
  for (const CCommandTable::Entry& entry : CCommandTable::Entries()) {
    const int resource = CCommandTable::ResourceId(entry.id);
    EXPECT_LT(resource, kLowestHighId) << entry.name;
    if (entry.id < kLowestHighId) {
      EXPECT_EQ(resource, entry.id) << entry.name;
    }
    EXPECT_EQ(CCommandTable::CommandOf(resource), entry.id) << entry.name;
  }
  // The recent documents are the toolkit's file ids.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(CCommandTable::ResourceId(ID_FILE_MRU_FILE1 + i), wxID_FILE1 + i);
    EXPECT_EQ(CCommandTable::CommandOf(wxID_FILE1 + i), ID_FILE_MRU_FILE1 + i);
  }
  // An id that is no command stands for itself.
  EXPECT_EQ(CCommandTable::ResourceId(98), 98);
  EXPECT_EQ(CCommandTable::CommandOf(98), 98);
}

// Every button, menu item and control of the ribbon resource is named after a
// command and takes its label from the table; a caption names a command; a
// drop-down menu names a button.
TEST(CommandTableTest, TheRibbonResourceNamesEveryElementByItsCommand) {
  wxXmlDocument document;
  ASSERT_TRUE(document.Load(CResources::Folder() + "/ribbon.xrc"));
  std::set<wxString> buttons;
  std::set<wxString> dropDowns;
  int named = 0;
  std::vector<const wxXmlNode*> nodes = {document.GetRoot()};
  while (!nodes.empty()) {
    const wxXmlNode* node = nodes.back();
    nodes.pop_back();
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
      if (child->GetType() == wxXML_ELEMENT_NODE) nodes.push_back(child);
    if (node->GetName() != "object") continue;
    const wxString type = node->GetAttribute("class");
    const wxString name = node->GetAttribute("name");
    long number = 0;
    EXPECT_FALSE(name.ToLong(&number)) << "a bare number: " << name;
    bool hasLabel = false;
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
      hasLabel = hasLabel || child->GetName() == "label";
    wxString command;
    if (type == "button" || type == "wxMenuItem" || type == "wxCheckBox" || type == "wxComboBox" ||
        type == "wxTextCtrl") {
      command = name;
      if (type == "button") buttons.insert(name);
    } else if (name.StartsWith("caption_", &command)) {
    } else if (type == "wxMenu" && name.StartsWith("menu_ID_", &command)) {
      command = "ID_" + command;
      dropDowns.insert(command);
      continue;
    } else {
      continue;
    }
    const CCommandTable::Entry* entry = CCommandTable::FindByName(command);
    ASSERT_NE(entry, nullptr) << type << " " << name;
    EXPECT_FALSE(hasLabel) << name << ": the table gives the label";
    if (type != "wxComboBox" && type != "wxTextCtrl") {
      EXPECT_NE(*entry->label, '\0') << name;
    }
    ++named;
  }
  EXPECT_GT(named, 60);
  for (const wxString& menu : dropDowns) EXPECT_EQ(buttons.count(menu), 1u) << menu;
  EXPECT_EQ(dropDowns.size(), 4u);
}

}  // namespace
