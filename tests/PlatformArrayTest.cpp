/*
 * Tests the array containers: CTypedPtrArray over CPtrArray, CArray<int>, CStringArray and
 * CPtrArray. It checks that indices outside the array throw CInvalidArgException and that
 * inserting and removing shift the remaining elements. It also checks that sizing, appending,
 * copying and reserving keep the contents.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "CArray.h"
#include "CPtrArray.h"
#include "CStringArray.h"
#include "CTypedPtrArray.h"

namespace {

struct Thing {
  int id;
};
using ThingArray = CTypedPtrArray<CPtrArray, Thing*>;

// Null entries show up as 0, so the gaps left by growth can be seen.
std::vector<int> Ids(const ThingArray& a) {
  std::vector<int> ids;
  for (Thing* t : a) ids.push_back(t ? t->id : 0);
  return ids;
}

TEST(PlatformArrayTest, EveryIndexOutsideTheArrayThrows) {
  ThingArray a;
  Thing t{1};
  a.Add(&t);
  a.Add(&t);
  // One lambda per way of reaching an element. Each is called with -1, with the size (2) and with
  // a very large index.
  const std::function<void(int)> uses[] = {
      [&](int i) { a.GetAt(i); }, [&](int i) { a.SetAt(i, &t); },      [&](int i) { a.ElementAt(i); },
      [&](int i) { a[i]; },       [&](int i) { std::as_const(a)[i]; }, [&](int i) { a.RemoveAt(i); },
  };
  for (const auto& use : uses) {
    for (int bad : {-1, 2, 1 << 30}) EXPECT_THROW(use(bad), CInvalidArgException) << bad;
  }
  // Removing 2 elements from index 1 would run past the end; counts of -1 and 0x7fffffff are out
  // of range as well.
  EXPECT_THROW(a.RemoveAt(1, 2), CInvalidArgException);
  EXPECT_THROW(a.RemoveAt(0, -1), CInvalidArgException);
  EXPECT_THROW(a.RemoveAt(1, 0x7fffffff), CInvalidArgException);
  EXPECT_THROW(a.InsertAt(-1, &t), CInvalidArgException);
  EXPECT_THROW(a.SetSize(-1), CInvalidArgException);
  // None of the failed calls changed the array.
  EXPECT_EQ(a.GetSize(), 2);
  CStringArray empty;
  EXPECT_THROW(empty[0], CInvalidArgException);
  EXPECT_EQ(empty.GetUpperBound(), -1);
}

TEST(PlatformArrayTest, InsertAndRemoveShiftTheRest) {
  Thing t1{1}, t2{2}, t3{3}, t9{9};
  ThingArray a;
  EXPECT_EQ(a.Add(&t1), 0);
  EXPECT_EQ(a.Add(&t3), 1);
  a.InsertAt(1, &t2);
  EXPECT_EQ(Ids(a), (std::vector<int>{1, 2, 3}));
  // A count of 2 inserts two copies of the same pointer.
  a.InsertAt(0, &t9, 2);
  EXPECT_EQ(Ids(a), (std::vector<int>{9, 9, 1, 2, 3}));
  a.InsertAt(a.GetSize(), &t1);
  EXPECT_EQ(Ids(a), (std::vector<int>{9, 9, 1, 2, 3, 1}));
  // Past the end the array first grows with nulls.
  a.InsertAt(8, &t2);
  // The size was 6, so inserting at index 8 fills indices 6 and 7 with nulls.
  EXPECT_EQ(Ids(a), (std::vector<int>{9, 9, 1, 2, 3, 1, 0, 0, 2}));
  a.RemoveAt(0, 2);
  EXPECT_EQ(Ids(a), (std::vector<int>{1, 2, 3, 1, 0, 0, 2}));
  a.RemoveAt(3);
  EXPECT_EQ(Ids(a), (std::vector<int>{1, 2, 3, 0, 0, 2}));
  a.RemoveAt(5);
  // After removing index 5 the array is {1, 2, 3, 0, 0}; removing 3 elements from index 2 leaves
  // {1, 2}.
  a.RemoveAt(2, 3);
  EXPECT_EQ(Ids(a), (std::vector<int>{1, 2}));
  EXPECT_EQ(a.GetUpperBound(), 1);
  a.RemoveAll();
  EXPECT_TRUE(a.IsEmpty());
}

TEST(PlatformArrayTest, SizingCopyingAndAppending) {
  CArray<int> a;
  a.SetSize(3);
  EXPECT_EQ(a.GetCount(), 3);
  EXPECT_EQ(a[2], 0);
  a[1] = 5;
  a.ElementAt(2) = 6;
  a.SetSize(2);
  EXPECT_EQ(a.GetSize(), 2);
  // Append returns the index of the first appended element, here the old size 2.
  EXPECT_EQ(a.Append(a), 2);  // appending itself doubles it
  EXPECT_EQ(std::vector<int>(a.GetData(), a.GetData() + a.GetSize()), (std::vector<int>{0, 5, 0, 5}));
  CArray<int> b;
  b.Add(7);
  // Copy replaces the 7 that b held, rather than appending to it.
  b.Copy(a);
  EXPECT_EQ(b.GetSize(), 4);
  // An element of the array itself may be inserted.
  a.InsertAt(0, a[1], 2);
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{5, 5, 0, 5, 0, 5}));
  // Room made keeps the elements; adding up to it moves none of them.
  a.Reserve(100);
  EXPECT_EQ(std::vector<int>(a.begin(), a.end()), (std::vector<int>{5, 5, 0, 5, 0, 5}));
  const int* room = a.GetData();
  // 6 + 94 = 100, exactly the room reserved. The last element added, 93, lands at index 99.
  for (int i = 0; i < 94; ++i) a.Add(i);
  EXPECT_EQ(a.GetData(), room);
  EXPECT_EQ(a[99], 93);
  EXPECT_THROW(a.Reserve(-1), CInvalidArgException);

  CStringArray names;
  names.Add("a");
  names.SetSize(2);
  EXPECT_TRUE(names[1].IsEmpty());
  CPtrArray pointers;
  pointers.SetSize(2);
  EXPECT_EQ(pointers.GetAt(1), nullptr);
}

}  // namespace
