// The program's registration with the desktop: the file type's description
// and the program's entry, registered into a folder of the test's own with
// the tools that scripts/setup installs, as scripts/run registers them.

#include <gtest/gtest.h>

#include <wx/xml/xml.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "CResources.h"
#include "ScratchFolder.h"

namespace {

const char* const kType = "application/x-3dqoranimation";

std::string Resource(const char* name) { return (CResources::Folder() + "/" + name).ToStdString(); }

int RunTool(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

TEST(DesktopRegistrationTest, TheFileTypeIsNamedForAPersonAndMatchesTheDocuments) {
  wxXmlDocument document;
  ASSERT_TRUE(document.Load(Resource("dromlet-mime.xml")));
  const wxXmlNode* type = document.GetRoot()->GetChildren();
  while (type && type->GetType() != wxXML_ELEMENT_NODE) type = type->GetNext();
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(type->GetAttribute("type"), kType);
  wxString comment, glob;
  for (const wxXmlNode* child = type->GetChildren(); child; child = child->GetNext()) {
    if (child->GetName() == "comment") comment = child->GetNodeContent();
    if (child->GetName() == "glob") glob = child->GetAttribute("pattern");
  }
  EXPECT_EQ(comment, "Dromlet animation");
  EXPECT_EQ(glob, "*.3DQorAnimation");
  EXPECT_NE(ScratchFolder::Read(Resource("dromlet.desktop")).find(std::string("MimeType=") + kType + ";"),
            std::string::npos);
}

// The desktop's own tools accept the entry, read the type and name the
// program as the one that opens it.
TEST(DesktopRegistrationTest, TheDesktopToolsRegisterTheProgramForTheType) {
  ScratchFolder share;
  std::filesystem::create_directories(share / "mime/packages");
  std::filesystem::create_directories(share / "applications");
  std::filesystem::copy_file(Resource("dromlet-mime.xml"), share / "mime/packages/dromlet.xml");
  std::string entry = ScratchFolder::Read(Resource("dromlet.desktop"));
  entry.replace(entry.find("@DROMLET@"), 9, "/usr/bin/dromlet");
  ScratchFolder::Write(share / "applications/dromlet.desktop", entry);

  EXPECT_EQ(RunTool("desktop-file-validate '" + (share / "applications/dromlet.desktop") + "'"), 0);
  ASSERT_EQ(RunTool("update-mime-database '" + (share / "mime") + "'"), 0);
  ASSERT_EQ(RunTool("update-desktop-database '" + (share / "applications") + "'"), 0);
  const std::string globs = ScratchFolder::Read(share / "mime/globs2");
  EXPECT_NE(globs.find(std::string(kType) + ":*.3dqoranimation"), std::string::npos) << globs;
  const std::string described = ScratchFolder::Read(share / ("mime/" + std::string(kType) + ".xml"));
  EXPECT_NE(described.find("<comment>Dromlet animation</comment>"), std::string::npos) << described;
  const std::string cache = ScratchFolder::Read(share / "applications/mimeinfo.cache");
  EXPECT_NE(cache.find(std::string(kType) + "=dromlet.desktop;"), std::string::npos) << cache;
}

}  // namespace
