#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "CObjExportData.h"

class CQor3DGLCommand;
class CQor3DObject;
class CModelImportState;
class CQor3DObjectList;
class CSceneSelection;
class CSceneTextureTable;

// Turns the recorded commands of objects into an OBJ export: vertex
// positions placed in the scene (size, then matrix, then position), normals
// through the matrix, texture coordinates, faces and the materials that
// colour them. Equal positions, normals, texture coordinates and materials
// share one entry; the look-ups are hashed, so a large export stays linear.
//
// Each primitive becomes the faces it draws: a run of triangles one face per
// three vertices, of quads one per four, a polygon one face. Vertices that
// complete no face, and polygons of fewer than three, draw nothing and are
// not written as faces.
class CObjExportCollector {
 public:
  // The whole export: the selected objects, or every object of the list
  // ("Object List") when nothing is selected, written by CObjFileExporter to
  // the path. The box of the exported vertices (see GetBox), or null, with
  // the state's last import error set, when the files cannot be written.
  static std::unique_ptr<float[]> ExportScene(CQor3DObjectList& objects, CSceneSelection& selection,
                                              CSceneTextureTable& textures, CModelImportState& state,
                                              const CString& path);

  // The scene's texture table names the bound textures.
  explicit CObjExportCollector(CSceneTextureTable& textures);

  // The object's own commands; its children are not visited.
  void AddObject(CQor3DObject* object);
  // Closes the last group and material and hands the export over; the
  // collector is spent afterwards.
  CObjExportData TakeData();
  // The box of every vertex collected: minimum x, y, z, then maximum x, y,
  // z. Starts at (+max, -max) of float on each axis.
  const float* GetBox() const { return m_box; }

 private:
  // A key of up to three floats compared exactly; -0 hashes as 0 so that
  // the values == finds equal land in one bucket.
  struct Key {
    float v[3];
    bool operator==(const Key& o) const { return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2]; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct MaterialHash {
    size_t operator()(const CExportMaterial& m) const;
  };
  typedef std::unordered_map<Key, int, KeyHash> Index;

  void Run(const CQor3DGLCommand& command, bool last);
  void AddVertex(double a, double b, double c);
  // Starts the next face of the primitive that began with the opcode.
  void BeginFace(int primitive);
  // Hands the current face to the group when it has corners enough.
  void EndFace();
  // The index of an equal entry, else of the value appended.
  static int Look(Index& index, std::vector<CVector4f>& list, const CVector4f& value, int components);
  void CommitMaterial();
  // Texture empty, shininess 0, and the named colours zero.
  void ResetMaterial(bool ambient);
  // Appends the current group when it holds faces and empties its faces.
  void CloseGroupWithFaces();
  // The name of the texture-table slot with the OpenGL name (the last such
  // slot), noting the file it was loaded from; false when none has it. Two
  // slots of one name hold different pictures (models of different folders
  // name "tex.png"): a later one is told apart by its slot before the name,
  // which the copy's file name drops.
  bool TextureNameForGLName(double name, CString* texture);

  CSceneTextureTable& m_textures;
  CObjExportData m_data;
  Index m_vertexIndex;
  Index m_normalIndex;
  Index m_texCoordIndex;
  std::unordered_map<CExportMaterial, int, MaterialHash> m_materialIndex;
  CExportFace m_face;
  // The begin opcode of the primitive being recorded, -1 outside one; the
  // corners of its faces (0 for a polygon, which has as many as it gets).
  int m_primitive = -1;
  size_t m_faceCorners = 0;
  // Whether the face continues a primitive that already gave faces: it then
  // starts with the normal and texture coordinate in effect, as OpenGL
  // draws it.
  bool m_continuedFace = false;
  int m_currentNormal = -1;
  int m_currentTexCoord = -1;
  CExportFaceGroup m_group;
  CExportMaterial m_material;
  float m_box[6];
  // Of the object whose commands run, read once per object.
  const double* m_matrix = nullptr;
  double m_size[3] = {1.0, 1.0, 1.0};
  double m_position[3] = {0.0, 0.0, 0.0};
};
