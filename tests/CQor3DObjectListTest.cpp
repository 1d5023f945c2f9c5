/*
 * Checks the list that takes double indexes. Indexes are truncated toward zero. An index out of
 * range, NaN or far too large throws CInvalidArgException and leaves the list as it was. SetAt and
 * RemoveAt never delete what they drop, and RemoveAll deletes only after SetNotOwning(false). The
 * deaths counter is read as the number of CountedObjects destroyed.
 */
#include <gtest/gtest.h>

#include <limits>

#include "CInvalidArgException.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"

#include "CountedObject.h"

namespace {

// 2.9 truncates to 2 and -0.5 to 0. Because it truncates rather than floors, -0.5 reaches the
// first entry instead of throwing.
TEST(CQor3DObjectListTest, DoubleIndexIsTruncatedTowardZero) {
  int deaths = 0;
  CountedObject a(&deaths), b(&deaths), c(&deaths);
  CQor3DObjectList list;
  EXPECT_EQ(list.GetSize(), 0.0);
  list.Add(&a);
  list.Add(&b);
  list.Add(&c);
  EXPECT_EQ(list.GetSize(), 3.0);
  EXPECT_EQ(list.GetAt(2.9), &c);
  EXPECT_EQ(list.GetAt(-0.5), &a);
  EXPECT_EQ(list.GetAt(1.0), &b);
}

TEST(CQor3DObjectListTest, OutOfRangeIndexThrowsAndChangesNothing) {
  int deaths = 0;
  CountedObject a(&deaths);
  CQor3DObjectList list;
  list.Add(&a);
  // -1.0 and 1.0 sit just outside a one-entry list. NaN and 1e300 have no int value at all, and
  // each of the three calls must still refuse them.
  for (double index : {-1.0, 1.0, 7.5, std::numeric_limits<double>::quiet_NaN(), 1e300}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(list.GetAt(index), CInvalidArgException);
    EXPECT_THROW(list.SetAt(index, nullptr), CInvalidArgException);
    EXPECT_THROW(list.RemoveAt(index), CInvalidArgException);
  }
  EXPECT_EQ(list.GetSize(), 1.0);
  EXPECT_EQ(list.GetAt(0.0), &a);
}

TEST(CQor3DObjectListTest, SetAtAndRemoveAtLeaveObjectsAlive) {
  int deaths = 0;
  CountedObject a(&deaths), b(&deaths);
  CQor3DObjectList list;
  list.Add(&a);
  list.Add(nullptr);
  list.Add(&b);
  list.SetAt(0.0, nullptr);
  // After SetAt the list holds nullptr, nullptr, &b. Removing index 1 drops the middle null and
  // leaves nullptr then &b.
  list.RemoveAt(1.0);
  EXPECT_EQ(list.GetSize(), 2.0);
  EXPECT_EQ(list.GetAt(0.0), nullptr);
  EXPECT_EQ(list.GetAt(1.0), &b);
  EXPECT_EQ(deaths, 0);
}

TEST(CQor3DObjectListTest, RemoveAllDeletesOnlyWhenOwning) {
  int deaths = 0;
  CountedObject kept(&deaths);
  {
    CQor3DObjectList list;  // the program's lists never own their objects
    list.Add(&kept);
    list.RemoveAll();
    EXPECT_EQ(list.GetSize(), 0.0);
    // Added again so that the list's own destruction at the brace is also checked not to delete
    // kept.
    list.Add(&kept);
  }
  EXPECT_EQ(deaths, 0);

  CQor3DObjectList owning;
  owning.SetNotOwning(false);
  owning.Add(new CountedObject(&deaths));
  // A null entry sits among the owned ones; deaths ends at 2, one for each heap object.
  owning.Add(nullptr);
  owning.Add(new CountedObject(&deaths));
  owning.RemoveAll();
  EXPECT_EQ(deaths, 2);
  EXPECT_EQ(owning.GetSize(), 0.0);
}

TEST(CQor3DObjectListTest, DetachAllDeletesNothingEvenWhenOwning) {
  int deaths = 0;
  CountedObject a(&deaths);
  CQor3DObjectList list;
  list.SetNotOwning(false);
  list.Add(&a);
  // DetachAll empties even an owning list, and a lives on the stack.
  list.DetachAll();
  EXPECT_EQ(list.GetSize(), 0.0);
  EXPECT_EQ(deaths, 0);
}

}  // namespace
