#pragma once

#include <vector>

#include "CSketchUpFaceRecord.h"
#include "CSketchUpLayerRecord.h"
#include "CString.h"

class CQor3DObject;
class CModelImportState;
class CSceneObjectMaker;

// Reads SketchUp models (".skp") through the SketchUp model reader, either
// into one template's geometry display list or into one object per layer.
// Both set the import working values from the model's box: its centre, and
// with the scene's proportional-import flag the scale (1 / the largest
// extent). Every face becomes one polygon, recorded normalised into the
// unit box; an axis of zero extent keeps its values (factor 1).
//
// A model that cannot be read, holds no vertex or holds a value that is not
// a finite number gives nothing, with the reason in the scene's last import
// error.
class CSketchUpImportPath {
 public:
  // The maker makes the objects read; the state gives the import settings
  // and takes the last error.
  CSketchUpImportPath(CSceneObjectMaker& maker, CModelImportState& state);

  // A new template of the model, registered nowhere, or null with the
  // scene's last import error set. angles: null, or three degrees the model
  // is turned by (about x, then y, then z). Every face takes its front
  // material's colour on both sides; mode 888 reverses every normal and 777
  // those pointing toward the model's centre.
  CQor3DObject* LoadModel(const CString& path, int mode, const double* angles);
  // One new object per layer of the model, in the model's order, each
  // drawing the faces of its layer; empty when the model has no layer, and
  // after an error (the scene's last import error says why). The caller owns
  // the objects; nothing is cached. Faces keep their own front and back
  // colours (grey where textured); mode 888 reverses every normal.
  std::vector<CQor3DObject*> ImportSketchUpLayers(const CString& path, int mode);
  // The index of the first layer named as the face's layer, or -1.
  static int FindLayerIndex(const CSketchUpFaceRecord& face, const std::vector<CSketchUpLayerRecord>& layers);

 private:
  // Reads the model into faces (and layers, when asked) and sets the working
  // values; false, with the error set and the working values untouched, when
  // it gives nothing to draw.
  bool ReadModel(const CString& path, std::vector<CSketchUpFaceRecord>& faces,
                 std::vector<CSketchUpLayerRecord>* layers);

  CSceneObjectMaker& m_maker;
  CModelImportState& m_state;
};
