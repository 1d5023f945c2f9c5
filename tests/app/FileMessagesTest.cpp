// What a person is told when a file they chose cannot be opened, imported
// or saved: the message names that file and says what is wrong with it,
// and the document is as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/image.h>

#include "CQor3DEmbeddedFile.h"
#include "CSceneTextureTable.h"
#include "CommandIds.h"
#include "DocumentFixture.h"
#include "FileSizeLimit.h"
#include "MessageBoxRecorder.h"
#include "ModelFileFixtures.h"
#include "ScratchFolder.h"

namespace {

class FileMessagesTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    m_cube = AddCube("Kept");
    Select({m_cube});
    m_doc->SetModifiedFlag(false);
  }
  std::vector<CString> Names() const {
    std::vector<CString> names;
    CQor3DObjectList* list = m_doc->GetScene()->GetObjectList();
    for (double i = 0; i < list->GetSize(); i += 1)
      if (CQor3DObject* object = list->GetAt(i)) names.push_back(object->GetName());
    return names;
  }
  // The one message the command showed, which names the file.
  CString MessageOf(int command, const std::string& path) {
    MessageBoxRecorder boxes;
    {
      ChooserAnswer answer(path);
      m_frame->RouteCommand(command);
    }
    EXPECT_EQ(boxes.Shown().size(), 1u) << path;
    if (boxes.Shown().empty()) return CString();
    const CString text = boxes.Shown()[0].text;
    EXPECT_NE(text.Find(CString(path.c_str())), -1) << text;
    return text;
  }

  ScratchFolder m_folder;
  CQor3DObject* m_cube = nullptr;
};

// A file that cannot be opened as a document, or read as a model, leaves
// the document, its objects and its file as they were.
TEST_F(FileMessagesTest, AFileThatCannotBeReadIsNamedWithWhatIsWrongAndChangesNothing) {
  struct Case {
    const char* name;
    int command;
    std::function<void(const std::string&)> make;
    const char* reason;
  };
  const auto symlinkLoop = [](const std::string& path) {
    std::filesystem::create_symlink(std::filesystem::path(path).filename(), path);
  };
  const Case cases[] = {
      {"folder.3DQorAnimation", ID_FILE_OPEN,
       [](const std::string& path) { std::filesystem::create_directory(path); },
       "it is a folder, not a file"},
      {"noise.3DQorAnimation", ID_FILE_OPEN,
       [](const std::string& path) { ScratchFolder::Write(path, std::string("\x93\x7f\x01\xc4junk", 8)); },
       "it is not a Dromlet document"},
      {"empty.3DQorAnimation", ID_FILE_OPEN, [](const std::string& path) { ScratchFolder::Write(path, ""); },
       "the file is empty"},
      {"empty-nested.3DQorAnimation", ID_ADD_IMPORT_PROP,
       [](const std::string& path) { ScratchFolder::Write(path, ""); }, "the file is empty"},
      {"folder.obj", ID_BUTTON_REPLACE_W_IMPORT,
       [](const std::string& path) { std::filesystem::create_directory(path); },
       "it is a folder, not a file"},
      {"loop.obj", ID_BUTTON_REPLACE_W_IMPORT, symlinkLoop, "symbolic link that leads round in a loop"},
      {"loop.skp", ID_BUTTON_REPLACE_W_IMPORT, symlinkLoop, "symbolic link that leads round in a loop"},
      {"locked.obj", ID_BUTTON_REPLACE_W_IMPORT,
       [](const std::string& path) {
         WriteText(path, BoxObj());
         std::filesystem::permissions(path, std::filesystem::perms::none);
       },
       "you do not have permission"},
  };
  const std::vector<CString> before = Names();
  for (const Case& c : cases) {
    // Permissions do not hold back the superuser.
    if (std::string(c.name) == "locked.obj" && ::geteuid() == 0) continue;
    const std::string path = m_folder / c.name;
    c.make(path);
    const CString text = MessageOf(c.command, path);
    EXPECT_NE(text.Find(c.reason), -1) << c.name << ": " << text;
    EXPECT_EQ(Names(), before) << c.name;
    EXPECT_EQ(m_doc->GetScene()->GetSelectedObject(), m_cube) << c.name;
    EXPECT_TRUE(m_frame->GetDocShell()->GetPathName().empty()) << c.name;
  }
}

// A model whose picture the scene's full picture table refuses comes
// without it, and the person learns that the table is full, not that the
// picture could not be found.
TEST_F(FileMessagesTest, APictureRefusedByAFullTableIsSaidToBeRefusedForThat) {
  const std::string model = m_folder / "cube.obj";
  WriteText(model, CubeObj());
  WriteText(m_folder / "cube.mtl", WoodMtl());
  ASSERT_TRUE(wxImage(4, 4).SaveFile(m_folder / "wood.bmp", wxBITMAP_TYPE_BMP));
  m_view->MakeCurrent();
  CSceneTextureTable& table = m_doc->GetScene()->Textures();
  while (!table.IsFull()) table.ReserveSlot("bmp");
  const int slots = m_doc->GetScene()->GetTextureIds()->GetSize();

  const CString text = MessageOf(ID_ADD_IMPORT, model);
  EXPECT_NE(text.Find("\"wood.bmp\""), -1) << text;
  EXPECT_NE(text.Find("picture table is full"), -1) << text;
  EXPECT_EQ(text.Find("could not be found"), -1) << text;
  EXPECT_EQ(m_doc->GetScene()->GetTextureIds()->GetSize(), slots);
}

// A save that the file-size limit stops names the file the person chose,
// not the temporary file it was written into, says that the limit was hit,
// and leaves the file as it was.
TEST_F(FileMessagesTest, ASaveStoppedByTheFileSizeLimitNamesTheChosenFileAndTheLimit) {
  const std::string path = m_folder / "limit.3DQorAnimation";
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(path));
  const std::string before = ScratchFolder::Read(path);
  AddCube("A cube that makes the document longer");
  FileSizeLimit limit(before.size());
  ASSERT_TRUE(limit.Applied());
  const CString text = MessageOf(ID_FILE_SAVE, path);
  limit.Lift();
  EXPECT_NE(text.Find("file-size limit"), -1) << text;
  EXPECT_EQ(text.Find("/.limit"), -1) << "the temporary file: " << text;
  EXPECT_EQ(text.Find("disk full"), -1) << text;
  EXPECT_EQ(ScratchFolder::Read(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.Path()), {}), 1)
      << "no temporary file is left";
}

}  // namespace
