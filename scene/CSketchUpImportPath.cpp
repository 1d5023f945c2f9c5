#include "CSketchUpImportPath.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

#include "CModelRecording.h"
#include "CModelFileBytes.h"
#include "CModelImporter.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CModelImportState.h"
#include "CSceneObjectMaker.h"
#include "CSketchUpModelReader.h"
#include "CWaitCursor.h"

namespace {

typedef std::unique_ptr<CQor3DObject> OwnedObject;

bool IsFinite(const CSketchUpPoint& p) {
  return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// Maps model coordinates into the unit box around the origin: (v - centre)
// times a factor per axis.
struct UnitMapping {
  double centre[3];
  double factor[3];

  // Per axis, 1 / the axis's extent; uniform, the working scale on all three.
  static UnitMapping FromWorkingValues(bool uniform) {
    UnitMapping mapping;
    for (int i = 0; i < 3; ++i) {
      mapping.centre[i] = g_importCenter[i];
      mapping.factor[i] =
          uniform ? g_importScale
                  : CModelImporter::UnitFactor(static_cast<double>(g_importMax[i]) - g_importMin[i]);
    }
    return mapping;
  }

  void RecordVertex(CQor3DObject* object, const CSketchUpPoint& v) const {
    object->RecordVertex((v.x - centre[0]) * factor[0], (v.y - centre[1]) * factor[1],
                         (v.z - centre[2]) * factor[2]);
  }
};

// The face's normal as the mode records it: 888 reverses it; with
// reverseInward (mode 777) so does a first vertex lying on the other side of
// the centre from it.
CSketchUpPoint ModeNormal(const CSketchUpFaceRecord& face, int mode, bool reverseInward) {
  const CSketchUpPoint& n = face.m_normal;
  bool reverse = mode == CModelImporter::kModeReverseAll;
  if (reverseInward && mode == CModelImporter::kModeReverseInward && !face.m_vertices.empty()) {
    const CSketchUpPoint& p = face.m_vertices.front().m_position;
    reverse =
        (p.x - g_importCenter[0]) * n.x + (p.y - g_importCenter[1]) * n.y + (p.z - g_importCenter[2]) * n.z <
        0.0;
  }
  return reverse ? CSketchUpPoint{-n.x, -n.y, -n.z} : n;
}

void RecordPolygon(CQor3DObject* object, const CSketchUpFaceRecord& face, const CSketchUpPoint& normal,
                   const UnitMapping& mapping) {
  object->RecordBeginPolygon();
  object->RecordNormal(normal.x, normal.y, normal.z);
  for (const CSketchUpVertexRecord& vertex : face.m_vertices) mapping.RecordVertex(object, vertex.m_position);
  object->RecordEndPolygon();
}

// A material's colour, each byte over 255; opaque mid grey for a textured
// side, whose texture is not drawn.
void Colour(const CSketchUpMaterialRecord& material, bool textured, double rgba[4]) {
  if (textured) {
    rgba[0] = rgba[1] = rgba[2] = 0.5;
    rgba[3] = 1.0;
    return;
  }
  rgba[0] = material.m_color.red / 255.0;
  rgba[1] = material.m_color.green / 255.0;
  rgba[2] = material.m_color.blue / 255.0;
  rgba[3] = material.m_color.alpha / 255.0;
}

}  // namespace

CSketchUpImportPath::CSketchUpImportPath(CSceneObjectMaker& maker, CModelImportState& state)
    : m_maker(maker), m_state(state) {}

int CSketchUpImportPath::FindLayerIndex(const CSketchUpFaceRecord& face,
                                        const std::vector<CSketchUpLayerRecord>& layers) {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].m_name == face.m_layerName) return static_cast<int>(i);
  return -1;
}

bool CSketchUpImportPath::ReadModel(const CString& path, std::vector<CSketchUpFaceRecord>& faces,
                                    std::vector<CSketchUpLayerRecord>* layers) {
  CSketchUpModelReader reader;
  CString error;
  const CString resolved = CQor3DEmbeddedFile::ResolvePath(path);
  if (!reader.ReadModel(resolved)) {
    // The format is closed and this build has no library that reads it: a
    // file that opens is one this build cannot read, whatever it holds; one
    // that does not open says why.
    if (CModelFileBytes::CanOpen(path, &error))
      error.Format("Cannot import \"%s\": this build cannot read SketchUp files.", path.GetString());
    m_state.SetLastImportError(error);
    return false;
  }
  faces = reader.TakeFaces();
  if (layers) *layers = reader.TakeLayers();

  // A model without a vertex leaves the reader's box at its start values,
  // which would make every size infinite or not a number.
  bool anyVertex = false;
  bool finite = true;
  for (const CSketchUpFaceRecord& face : faces) {
    finite = finite && IsFinite(face.m_normal);
    for (const CSketchUpVertexRecord& vertex : face.m_vertices) {
      anyVertex = true;
      finite = finite && IsFinite(vertex.m_position);
    }
  }
  float min[3] = {static_cast<float>(reader.GetBoundsMin().x), static_cast<float>(reader.GetBoundsMin().y),
                  static_cast<float>(reader.GetBoundsMin().z)};
  float max[3] = {static_cast<float>(reader.GetBoundsMax().x), static_cast<float>(reader.GetBoundsMax().y),
                  static_cast<float>(reader.GetBoundsMax().z)};
  // The working values are floats: a box beyond their range is refused too.
  for (int i = 0; i < 3; ++i) finite = finite && std::isfinite(min[i]) && std::isfinite(max[i]);
  if (!anyVertex)
    error.Format("The SketchUp model \"%s\" holds no geometry.", path.GetString());
  else if (!finite)
    error.Format("The SketchUp model \"%s\" holds values that are not finite numbers.", path.GetString());
  if (!error.IsEmpty()) {
    m_state.SetLastImportError(error);
    faces.clear();
    if (layers) layers->clear();
    return false;
  }

  double largest = 0.0;
  for (int i = 0; i < 3; ++i) {
    g_importMin[i] = min[i];
    g_importMax[i] = max[i];
    g_importCenter[i] = (max[i] + min[i]) / 2.0f;
    largest = std::max(largest, static_cast<double>(max[i]) - min[i]);
  }
  if (m_state.IsProportionalImport()) g_importScale = static_cast<float>(CModelImporter::UnitFactor(largest));
  return true;
}

CQor3DObject* CSketchUpImportPath::LoadModel(const CString& path, int mode, const double* angles) {
  std::vector<CSketchUpFaceRecord> faces;
  if (!ReadModel(path, faces, nullptr)) return nullptr;
  const bool proportional = m_state.IsProportionalImport();

  OwnedObject model(m_maker.CreateObject(CModelImporter::InstanceType(mode)));
  if (!model) return nullptr;
  model->ClearCommands();
  model->SetOwnGeometry(TRUE);

  // A turned model is scaled alike on every axis when proportional, so that
  // the turn keeps its proportions; it is then sized (1, 1, 1).
  const UnitMapping mapping = UnitMapping::FromWorkingValues(proportional && angles);
  const double shininess = m_state.GetShininess();
  CModelRecording recording(model.get());
  model->RecordPushMatrix();
  if (angles) {
    model->RecordRotate(angles[0], 1.0, 0.0, 0.0);
    model->RecordRotate(angles[1], 0.0, 1.0, 0.0);
    model->RecordRotate(angles[2], 0.0, 0.0, 1.0);
  }
  model->RecordDisableColorMaterial();
  for (const CSketchUpFaceRecord& face : faces) {
    double rgba[4];
    Colour(face.m_frontMaterial, false, rgba);
    model->RecordBothDiffuse(rgba[0], rgba[1], rgba[2], rgba[3]);
    model->RecordBothSpecular(0.0, 0.0, 0.0, 1.0);
    model->RecordBothAmbient(0.0, 0.0, 0.0, 1.0);
    model->RecordBothEmission(0.0, 0.0, 0.0, 1.0);
    model->RecordDisableTexture();
    model->RecordBothShininess(shininess);
    RecordPolygon(model.get(), face, ModeNormal(face, mode, true), mapping);
  }
  model->RecordEnableColorMaterial();
  model->RecordPopMatrix();
  recording.Close();

  // The geometry fills the unit box; a proportional size gives back the
  // model's proportions, unless the geometry keeps them itself.
  double size[3];
  for (int i = 0; i < 3; ++i)
    size[i] = (static_cast<double>(g_importMax[i]) - g_importMin[i]) * g_importScale;
  CModelImporter::SetLoadedSize(model.get(), proportional && !angles ? size : nullptr, true);
  model->SetModelName(path);
  model->SetModelKind(mode);
  return model.release();
}

std::vector<CQor3DObject*> CSketchUpImportPath::ImportSketchUpLayers(const CString& path, int mode) {
  CWaitCursor wait;
  m_state.ClearLastImportError();
  std::vector<OwnedObject> built;
  try {
    std::vector<CSketchUpFaceRecord> faces;
    std::vector<CSketchUpLayerRecord> layers;
    if (!ReadModel(path, faces, &layers)) return {};
    const UnitMapping mapping = UnitMapping::FromWorkingValues(m_state.IsProportionalImport());
    std::vector<int> layerOfFace(faces.size());
    for (size_t f = 0; f < faces.size(); ++f) layerOfFace[f] = FindLayerIndex(faces[f], layers);

    for (size_t k = 0; k < layers.size(); ++k) {
      OwnedObject object(m_maker.CreateObject(CModelImporter::InstanceType(mode)));
      if (!object) {
        CString error;
        error.Format("Cannot import the layers of the SketchUp model \"%s\".", path.GetString());
        m_state.SetLastImportError(error);
        return {};
      }
      object->ClearCommands();
      object->SetOwnGeometry(TRUE);
      CModelRecording recording(object.get());
      object->RecordPushMatrix();
      object->RecordDisableColorMaterial();
      for (size_t f = 0; f < faces.size(); ++f) {
        if (layerOfFace[f] != static_cast<int>(k)) continue;
        const CSketchUpFaceRecord& face = faces[f];
        double rgba[4];
        object->RecordFrontAmbient(0.0, 0.0, 0.0, 1.0);
        object->RecordFrontSpecular(0.0, 0.0, 0.0, 1.0);
        Colour(face.m_frontMaterial, face.m_frontTextured, rgba);
        object->RecordFrontDiffuse(rgba[0], rgba[1], rgba[2], rgba[3]);
        object->RecordBackAmbient(0.0, 0.0, 0.0, 1.0);
        object->RecordBackSpecular(0.0, 0.0, 0.0, 1.0);
        Colour(face.m_backMaterial, face.m_backTextured, rgba);
        object->RecordBackDiffuse(rgba[0], rgba[1], rgba[2], rgba[3]);
        RecordPolygon(object.get(), face, ModeNormal(face, mode, false), mapping);
      }
      object->RecordEnableColorMaterial();
      object->RecordPopMatrix();
      recording.Close();
      object->SetScaleFactors(1.0, 1.0, 1.0);
      built.push_back(std::move(object));
    }
    std::vector<CQor3DObject*> result;
    result.reserve(built.size());
    for (OwnedObject& object : built) result.push_back(object.release());
    return result;
  } catch (std::exception& e) {
    CString error;
    error.Format("Cannot import the layers of the SketchUp model \"%s\": %s", path.GetString(), e.what());
    m_state.SetLastImportError(error);
    return {};
  }
}
