/*
 * Imports a 3DS file in stages: read the bytes, check their chunk structure, let lib3ds parse them
 * from memory, then verify face indices. If the file has no nodes, one object node is made per
 * mesh. Nodes are evaluated at frame 1 to get the bounding box, which sets the shared import
 * globals and the per-axis centre and divisors. Nodes are then evaluated at frame 0, and each
 * node's tree is recorded into the object. m_lib3dsFile must stay set while RecordLib3dsNode runs,
 * since mesh and material lookups go through it. If any stage fails, the five global import values
 * are restored.
 */
#include "CLib3dsImportPath.h"

#include <lib3ds/file.h>

#include <algorithm>
#include <lib3ds/io.h>
#include <lib3ds/material.h>
#include <lib3ds/matrix.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "CModelFileBytes.h"
#include "CModelImporter.h"
#include "CQor3DObject.h"
#include "CModelImportState.h"
#include "CScene.h"
#include "CVector4f.h"

namespace {

// Nodes named so group others and hold no geometry of their own.
const char kDummyNodeName[] = "$$$DUMMY";
// Colours of faces without a material.
const double kDefaultDiffuse[4] = {0.7, 0.7, 0.7, 1.0};
const double kDefaultAmbient[4] = {0.7, 0.7, 0.7, 1.0};
const double kDefaultSpecular[4] = {1.0, 1.0, 1.0, 1.0};
// Deeper node chains than this are refused rather than walked.
constexpr int kMaxNodeDepth = 256;

// ---- The chunk check ----

// Chunks that lib3ds reads as a run of sub-chunks, and how many bytes of
// their own come before the first one (-1: a zero-terminated name).
struct ContainerChunk {
  unsigned short id;
  // 0 means the sub-chunks start at once; -1 means a name ending in a zero byte is skipped first.
  int header;
};

const ContainerChunk kContainers[] = {
    {0x4D4D, 0}, {0x3D3D, 0}, {0xC23D, 0}, {0x3DAA, 0}, {0x4000, -1}, {0xAFFF, 0}, {0xA010, 0},
    {0xA020, 0}, {0xA030, 0}, {0xA040, 0}, {0xA041, 0}, {0xA050, 0},  {0xA052, 0}, {0xA053, 0},
    {0xA084, 0}, {0xA200, 0}, {0xA204, 0}, {0xA210, 0}, {0xA220, 0},  {0xA230, 0}, {0xA33A, 0},
    {0xA33C, 0}, {0xA33D, 0}, {0xA33E, 0}, {0xA340, 0}, {0xA342, 0},  {0xA344, 0}, {0xA346, 0},
    {0xA348, 0}, {0xA34A, 0}, {0xA34C, 0}, {0xB000, 0}, {0xB001, 0},  {0xB002, 0}, {0xB003, 0},
    {0xB004, 0}, {0xB005, 0}, {0xB006, 0}, {0xB007, 0}, {0x1200, 0},  {0x7001, 0},
};

constexpr unsigned short kTriangleMesh = 0x4100;
constexpr unsigned short kFirstTrack = 0xB020;
constexpr unsigned short kLastTrack = 0xB029;
constexpr unsigned short kPointArray = 0x4110;
constexpr unsigned short kFaceArray = 0x4120;
constexpr unsigned short kMaterialGroup = 0x4130;
constexpr unsigned short kSmoothGroup = 0x4150;
// Arrays led by a 16-bit count: the bytes each entry takes.
struct CountedArray {
  unsigned short id;
  size_t entry;
};
// For example, an array whose count is 5 and whose entries take 12 bytes needs 2 + 60 bytes of
// chunk data.
const CountedArray kCountedArrays[] = {{0x4110, 12}, {0x4111, 2}, {0x4140, 8}};

// Walks the chunk tree over the raw bytes with bounds checks only, building nothing. The mesh
// fields are reset at each triangle mesh and filled by its sub-chunks.
class ChunkChecker {
 public:
  explicit ChunkChecker(const std::vector<unsigned char>& bytes) : m_bytes(bytes) {}

  CString Check() {
    if (m_bytes.size() < 6) return "the file is shorter than one chunk";
    return Chunks(0, m_bytes.size(), 0, 0);
  }

 private:
  // Both readers are little-endian; callers must already have checked that the bytes exist.
  unsigned Word(size_t at) const { return m_bytes[at] | (m_bytes[at + 1] << 8); }
  size_t Dword(size_t at) const {
    return static_cast<size_t>(m_bytes[at]) | (static_cast<size_t>(m_bytes[at + 1]) << 8) |
           (static_cast<size_t>(m_bytes[at + 2]) << 16) | (static_cast<size_t>(m_bytes[at + 3]) << 24);
  }

  // The chunks from begin to end; faces: the face count of the enclosing
  // face array.
  CString Chunks(size_t begin, size_t end, int depth, size_t faces) {
    // This caps the recursion, so deeply nested chunks cannot exhaust the stack.
    if (depth > 64) return "the chunks nest too deep";
    for (size_t at = begin; at < end;) {
      if (end - at < 6) return "a chunk header runs past its parent";
      const unsigned id = Word(at);
      const size_t size = Dword(at + 2);
      // The length counts the 6-byte header, so anything under 6 would not move at forward. A
      // length larger than the space left in the parent is also refused, which keeps every child
      // inside its parent.
      if (size < 6 || size > end - at) return "a chunk length does not fit its parent";
      CString error = Chunk(id, at + 6, at + size, depth, faces);
      if (!error.IsEmpty()) return error;
      at += size;
    }
    return CString();
  }

  CString Chunk(unsigned id, size_t data, size_t end, int depth, size_t faces) {
    for (const CountedArray& array : kCountedArrays) {
      if (array.id != id) continue;
      // Word is at most 65535, so the product cannot overflow size_t.
      if (end - data < 2 || Word(data) * array.entry > end - data - 2) return "an array runs past its chunk";
      // The smallest point count is kept, so one mesh with two point arrays is judged by the
      // shorter one.
      if (id == kPointArray) m_points = std::min(m_points, static_cast<size_t>(Word(data)));
      return CString();
    }
    if (id >= kFirstTrack && id <= kLastTrack) {
      // Flags, two unused words and a 32-bit key count, then keys of at
      // least a frame and flags each; lib3ds reads as many keys as the
      // count says, whatever the chunk holds.
      if (end - data < 14) return "a track runs past its chunk";
      // Dividing the remaining bytes by 6, instead of multiplying the count, avoids overflow. For
      // example, 20 data bytes leave room for (20 - 14) / 6 = 1 key, so a count of 2 is refused.
      if (Dword(data + 10) > (end - data - 14) / 6) return "a track holds more keys than its chunk";
      return CString();
    }
    if (id == kTriangleMesh) {
      // lib3ds computes the face normals as it reads a mesh, from the
      // points its faces name.
      m_points = static_cast<size_t>(-1);
      // The largest size_t stands for "no point array yet". A mesh with faces but without one then
      // fails the check below.
      m_faces = false;
      m_largestIndex = 0;
      CString error = Chunks(data, end, depth + 1, 0);
      if (!error.IsEmpty()) return error;
      // Indices start at 0, so the largest one must be below the point count. With 10 points, an
      // index of 10 fails.
      if (m_faces && (m_points == static_cast<size_t>(-1) || m_largestIndex >= m_points))
        return "a face names a point its mesh lacks";
      return CString();
    }
    if (id == kFaceArray) {
      if (end - data < 2) return "a face list runs past its chunk";
      const size_t count = Word(data);
      // Each face entry takes 8 bytes; the first three 16-bit words are point indices.
      if (count * 8 > end - data - 2) return "a face list runs past its chunk";
      for (size_t f = 0; f < count; ++f)
        for (size_t k = 0; k < 3; ++k)
          m_largestIndex = std::max<size_t>(m_largestIndex, Word(data + 2 + f * 8 + k * 2));
      m_faces = m_faces || count > 0;
      // The sub-chunks follow the face entries and get this list's count, which is what the
      // material and smoothing checks compare against.
      return Chunks(data + 2 + count * 8, end, depth + 1, count);
    }
    if (id == kMaterialGroup) {
      size_t at = data;
      while (at < end && m_bytes[at] != 0) ++at;
      // The name must end within 64 bytes, and at least a 16-bit count must follow its terminator.
      if (at >= end || at - data >= 64 || end - at - 1 < 2) return "a material group runs past its chunk";
      const size_t count = Word(at + 1);
      if (count * 2 > end - at - 3) return "a material group runs past its chunk";
      // Each face index must be below the enclosing face list's count. Outside a face list that
      // count is 0, so any index fails.
      for (size_t i = 0; i < count; ++i)
        if (Word(at + 3 + i * 2) >= faces) return "a material group names a face the mesh lacks";
      return CString();
    }
    if (id == kSmoothGroup) {
      // Four bytes are needed for each face of the enclosing list.
      if (faces * 4 > end - data) return "a smoothing list runs past its chunk";
      return CString();
    }
    for (const ContainerChunk& container : kContainers) {
      if (container.id != id) continue;
      size_t first = data + static_cast<size_t>(container.header > 0 ? container.header : 0);
      if (container.header < 0) {
        while (first < end && m_bytes[first] != 0) ++first;
        // The name must end within the chunk and be shorter than 64 bytes; first then steps past
        // its zero byte.
        if (first >= end || first - data >= 64) return "a name runs past its chunk";
        ++first;
      }
      if (first > end) return "a chunk is shorter than its header";
      return Chunks(first, end, depth + 1, 0);
    }
    // Chunks not listed are skipped whole, without looking inside.
    return CString();
  }

  const std::vector<unsigned char>& m_bytes;
  // The mesh being checked: its fewest points, whether it has faces and the
  // largest point index they name.
  size_t m_points = 0;
  bool m_faces = false;
  size_t m_largestIndex = 0;
};

// The 16 doubles of a lib3ds matrix, column by column as lib3ds keeps it.
void ToDoubles(const Lib3dsMatrix m, double* out) {
  // Lib3dsMatrix is indexed [column][row], so out holds the columns one after another, as
  // TransformPoint's matrices take them.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c * 4 + r] = m[c][r];
}

struct FileFree {
  void operator()(Lib3dsFile* file) const { lib3ds_file_free(file); }
};

// Larger files are refused rather than read into memory.
constexpr uint64_t kMax3dsBytes = uint64_t{256} << 20;

// The checked bytes as the stream lib3ds reads: lib3ds sees exactly what the
// chunk check passed, however the file changes on disk meanwhile, and the
// file is read once.
struct ByteStream {
  const std::vector<unsigned char>* bytes;
  // The read position. A seek may put it beyond the end; reads there return nothing.
  long at;
};

Lib3dsBool StreamError(void*) { return LIB3DS_FALSE; }

long StreamSeek(void* self, long offset, Lib3dsIoSeek origin) {
  ByteStream* stream = static_cast<ByteStream*>(self);
  const long size = static_cast<long>(stream->bytes->size());
  // SEEK_END counts from the size of the bytes.
  const long base = origin == LIB3DS_SEEK_SET ? 0 : origin == LIB3DS_SEEK_CUR ? stream->at : size;
  // As fseek: a place before the start fails, one past the end reads nothing.
  if (offset < 0 ? base < -offset : base > LONG_MAX - offset) return -1;
  stream->at = base + offset;
  return 0;
}

long StreamTell(void* self) { return static_cast<ByteStream*>(self)->at; }

size_t StreamRead(void* self, void* buffer, size_t size) {
  ByteStream* stream = static_cast<ByteStream*>(self);
  const size_t at = static_cast<size_t>(stream->at);
  // A position at or past the end reads nothing. A position of 8 in 10 bytes reads at most 2.
  if (at >= stream->bytes->size()) return 0;
  const size_t count = std::min(size, stream->bytes->size() - at);
  std::memcpy(buffer, stream->bytes->data() + at, count);
  stream->at += static_cast<long>(count);
  return count;
}

// lib3ds only reads here, so any write reports no bytes written.
size_t StreamWrite(void*, const void*, size_t) { return 0; }

// lib3ds's reading of the bytes; null when it fails.
Lib3dsFile* ReadBytes(const std::vector<unsigned char>& bytes) {
  // The stream lives on this frame, which is enough because lib3ds reads the whole file before the
  // io is freed.
  ByteStream stream{&bytes, 0};
  Lib3dsIo* io = lib3ds_io_new(&stream, StreamError, StreamSeek, StreamTell, StreamRead, StreamWrite);
  if (!io) return nullptr;
  Lib3dsFile* file = lib3ds_file_new();
  if (file && !lib3ds_file_read(file, io)) {
    lib3ds_file_free(file);
    file = nullptr;
  }
  lib3ds_io_free(io);
  return file;
}

}  // namespace

CString CLib3dsImportPath::CheckChunks(const std::vector<unsigned char>& bytes) {
  return ChunkChecker(bytes).Check();
}

CLib3dsImportPath::CLib3dsImportPath(CModelImportState& state) : m_state(state) {}

CLib3dsImportPath::~CLib3dsImportPath() {
  if (m_lib3dsFile) lib3ds_file_free(m_lib3dsFile);
}

bool CLib3dsImportPath::FacesInRange() const {
  for (const Lib3dsMesh* mesh = m_lib3dsFile->meshes; mesh; mesh = mesh->next) {
    if (mesh->faces > 0 && !mesh->faceL) return false;
    for (Lib3dsDword f = 0; f < mesh->faces; ++f)
      for (int k = 0; k < 3; ++k)
        if (mesh->faceL[f].points[k] >= mesh->points || !mesh->pointL) return false;
  }
  return true;
}

bool CLib3dsImportPath::LoadLib3dsModel(CQor3DObject* object, const CString& path) {
  CString error;
  std::vector<unsigned char> bytes;
  // ReadAll refuses files larger than kMax3dsBytes and gives its own message, which is passed on
  // unchanged.
  if (!CModelFileBytes::ReadAll(path, kMax3dsBytes, &bytes, &error)) {
    m_state.SetLastImportError(error);
    return false;
  }
  // An empty file fails at once. Otherwise lib3ds reads only bytes whose chunks passed the check.
  error = bytes.empty() ? CString("the file is empty") : CheckChunks(bytes);
  if (error.IsEmpty()) {
    m_lib3dsFile = ReadBytes(bytes);
    if (!m_lib3dsFile)
      error = "lib3ds cannot read it";
    else if (!FacesInRange())
      error = "a face names a point its mesh lacks";
  }
  if (error.IsEmpty()) {
    // The unique_ptr frees the file when the block ends, on every path. m_lib3dsFile keeps
    // pointing at it until then because RecordLib3dsNode reads through the member.
    std::unique_ptr<Lib3dsFile, FileFree> file(m_lib3dsFile);
    // Without nodes, nothing would be evaluated or recorded. Each mesh gets a root object node
    // with its name, and RecordLib3dsNode finds the mesh by that name.
    if (!file->nodes) {
      for (Lib3dsMesh* mesh = file->meshes; mesh; mesh = mesh->next) {
        Lib3dsNode* node = lib3ds_node_new_object();
        if (!node) continue;
        // strnlen bounds the copy even when a mesh name has no terminator within its array, and
        // the copy is cut to fit the node name.
        const size_t length = std::min(strnlen(mesh->name, sizeof(mesh->name)), sizeof(node->name) - 1);
        std::memcpy(node->name, mesh->name, length);
        node->name[length] = '\0';
        node->parent_id = LIB3DS_NO_PARENT;
        lib3ds_file_insert_node(file.get(), node);
      }
    }
    lib3ds_file_eval(file.get(), 1.0f);
    Lib3dsVector bmin = {0.0f, 0.0f, 0.0f};
    Lib3dsVector bmax = {0.0f, 0.0f, 0.0f};
    // The box covers meshes only, not cameras or lights, and comes from the frame-1 evaluation.
    lib3ds_file_bounding_box_of_nodes(file.get(), LIB3DS_TRUE, LIB3DS_FALSE, LIB3DS_FALSE, bmin, bmax);
    bool boxSound = true;
    // Computing the difference catches infinite and NaN bounds. The max >= min test catches a box
    // left inverted.
    for (int i = 0; i < 3; ++i) boxSound = boxSound && std::isfinite(bmax[i] - bmin[i]) && bmax[i] >= bmin[i];
    if (!boxSound) {
      error = "it holds no vertex, or coordinates that are not finite numbers";
    } else {
      // Kept so that a failure below leaves the working values as they were.
      float saved[13];
      // The 13 floats are min, max, extent and centre (three each), then the scale.
      std::memcpy(saved, g_importMin, sizeof(g_importMin));
      std::memcpy(saved + 3, g_importMax, sizeof(g_importMax));
      std::memcpy(saved + 6, g_importExtent, sizeof(g_importExtent));
      std::memcpy(saved + 9, g_importCenter, sizeof(g_importCenter));
      saved[12] = g_importScale;
      float largest = 0.0f;
      for (int i = 0; i < 3; ++i) {
        g_importMax[i] = bmax[i];
        g_importMin[i] = bmin[i];
        g_importExtent[i] = bmax[i] - bmin[i];
        largest = std::max(largest, g_importExtent[i]);
        g_importCenter[i] = (bmax[i] + bmin[i]) / 2.0f;
        m_center[i] = g_importCenter[i];
        // The divisors are set per axis from the extent, so positions below are centred and
        // divided on each axis separately.
        m_divisor[i] = 1.0 / CModelImporter::UnitFactor(g_importExtent[i]);
      }
      g_importScale = largest;
      // Recording uses frame 0, although the box was taken at frame 1.
      lib3ds_file_eval(file.get(), 0.0f);
      m_vertexCount = 0;
      m_allFinite = true;
      // Each root node's subtree is recorded in list order. m_vertexCount and m_allFinite gather
      // the results.
      for (Lib3dsNode* node = file->nodes; node; node = node->next) RecordLib3dsNode(node, object);
      if (m_vertexCount == 0)
        error = "it holds no vertex";
      else if (!m_allFinite)
        error = "it gives coordinates that are not finite numbers";
      // Geometry already recorded into the object stays; only the globals are put back.
      if (!error.IsEmpty()) {
        std::memcpy(g_importMin, saved, sizeof(g_importMin));
        std::memcpy(g_importMax, saved + 3, sizeof(g_importMax));
        std::memcpy(g_importExtent, saved + 6, sizeof(g_importExtent));
        std::memcpy(g_importCenter, saved + 9, sizeof(g_importCenter));
        g_importScale = saved[12];
      }
    }
    // Cleared before the unique_ptr frees the file, so the destructor will not free it a second
    // time.
    m_lib3dsFile = nullptr;
  } else if (m_lib3dsFile) {
    // This branch runs when lib3ds read the file but the face check failed.
    lib3ds_file_free(m_lib3dsFile);
    m_lib3dsFile = nullptr;
  }
  if (error.IsEmpty()) return true;
  CString text;
  text.Format("Cannot read the 3DS file \"%s\": %s.", path.GetString(), error.GetString());
  m_state.SetLastImportError(text);
  return false;
}

void CLib3dsImportPath::RecordMaterial(CQor3DObject* object, const Lib3dsMaterial* material) {
  const float* d = material->diffuse;
  const float* s = material->specular;
  const float* a = material->ambient;
  object->RecordBothDiffuse(d[0], d[1], d[2], d[3]);
  object->RecordBothSpecular(s[0], s[1], s[2], s[3]);
  object->RecordBothAmbient(a[0], a[1], a[2], a[3]);
  object->RecordDisableTexture();
  object->RecordBothShininess(m_state.GetShininess());
}

void CLib3dsImportPath::RecordDefaultMaterial(CQor3DObject* object) {
  object->RecordBothDiffuse(kDefaultDiffuse[0], kDefaultDiffuse[1], kDefaultDiffuse[2], kDefaultDiffuse[3]);
  object->RecordBothSpecular(kDefaultSpecular[0], kDefaultSpecular[1], kDefaultSpecular[2],
                             kDefaultSpecular[3]);
  object->RecordBothAmbient(kDefaultAmbient[0], kDefaultAmbient[1], kDefaultAmbient[2], kDefaultAmbient[3]);
  object->RecordDisableTexture();
  object->RecordBothShininess(m_state.GetShininess());
}

// The recursion goes children first, then the node itself. m_depth counts the nesting and is
// restored after each level.
void CLib3dsImportPath::RecordLib3dsNode(Lib3dsNode* node, CQor3DObject* object) {
  if (!node || !object || !m_lib3dsFile) return;
  // A chain deeper than kMaxNodeDepth stops here. It clears m_allFinite so that LoadLib3dsModel
  // fails instead of recording part of the tree.
  if (m_depth >= kMaxNodeDepth) {
    m_allFinite = false;
    return;
  }
  ++m_depth;
  for (Lib3dsNode* child = node->childs; child; child = child->next) RecordLib3dsNode(child, object);
  --m_depth;
  // Only object nodes are recorded, and grouping nodes named kDummyNodeName are skipped.
  if (node->type != LIB3DS_OBJECT_NODE || std::strcmp(node->name, kDummyNodeName) == 0) return;
  Lib3dsMesh* mesh = nullptr;
  // A morph name, when set, picks the mesh; otherwise the node's own name does. A node that
  // matches no mesh records nothing.
  if (node->data.object.morph[0]) mesh = lib3ds_file_mesh_by_name(m_lib3dsFile, node->data.object.morph);
  if (!mesh) mesh = lib3ds_file_mesh_by_name(m_lib3dsFile, node->name);
  if (!mesh) return;

  object->RecordPushMatrix();
  object->RecordDisableColorMaterial();
  // A point is taken back into mesh space with the inverse of the mesh matrix, shifted by minus
  // the pivot, then placed by the node matrix.
  double nodeMatrix[16];
  ToDoubles(node->matrix, nodeMatrix);
  Lib3dsMatrix inverse;
  lib3ds_matrix_copy(inverse, mesh->matrix);
  lib3ds_matrix_inv(inverse);
  double meshInverse[16];
  ToDoubles(inverse, meshInverse);
  const float* pivot = node->data.object.pivot;
  // lib3ds_mesh_calculate_normals fills three normals per face, indexed face * 3 + corner. It is
  // skipped for a mesh without faces.
  std::vector<Lib3dsVector> normals(static_cast<size_t>(mesh->faces) * 3);
  if (mesh->faces > 0) lib3ds_mesh_calculate_normals(mesh, normals.data());

  const Lib3dsMaterial* previous = nullptr;
  bool defaultRecorded = false;
  for (Lib3dsDword f = 0; f < mesh->faces; ++f) {
    const Lib3dsFace& face = mesh->faceL[f];
    const Lib3dsMaterial* material =
        face.material[0] ? lib3ds_file_material_by_name(m_lib3dsFile, face.material) : nullptr;
    // Colours are recorded only when a face's material differs from the previous face's.
    // defaultRecorded stops the default colours being recorded again for consecutive faces without
    // a material after a change.
    if (material != previous) {
      if (material) {
        RecordMaterial(object, material);
        defaultRecorded = false;
      } else if (!defaultRecorded) {
        RecordDefaultMaterial(object);
        defaultRecorded = true;
      }
      previous = material;
    }
    object->RecordBeginTriangles();
    // Normals are recorded as (y, z, x), the same axis swap the positions get below.
    object->RecordNormal(face.normal[1], face.normal[2], face.normal[0]);
    for (int k = 0; k < 3; ++k) {
      const float* n = normals[f * 3 + k];
      object->RecordNormal(n[1], n[2], n[0]);
      // FacesInRange has already guaranteed that this index is below the mesh's point count.
      const float* point = mesh->pointL[face.points[k]].pos;
      CVector4f p;
      CScene::TransformPoint(p, meshInverse, point[0], point[1], point[2]);
      CScene::TransformPoint(p, nodeMatrix, p.m_x - pivot[0], p.m_y - pivot[1], p.m_z - pivot[2]);
      // For each axis: (coordinate - centre) / divisor, with file y, z and x giving object x, y
      // and z.
      const double x = (p.m_y - m_center[1]) / m_divisor[1];
      const double y = (p.m_z - m_center[2]) / m_divisor[2];
      const double z = (p.m_x - m_center[0]) / m_divisor[0];
      // A value that is not finite is still recorded, but the flag makes the whole load fail
      // afterwards.
      if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || !std::isfinite(n[0]) ||
          !std::isfinite(n[1]) || !std::isfinite(n[2]))
        m_allFinite = false;
      object->RecordVertex(x, y, z);
      ++m_vertexCount;
    }
    object->RecordEndTriangles();
  }
  // The colour-material state and the matrix are restored in the reverse order they were changed
  // at the start.
  object->RecordEnableColorMaterial();
  object->RecordPopMatrix();
}
