// The program's registration with the desktop: the file type's description
// and the program's entry, registered into a folder of the test's own with
// the tools that scripts/setup installs, as scripts/run registers them.

#include <gtest/gtest.h>

#include <wx/bmpbndl.h>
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

// The registration that scripts/run does, into a folder of the test's own:
// the desktop's own tools accept the entry, read the type, name the program
// as the one that opens it, and find the icons of both where the icon theme
// looks for them.
TEST(DesktopRegistrationTest, TheDesktopToolsRegisterTheProgramAndItsDocumentIcon) {
  ScratchFolder share;
  // A program in a folder whose name has a space still starts from the
  // entry, which splits its command at spaces.
  ASSERT_EQ(RunTool("'" + Resource("../scripts/register") + "' '" + share.Path() +
                    "' '/opt/Dromlet tools/dromlet'"),
            0);

  EXPECT_EQ(RunTool("desktop-file-validate '" + (share / "applications/dromlet.desktop") + "'"), 0);
  const std::string entry = ScratchFolder::Read(share / "applications/dromlet.desktop");
  EXPECT_NE(entry.find("\nExec=\"/opt/Dromlet tools/dromlet\" %f\n"), std::string::npos) << entry;
  const std::string globs = ScratchFolder::Read(share / "mime/globs2");
  EXPECT_NE(globs.find(std::string(kType) + ":*.3dqoranimation"), std::string::npos) << globs;
  const std::string described = ScratchFolder::Read(share / ("mime/" + std::string(kType) + ".xml"));
  EXPECT_NE(described.find("<comment>Dromlet animation</comment>"), std::string::npos) << described;
  const std::string cache = ScratchFolder::Read(share / "applications/mimeinfo.cache");
  EXPECT_NE(cache.find(std::string(kType) + "=dromlet.desktop;"), std::string::npos) << cache;

  // The type names its own icon, which is not the program's, and both are
  // pictures the toolkit can draw.
  const std::string icons = ScratchFolder::Read(share / "mime/icons");
  EXPECT_NE(icons.find(std::string(kType) + ":application-x-3dqoranimation"), std::string::npos) << icons;
  const std::string document = share / "icons/hicolor/scalable/mimetypes/application-x-3dqoranimation.svg";
  const std::string program = share / "icons/hicolor/scalable/apps/dromlet.svg";
  EXPECT_NE(ScratchFolder::Read(document), ScratchFolder::Read(program));
  for (const std::string& icon : {document, program}) {
    const wxBitmap picture = wxBitmapBundle::FromSVGFile(icon, wxSize(48, 48)).GetBitmap(wxSize(48, 48));
    EXPECT_TRUE(picture.IsOk()) << icon;
  }
}

}  // namespace
