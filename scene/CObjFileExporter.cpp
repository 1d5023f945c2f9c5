#include "CObjFileExporter.h"

#include <cstdarg>
#include <cstring>

#include "CAtomicFileReplace.h"
#include "CCLocaleScope.h"
#include "CFileException.h"

namespace {

// A text file gathered line by line and written whole on Close: the file
// that was there is replaced only once the new text is whole on disk, so a
// write that fails part way leaves it as it was.
class TextOut {
 public:
  explicit TextOut(const CString& path) : m_path(path) {}
  TextOut(const TextOut&) = delete;
  TextOut& operator=(const TextOut&) = delete;

  void Print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    m_text.AppendFormatV(format, args);
    va_end(args);
  }
  // Text copied as it stands, never read as a format.
  void Put(const char* text) { m_text += text; }
  // Writes the file; false with the reason when that fails.
  bool Close(CString* reason) {
    try {
      CAtomicFileReplace replacement(m_path);
      replacement.GetFile().Write(m_text.GetString(), static_cast<UINT>(m_text.GetLength()));
      replacement.Commit();
      return true;
    } catch (const CFileException& e) {
      reason->Format(
          "Cannot write the file \"%s\": %s", m_path.GetString(),
          e.m_lOsError > 0 ? std::strerror(static_cast<int>(e.m_lOsError)) : "an input/output error");
      return false;
    }
  }

 private:
  CString m_path;
  CString m_text;
};

// The path without its file name's extension: the last dot of the part after
// the last '/', unless the name starts with it.
CString WithoutExtension(const CString& path) {
  const int nameStart = path.ReverseFind('/') + 1;
  const int dot = path.ReverseFind('.');
  if (dot > nameStart) return path.Left(dot);
  return path;
}

bool HasTexture(const CString& texture) { return !texture.IsEmpty() && texture != "none"; }

}  // namespace

bool CObjFileExporter::Export(const CObjExportData& data) {
  m_lastError.Empty();
  m_basePath = WithoutExtension(m_basePath);
  CCLocaleScope cLocale;
  return WriteMaterials(data) && WriteMesh(data);
}

bool CObjFileExporter::WriteMaterials(const CObjExportData& data) {
  TextOut out(m_basePath + ".mtl");
  for (size_t i = 0; i < data.m_materials.size(); ++i) {
    const CExportMaterial& m = data.m_materials[i];
    out.Print("newmtl Material%d\n", static_cast<int>(i));
    out.Print("Ka %f %f %f\n", m.m_ambient.m_r, m.m_ambient.m_g, m.m_ambient.m_b);
    out.Print("Kd %f %f %f\n", m.m_diffuse.m_r, m.m_diffuse.m_g, m.m_diffuse.m_b);
    if (HasTexture(m.m_texture)) {
      out.Print("Ks %f %f %f\n", m.m_specular.m_r, m.m_specular.m_g, m.m_specular.m_b);
      out.Put("map_Kd ");
      out.Put(m.m_texture);
      out.Put("\n\n");
    } else {
      out.Print("Ks %f %f %f\n\n", m.m_specular.m_r, m.m_specular.m_g, m.m_specular.m_b);
    }
  }
  if (data.m_materials.empty()) {
    out.Print("newmtl Material%d\n", 0);
    out.Print("Ka %f %f %f\n", 0.0, 0.0, 0.0);
    out.Print("Kd %f %f %f\n", 0.5, 0.5, 0.5);
    out.Print("Ks %f %f %f\n\n", 0.0, 0.0, 0.0);
  }
  return out.Close(&m_lastError);
}

bool CObjFileExporter::WriteMesh(const CObjExportData& data) {
  TextOut out(m_basePath + ".obj");
  out.Put("mtllib ");
  out.Put(m_basePath);
  out.Put(".mtl\n");
  out.Print("\ng Mesh%d\n", 0);
  for (const CVector4f& v : data.m_vertices) out.Print("v %f %f %f\n", v.m_x, v.m_y, v.m_z);
  for (const CVector4f& t : data.m_texCoords) out.Print("vt %f %f\n", t.m_x, t.m_y);
  for (const CVector4f& n : data.m_normals) out.Print("vn %f %f %f\n", n.m_x, n.m_y, n.m_z);

  int material = -2;
  for (const CExportFaceGroup& group : data.m_groups) {
    if (group.m_materialIndex >= 0 && group.m_materialIndex != material) {
      out.Print("\nusemtl Material%d\n", group.m_materialIndex);
      material = group.m_materialIndex;
    } else if (group.m_materialIndex < 0 && material == -2) {
      out.Print("\nusemtl Material%d\n", 0);
      material = -1;
    }
    if (!group.m_faces.empty()) out.Put("\n");
    for (const CExportFace& face : group.m_faces) {
      // Each corner gets what the face really has, the same form for every
      // corner: a list that covers every corner is read per corner, a single
      // entry (a normal given once before the vertices) stands for all of
      // them, and a list that is short of the corners is left out rather
      // than naming entries that do not exist.
      const size_t corners = face.m_vertexIndices.size();
      const auto usable = [corners](const std::vector<int>& list) {
        return list.size() == 1 || (!list.empty() && list.size() >= corners);
      };
      const bool texCoords = usable(face.m_texCoordIndices);
      const bool normals = usable(face.m_normalIndices);
      const auto at = [](const std::vector<int>& list, size_t k) {
        return (list.size() == 1 ? list[0] : list[k]) + 1;
      };
      out.Put("f");
      for (size_t k = 0; k < corners; ++k) {
        const int v = face.m_vertexIndices[k] + 1;
        if (texCoords && normals)
          out.Print(" %d/%d/%d", v, at(face.m_texCoordIndices, k), at(face.m_normalIndices, k));
        else if (texCoords)
          out.Print(" %d/%d", v, at(face.m_texCoordIndices, k));
        else if (normals)
          out.Print(" %d//%d", v, at(face.m_normalIndices, k));
        else
          out.Print(" %d", v);
      }
      out.Put("\n");
    }
  }
  return out.Close(&m_lastError);
}
