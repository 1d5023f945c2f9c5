/*
 * Builds eight objects in a list, alternating cube and sphere, with pick ids 101 to 108, and keeps
 * a CSceneSelectionCounts over that list. One test runs a fixed series of steps that change
 * selection flags, list entries, group flags and ids. After each step the fixture walks the list
 * and checks that every query of the counts gives what the walk gives. Each step starts from the
 * state the earlier steps left.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "CQor3DCubeObject.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"
#include "CQor3DSphereObject.h"
#include "CQor3DTypeCode.h"
#include "CSceneSelectionCounts.h"

namespace {

// A list of cubes and spheres whose selection changes in every way the
// program changes it, step after step; after each step the kept counts
// must say what a walk over the list says.
class SelectionCountsTest : public ::testing::Test {
 protected:
  SelectionCountsTest() {
    for (int i = 0; i < 8; ++i) {
      // Odd indices make spheres and even ones cubes, so At(0), At(2), At(4) and At(6) are cubes.
      // The ids run from 101 for index 0 to 108 for index 7.
      if (i % 2)
        m_owned.push_back(std::make_unique<CQor3DSphereObject>());
      else
        m_owned.push_back(std::make_unique<CQor3DCubeObject>());
      m_owned.back()->SetPickId(101 + i);
      m_list.Add(m_owned.back().get());
    }
  }
  // Reads from m_owned and not from the list, so At(i) names the same object however the steps
  // edit the list.
  CQor3DObject* At(int i) { return m_owned[static_cast<size_t>(i)].get(); }

  // Builds every answer again from one ForEach pass, then compares each query of m_counts with it.
  void ExpectAsAWalkSays() {
    std::vector<CQor3DObject*> selected, rows;
    std::vector<size_t> selectedRows;
    std::map<int, int> types;
    int groups = 0;
    m_list.ForEach([&](CQor3DObject* object) {
      rows.push_back(object);
      if (!object->IsSelected()) return;
      selected.push_back(object);
      // The row just pushed is the current entry, so its index is size minus one.
      selectedRows.push_back(rows.size() - 1);
      ++types[object->GetTypeCode()];
      // IsGroup adds one for a group and nothing otherwise.
      groups += object->IsGroup();
    });
    EXPECT_EQ(m_counts.GetSelected(), selected);
    EXPECT_EQ(m_counts.GetSelectedRows(), selectedRows);
    ASSERT_EQ(m_counts.RowCount(), rows.size());
    // Goes one row past the end, so a row equal to RowCount must give nullptr.
    for (size_t row = 0; row <= rows.size(); ++row)
      EXPECT_EQ(m_counts.ObjectAtRow(row), row < rows.size() ? rows[row] : nullptr) << "row " << row;
    EXPECT_EQ(m_counts.GetSelectedCount(), static_cast<int>(selected.size()));
    // A type with no selected object reads as zero through the map's operator[].
    for (int type : {CQor3DTypeCode::kCube, CQor3DTypeCode::kSphere})
      EXPECT_EQ(m_counts.GetSelectedOfType(type), types[type]) << "type " << type;
    EXPECT_EQ(m_counts.GetSelectedGroups(), groups);
    EXPECT_EQ(m_counts.AnySelectedOfKind([](int type) { return type == CQor3DTypeCode::kSphere; }),
              types[CQor3DTypeCode::kSphere] > 0);
    // Ids 100 to 111 cover one id below the first, the eight listed ids and extra's 110. Ids that
    // no entry holds must give nullptr.
    for (double id = 100; id < 112; ++id) {
      CQor3DObject* first = nullptr;
      m_list.ForEach([&](CQor3DObject* object) {
        // Only the first match in list order counts. After At(3) takes 107, the same id as At(6),
        // FindById must return At(3), the earlier row.
        if (!first && object->GetPickId() == id) first = object;
      });
      EXPECT_EQ(m_counts.FindById(id), first) << "id " << id;
    }
  }

  std::vector<std::unique_ptr<CQor3DObject>> m_owned;
  CQor3DObjectList m_list;
  // Declared after m_list, so the list exists when the counts are built over it.
  CSceneSelectionCounts m_counts{m_list};
};

TEST_F(SelectionCountsTest, FollowEveryChangeOfFlagsListAndIds) {
  // Outside the list until a step adds it. It is a sphere, with an id no owned object holds.
  auto extra = std::make_unique<CQor3DSphereObject>();
  extra->SetPickId(110);
  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"nothing selected", [] {}},
      {"a cube selected", [&] { At(2)->SetSelected(true); }},
      {"a sphere too", [&] { At(5)->SetSelected(true); }},
      {"selected again, no change", [&] { At(5)->SetSelected(true); }},
      {"the cube deselected", [&] { At(2)->SetSelected(false); }},
      {"a selected object comes into the list",
       [&] {
         // Selected before it is added, so the counts must take in the flag of an object as it
         // enters the list.
         extra->SetSelected(true);
         m_list.Add(extra.get());
       }},
      {"a selected object leaves the list", [&] { m_list.RemoveAt(5); }},
      {"an entry replaced by another object", [&] { m_list.SetAt(0, At(5)); }},
      {"an entry emptied", [&] { m_list.SetAt(1, nullptr); }},
      {"a selected object becomes a group", [&] { extra->SetGroupFlag(true); }},
      {"an earlier object takes a later one's id", [&] { At(3)->SetPickId(107); }},
      {"the found object gives its id up", [&] { At(4)->SetPickId(140); }},
      {"an object no longer listed is selected", [&] { At(0)->SetSelected(true); }},
      {"a listed sphere deselected", [&] { extra->SetSelected(false); }},
      {"a group's flag cleared while deselected", [&] { extra->SetGroupFlag(false); }},
      {"a listed cube and sphere selected",
       [&] {
         At(2)->SetSelected(true);
         At(7)->SetSelected(true);
       }},
      {"more changes than are remembered",
       [&] {
         // There are 301 changes; the last, i = 300, is even, so At(6) ends up selected.
         for (int i = 0; i < 301; ++i) At(6)->SetSelected(i % 2 == 0);
         At(2)->SetSelected(false);
       }},
      {"an object listed twice", [&] { m_list.Add(At(3)); }},
      {"the object listed twice selected", [&] { At(3)->SetSelected(true); }},
      {"and deselected", [&] { At(3)->SetSelected(false); }},
      {"the list emptied", [&] { m_list.DetachAll(); }},
      {"filled again",
       [&] {
         // Adds only the eight owned objects; extra stays out of the list from here on.
         for (auto& object : m_owned) m_list.Add(object.get());
       }},
      {"each object deselected in turn",
       [&] {
         for (auto& object : m_owned) object->SetSelected(false);
       }},
  };
  // SCOPED_TRACE labels any failure with the name of the step that caused it.
  for (const auto& [what, step] : steps) {
    SCOPED_TRACE(what);
    step();
    ExpectAsAWalkSays();
  }
  // Leaves the list empty before the fixture's members are destroyed.
  m_list.DetachAll();
}

}  // namespace
