#include "CSketchUpStandIn.h"

namespace {

// The head of the chain. Each constructor makes itself the head, and a destructor unlinks only the
// head.
CSketchUpStandIn* g_current = nullptr;

// Erases the pointer from the set and deletes it; false when it was not there.
template <typename T>
bool EraseAndDelete(std::set<const T*>& live, T* item) {
  // erase reports 0 for a pointer that was never handed out or was already released, so a second
  // release returns false instead of deleting twice.
  if (live.erase(item) == 0) return false;
  delete item;
  return true;
}

template <typename T>
void DeleteAll(std::set<const T*>& live) {
  for (const T* item : live) delete item;
  live.clear();
}

}  // namespace

// Keeping the old head means that constructing A and then B brings A back as current once B is
// destroyed.
CSketchUpStandIn::CSketchUpStandIn() : m_previous(g_current) { g_current = this; }

CSketchUpStandIn::~CSketchUpStandIn() {
  if (g_current == this) g_current = m_previous;
  // Models are owned through unique_ptr in m_models and go with it. The tracked objects are raw
  // pointers and are freed here.
  DeleteAll(m_strings);
  DeleteAll(m_writers);
  DeleteAll(m_uvHelpers);
  DeleteAll(m_meshHelpers);
}

CSketchUpStandIn& CSketchUpStandIn::Current() {
  if (g_current != nullptr) return *g_current;
  // Never destroyed, so it outlives every caller.
  static CSketchUpStandIn* const empty = new CSketchUpStandIn();
  return *empty;
}

CSketchUpStandIn::Model& CSketchUpStandIn::AddModel(const std::string& path) {
  // For a path that is already registered, the assignment destroys the earlier model.
  auto& slot = m_models[path];
  slot = std::make_unique<Model>();
  return *slot;
}

void CSketchUpStandIn::FailCall(const std::string& name, SUResult code) { m_failures[name] = code; }

void CSketchUpStandIn::ClearFailures() { m_failures.clear(); }

// m_open is a multiset, so a model opened twice counts as 2 and needs two Close calls.
CSketchUpStandIn::Counters CSketchUpStandIn::Live() const {
  Counters counters;
  counters.initialized = m_initialized;
  counters.strings = static_cast<int>(m_strings.size());
  counters.models = static_cast<int>(m_open.size());
  counters.textureWriters = static_cast<int>(m_writers.size());
  counters.uvHelpers = static_cast<int>(m_uvHelpers.size());
  counters.meshHelpers = static_cast<int>(m_meshHelpers.size());
  counters.callsWhileStopped = m_callsWhileStopped;
  return counters;
}

bool CSketchUpStandIn::Balanced() const {
  const Counters c = Live();
  return c.initialized == 0 && c.strings == 0 && c.models == 0 && c.textureWriters == 0 && c.uvHelpers == 0 &&
         c.meshHelpers == 0 && c.callsWhileStopped == 0;
}

// For the point (2, 4, 4), FrontUVQ gives (2, 1, 1) and BackUVQ gives (-0.5, 2.5, 2).
SUUVQ CSketchUpStandIn::FrontUVQ(const SUPoint3D& p) {
  return SUUVQ{0.5 * p.x + 0.25 * p.z, 0.5 * p.y - 0.25 * p.z, 1.0};
}

SUUVQ CSketchUpStandIn::BackUVQ(const SUPoint3D& p) {
  return SUUVQ{-0.5 * p.x + 0.125 * p.z, 0.5 * p.y + 0.125 * p.z, 2.0};
}

// The call is counted before the failure lookup, so failed calls also appear in Calls(). A start
// count below zero, after an extra Stop, also counts the call as made while stopped.
std::optional<SUResult> CSketchUpStandIn::Enter(const char* name) {
  ++m_calls[name];
  if (m_initialized <= 0) ++m_callsWhileStopped;
  const auto failure = m_failures.find(name);
  if (failure == m_failures.end()) return std::nullopt;
  return failure->second;
}

const CSketchUpStandIn::Model* CSketchUpStandIn::Open(const std::string& path) {
  const auto found = m_models.find(path);
  if (found == m_models.end()) return nullptr;
  m_open.insert(found->second.get());
  return found->second.get();
}

// Erasing by iterator removes one copy of the pointer; erasing by key would remove every copy of a
// model opened several times.
bool CSketchUpStandIn::Close(const Model* model) {
  const auto found = m_open.find(model);
  if (found == m_open.end()) return false;
  m_open.erase(found);
  return true;
}

std::string* CSketchUpStandIn::NewString() {
  auto* string = new std::string();
  m_strings.insert(string);
  return string;
}

bool CSketchUpStandIn::DeleteString(std::string* string) { return EraseAndDelete(m_strings, string); }

CSketchUpStandIn::TextureWriter* CSketchUpStandIn::NewTextureWriter() {
  auto* writer = new TextureWriter();
  m_writers.insert(writer);
  return writer;
}

bool CSketchUpStandIn::DeleteTextureWriter(TextureWriter* writer) {
  return EraseAndDelete(m_writers, writer);
}

CSketchUpStandIn::UVHelper* CSketchUpStandIn::NewUVHelper(bool front, bool back) {
  auto* helper = new UVHelper{front, back};
  m_uvHelpers.insert(helper);
  return helper;
}

bool CSketchUpStandIn::DeleteUVHelper(UVHelper* helper) { return EraseAndDelete(m_uvHelpers, helper); }

CSketchUpStandIn::MeshHelper* CSketchUpStandIn::NewMeshHelper(const sustandin::Face& face) {
  auto* mesh = new MeshHelper();
  if (!face.meshPoints.empty()) {
    mesh->points = face.meshPoints;
    mesh->indices = face.meshIndices;
    mesh->frontSTQ = face.meshFrontSTQ;
    mesh->backSTQ = face.meshBackSTQ;
  } else {
    // A fan of the outer loop.
    for (const auto& vertex : face.outer.vertices) mesh->points.push_back(vertex.position);
    // With 4 outer vertices the fan is {0,1,2} and {0,2,3}. With fewer than 3 vertices the loop
    // never runs and no triangles result.
    for (size_t i = 1; i + 1 < mesh->points.size(); ++i)
      mesh->indices.insert(mesh->indices.end(), {0, i, i + 1});
  }
  // Points without given s, t, q take the planar ones.
  for (size_t i = mesh->frontSTQ.size(); i < mesh->points.size(); ++i) {
    const SUUVQ uvq = FrontUVQ(mesh->points[i]);
    mesh->frontSTQ.push_back(SUPoint3D{uvq.u, uvq.v, uvq.q});
  }
  // The two sides are padded separately. For 3 points and 2 given entries, only the third point
  // gets the planar value, and entries beyond the point count are kept.
  for (size_t i = mesh->backSTQ.size(); i < mesh->points.size(); ++i) {
    const SUUVQ uvq = BackUVQ(mesh->points[i]);
    mesh->backSTQ.push_back(SUPoint3D{uvq.u, uvq.v, uvq.q});
  }
  m_meshHelpers.insert(mesh);
  return mesh;
}

bool CSketchUpStandIn::DeleteMeshHelper(MeshHelper* mesh) { return EraseAndDelete(m_meshHelpers, mesh); }
