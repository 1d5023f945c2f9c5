#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CDataFolder.h"
#include "CQor3DAnimationObjectExt.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "EnvOverride.h"
#include "FileSizeLimit.h"
#include "GLTestContext.h"
#include "ScratchFolder.h"

namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Join(const std::vector<std::string>& lines, size_t count) {
  std::string text;
  for (size_t i = 0; i < count && i < lines.size(); ++i) text += lines[i] + "\n";
  return text;
}

class ObjectTextFileTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    m_dataHome = std::make_unique<EnvOverride>("XDG_DATA_HOME", m_folder.Path().c_str());
    m_scene = std::make_unique<CScene>();
  }
  void TearDown() override {
    m_scene.reset();
    m_dataHome.reset();
    GLTest::TearDown();
  }

  CString File(const std::string& text, const std::string& name = "object.qor3D") {
    ScratchFolder::Write(m_folder / name, text);
    return CString(m_folder / name);
  }
  // Deletes a tree a reader returned.
  static void Delete(CQor3DObject* root) { CScene::DeleteObjectTree(root); }
  static std::vector<CQor3DObject*> Children(CQor3DObject* root) {
    std::vector<CQor3DObject*> out;
    root->GetChildren()->ForEach([&out](CQor3DObject* child) { out.push_back(child); });
    return out;
  }
  std::string SelectedFile() const { return m_folder / "dromlet/Qor3DObjects/Object.qor3D"; }

  ScratchFolder m_folder;
  std::unique_ptr<EnvOverride> m_dataHome;
  std::unique_ptr<CScene> m_scene;
};

// Layout of versions 1 and 2: header, 19 root values, children of 19 common
// values and their size group.
const char* kVersion2File =
    "2\n2\n"
    "1 2 3\n10 20 30\n0 0 0 0 0 0\n5 6 7\n99\n0.25 0.5 0.75\n"
    "2\n0 0 0\n0 0 0\n0 0 0 0 0 0\n5 6 7\n1.5\n1 0 0\n"
    "3\n0 0 0\n0 0 0\n0 0 0 0 0 0\n6 6 7\n9\n0 1 0\n0.5 0.5 2\n";

// A sphere gets twice its radius as its x size; a cylinder twice its two
// radii and its height as sizes.
TEST_F(ObjectTextFileTest, VersionTwoLayoutSizesSpheresAndCylinders) {
  CQor3DObject* root = m_scene->ReadObjectFile(File(kVersion2File));
  ASSERT_NE(root, nullptr) << m_scene->GetLastImportError().GetString();
  EXPECT_EQ(root->GetTypeCode(), 0);
  EXPECT_EQ(root->GetPositionX(), 5.0);
  EXPECT_EQ(root->GetPositionY(), 6.0);
  EXPECT_EQ(root->GetColorB(), 0.75);
  const std::vector<CQor3DObject*> children = Children(root);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->GetTypeCode(), 2);
  EXPECT_EQ(children[0]->GetSizeX(), 3.0);
  EXPECT_EQ(children[0]->GetColorR(), 1.0);
  EXPECT_EQ(children[1]->GetTypeCode(), 3);
  EXPECT_EQ(children[1]->GetSizeX(), 1.0);
  EXPECT_EQ(children[1]->GetSizeY(), 1.0);
  EXPECT_EQ(children[1]->GetSizeZ(), 2.0);
  EXPECT_EQ(children[1]->GetColorG(), 1.0);
  Delete(root);

  // The skewed-box readers of the same layout: the flag picks the class, and
  // the at-origin reader moves the root to the origin.
  root = m_scene->ReadSkewObjectFileV2(File(kVersion2File), 1);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetTypeCode(), 7);
  EXPECT_EQ(root->GetPositionX(), 5.0);
  Delete(root);
  root = m_scene->ReadSkewObjectFileV2AtOrigin(File(kVersion2File), 0);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetTypeCode(), 8);
  EXPECT_EQ(root->GetPositionX(), 0.0);
  EXPECT_EQ(root->GetPositionY(), 0.0);
  EXPECT_EQ(Children(root).size(), 2u);
  Delete(root);
}

// Layout of version 3 with a cube and, last, a filled cylinder: the readers
// of versions 4 take it, those of version 3 skip it.
const char* kVersion4File =
    "4\n2\n"
    "0 0 0\n0 0 0\n10 1 20\n0.1 0.2 0.3\n2 3 4\n"
    "4\n0 0 0\n0 0 0\n11 1 21\n1 1 0\n2 3 4\n"
    "11\n0 0 0\n0 0 0\n12 1 22\n0 0 1\n0.25 0.75 1.5\n";

TEST_F(ObjectTextFileTest, VersionFourTakesFilledCylinders) {
  CQor3DObject* root = m_scene->ReadObjectFile(File(kVersion4File));
  ASSERT_NE(root, nullptr) << m_scene->GetLastImportError().GetString();
  EXPECT_EQ(root->GetScaleFactorX(), 2.0);
  EXPECT_EQ(root->GetScaleFactorZ(), 4.0);
  EXPECT_EQ(root->GetPositionZ(), 20.0);
  EXPECT_EQ(root->GetColorG(), 0.2);
  std::vector<CQor3DObject*> children = Children(root);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->GetTypeCode(), 4);
  EXPECT_EQ(children[0]->GetSizeY(), 3.0);
  EXPECT_EQ(children[1]->GetTypeCode(), 11);
  EXPECT_EQ(children[1]->GetBaseRadius(), 0.25);
  EXPECT_EQ(children[1]->GetTopRadius(), 0.75);
  EXPECT_EQ(children[1]->GetCylinderHeight(), 1.5);
  Delete(root);

  root = m_scene->ReadSkewObjectFileV4AtOrigin(File(kVersion4File), 1);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetTypeCode(), 7);
  EXPECT_EQ(root->GetPositionX(), 0.0);
  EXPECT_EQ(root->GetScaleFactorY(), 3.0);
  EXPECT_EQ(Children(root).size(), 2u);
  Delete(root);

  for (int reader = 0; reader < 2; ++reader) {
    root = reader == 0 ? m_scene->ReadObjectFileV3(File(kVersion4File))
                       : m_scene->ReadSkewObjectFileV3AtOrigin(File(kVersion4File), 0);
    ASSERT_NE(root, nullptr);
    children = Children(root);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0]->GetTypeCode(), 4);
    Delete(root);
  }
}

// The dispatcher reads only versions 1 to 5; the version-3 reader ignores
// the version value.
TEST_F(ObjectTextFileTest, DispatcherPicksTheReaderByVersion) {
  const std::string body3 = "0\n0 0 0\n0 0 0\n1 2 3\n1 1 1\n1 1 1\n";
  const std::string body1 = "0\n0 0 0\n0 0 0\n0 0 0 0 0 0\n1 2 3\n0\n1 1 1\n";
  struct Case {
    int version;
    bool read;
  };
  const Case cases[] = {{0, false}, {1, true}, {2, true},  {3, true},
                        {4, true},  {5, true}, {6, false}, {13, false}};
  for (const Case& c : cases) {
    const std::string body = c.version == 1 || c.version == 2 ? body1 : body3;
    const CString path = File(std::to_string(c.version) + "\n" + body);
    CQor3DObject* root = m_scene->ReadObjectFile(path);
    EXPECT_EQ(root != nullptr, c.read) << "version " << c.version;
    if (root) {
      EXPECT_EQ(root->GetPositionX(), 1.0);
      EXPECT_EQ(root->GetPositionZ(), 3.0);
    } else {
      EXPECT_FALSE(m_scene->GetLastImportError().IsEmpty());
      CQor3DObject* direct = m_scene->ReadObjectFileV3(path);
      ASSERT_NE(direct, nullptr) << "version " << c.version;
      EXPECT_EQ(direct->GetPositionY(), 2.0) << "version " << c.version;
      Delete(direct);
    }
    Delete(root);
  }
  EXPECT_EQ(m_scene->ReadObjectFile(CString(m_folder / "missing.qor3D")), nullptr);
  EXPECT_NE(m_scene->GetLastImportError().Find("missing.qor3D"), -1);
  EXPECT_EQ(m_scene->ReadObjectFileStub(File(body3)), nullptr);
}

// The group layout with animation tracks: six skipped values, tracks with
// names of any length and keys of 12 values. The root is a nested animation
// object at the origin with the group scale of the header.
std::string GroupFileWithTracks() {
  const std::string longName(500, 'n');
  const std::string tracks =
      "1 2 3 4 5 6\n2\n" + longName + "\n1\n" + std::string("0 1 2 3 4 5 6 7 8 9 10 11\n") + "short\n0\n";
  return "13\n1\n0.5\n2\n"
         "0 0 0\n0 0 0\n30 0 40\n0.5 0.5 0.5\n1 2 3\n"
         "1\n0 0 0\n0 0 0\n31 0 41\n1 0 0\n2 2 2\n" +
         tracks + "5\n0 0 0\n0 0 0\n32 0 42\n0 1 0\n" + tracks;
}

TEST_F(ObjectTextFileTest, GroupLayoutSkipsTracksAndUnknownChildren) {
  CQor3DObject* root = m_scene->ReadGroupObjectFile(File(GroupFileWithTracks()), 1);
  ASSERT_NE(root, nullptr) << m_scene->GetLastImportError().GetString();
  EXPECT_EQ(root->GetTypeCode(), 18);
  EXPECT_EQ(root->GetGroupScale(), 0.5);
  EXPECT_EQ(root->GetPositionX(), 0.0);
  EXPECT_EQ(root->GetScaleFactorZ(), 3.0);
  EXPECT_EQ(root->GetScene(), m_scene.get());
  const std::vector<CQor3DObject*> children = Children(root);
  ASSERT_EQ(children.size(), 1u);
  EXPECT_EQ(children[0]->GetTypeCode(), 1);
  EXPECT_EQ(children[0]->GetSizeX(), 2.0);
  EXPECT_EQ(children[0]->GetScene(), m_scene.get());
  Delete(root);

  // 19: the skewed box that holds a nested document (it keeps the code 8).
  root = m_scene->ReadGroupObjectFile(File(GroupFileWithTracks()), 0);
  ASSERT_NE(root, nullptr);
  EXPECT_NE(dynamic_cast<CQor3DAnimationObjectExt*>(root), nullptr);
  Delete(root);
}

// Cutting any of the files at any line, or putting a word where a number
// belongs, is refused: null, a reason, and nothing left behind (the
// sanitizer build sees leaks).
TEST_F(ObjectTextFileTest, TruncatedOrWordyFilesAreRefused) {
  struct Case {
    std::string text;
    int reader;  // 0 dispatcher, 1 group reader
  };
  const Case cases[] = {{kVersion2File, 0}, {kVersion4File, 0}, {GroupFileWithTracks(), 1}};
  for (const Case& c : cases) {
    const std::vector<std::string> lines = Lines(c.text);
    const auto read = [&](const std::string& text) {
      const CString path = File(text);
      return c.reader == 0 ? m_scene->ReadObjectFile(path) : m_scene->ReadGroupObjectFile(path, 1);
    };
    for (size_t cut = 0; cut < lines.size(); ++cut) {
      m_scene->ClearLastImportError();
      CQor3DObject* root = read(Join(lines, cut));
      EXPECT_EQ(root, nullptr) << "cut after " << cut << " lines";
      Delete(root);
      EXPECT_FALSE(m_scene->GetLastImportError().IsEmpty());
    }
    for (size_t line = 0; line < lines.size(); ++line) {
      if (lines[line].find_first_of("ns") == 0) continue;  // a track name is a word
      std::vector<std::string> changed = lines;
      changed[line] = "1x";
      CQor3DObject* root = read(Join(changed, changed.size()));
      EXPECT_EQ(root, nullptr) << "word on line " << line;
      Delete(root);
    }
    CQor3DObject* whole = read(c.text);
    EXPECT_NE(whole, nullptr);
    Delete(whole);
  }
}

// Child counts must be whole numbers from 0 to 100,000.
TEST_F(ObjectTextFileTest, BadChildCountsAreRefused) {
  const char* counts[] = {"-1", "1.5", "100001", "1e9", "nan", "inf"};
  for (const char* count : counts) {
    const std::string text = std::string("3\n") + count + "\n0 0 0\n0 0 0\n0 0 0\n1 1 1\n1 1 1\n";
    CQor3DObject* root = m_scene->ReadObjectFile(File(text));
    EXPECT_EQ(root, nullptr) << count;
    Delete(root);
    EXPECT_FALSE(m_scene->GetLastImportError().IsEmpty());
  }
  CQor3DObject* root = m_scene->ReadObjectFile(File("3\n+0\n0 0 0\n0 0 0\n0 0 0\n1 1 1\n1 1 1\n"));
  EXPECT_NE(root, nullptr);
  Delete(root);
}

// The selected object without children: the version, the count and the 15
// root values, one a line, six significant digits.
TEST_F(ObjectTextFileTest, SelectedObjectWithoutChildrenWritesSeventeenLines) {
  CQor3DObject* object = m_scene->CreateObject(CQor3DTypeCode::kGroup);
  m_scene->AddObject(object, 12.345678f, 0.0f, 3.0f, 0);
  m_scene->SelectObject(object);
  ASSERT_TRUE(m_scene->WriteSelectedObjectFile()) << m_scene->GetLastImportError().GetString();
  const std::vector<std::string> lines = Lines(ScratchFolder::Read(SelectedFile()));
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "4");
  EXPECT_EQ(lines[1], "0");
  EXPECT_EQ(lines[8], "12.3457");
  EXPECT_EQ(lines[10], "3");

  m_scene->EmptySelectedObjectFile();
  EXPECT_EQ(ScratchFolder::Read(SelectedFile()), "");
  m_scene->DeselectAll();
  EXPECT_FALSE(m_scene->WriteSelectedObjectFile());
}

// A group with a cube, a child of another class (type 5) and a filled
// cylinder: the type-5 child gets its 13 common values only, and the file
// reads back through the dispatcher without it.
TEST_F(ObjectTextFileTest, SelectedGroupRoundTripsThroughTheDispatcher) {
  CQor3DObject* group = m_scene->CreateObject(CQor3DTypeCode::kGroup);
  m_scene->AddObject(group, 50.0f, 0.0f, 50.0f, 0);
  CQor3DObject* cube = m_scene->CreateObject(CQor3DTypeCode::kCube);
  cube->SetPositionX(50.5);
  cube->SetSizeX(0.5f);
  cube->SetSizeY(0.25f);
  cube->SetColor(0, 0, 1);
  CQor3DObject* other = new CQor3DObject();
  other->SetTypeCode(CQor3DTypeCode::kConnection);
  CQor3DObject* cylinder = m_scene->CreateObject(CQor3DTypeCode::kFilledCylinder);
  cylinder->SetPositionZ(49.5);
  cylinder->SetBaseRadius(0.25);
  cylinder->SetTopRadius(0.125);
  cylinder->SetCylinderHeight(0.5);
  group->AddChild(cube);
  group->AddChild(other);
  group->AddChild(cylinder);
  m_scene->SelectObject(group);
  ASSERT_TRUE(m_scene->WriteSelectedObjectFile());
  const std::vector<std::string> lines = Lines(ScratchFolder::Read(SelectedFile()));
  ASSERT_EQ(lines.size(), 2u + 15u + 16u + 13u + 16u);
  EXPECT_EQ(lines[17], "4");
  EXPECT_EQ(lines[33], "5");
  EXPECT_EQ(lines[46], "11");

  CQor3DObject* root = m_scene->ReadObjectFile(CString(SelectedFile()));
  ASSERT_NE(root, nullptr) << m_scene->GetLastImportError().GetString();
  const std::vector<CQor3DObject*> children = Children(root);
  ASSERT_EQ(children.size(), 2u);
  EXPECT_EQ(children[0]->GetTypeCode(), 4);
  EXPECT_EQ(children[0]->GetSizeX(), cube->GetSizeX());
  EXPECT_EQ(children[0]->GetColorB(), 1.0);
  EXPECT_EQ(children[1]->GetTypeCode(), 11);
  EXPECT_EQ(children[1]->GetBaseRadius(), cylinder->GetBaseRadius());
  EXPECT_EQ(children[1]->GetTopRadius(), cylinder->GetTopRadius());
  EXPECT_EQ(children[1]->GetCylinderHeight(), cylinder->GetCylinderHeight());
  EXPECT_EQ(children[1]->GetPositionZ(), 49.5);
  Delete(root);
}

// Dissolving a group of three: the children join "Object List" where they
// stood, with new pick ids; the group is gone and nothing stays selected.
class DissolveTest : public ObjectTextFileTest {
 protected:
  void SetUp() override {
    ObjectTextFileTest::SetUp();
    m_group = m_scene->CreateObject(CQor3DTypeCode::kGroup);
    m_scene->AddObject(m_group, 40.0f, 0.0f, 40.0f, 0);
    for (int i = 0; i < 3; ++i) {
      CQor3DObject* child = m_scene->CreateObject(CQor3DTypeCode::kCube);
      child->SetPositionX(41.0 + i);
      child->SetPositionZ(40.0 - i);
      m_group->AddChild(child);
      m_children.push_back(child);
    }
    m_scene->SelectObject(m_group);
  }
  void ExpectDissolved() {
    CQor3DObjectList* list = m_scene->GetObjectList();
    ASSERT_EQ(list->GetSize(), 3.0);
    std::vector<double> ids;
    for (int i = 0; i < 3; ++i) {
      CQor3DObject* child = list->GetAt(i);
      EXPECT_EQ(child, m_children[i]);
      EXPECT_EQ(child->GetParent(), nullptr);
      EXPECT_EQ(child->GetPositionX(), 41.0 + i);
      EXPECT_EQ(child->GetPositionZ(), 40.0 - i);
      EXPECT_FALSE(child->IsSelected());
      ids.push_back(child->GetPickId());
    }
    EXPECT_EQ(ids, (std::vector<double>{102, 103, 104}));
    EXPECT_FALSE(m_scene->HasSelection());
  }

  CQor3DObject* m_group = nullptr;
  std::vector<CQor3DObject*> m_children;
};

TEST_F(DissolveTest, SelectedGroupDissolves) {
  m_scene->DissolveSelectedGroup();
  ExpectDissolved();
}

TEST_F(DissolveTest, GroupWriteDissolvesAfterWriting) {
  const std::string path = m_folder / "group.qor3D";
  ASSERT_TRUE(m_scene->WriteGroupObjectFile(m_group, CString(path)));
  ExpectDissolved();
  const std::vector<std::string> lines = Lines(ScratchFolder::Read(path));
  ASSERT_EQ(lines.size(), 4u + 15u + 3u * 16u);
  EXPECT_EQ(lines[0], "13");
  EXPECT_EQ(lines[1], "0");
  EXPECT_EQ(lines[3], "3");
}

// A group write that cannot open its file says why and dissolves nothing.
TEST_F(DissolveTest, UnwritableGroupFileKeepsTheGroup) {
  EXPECT_FALSE(m_scene->WriteGroupObjectFile(m_group, CString(m_folder / "missing/group.qor3D")));
  EXPECT_NE(m_scene->GetLastImportError().Find("missing/group.qor3D"), -1);
  ASSERT_EQ(m_scene->GetObjectList()->GetSize(), 1.0);
  EXPECT_EQ(m_scene->GetObjectList()->GetAt(0), m_group);
  EXPECT_EQ(Children(m_group), m_children);
  EXPECT_TRUE(m_scene->HasSelection());
  EXPECT_FALSE(m_scene->WriteGroupObjectFile(nullptr, CString(m_folder / "null.qor3D")));
}

// A write that fails part way (here: the file may not grow past 64 bytes)
// leaves the file that was there as it was.
TEST_F(DissolveTest, FailedGroupWriteKeepsTheOldFile) {
  const std::string path = m_folder / "group.qor3D";
  const std::string good = "5\n0\n";
  ScratchFolder::Write(path, good);
  FileSizeLimit limit(64);
  ASSERT_TRUE(limit.Applied());
  const bool written = m_scene->WriteGroupObjectFile(m_group, CString(path));
  limit.Lift();
  EXPECT_FALSE(written);
  EXPECT_NE(m_scene->GetLastImportError().Find("group.qor3D"), -1);
  EXPECT_EQ(ScratchFolder::Read(path), good);
  EXPECT_EQ(Children(m_group), m_children);
  // Nor is the unfinished text left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
    EXPECT_EQ(entry.path().filename().string().find(".group.qor3D"), std::string::npos) << entry.path();
}

// The selected-object file goes under the user's data folder.
TEST(DataFolderTest, FollowsXdgDataHomeElseHome) {
  ScratchFolder home;
  EnvOverride homeVar("HOME", home.Path().c_str());
  struct Case {
    const char* xdg;
    std::string folder;
  };
  const Case cases[] = {{"/data/x", "/data/x/dromlet/"},
                        {"/data/y/", "/data/y/dromlet/"},
                        {"", home.Path() + "/.local/share/dromlet/"},
                        {"relative", home.Path() + "/.local/share/dromlet/"},
                        {nullptr, home.Path() + "/.local/share/dromlet/"}};
  for (const Case& c : cases) {
    EnvOverride xdg("XDG_DATA_HOME", c.xdg);
    EXPECT_STREQ(CDataFolder::Path(), c.folder.c_str()) << (c.xdg ? c.xdg : "(unset)");
  }
  EnvOverride xdg("XDG_DATA_HOME", nullptr);
  CString path, error;
  ASSERT_TRUE(CDataFolder::PrepareFile("Qor3DObjects/Object.qor3D", &path, &error)) << error.GetString();
  EXPECT_EQ(std::string(path), home.Path() + "/.local/share/dromlet/Qor3DObjects/Object.qor3D");
  struct stat info;
  ASSERT_EQ(stat((home.Path() + "/.local/share/dromlet/Qor3DObjects").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

}  // namespace
