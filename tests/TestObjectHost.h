#pragma once
// A host for objects and animation records without a scene: what the model
// asks of its host, kept in memory. Embedded files go into a texture table of
// its own, each file written to a folder that the host removes again, so that
// records written back through it carry the same files. It loads no OpenGL
// textures: a slot's texture name is kFirstTextureName plus its index.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObjectHost.h"
#include "CQor3DObjectList.h"
#include "CStringArray.h"

class TestObjectHost : public CQor3DObjectHost {
 public:
  static constexpr UINT kFirstTextureName = 1000;

  TestObjectHost() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dromlet-host-XXXXXX").string();
    if (mkdtemp(pattern.data())) m_folder = pattern;
  }
  ~TestObjectHost() override {
    for (int i = 0; i < m_ids.GetSize(); ++i) delete m_ids[i];
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
  }
  TestObjectHost(const TestObjectHost&) = delete;
  TestObjectHost& operator=(const TestObjectHost&) = delete;

  // Extension and content of each embedded file read, by texture slot.
  const std::vector<std::pair<std::string, std::vector<BYTE>>>& Files() const { return m_files; }
  // How many animation records the host has made.
  int RecordsMade() const { return m_recordsMade; }
  void SetShiftDown(bool held) { m_shiftDown = held; }

  GLUquadric* GetQuadric() const override { return nullptr; }
  CQor3DObjectList* GetObjectList() override { return &m_objects; }
  // Only listed: the host owns no object.
  void AddObject(CQor3DObject* object, float, float, float, int) override {
    if (object) m_objects.Add(object);
  }
  BOOL IsShiftDown() const override { return m_shiftDown; }

  CQor3DAnimationSequence* CreateSequence(double length) override {
    ++m_recordsMade;
    CQor3DAnimationSequence* sequence = new CQor3DAnimationSequence(this, 1.0);
    sequence->Clear();
    sequence->SetLength(length);
    return sequence;
  }
  CQor3DAnimationSimulStep* CreateSimulStep() override {
    ++m_recordsMade;
    return new CQor3DAnimationSimulStep(this);
  }
  CQor3DAnimationInitialSpot* CreateInitialSpot() override {
    ++m_recordsMade;
    CQor3DAnimationInitialSpot* spot = new CQor3DAnimationInitialSpot();
    spot->Reset();
    return spot;
  }

  CStringArray* GetTexturePaths() override { return &m_paths; }
  CTypedPtrArray<CPtrArray, UINT*>* GetTextureIds() override { return &m_ids; }
  bool GetTextureGLName(int index, GLuint* name) const override {
    if (index < 0 || index >= m_ids.GetSize() || !m_ids[index]) return false;
    *name = *m_ids[index];
    return true;
  }
  int FindOrExtractEmbeddedFile(CArchive& ar, const CString& extension, UINT length) override {
    if (length == 0) return -1;
    std::vector<BYTE> content(length);
    if (ar.Read(content.data(), length) != length) throw CArchiveException(CArchiveException::endOfFile);
    const int slot = m_ids.GetSize();
    const std::string path = m_folder + "/" + std::to_string(slot) + "." + extension.GetString();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()), length);
    m_files.emplace_back(extension.GetString(), std::move(content));
    m_paths.Add(CString(path.c_str()));
    m_ids.Add(new UINT(kFirstTextureName + slot));
    return slot;
  }

 private:
  std::string m_folder;
  CQor3DObjectList m_objects;
  CStringArray m_paths;
  CTypedPtrArray<CPtrArray, UINT*> m_ids;
  std::vector<std::pair<std::string, std::vector<BYTE>>> m_files;
  int m_recordsMade = 0;
  bool m_shiftDown = false;
};
