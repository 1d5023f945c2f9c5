#pragma once
// The real frame with a new document whose view has its OpenGL set up, and
// what the document tests need around it: temporary files removed after the
// test, a scripted file chooser, cubes added the plain way.

#include <gtest/gtest.h>

#include <wx/image.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "CCmdUI.h"
#include "CMainFrame.h"
#include "CDocShell.h"
#include "CFileChooser.h"
#include "CommandIds.h"
#include "CPlorvaneDoc.h"
#include "CPlorvaneView.h"
#include "CQor3DObject.h"
#include "CScene.h"

inline std::string TempPath(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("dromlet-doc-" + std::to_string(::getpid()) + "-" + name))
      .string();
}

inline std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Answers the file chooser with a fixed path while it lives.
class ChooserAnswer {
 public:
  explicit ChooserAnswer(const std::string& path)
      : m_previous(CFileChooser::SetHandler([path](bool, const wxString&) { return wxString(path); })) {}
  ~ChooserAnswer() { CFileChooser::SetHandler(m_previous); }

 private:
  CFileChooser::Handler m_previous;
};

class DocumentTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    SizeFrame();
    ASSERT_NO_FATAL_FAILURE(OpenNewDocument());
  }
  // Before the document is made new: fixtures that need another size of
  // the frame set it here.
  virtual void SizeFrame() {}
  // The frame's document and view, the view's OpenGL set up and a new
  // document in it.
  void OpenNewDocument() {
    m_doc = m_frame->GetDocument();
    m_view = m_frame->GetActiveView();
    ASSERT_TRUE(m_view->InitOpenGL());
    ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
  }
  void TearDown() override {
    for (const std::string& path : m_files) std::filesystem::remove(path);
    AppTest::TearDown();
  }
  std::string File(const std::string& name) {
    m_files.push_back(TempPath(name));
    return m_files.back();
  }
  // An object of the type (a cube unless given) added as the user adds one
  // and registered in every animation.
  CQor3DObject* Add(const char* name, int typeCode = 4) {
    m_view->MakeCurrent();
    CScene* scene = m_doc->GetScene();
    CQor3DObject* object = scene->CreateObject(typeCode);
    object->SetName(name);
    scene->AddObject(object, 30, 0.5f, 30, 0);
    m_doc->RegisterObjectsInAnimations();
    return object;
  }
  CQor3DObject* AddCube(const char* name) { return Add(name); }
  // The object given a picture as the user gives one (Set Texture): a 4 x 4
  // red BMP of that name. True when the object shows it.
  bool GivePicture(CQor3DObject* object, const std::string& name) {
    m_doc->GetScene()->SelectObject(object);
    const std::string picture = File(name);
    wxImage image(4, 4);
    image.SetRGB(wxRect(0, 0, 4, 4), 200, 30, 30);
    if (!image.SaveFile(picture, wxBITMAP_TYPE_BMP)) return false;
    ChooserAnswer answer(picture);
    return m_frame->RouteCommand(ID_BUTTON_SET_TEXTURE) && object->GetTextureId() >= 0;
  }
  // Set-up of a large document, built in memory as an opened one would be:
  // count cubes named "Object 1" on, registered in every animation once.
  void AddNumberedCubes(int count) {
    m_view->MakeCurrent();
    CScene* scene = m_doc->GetScene();
    for (int i = 1; i <= count; ++i) {
      CQor3DObject* cube = scene->CreateObject(4);
      cube->SetName(CString(("Object " + std::to_string(i)).c_str()));
      scene->AddObject(cube, 30, 0.5f, 30, 0);
    }
    m_doc->RegisterObjectsInAnimations();
  }

  // Exactly these objects selected, in the scene's multiple selection.
  void Select(std::initializer_list<CQor3DObject*> objects) {
    CScene* scene = m_doc->GetScene();
    scene->DeselectAll();
    scene->SetMultiSelect(TRUE);
    for (CQor3DObject* object : objects) scene->SelectObject(object);
    scene->SetMultiSelect(FALSE);
  }

  // Whether the update pass enables the command.
  std::optional<bool> RuleEnabled(int id) {
    CCmdUI ui(id);
    m_frame->GetRouter().Update(ui);
    return ui.GetEnabled();
  }

  CPlorvaneDoc* m_doc = nullptr;
  CPlorvaneView* m_view = nullptr;
  std::vector<std::string> m_files;
};
