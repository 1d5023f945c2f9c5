#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CArchiveException.h"
#include "CException.h"
#include "CInvalidArgException.h"
#include "CMemFile.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DObjectList.h"

namespace {

using Bytes = ArchiveBytes::Bytes;

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
const double kStepMatrix[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

ArchiveBytes& Matrix(ArchiveBytes& bytes, const double* m) {
  for (int i = 0; i < 16; ++i) bytes.Double(m[i]);
  return bytes;
}

// The records of one animation "Walk" with one placeholder spot and one
// sequence of one step, both naming object index `index`, with the fields a
// file of the version holds. Version 13 is what the writer writes.
Bytes AnimationRecord(int version, int index = 0) {
  ArchiveBytes b;
  // The spot's object is 2 x 4 x 6 and stands at (10, 2, 20): extents, centre,
  // largest extent three times, and the minimum plus half the largest.
  b.String("Walk").Doubles({2, 4, 6, 10, 2, 20, 6, 6, 6, 12, 3, 20});
  b.Int(1);  // spots
  b.Int(index).Bool(true).Doubles({10, 2, 20, 5, 6, 7, 2, 4, 6}).Bool(true);
  if (version >= 6) b.String("Run").Double(0.25);
  if (version >= 9) Matrix(b.Bool(true), kIdentity);
  if (version >= 12) b.Int(CQor3DAnimationInitialSpot::kFront);
  b.Int(1);  // sequences
  b.Double(0.4).Int(1);
  b.Int(index).Int(CQor3DAnimationSimulStep::kRotateAbout).Bool(false).Doubles({1, 2, 3, 4, 5, 6});
  if (version >= 6) b.String("Jump").Doubles({10, 90});
  if (version >= 9) Matrix(b.Bool(true), kStepMatrix);
  if (version >= 11) b.Bool(true).Double(2.5);
  return b.Get();
}

class CQor3DAnimationArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_object.SetSizeX(2);
    m_object.SetSizeY(4);
    m_object.SetSizeZ(6);
    m_objects.Add(&m_object);
  }

  // The animation that AnimationRecord(13) describes.
  void Fill(CQor3DAnimation& animation, CQor3DObject* object) {
    animation.SetName("Walk");
    auto* spot = CQor3DAnimationInitialSpot::Create(nullptr);
    spot->m_object = object;
    spot->m_visible = true;
    spot->m_x = 10, spot->m_y = 2, spot->m_z = 20;
    spot->m_rotX = 5, spot->m_rotY = 6, spot->m_rotZ = 7;
    spot->m_sizeX = 2, spot->m_sizeY = 4, spot->m_sizeZ = 6;
    spot->m_isPlaceholder = true;
    spot->SetNestedAnimation("Run", 0.25);
    spot->m_hasMatrix = true;
    spot->m_anchorFace = CQor3DAnimationInitialSpot::kFront;
    animation.AddSpot(spot);
    auto* sequence = CQor3DAnimationSequence::Create(nullptr, 0.4);
    auto* step = CQor3DAnimationSimulStep::Create(nullptr);
    step->Set(object, false, CQor3DAnimationSimulStep::kRotateAbout, 1, 2, 3, 4, 5, 6);
    step->SetNestedAnimation("Jump", 10, 90);
    step->SetMatrix(kStepMatrix);
    step->SetOptionFlag(true);
    step->SetOptionValue(2.5);
    sequence->InsertStepAt(0, step);
    animation.AddSequence(sequence);
  }

  CQor3DObject m_object;
  CQor3DObjectList m_objects;
};

TEST_F(CQor3DAnimationArchiveTest, WritesTheCurrentRecordWithFreshBounds) {
  CQor3DAnimation animation(nullptr);
  Fill(animation, &m_object);
  animation.SetBounds(99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99);
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { animation.Save(13, ar, m_objects); }),
            AnimationRecord(13));
}

TEST_F(CQor3DAnimationArchiveTest, AnObjectThatWasNotWrittenIsWrittenAsMinusOne) {
  CQor3DAnimation animation(nullptr);
  Fill(animation, &m_object);
  const CQor3DObjectList none;
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { animation.Save(13, ar, none); }),
            AnimationRecord(13, -1));
}

TEST_F(CQor3DAnimationArchiveTest, ReadsTheRecordsOfEveryVersion) {
  for (int version : {5, 6, 8, 9, 11, 12, 13}) {
    SCOPED_TRACE(version);
    CQor3DObject object;
    CQor3DObjectList objects;
    objects.Add(&object);
    CQor3DAnimation animation(nullptr);
    EXPECT_EQ(ArchiveBytes::Read(AnimationRecord(version),
                                 [&](CArchive& ar) { animation.Load(version, ar, objects); }),
              0u);
    EXPECT_EQ(animation.GetName(), CString("Walk"));
    EXPECT_EQ(animation.GetCubeCenterX(), 12);
    ASSERT_EQ(animation.GetSpotCount(), 1);
    ASSERT_EQ(animation.GetSequenceCount(), 1);

    const CQor3DAnimationInitialSpot* spot = animation.GetSpotAt(0);
    EXPECT_EQ(spot->m_object, &object);
    EXPECT_TRUE(object.IsNestedInAnimation());
    EXPECT_TRUE(spot->m_visible);
    EXPECT_EQ(spot->m_rotZ, 7);
    EXPECT_EQ(spot->m_sizeZ, 6);
    EXPECT_EQ(spot->m_nestedAnimationName, CString(version >= 6 ? "Run" : ""));
    EXPECT_EQ(spot->m_nestedAnimationTime, version >= 6 ? 0.25 : 0.0);
    EXPECT_EQ(spot->m_hasMatrix, version >= 9);
    EXPECT_EQ(spot->m_anchorFace,
              version >= 12 ? CQor3DAnimationInitialSpot::kFront : CQor3DAnimationInitialSpot::kNoFace);

    const CQor3DAnimationSequence* sequence = animation.GetSequenceAt(0);
    EXPECT_EQ(sequence->GetLength(), 0.4);
    ASSERT_EQ(sequence->GetStepCount(), 1);
    const CQor3DAnimationSimulStep* step = sequence->GetStepAt(0);
    EXPECT_EQ(step->GetObject(), &object);
    EXPECT_EQ(step->GetReplacement(), nullptr);
    EXPECT_EQ(step->GetKind(), CQor3DAnimationSimulStep::kRotateAbout);
    EXPECT_FALSE(step->IsVisible());
    EXPECT_EQ(step->GetRotationZ(), 6);
    CString name;
    double from = -1, to = -1;
    step->GetNestedAnimation(name, from, to);
    if (version >= 6) {
      EXPECT_EQ(name, CString("Jump"));
      EXPECT_EQ(to, 90);
    }
    EXPECT_EQ(step->HasMatrix(), version >= 9);
    // Before version 9 the matrix is that of a new step.
    EXPECT_EQ(step->GetMatrix()[1], version >= 9 ? 2.0 : kIdentity[1]);
    // Before version 11 repeat and speed keep the values of a new step.
    EXPECT_EQ(step->IsRepeat(), version >= 11);
    EXPECT_EQ(step->GetSpeed(), version >= 11 ? 2.5 : 1.0);
  }
}

// Steps as nearly every one is written (no nested animation's name) beside
// steps that differ from it in each field, one named, and one of an object
// that was not written, read through buffers that hold many records, that
// split records across refills, and that are too small for one: each reads
// back and is written again as the same bytes, and every cut of the data
// is an end of file.
TEST_F(CQor3DAnimationArchiveTest, StepsReadBackAsWrittenAtEveryBufferSize) {
  double negativeZero[16];
  std::copy(kIdentity, kIdentity + 16, negativeZero);
  negativeZero[14] = -0.0;
  CQor3DObject notWritten;
  auto sequenceBytes = [&](bool withStepOfObjectNotWritten) {
    CQor3DAnimationSequence sequence(nullptr, 0.5);
    double at = 0.0;
    auto add = [&](CQor3DObject* object, bool visible, int kind) {
      auto* step = CQor3DAnimationSimulStep::Create(nullptr);
      at += 1.0;
      step->Set(object, visible, kind, at, -at, 2 * at, 90 + at, -1e300, at / 3);
      sequence.InsertStepAt(sequence.GetStepCount(), step);
      return step;
    };
    add(&m_object, true, CQor3DAnimationSimulStep::kMove);
    add(&m_object, false, CQor3DAnimationSimulStep::kOrbit)->m_hasMatrix = false;
    add(&m_object, true, CQor3DAnimationSimulStep::kRotateAbout)->SetMatrix(kStepMatrix);
    add(&m_object, true, CQor3DAnimationSimulStep::kMove)->SetMatrix(negativeZero);
    if (withStepOfObjectNotWritten) {
      add(&notWritten, true, CQor3DAnimationSimulStep::kMove);
      at -= 1.0;
    }
    CQor3DAnimationSimulStep* nested = add(&m_object, true, CQor3DAnimationSimulStep::kMove);
    nested->SetNestedAnimation("", 10, 90);
    nested->SetOptionFlag(true);
    nested->SetOptionValue(2.5);
    add(&m_object, true, CQor3DAnimationSimulStep::kMove)->SetNestedAnimation("Jump", 0, 100);
    add(&m_object, true, 7);
    return ArchiveBytes::Written([&](CArchive& ar) { sequence.Save(13, ar, nullptr, m_objects); });
  };
  const Bytes expected = sequenceBytes(false);
  const Bytes input = ArchiveBytes().Raw(sequenceBytes(true)).Int(0x5EC0).Get();
  for (int bufSize : {16, 100, 212, 213, 500, 4096}) {
    SCOPED_TRACE(bufSize);
    CMemFile file(input.data(), static_cast<UINT>(input.size()));
    CArchive ar(&file, CArchive::load, bufSize);
    CQor3DAnimationSequence back(nullptr, 0.0);
    back.Load(13, ar, nullptr, m_objects);
    int sentinel = 0;
    ar >> sentinel;
    EXPECT_EQ(sentinel, 0x5EC0);
    ASSERT_EQ(back.GetStepCount(), 7);
    for (int i = 0; i < back.GetStepCount(); ++i) EXPECT_EQ(back.GetStepAt(i)->GetObject(), &m_object);
    EXPECT_EQ(ArchiveBytes::Written([&](CArchive& out) { back.Save(13, out, nullptr, m_objects); }),
              expected);

    for (size_t size = 0; size < input.size() - 4; ++size) {
      CMemFile part(input.data(), static_cast<UINT>(size));
      CArchive cut(&part, CArchive::load, bufSize);
      CQor3DAnimationSequence partial(nullptr, 0.0);
      int cause = CArchiveException::none;
      try {
        partial.Load(13, cut, nullptr, m_objects);
      } catch (const CArchiveException& e) {
        cause = e.m_cause;
      }
      EXPECT_EQ(cause, CArchiveException::endOfFile) << "cut at " << size;
    }
  }
}

TEST_F(CQor3DAnimationArchiveTest, ANonPlaceholderSpotHasNoAnchorFace) {
  ArchiveBytes b;
  b.String("A").Doubles({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}).Int(1);
  b.Int(0).Bool(true).Doubles({1, 2, 3, 0, 0, 0, 1, 1, 1}).Bool(false).String("").Double(0);
  Matrix(b.Bool(true), kIdentity);
  b.Int(0);  // sequences
  CQor3DAnimation animation(nullptr);
  EXPECT_EQ(ArchiveBytes::Read(b, [&](CArchive& ar) { animation.Load(13, ar, m_objects); }), 0u);
  ASSERT_EQ(animation.GetSpotCount(), 1);
  EXPECT_FALSE(m_object.IsNestedInAnimation());

  // And writes none.
  CQor3DAnimation written(nullptr);
  auto* spot = CQor3DAnimationInitialSpot::Create(nullptr);
  spot->m_object = &m_object;
  spot->m_anchorFace = CQor3DAnimationInitialSpot::kTop;
  written.AddSpot(spot);
  const Bytes bytes = ArchiveBytes::Written([&](CArchive& ar) { spot->Save(13, ar, &written, m_objects); });
  EXPECT_EQ(bytes.size(), 4u + 1 + 9 * 8 + 1 + 1 + 8 + 1 + 16 * 8);
}

TEST_F(CQor3DAnimationArchiveTest, SpotsAndStepsOfObjectsThatWereNotWrittenAreDropped) {
  // Spot -1, then spot 0; a sequence with step -1, then step 0. The rest of
  // the document must still be readable.
  CQor3DAnimation animation(nullptr);
  Fill(animation, &m_object);
  auto* lost = CQor3DAnimationInitialSpot::Create(nullptr);
  animation.m_spots.insert(animation.m_spots.begin(), lost);
  auto* lostStep = CQor3DAnimationSimulStep::Create(nullptr);
  animation.m_sequences[0]->InsertStepAt(0, lostStep);
  const Bytes bytes =
      ArchiveBytes()
          .Raw(ArchiveBytes::Written([&](CArchive& ar) { animation.Save(13, ar, m_objects); }))
          .Int(0x5EC0)
          .Get();

  CQor3DAnimation back(nullptr);
  int sentinel = 0;
  ArchiveBytes::Read(bytes, [&](CArchive& ar) {
    back.Load(13, ar, m_objects);
    ar >> sentinel;
  });
  EXPECT_EQ(sentinel, 0x5EC0);
  ASSERT_EQ(back.GetSpotCount(), 1);
  EXPECT_EQ(back.GetSpotAt(0)->m_object, &m_object);
  ASSERT_EQ(back.GetSequenceAt(0)->GetStepCount(), 1);
  EXPECT_EQ(back.GetSequenceAt(0)->GetStepAt(0)->GetObject(), &m_object);
}

TEST_F(CQor3DAnimationArchiveTest, EmptyEntriesOfTheListsAreNotWritten) {
  CQor3DAnimation animation(nullptr);
  Fill(animation, &m_object);
  animation.InsertSequenceAt(3, CQor3DAnimationSequence::Create(nullptr, 0.6));  // leaves 1 and 2 empty
  animation.GetSequenceAt(0)->InsertStepAt(2, CQor3DAnimationSimulStep::Create(nullptr));
  CQor3DAnimation back(nullptr);
  const Bytes bytes = ArchiveBytes::Written([&](CArchive& ar) { animation.Save(13, ar, m_objects); });
  EXPECT_EQ(ArchiveBytes::Read(bytes, [&](CArchive& ar) { back.Load(13, ar, m_objects); }), 0u);
  ASSERT_EQ(back.GetSequenceCount(), 2);
  EXPECT_EQ(back.GetSequenceAt(1)->GetLength(), 0.6);
  // The step without an object reads back as one that is dropped.
  EXPECT_EQ(back.GetSequenceAt(0)->GetStepCount(), 1);
}

TEST_F(CQor3DAnimationArchiveTest, BadRecordsFailWithTheirError) {
  // An index outside the objects read.
  CQor3DAnimation outside(nullptr);
  EXPECT_THROW(
      ArchiveBytes::Read(AnimationRecord(13, 1), [&](CArchive& ar) { outside.Load(13, ar, m_objects); }),
      CInvalidArgException);
  // Every shortened record ends in an end-of-file error.
  const Bytes whole = AnimationRecord(13);
  for (size_t size : {size_t{0}, size_t{3}, size_t{110}, whole.size() / 2, whole.size() - 1}) {
    SCOPED_TRACE(size);
    CQor3DAnimation animation(nullptr);
    const Bytes part(whole.begin(), whole.begin() + static_cast<long>(size));
    int cause = CArchiveException::none;
    try {
      ArchiveBytes::Read(part, [&](CArchive& ar) { animation.Load(13, ar, m_objects); });
    } catch (const CArchiveException& e) {
      cause = e.m_cause;
    }
    EXPECT_EQ(cause, CArchiveException::endOfFile);
  }
  // Before version 5 a file has no animation data.
  CQor3DAnimation old(nullptr);
  EXPECT_EQ(ArchiveBytes::Read(whole, [&](CArchive& ar) { old.Load(4, ar, m_objects); }), whole.size());
}

// Any one byte of the record damaged (a count or a string length turned
// huge or negative, a flag or an index changed): the record reads, or fails
// with the archive's own errors; nothing else escapes, and with the sanitizers
// nothing reads or leaks memory it should not.
TEST_F(CQor3DAnimationArchiveTest, ADamagedByteReadsOrFailsCleanly) {
  for (int version : {6, 13}) {
    const Bytes whole = AnimationRecord(version);
    for (size_t at = 0; at < whole.size(); ++at) {
      for (unsigned char value : {0x00, 0x7F, 0x80, 0xFF}) {
        Bytes damaged = whole;
        damaged[at] = value;
        CQor3DAnimation animation(nullptr);
        try {
          ArchiveBytes::Read(damaged, [&](CArchive& ar) { animation.Load(version, ar, m_objects); });
        } catch (const CException&) {
        } catch (...) {
          ADD_FAILURE() << "version " << version << ", byte " << at << " set to " << int(value);
        }
      }
    }
  }
}

}  // namespace
