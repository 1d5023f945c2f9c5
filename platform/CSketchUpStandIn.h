#pragma once
// The back end that answers the SketchUp C API calls of SketchUpApi.h. The
// ".skp" format is closed, so this build reads no model file: models are
// built in memory and registered under a path, and SUModelCreateFromFile
// opens only registered paths. Any other path, an existing ".skp" file
// included, fails with SU_UNREADABLE_FILE.
//
// One stand-in answers the calls at a time: constructing one makes it the
// current one until it is destroyed (the previous one then answers again).
// Without any, a built-in empty stand-in answers, so every model path fails.
//
// For tests it counts what is alive (library starts, strings, models,
// texture writers, UV and mesh helpers), counts the calls by name, fails
// chosen calls by name, and can put a null reference into a layer list.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "SketchUpApi.h"
#include "SketchUpStandInModel.h"

class CSketchUpStandIn {
 public:
  using Model = sustandin::Model;

  struct Counters {
    int initialized = 0;        // SUInitialize calls not yet matched by SUTerminate
    int strings = 0;            // strings created and not released
    int models = 0;             // models opened and not released
    int textureWriters = 0;     // texture writers created and not released
    int uvHelpers = 0;          // UV helpers made and not released
    int meshHelpers = 0;        // mesh helpers made and not released
    int callsWhileStopped = 0;  // calls made while the library was not started
  };

  CSketchUpStandIn();
  ~CSketchUpStandIn();
  CSketchUpStandIn(const CSketchUpStandIn&) = delete;
  CSketchUpStandIn& operator=(const CSketchUpStandIn&) = delete;

  // The stand-in that answers the calls now.
  static CSketchUpStandIn& Current();

  // A new empty model, opened by SUModelCreateFromFile with exactly this
  // path. Registering a path again replaces its model.
  Model& AddModel(const std::string& path);

  // Makes every later call of this name fail with the code (calls that
  // return a handle give the invalid handle instead).
  void FailCall(const std::string& name, SUResult code = SU_NO_DATA);
  void ClearFailures();

  Counters Live() const;
  // Whether nothing is alive and no call came while the library was stopped.
  bool Balanced() const;
  // How often each call was made, by name.
  const std::map<std::string, int>& Calls() const { return m_calls; }

  // The fixed planar texture coordinates that UV helpers give, and that a
  // fan triangulation gives as s, t, q.
  static SUUVQ FrontUVQ(const SUPoint3D& point);
  static SUUVQ BackUVQ(const SUPoint3D& point);

  // Used by the calls themselves.
  struct TextureWriter {
    std::vector<const sustandin::Entity*> loaded;
  };
  struct UVHelper {
    bool front = false;
    bool back = false;
  };
  struct MeshHelper {
    std::vector<SUPoint3D> points;
    std::vector<size_t> indices;
    std::vector<SUPoint3D> frontSTQ;
    std::vector<SUPoint3D> backSTQ;
  };
  // Counts the call; gives the injected failure when the call must fail.
  std::optional<SUResult> Enter(const char* name);
  void Start() { ++m_initialized; }
  void Stop() { --m_initialized; }
  const Model* Open(const std::string& path);
  bool Close(const Model* model);
  std::string* NewString();
  bool IsString(const std::string* string) const { return m_strings.count(string) != 0; }
  bool DeleteString(std::string* string);
  TextureWriter* NewTextureWriter();
  bool IsTextureWriter(const TextureWriter* writer) const { return m_writers.count(writer) != 0; }
  bool DeleteTextureWriter(TextureWriter* writer);
  UVHelper* NewUVHelper(bool front, bool back);
  bool IsUVHelper(const UVHelper* helper) const { return m_uvHelpers.count(helper) != 0; }
  bool DeleteUVHelper(UVHelper* helper);
  MeshHelper* NewMeshHelper(const sustandin::Face& face);
  bool IsMeshHelper(const MeshHelper* mesh) const { return m_meshHelpers.count(mesh) != 0; }
  bool DeleteMeshHelper(MeshHelper* mesh);

 private:
  CSketchUpStandIn* m_previous = nullptr;
  std::map<std::string, std::unique_ptr<Model>> m_models;
  std::map<std::string, SUResult> m_failures;
  std::map<std::string, int> m_calls;
  int m_initialized = 0;
  int m_callsWhileStopped = 0;
  std::multiset<const Model*> m_open;
  std::set<const std::string*> m_strings;
  std::set<const TextureWriter*> m_writers;
  std::set<const UVHelper*> m_uvHelpers;
  std::set<const MeshHelper*> m_meshHelpers;
};
