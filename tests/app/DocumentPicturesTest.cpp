#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CTempFolder.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"
#include "TextureProbe.h"

namespace fs = std::filesystem;

namespace {

// While it lives, the program's private temporary folder is moved aside and
// a plain file stands in its place, so that no temporary file can be made.
class TemporaryFolderBlocked {
 public:
  TemporaryFolderBlocked()
      : m_folder(fs::path(CTempFolder::Path().str()).parent_path().string()), m_aside(m_folder + "-aside") {
    fs::rename(m_folder, m_aside);
    std::ofstream(m_folder) << "in the way";
  }
  ~TemporaryFolderBlocked() {
    std::error_code ignored;
    fs::remove(m_folder, ignored);
    fs::rename(m_aside, m_folder, ignored);
  }
  TemporaryFolderBlocked(const TemporaryFolderBlocked&) = delete;
  TemporaryFolderBlocked& operator=(const TemporaryFolderBlocked&) = delete;

 private:
  std::string m_folder;
  std::string m_aside;
};

}  // namespace

using DocumentPicturesTest = DocumentTest;

// A document opened while no temporary file can be made shows without its
// pictures, but saving it again keeps them: the file written holds the same
// picture bytes, and opened once files can be made again it shows them.
TEST_F(DocumentPicturesTest, APictureThatCouldNotBeUnpackedIsSavedAgainWhole) {
  CQor3DObject* cube = AddCube("Box");
  ASSERT_TRUE(GivePicture(cube, "wood.bmp"));
  const std::string pictured = File("pictured.3DQorAnimation");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(pictured));
  const std::vector<char> saved = ReadBytes(pictured);

  const std::string again = File("again.3DQorAnimation");
  {
    TemporaryFolderBlocked blocked;
    MessageBoxRecorder boxes;
    {
      ChooserAnswer answer(pictured);
      EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_OPEN));
    }
    ASSERT_EQ(boxes.Shown().size(), 1u) << "the user learns that the pictures are missing";
    ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1.0);
    CQor3DObject* opened = m_doc->GetScene()->GetObjectList()->GetAt(0.0);
    m_view->MakeCurrent();
    EXPECT_EQ(TextureLevelSize(*m_doc->GetScene(), opened->GetTextureId()), std::make_pair(0, 0));
    ChooserAnswer answer(again);
    EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_SAVE_AS));
  }
  EXPECT_EQ(ReadBytes(again), saved);

  MessageBoxRecorder boxes;
  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(again));
  EXPECT_TRUE(boxes.Shown().empty());
  ASSERT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 1.0);
  m_view->MakeCurrent();
  EXPECT_EQ(
      TextureLevelSize(*m_doc->GetScene(), m_doc->GetScene()->GetObjectList()->GetAt(0.0)->GetTextureId()),
      std::make_pair(4, 4));
}
