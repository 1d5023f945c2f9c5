// Objects and animation records need nothing of a scene beyond their host:
// here they run against a small host of the test's own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DCubeObject.h"
#include "CQor3DGLCommand.h"
#include "CQor3DSkewVertexObject.h"
#include "GLTestContext.h"
#include "TestObjectHost.h"

namespace {

using Bytes = ArchiveBytes::Bytes;

ArchiveBytes Embedded(const std::string& extension, const Bytes& content) {
  return ArchiveBytes().String(extension).Uint(static_cast<uint32_t>(content.size())).Raw(content);
}

class CQor3DObjectHostTest : public GLTest {
 protected:
  TestObjectHost m_host;
};

TEST_F(CQor3DObjectHostTest, ObjectRecordsReadAndWriteTheirEmbeddedTexturesThroughTheHost) {
  const Bytes wall = {'B', 'M', 1, 2, 3};
  const Bytes floor = {0x89, 'P', 'N', 'G', 0, 255};
  const Bytes skin = {0xFF, 0xD8, 7};

  // A cube of version 6: the base texture and the bottom texture each carry
  // their file; the top has none.
  const Bytes cubeRecord = ArchiveBytes()
                               .String("Crate")
                               .Doubles({0.25, 0.5, 0.75})
                               .Int(2)
                               .Int(0)
                               .Raw(Embedded("bmp", wall))
                               .Int(1)
                               .Raw(Embedded("png", floor))
                               .Int(-1);
  CQor3DCubeObject cube;
  EXPECT_EQ(ArchiveBytes::Read(cubeRecord, [&](CArchive& ar) { cube.Load(6, ar, &m_host); }), 0u);
  ASSERT_EQ(m_host.Files().size(), 2u);
  EXPECT_EQ(m_host.Files()[0].first, "bmp");
  EXPECT_EQ(m_host.Files()[0].second, wall);
  EXPECT_EQ(m_host.Files()[1].first, "png");
  EXPECT_EQ(m_host.Files()[1].second, floor);
  EXPECT_EQ(cube.GetName(), "Crate");
  EXPECT_EQ(cube.GetTextureId(), 0);
  EXPECT_EQ(cube.GetBottomTextureId(), 1);
  EXPECT_EQ(cube.GetTopTextureId(), -1);
  // Written back through the host, the record carries the same files.
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { cube.Save(6, ar, &m_host); }), cubeRecord);

  // A vertex-defined solid follows each texture bind with the file: the bind
  // takes the host's texture name; one without a file keeps its own name.
  auto solidRecord = [&](double boundName) {
    return ArchiveBytes()
        .String("Skinned")
        .Doubles({1, 1, 1})
        .Int(1)
        .Int(-1)
        .Int(2)
        .Int(CQor3DGLCommand::kBindTexture)
        .Double(boundName)
        .Raw(Embedded("jpg", skin))
        .Int(CQor3DGLCommand::kBindTexture)
        .Double(8)
        .Raw(Embedded("", {}))
        .Get();
  };
  CQor3DSkewVertexObject solid;
  EXPECT_EQ(ArchiveBytes::Read(solidRecord(7), [&](CArchive& ar) { solid.Load(13, ar, &m_host); }), 0u);
  ASSERT_EQ(m_host.Files().size(), 3u);
  EXPECT_EQ(m_host.Files()[2].second, skin);
  const double hostName = TestObjectHost::kFirstTextureName + 2;
  ASSERT_EQ(solid.GetCommands().GetSize(), 2);
  EXPECT_EQ(solid.GetCommands()[0]->GetA(), hostName);
  EXPECT_EQ(solid.GetCommands()[1]->GetA(), 8.0);
  // Written back, the bind names the texture by its place in the host's
  // table (slot 2 is 3), which the next run of the program gives it too.
  EXPECT_EQ(ArchiveBytes::Written([&](CArchive& ar) { solid.Save(13, ar, &m_host); }), solidRecord(3));

  // Without a host the files are skipped and no texture is named.
  CQor3DCubeObject alone;
  EXPECT_EQ(ArchiveBytes::Read(cubeRecord, [&](CArchive& ar) { alone.Load(6, ar, nullptr); }), 0u);
  EXPECT_EQ(alone.GetTextureId(), -1);
  EXPECT_EQ(alone.GetBottomTextureId(), -1);
}

TEST_F(CQor3DObjectHostTest, AnimationRecordsAreMadeByTheHost) {
  CQor3DCubeObject cube;
  CQor3DAnimation animation(&m_host);
  animation.AddObject(&cube);
  std::unique_ptr<CQor3DAnimationSequence> sequence(CQor3DAnimationSequence::Create(&m_host, 0.25));
  // The cube has no host of its own: its step comes from the sequence's.
  sequence->AddStepForObject(&cube);
  EXPECT_EQ(m_host.RecordsMade(), 3);
  EXPECT_EQ(sequence->GetOwner(), &m_host);
  EXPECT_EQ(sequence->GetLength(), 0.25);
  EXPECT_EQ(sequence->FindStep(&cube)->GetOwner(), &m_host);
}

}  // namespace
