#include "CObjFileReader.h"

#include <locale.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CClampedMipmapTexture.h"
#include "CModelFileBytes.h"
#include "CModelImportState.h"
#include "CPictureDecoder.h"
#include "CQor3DObject.h"
#include "CQor3DQuadPolygon.h"
#include "CQor3DTrianglePolygon.h"
#include "CQor3DTypeCode.h"
#include "CQor3DVertex.h"
#include "CSceneObjectMaker.h"
#include "CSceneTextureTable.h"

namespace {

// Larger text files are refused rather than read into memory.
constexpr uint64_t kMaxObjBytes = uint64_t{1} << 30;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The fields of a line, split at runs of white space.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    const size_t start = at;
    while (at < line.size() && !IsBlank(line[at])) ++at;
    if (at > start) fields.push_back(line.substr(start, at - start));
  }
  return fields;
}

// The number a field starts with, read in the C locale whatever the user's
// locale; 0 for a field that does not start with one, as atof gives.
double ParseNumber(std::string_view field) {
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const std::string text(field);
  return cLocale ? strtod_l(text.c_str(), nullptr, cLocale) : std::atof(text.c_str());
}

// Number i of the line (field i + 1 after the keyword); 0 when the line has
// fewer numbers.
double NumberAt(const std::vector<std::string_view>& fields, size_t i) {
  return i + 1 < fields.size() ? ParseNumber(fields[i + 1]) : 0.0;
}

// The 1-based index in the text as a position in a list of count records,
// truncated toward zero; -1 when it names no record (0, negative, beyond the
// list, or no number at all).
long long ListPosition(std::string_view text, size_t count) {
  const double index = ParseNumber(text);
  if (!(index >= 1.0) || !(index < static_cast<double>(count) + 1.0)) return -1;
  return static_cast<long long>(index) - 1;
}

// One corner of a face: its vertex, and its texture coordinates when the
// reference named some.
struct Corner {
  CQor3DVertex vertex;
  bool hasTexCoord = false;
};

// The lines of the file, split at any line break, the last one included
// whether or not a break ends it; each without the break.
template <class Visit>
void ForEachLine(const std::vector<BYTE>& bytes, Visit visit) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  int number = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r') ++end;
    ++number;
    if (!visit(number, text.substr(start, end - start))) return;
    // A "\r\n" pair is one break.
    start = end + ((end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n') ? 2 : 1);
  }
}

// The default texture coordinates of corner i of a face without its own.
void SetDefaultTexCoord(CQor3DVertex& corner, int i) {
  static const double kDefaults[4][2] = {{0.0, 0.0}, {1.0, 0.0}, {1.0, 1.0}, {0.0, 1.0}};
  corner.SetTexCoord(kDefaults[i][0], kDefaults[i][1]);
}

// Corner i of a polygon takes the face corner's own texture coordinates, or
// the default of its place.
void GiveTexCoord(CQor3DVertex& polygonCorner, const Corner& corner, int i) {
  if (corner.hasTexCoord)
    polygonCorner.SetTexCoord(corner.vertex.GetU(), corner.vertex.GetV());
  else
    SetDefaultTexCoord(polygonCorner, i);
}

}  // namespace

void CObjFileReader::ComputeUnitFaceNormal(const CQor3DVertex& a, const CQor3DVertex& b,
                                           const CQor3DVertex& c, CQor3DVertex* result) {
  if (!result) return;
  const double ux = a.GetX() - b.GetX(), uy = a.GetY() - b.GetY(), uz = a.GetZ() - b.GetZ();
  const double vx = a.GetX() - c.GetX(), vy = a.GetY() - c.GetY(), vz = a.GetZ() - c.GetZ();
  const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
  // A face without area (or with coordinates too large to multiply) has no
  // direction of its own; it faces the viewer rather than carrying NaNs.
  if (!(length > 0.0) || !std::isfinite(length)) {
    result->SetPosition(0.0, 0.0, 1.0);
    return;
  }
  const float rounded = static_cast<float>(length);
  // The single-precision length, unless the face is too small or too large
  // for single precision to hold it.
  const double divisor = (rounded > 0.0f && std::isfinite(rounded)) ? static_cast<double>(rounded) : length;
  result->SetPosition(nx / divisor, ny / divisor, nz / divisor);
}

std::unique_ptr<CQor3DObject> CObjFileReader::Read(const CString& modelPath, const CString& texturePath,
                                                   CString* error) {
  std::vector<BYTE> bytes;
  if (!CModelFileBytes::ReadAll(modelPath, kMaxObjBytes, &bytes, error)) return nullptr;

  // Positions and texture coordinates first: a face may name records that
  // come after it in the file.
  std::vector<CQor3DVertex> vertices;
  std::vector<CQor3DVertex> texCoords;
  double minimum[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
  double maximum[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  ForEachLine(bytes, [&](int, std::string_view line) {
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.empty()) return true;
    const double x = NumberAt(fields, 0), y = NumberAt(fields, 1), z = NumberAt(fields, 2);
    if (fields[0] == "v") {
      const double p[3] = {x, y, z};
      for (int axis = 0; axis < 3; ++axis) {
        if (p[axis] < minimum[axis]) minimum[axis] = p[axis];
        if (p[axis] > maximum[axis]) maximum[axis] = p[axis];
      }
      vertices.emplace_back();
      vertices.back().SetPosition(x, y, z);
    } else if (fields[0] == "vt") {
      texCoords.emplace_back();
      texCoords.back().SetPosition(x, y, z);
    }
    return true;
  });

  // Then the faces, each checked whole before it becomes polygons.
  std::vector<std::unique_ptr<CQor3DTrianglePolygon>> triangles;
  std::vector<std::unique_ptr<CQor3DQuadPolygon>> quads;
  bool failed = false;
  ForEachLine(bytes, [&](int lineNumber, std::string_view line) {
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.empty() || fields[0] != "f") return true;
    auto fail = [&](const std::string& what) {
      error->Format("Line %d of the model file \"%s\": %s", lineNumber, modelPath.GetString(), what.c_str());
      failed = true;
      return false;
    };
    if (fields.size() < 4) return fail("a face needs at least three corners.");

    std::vector<Corner> corners(fields.size() - 1);
    for (size_t i = 0; i < corners.size(); ++i) {
      const std::string_view reference = fields[i + 1];
      const size_t slash = reference.find('/');
      const long long v = ListPosition(reference.substr(0, slash), vertices.size());
      if (v < 0)
        return fail("the face corner \"" + std::string(reference) + "\" names no vertex of the " +
                    std::to_string(vertices.size()) + " in the file.");
      corners[i].vertex = vertices[static_cast<size_t>(v)];
      if (slash == std::string_view::npos) continue;
      // v/t, v/t/n, or v//n, whose empty texture index names none.
      const std::string_view rest = reference.substr(slash + 1);
      const std::string_view texIndex = rest.substr(0, rest.find('/'));
      if (texIndex.empty()) continue;
      const long long t = ListPosition(texIndex, texCoords.size());
      if (t < 0)
        return fail("the face corner \"" + std::string(reference) +
                    "\" names no texture coordinates of the " + std::to_string(texCoords.size()) +
                    " in the file.");
      const CQor3DVertex& record = texCoords[static_cast<size_t>(t)];
      corners[i].vertex.SetTexCoord(record.GetX(), record.GetY());
      corners[i].hasTexCoord = true;
    }

    CQor3DVertex normal;
    if (corners.size() == 4) {
      ComputeUnitFaceNormal(corners[0].vertex, corners[1].vertex, corners[2].vertex, &normal);
      auto quad = std::make_unique<CQor3DQuadPolygon>(corners[0].vertex, corners[1].vertex, corners[2].vertex,
                                                      corners[3].vertex, normal);
      CQor3DVertex* quadCorners[4] = {&quad->GetVertex0(), &quad->GetVertex1(), &quad->GetVertex2(),
                                      &quad->GetVertex3()};
      for (int i = 0; i < 4; ++i) GiveTexCoord(*quadCorners[i], corners[static_cast<size_t>(i)], i);
      quads.push_back(std::move(quad));
      return true;
    }
    // A triangle, or a fan of triangles around the first corner for a face
    // of five corners or more.
    for (size_t k = 1; k + 1 < corners.size(); ++k) {
      const Corner* fan[3] = {&corners[0], &corners[k], &corners[k + 1]};
      ComputeUnitFaceNormal(fan[0]->vertex, fan[1]->vertex, fan[2]->vertex, &normal);
      auto triangle =
          std::make_unique<CQor3DTrianglePolygon>(fan[0]->vertex, fan[1]->vertex, fan[2]->vertex, normal);
      CQor3DVertex* triangleCorners[3] = {&triangle->GetVertex0(), &triangle->GetVertex1(),
                                          &triangle->GetVertex2()};
      for (int i = 0; i < 3; ++i) GiveTexCoord(*triangleCorners[i], *fan[i], i);
      triangles.push_back(std::move(triangle));
    }
    return true;
  });
  if (failed) return nullptr;
  // Binary junk and text of another kind hold no vertex and no face; an
  // empty object would import as nothing, without a word.
  if (vertices.empty() && texCoords.empty() && triangles.empty() && quads.empty()) {
    error->Format("The model file \"%s\" holds no vertex and no face: it is not a Wavefront OBJ model.",
                  modelPath.GetString());
    return nullptr;
  }

  std::unique_ptr<CQor3DObject> object(m_maker.CreateObject(CQor3DTypeCode::kVertexSolid));
  if (!object) {
    error->Format("The model \"%s\" cannot be made into an object.", modelPath.GetString());
    return nullptr;
  }
  // An axis along which the model has no extent (or a model without
  // vertices) is flattened rather than scaled by an infinite factor.
  double scale[3];
  for (int axis = 0; axis < 3; ++axis) {
    const double extent = maximum[axis] - minimum[axis];
    scale[axis] = (extent > 0.0 && std::isfinite(extent)) ? 1.0 / extent : 0.0;
  }
  object->SetScaleFactors(scale[0], scale[1], scale[2]);
  object->RecordPushMatrix();
  object->RecordDisableColorMaterial();
  for (auto& triangle : triangles) object->AddTrianglePolygon(triangle.release());
  for (auto& quad : quads) object->AddQuadPolygon(quad.release());
  object->RecordEnableColorMaterial();
  object->RecordPopMatrix();

  // The image is optional: one that does not load, or would take more than
  // is left of the scene's picture budget, leaves the object without a
  // texture, and the note says why.
  if (texturePath.IsEmpty()) return object;
  CString why;
  CPictureDecoder picture;
  int width = 0;
  int height = 0;
  uint64_t pictureBytes = 0;
  if (picture.Open(texturePath, &why) &&
      m_textures.FitsBudget(picture.GetHeader(), &width, &height, &pictureBytes, &why)) {
    cv::Mat image = picture.Decode(&why);
    if (!image.empty()) {
      object->SetLoadedTexture(static_cast<int>(CClampedMipmapTexture::Create(std::move(image), GL_BGR)));
      return object;
    }
  }
  CString note;
  note.Format("The model \"%s\" shows without its picture \"%s\": %s.", modelPath.GetString(),
              texturePath.GetString(), why.GetString());
  m_state.SetImportNote(note);
  return object;
}
