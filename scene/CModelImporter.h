#pragma once

#include <cstdint>
#include <vector>

#include "CQor3DTypeCode.h"
#include "CString.h"
#include "WinTypes.h"

class CQor3DObject;
class CScene;

// The working values of the last model load, shared by every import path and
// overwritten by each load: the model's box, its centre (max + min) / 2, the
// three extents (kept by the 3DS path) and the scale. The scale is the
// reciprocal of the largest extent for the SketchUp and Assimp paths and the
// largest extent itself for the 3DS path; it is 0 until a load sets it. Only
// one import runs at a time, on the user-interface thread.
extern float g_importMin[3];
extern float g_importMax[3];
extern float g_importCenter[3];
extern float g_importScale;
extern float g_importExtent[3];

// Turns a model file or another animation document into an object that the
// caller adds to the scene. Each model file is read once per scene: the
// result of the read is a template kept in the scene's "Loaded Objects List"
// and never drawn; every import of the file gives a new instance that draws
// the template's geometry display list and holds the template's recorded
// commands, so that the document can store them: shared, not copied, so a
// further copy of a large model costs next to nothing (an instance that
// changes its commands takes a copy of its own then).
//
// Paths: the model name keeps the path as given and files are opened as
// given; the cache is keyed by the path as given, as file names tell letter
// case apart, while the extension and the nested-document test read the
// lower-cased path.
//
// A failed read caches nothing: the scene's last import error says why, and
// a repaired file is read at the next import. Every operation runs on the
// user-interface thread with the view's OpenGL context current.
class CModelImporter {
 public:
  // Import modes: 1 gives instances of type 9, any other mode type 16.
  // Normals are recorded as the file gives them, except for these two.
  static constexpr int kModeReverseInward = 777;
  static constexpr int kModeReverseAll = 888;
  // The type of a nested animation document, also its model kind.
  static constexpr int kNestedKind = CQor3DTypeCode::kNestedAnimation;
  // The code of a refused extension.
  static constexpr int kRefusedFormat = -10;

  explicit CModelImporter(CScene& scene);

  // The new instance of the file's model; a nested animation object for a
  // path holding ".3dqoranimation"; a cube (type 4), registered nowhere,
  // when the file is refused or cannot be read; null when a nested document
  // cannot be read or creating the result fails. The busy cursor shows for
  // the call.
  CQor3DObject* ImportFile(const CString& path, int mode);
  // As ImportFile, for the robot part loaders: the template is read turned by
  // the three angles (degrees about x, then y, then z), and the instance
  // keeps the angles as its extra values and the factory's placement. A
  // nested document read here is registered as a template, and the result
  // is a copy of it.
  CQor3DObject* ImportRotatedModel(const CString& path, int mode, double angleX, double angleY,
                                   double angleZ);
  // The reader code of a lower-case extension; kRefusedFormat when none
  // reads it.
  static int GetModelFormat(const CString& extension);
  // A new template holding the file's geometry, registered nowhere; null,
  // with the scene's last import error set, when the extension is refused or
  // the file cannot be read or holds no vertex.
  CQor3DObject* LoadModel(const CString& path, int mode, const CString& extension);
  CQor3DObject* LoadRotatedModel(const CString& path, int mode, const CString& extension, double angleX,
                                 double angleY, double angleZ);
  // Copies a model template's children of the primitive types (others are
  // skipped), orientation, placement, size, scale and skew factors and its
  // recorded commands into the instance.
  void CopyModelInstance(CQor3DObject* instance, CQor3DObject* model);
  // Copies a nested animation template's animations (referring to the same
  // objects), normalisation, start state, orientation, position and size
  // into the instance.
  void CopyAnimationObject(CQor3DObject* instance, CQor3DObject* model);

  // Why Assimp must not read the file, by the check of its format
  // (CColladaCheck, CDxfCheck) over its bytes, as the sentence a person
  // reads; empty when nothing stands against it.
  static CString CheckBeforeReading(const CString& path, uint64_t maxBytes,
                                    CString (*check)(const std::vector<BYTE>&));
  // The instance type of a mode: 9 for mode 1, else 16.
  static int InstanceType(int mode);
  // The factor that maps an extent onto 1; 1 for an extent of 0 (a flat
  // axis), so that the axis keeps its place instead of going to infinity.
  static double UnitFactor(double extent);
  // Sizes a loaded template: the proportional size (three values), also
  // remembered when remember is set; (1, 1, 1) when proportionalSize is null.
  static void SetLoadedSize(CQor3DObject* model, const double* proportionalSize, bool remember);

 private:
  // angles: null, or three degrees recorded as rotations before the model.
  CQor3DObject* Load(const CString& path, int mode, const CString& extension, const double* angles);
  CQor3DObject* Import(const CString& path, int mode, const double* angles);
  CQor3DObject* ImportNested(const CString& path, bool rotated);
  // The first template whose model name is the path, letter case and all;
  // kind 18 only when nested is set.
  CQor3DObject* FindTemplate(const CString& path, bool nested);
  // What replaces a model that cannot be read: a cube, registered nowhere.
  CQor3DObject* MakeCube();

  CScene& m_scene;
};
