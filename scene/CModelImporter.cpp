/*
 * Turns a model file path into a scene object: the first import of a path reads the file into a
 * template kept in the scene's loaded-object list, and each later import of that path finds that
 * template again, so every instance draws the template's geometry and commands without rereading
 * the file. Import sends nested animation documents to ImportNested and every other path to Load,
 * which dispatches by extension to the SketchUp path, Assimp or lib3ds and records what they read
 * as the object's commands. The g_import bounds, scale and extent are read here once a reader has
 * run, to size the model. Failures leave a sentence in the scene's last import error; an ordinary
 * model that cannot be loaded gives a cube in its place.
 */
#include "CModelImporter.h"

#include <GL/gl.h>

#include <algorithm>

#include <exception>
#include <new>
#include <vector>
#include <memory>

#include <assimp/scene.h>

#include "CAssimpImportPath.h"
#include "CColladaCheck.h"
#include "CDxfCheck.h"
#include "CQor3DEmbeddedFile.h"
#include "CLib3dsImportPath.h"
#include "CModelRecording.h"
#include "CModelFileBytes.h"
#include "CQor3DAnimation.h"
#include "CQor3DAnimationInitialSpot.h"
#include "CQor3DAnimationSequence.h"
#include "CQor3DAnimationSimulStep.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CSketchUpImportPath.h"
#include "CWaitCursor.h"

// Bounds of the last model read: the Assimp path sizes a model from min, max and scale, the lib3ds
// path from extent and scale.
float g_importMin[3] = {0.0f, 0.0f, 0.0f};
float g_importMax[3] = {0.0f, 0.0f, 0.0f};
float g_importCenter[3] = {0.0f, 0.0f, 0.0f};
float g_importScale = 0.0f;
float g_importExtent[3] = {0.0f, 0.0f, 0.0f};

namespace {

// Searched for in the lowered path, anywhere in it, so a path holding it is taken as a nested
// animation document whatever its extension is.
const char kNestedMarker[] = ".3dqoranimation";

// Readers by format code.
enum class Reader { kNone, kAssimp, kLib3ds };

struct FormatEntry {
  const char* extension;
  int code;
  Reader reader;
};

// Extension, format code and reader; extensions with Reader::kNone are accepted but read into
// empty geometry, and the three lib3ds extensions share code 6.
const FormatEntry kFormats[] = {
    {"dxf", 0, Reader::kAssimp}, {"wrl", 18, Reader::kNone},  {"obj", 8, Reader::kAssimp},
    {"3ds", 6, Reader::kLib3ds}, {"asc", 6, Reader::kLib3ds}, {"prj", 6, Reader::kLib3ds},
    {"rtg", 23, Reader::kNone},  {"lwo", 3, Reader::kNone},   {"lp", 21, Reader::kNone},
    {"iob", 2, Reader::kNone},   {"stl", 9, Reader::kAssimp}, {"dae", 42, Reader::kAssimp},
};

// The first entry with the code wins; the only shared code, 6, maps to the same reader in each of
// its entries, so the order does not matter there.
Reader ReaderOf(int code) {
  for (const FormatEntry& entry : kFormats)
    if (entry.code == code) return entry.reader;
  return Reader::kNone;
}

// Objects made here and not yet handed out; they have no children.
typedef std::unique_ptr<CQor3DObject> OwnedObject;

CString Lowered(const CString& text) {
  CString lowered = text;
  lowered.MakeLower();
  return lowered;
}

// The text after the last "." of the path; the whole path when it has none.
CString ExtensionOf(const CString& path) {
  const int dot = path.ReverseFind('.');
  return dot < 0 ? path : path.Mid(dot + 1);
}

// The template's commands after the instance's own: held, not copied, when
// the instance has none (every instance of a file shares the template's
// list until one of them changes its commands).
void CopyCommands(CQor3DObject* to, const CQor3DObject* from) {
  // When the instance already has commands, each of the template's commands is copied and appended
  // after them, and null entries are skipped.
  if (to->ReadCommands().IsEmpty()) {
    to->ShareCommands(*from);
    return;
  }
  const CQor3DGLCommandArray& commands = from->ReadCommands();
  CQor3DGLCommandArray& target = to->GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i)
    if (const CQor3DGLCommand* command = commands[i]) target.Add(new CQor3DGLCommand(*command));
}

}  // namespace

CModelImporter::CModelImporter(CScene& scene) : m_scene(scene) {}

int CModelImporter::InstanceType(int mode) {
  // Mode 1 is the proportional import; every other mode makes a plain vertex solid.
  return mode == 1 ? CQor3DTypeCode::kProportionalVertexSolid : CQor3DTypeCode::kVertexSolid;
}

// The scale that brings an extent to 1, for example 0.25 for an extent of 4; a zero or negative
// extent gives 1, so nothing is divided by zero.
double CModelImporter::UnitFactor(double extent) { return extent > 0.0 ? 1.0 / extent : 1.0; }

int CModelImporter::GetModelFormat(const CString& extension) {
  // The comparison is exact and case-sensitive; Import passes the extension of the lowered path,
  // so "OBJ" matches "obj".
  for (const FormatEntry& entry : kFormats)
    if (extension == entry.extension) return entry.code;
  return kRefusedFormat;
}

// Matches the model name against the path as given, case and all; a nested lookup also requires
// kNestedKind, while an ordinary lookup takes an object of any kind, first match only.
CQor3DObject* CModelImporter::FindTemplate(const CString& path, bool nested) {
  CQor3DObject* found = nullptr;
  m_scene.GetLoadedObjectList()->ForEach([&](CQor3DObject* object) {
    if (found || object->GetModelName() != path) return;
    if (nested && object->GetModelKind() != kNestedKind) return;
    found = object;
  });
  return found;
}

CQor3DObject* CModelImporter::MakeCube() { return m_scene.CreateObject(CQor3DTypeCode::kCube); }

CQor3DObject* CModelImporter::ImportFile(const CString& path, int mode) {
  return Import(path, mode, nullptr);
}

CQor3DObject* CModelImporter::ImportRotatedModel(const CString& path, int mode, double angleX, double angleY,
                                                 double angleZ) {
  const double angles[3] = {angleX, angleY, angleZ};
  return Import(path, mode, angles);
}

CQor3DObject* CModelImporter::Import(const CString& path, int mode, const double* angles) {
  CWaitCursor wait;
  // Cleared first, so an error text left by an earlier import is never shown for this one.
  m_scene.ClearLastImportError();
  const CString key = Lowered(path);
  try {
    // Only whether angles were given reaches the nested path; the angle values themselves are not
    // used there.
    if (key.Find(kNestedMarker) >= 0) return ImportNested(path, angles != nullptr);

    CQor3DObject* model = FindTemplate(path, false);
    if (!model) {
      OwnedObject loaded;
      // bad_alloc derives from std::exception, so it has to be caught first to get the memory
      // sentence.
      try {
        loaded.reset(angles ? LoadRotatedModel(path, mode, ExtensionOf(key), angles[0], angles[1], angles[2])
                            : LoadModel(path, mode, ExtensionOf(key)));
      } catch (const std::bad_alloc&) {
        CString text;
        text.Format("Cannot import \"%s\": there is not enough memory to read it.", path.GetString());
        m_scene.SetLastImportError(text);
      } catch (std::exception& e) {
        CString text;
        text.Format("Cannot import \"%s\": %s", path.GetString(), e.what());
        m_scene.SetLastImportError(text);
      }
      if (!loaded) {
        if (m_scene.GetLastImportError().IsEmpty()) {
          CString text;
          text.Format("Cannot import \"%s\".", path.GetString());
          m_scene.SetLastImportError(text);
        }
        // The cube stands in for the model, with the reason already set in the last import error.
        return MakeCube();
      }
      // The template owns its geometry; the list takes the object before it is named, and the
      // unique_ptr gives it up so it is not freed twice.
      loaded->SetOwnGeometry(TRUE);
      model = loaded.get();
      m_scene.GetLoadedObjectList()->Add(loaded.release());
      model->SetModelName(path);
      model->SetModelKind(mode);
      model->RefreshDisplayLists();
    }

    // An instance owns no geometry: it shows the template's, so the template must stay in the list
    // while instances exist.
    OwnedObject instance(m_scene.CreateObject(InstanceType(mode)));
    if (!instance) return nullptr;
    instance->SetOwnGeometry(FALSE);
    instance->SetMatrixMode(true);
    // A rotated instance keeps its angles as extra values and takes only the template's commands,
    // not its children, position, size or remembered size, which the plain branch copies through
    // CopyModelInstance.
    if (angles) {
      instance->SetScene(&m_scene);
      instance->SetExtraValueX(static_cast<float>(angles[0]));
      instance->SetExtraValueY(static_cast<float>(angles[1]));
      instance->SetExtraValueZ(static_cast<float>(angles[2]));
      CopyCommands(instance.get(), model);
      instance->ShowAlternateGeometryOf(*model);
      instance->SetModelName(path);
      instance->SetModelKind(mode);
    } else {
      CopyModelInstance(instance.get(), model);
      instance->ShowAlternateGeometryOf(*model);
      instance->SetModelName(path);
      instance->SetModelKind(mode);
      instance->SetRememberedSize(model->GetRememberedSizeX(), model->GetRememberedSizeY(),
                                  model->GetRememberedSizeZ());
    }
    return instance.release();
  } catch (...) {
    // Anything thrown outside the inner handlers, from ImportNested or from making the instance,
    // ends here with null rather than a cube, and the unfinished instance is freed as the stack
    // unwinds.
    if (m_scene.GetLastImportError().IsEmpty()) {
      CString text;
      text.Format("Cannot import \"%s\".", path.GetString());
      m_scene.SetLastImportError(text);
    }
    return nullptr;
  }
}

CQor3DObject* CModelImporter::ImportNested(const CString& path, bool rotated) {
  // A template from an earlier rotated import is reused here by both rotated and plain imports.
  CQor3DObject* model = FindTemplate(path, true);
  if (!model) {
    std::unique_ptr<CQor3DObject> read(m_scene.ImportAnimationDocument(path, kNestedKind));
    if (!read) {
      // The reader says why; a failure to make the object says nothing.
      if (m_scene.GetLastImportError().IsEmpty()) {
        CString text;
        text.Format("Cannot read the animation document \"%s\".", path.GetString());
        m_scene.SetLastImportError(text);
      }
      return nullptr;
    }
    read->SetModelName(path);
    read->SetModelKind(kNestedKind);
    read->SetOwnGeometry(TRUE);
    // A plain import hands out the object it has just read and keeps no template, so the next
    // plain import of the same document reads it again.
    if (!rotated) {
      // What the import commands add: the document's own objects, not
      // kept as a template.
      read->SetPlayback(0.005, false, true, 0.0, 1.0);
      return read.release();
    }
    // Kept as the template from here on; the caller gets the copy made below, which is not renamed
    // or given playback.
    model = read.get();
    m_scene.GetLoadedObjectList()->Add(read.release());
  }
  // The template stays the scene's: the caller gets a copy.
  OwnedObject instance(m_scene.CreateObject(kNestedKind));
  if (!instance) return nullptr;
  CopyAnimationObject(instance.get(), model);
  if (!rotated) {
    instance->SetModelName(path);
    instance->SetModelKind(kNestedKind);
    instance->SetOwnGeometry(TRUE);
    instance->SetPlayback(0.005, false, true, 0.0, 1.0);
  }
  return instance.release();
}

CString CModelImporter::CheckBeforeReading(const CString& path, uint64_t maxBytes,
                                           CString (*check)(const std::vector<BYTE>&)) {
  std::vector<BYTE> bytes;
  CString error;
  if (CModelFileBytes::ReadAll(path, maxBytes, &bytes, &error)) {
    const CString reason = check(bytes);
    if (!reason.IsEmpty())
      error.Format("Cannot read the model file \"%s\": %s.", path.GetString(), reason.GetString());
  }
  return error;
}

CQor3DObject* CModelImporter::LoadModel(const CString& path, int mode, const CString& extension) {
  return Load(path, mode, extension, nullptr);
}

CQor3DObject* CModelImporter::LoadRotatedModel(const CString& path, int mode, const CString& extension,
                                               double angleX, double angleY, double angleZ) {
  const double angles[3] = {angleX, angleY, angleZ};
  return Load(path, mode, extension, angles);
}

CQor3DObject* CModelImporter::Load(const CString& path, int mode, const CString& extension,
                                   const double* angles) {
  // Tested before the format table, so "skp" needs no entry and its path reports its own failures.
  if (extension == "skp")
    return CSketchUpImportPath(m_scene, m_scene.ImportState()).LoadModel(path, mode, angles);

  const int format = GetModelFormat(extension);
  if (format == kRefusedFormat) {
    CString text;
    text.Format("Cannot import \"%s\": models of this type are not supported.", path.GetString());
    m_scene.SetLastImportError(text);
    return nullptr;
  }
  // Refused before any reader opens it: a FIFO would hold Assimp in open().
  CString openError;
  // Only formats with a reader touch the file here; reader-less formats are accepted without
  // opening it.
  if (ReaderOf(format) != Reader::kNone && !CModelFileBytes::CanOpen(path, &openError)) {
    m_scene.SetLastImportError(openError);
    return nullptr;
  }
  // Assimp takes what it can of a damaged COLLADA or DXF file: the file is
  // checked first.
  const CString checked =
      extension == "dae"   ? CheckBeforeReading(path, CColladaCheck::kMaxBytes, &CColladaCheck::Check)
      : extension == "dxf" ? CheckBeforeReading(path, CDxfCheck::kMaxBytes, &CDxfCheck::Check)
                           : CString();
  if (!checked.IsEmpty()) {
    m_scene.SetLastImportError(checked);
    return nullptr;
  }
  // Made before any reader runs, so each later early return frees it through the unique_ptr.
  OwnedObject model(m_scene.CreateObject(InstanceType(mode)));
  if (!model) return nullptr;
  // Cleared so the factory's own commands do not come before the recorded model.
  model->ClearCommands();
  model->SetOwnGeometry(TRUE);

  const Reader reader = ReaderOf(format);
  if (reader == Reader::kNone) {
    // Accepted, but nothing reads it: empty geometry and the factory's size.
    model->SetModelName(path);
    model->SetModelKind(mode);
    return model.release();
  }

  const bool proportional = m_scene.IsProportionalImport();
  // Assimp reads the file and its textures before the recording starts, and
  // the recording makes no OpenGL call: the model's commands are drawn from
  // vertex runs made when it closes.
  CAssimpImportPath assimp(m_scene.ImportState(), m_scene.Textures());
  // A nonzero result is a failure; when it left no reason, Import's generic sentence is shown.
  if (reader == Reader::kAssimp &&
      assimp.ImportAssimpScene(CQor3DEmbeddedFile::ResolvePath(path).GetString()) != 0)
    return nullptr;
  CModelRecording recording(model.get());
  if (angles) {
    // The three rotations are recorded in X, Y, Z order inside a pushed matrix, so they turn only
    // the model's own commands.
    model->RecordPushMatrix();
    model->RecordRotate(angles[0], 1.0, 0.0, 0.0);
    model->RecordRotate(angles[1], 0.0, 1.0, 0.0);
    model->RecordRotate(angles[2], 0.0, 0.0, 1.0);
  }
  double size[3] = {1.0, 1.0, 1.0};
  if (reader == Reader::kAssimp) {
    assimp.RecordAssimpNode(model.get(), assimp.GetAssimpScene(), assimp.GetAssimpScene()->mRootNode, mode);
    // Released as soon as its nodes are recorded: the commands come from vertex runs built when
    // the recording closes, not from the Assimp scene.
    assimp.ReleaseAssimpScene();
    if (angles) model->RecordPopMatrix();
    model->RecordDisableTexture();
    // The span of the bounds times the scale, for example min -1, max 3 and scale 0.5 give 2 on
    // that axis.
    for (int i = 0; i < 3; ++i)
      size[i] = (static_cast<double>(g_importMax[i]) - g_importMin[i]) * g_importScale;
  } else {
    CLib3dsImportPath lib3ds(m_scene.ImportState());
    if (!lib3ds.LoadLib3dsModel(model.get(), path)) return nullptr;
    if (angles) model->RecordPopMatrix();
    // The file's axes (x, y, z) are the object's (z, x, y).
    const double s = 1.0 / UnitFactor(g_importScale);
    size[0] = g_importExtent[1] / s;
    size[1] = g_importExtent[2] / s;
    size[2] = g_importExtent[0] / s;
  }
  recording.Close();
  // A rotated model keeps the factory's remembered size.
  SetLoadedSize(model.get(), proportional ? size : nullptr, !angles);
  model->SetModelName(path);
  model->SetModelKind(mode);
  return model.release();
}

void CModelImporter::SetLoadedSize(CQor3DObject* model, const double* proportionalSize, bool remember) {
  const double unit[3] = {1.0, 1.0, 1.0};
  const double* size = proportionalSize ? proportionalSize : unit;
  model->SetSizeX(static_cast<float>(size[0]));
  model->SetSizeY(static_cast<float>(size[1]));
  model->SetSizeZ(static_cast<float>(size[2]));
  // Remembered only for proportional sizes, so the unit size is never stored as remembered.
  if (proportionalSize && remember) model->SetRememberedSize(size[0], size[1], size[2]);
}

void CModelImporter::CopyModelInstance(CQor3DObject* instance, CQor3DObject* model) {
  // Children are copied one by one rather than shared, so each instance owns its own box-like and
  // cylinder children with their offsets, rotations, positions, colours and sizes or radii.
  model->GetChildren()->ForEach([&](CQor3DObject* child) {
    const int type = child->GetTypeCode();
    const bool boxLike =
        type == CQor3DTypeCode::kPyramid || type == CQor3DTypeCode::kSphere || type == CQor3DTypeCode::kCube;
    const bool cylinder = type == CQor3DTypeCode::kCylinder || type == CQor3DTypeCode::kFilledCylinder;
    // Models hold no other children; a child of another kind is not copied.
    if (!boxLike && !cylinder) return;
    OwnedObject copy(m_scene.CreateObject(type));
    if (!copy) return;
    copy->SetScene(&m_scene);
    copy->SetParentOffsetX(child->GetParentOffsetX());
    copy->SetParentOffsetY(child->GetParentOffsetY());
    copy->SetParentOffsetZ(child->GetParentOffsetZ());
    copy->SetBaseRotationX(child->GetRotationAngleX());
    copy->SetBaseRotationY(child->GetRotationAngleY());
    copy->SetBaseRotationZ(child->GetRotationAngleZ());
    copy->SetPositionX(child->GetPositionX());
    copy->SetPositionY(child->GetPositionY());
    copy->SetPositionZ(child->GetPositionZ());
    copy->SetColor(child->GetColorR(), child->GetColorG(), child->GetColorB());
    if (boxLike) {
      copy->SetSizeX(static_cast<float>(child->GetSizeX()));
      copy->SetSizeY(static_cast<float>(child->GetSizeY()));
      copy->SetSizeZ(static_cast<float>(child->GetSizeZ()));
    } else {
      copy->SetBaseRadius(child->GetBaseRadius());
      copy->SetTopRadius(child->GetTopRadius());
      copy->SetCylinderHeight(child->GetCylinderHeight());
    }
    instance->AddChild(copy.release());
  });

  // The rotation and fit flag are read with matrix mode off, and the mode is then set on, so the
  // template always ends in matrix mode whatever it was before.
  model->SetMatrixMode(false);
  instance->SetRotationX(static_cast<float>(model->GetRotationAngleX()));
  instance->SetRotationY(static_cast<float>(model->GetRotationAngleY()));
  instance->SetRotationZ(static_cast<float>(model->GetRotationAngleZ()));
  instance->SetFitModelToSize(model->IsFitModelToSize());
  model->SetMatrixMode(true);

  instance->SetPositionX(model->GetPositionX());
  instance->SetPositionY(model->GetPositionY());
  instance->SetPositionZ(model->GetPositionZ());
  instance->SetSizeX(static_cast<float>(model->GetSizeX()));
  instance->SetSizeY(static_cast<float>(model->GetSizeY()));
  instance->SetSizeZ(static_cast<float>(model->GetSizeZ()));
  instance->SetScaleFactors(model->GetScaleFactorX(), model->GetScaleFactorY(), model->GetScaleFactorZ());
  instance->SetScene(&m_scene);
  instance->SetSkew(model->GetSkewX(), model->GetSkewY(), model->GetSkewZ());
  // Children, rotation, position, size, scale and skew are copied first; the commands come last,
  // shared when the instance has none.
  CopyCommands(instance, model);
}

void CModelImporter::CopyAnimationObject(CQor3DObject* instance, CQor3DObject* model) {
  // Each animation is copied with its bounds, its spots and its sequences; the spots point at the
  // template's objects, so every instance moves those same objects.
  CQor3DAnimationArray* animations = model->GetAnimations();
  CString startName;
  bool hasInitialize = false;
  bool any = false;
  if (animations) {
    for (int a = 0; a < animations->GetSize(); ++a) {
      CQor3DAnimation* source = animations->GetAt(a);
      if (!source) continue;
      std::unique_ptr<CQor3DAnimation> copy(m_scene.CreateAnimation());
      copy->SetName(source->GetName());
      copy->SetBounds(source->GetExtentX(), source->GetExtentY(), source->GetExtentZ(), source->GetCenterX(),
                      source->GetCenterY(), source->GetCenterZ(), source->GetCubeSizeX(),
                      source->GetCubeSizeY(), source->GetCubeSizeZ(), source->GetCubeCenterX(),
                      source->GetCubeCenterY(), source->GetCubeCenterZ());
      for (int s = 0; s < source->GetSpotCount(); ++s) {
        CQor3DAnimationInitialSpot* spot = source->GetSpotAt(s);
        if (!spot) continue;
        spot->SetObjectScene(&m_scene);
        std::unique_ptr<CQor3DAnimationInitialSpot> spotCopy(m_scene.CreateInitialSpot());
        spotCopy->CopyFrom(*spot);
        // A spot's copy makes a plain object of its own, which nobody would
        // own; the copied animation moves the template's objects.
        CQor3DObject* duplicate = spotCopy->GetObject();
        spotCopy->SetObject(spot->GetObject());
        if (duplicate != spot->GetObject()) delete duplicate;
        copy->AddSpot(spotCopy.release());
      }
      for (int q = 0; q < source->GetSequenceCount(); ++q) {
        CQor3DAnimationSequence* sequence = source->GetSequenceAt(q);
        if (!sequence) continue;
        std::unique_ptr<CQor3DAnimationSequence> sequenceCopy(m_scene.CreateSequence(sequence->GetLength()));
        // Step i belongs to the object of spot i; a step without a spot has
        // no object to move and is left out.
        const int steps = std::min(sequence->GetStepCount(), copy->GetSpotCount());
        for (int i = 0; i < steps; ++i) {
          CQor3DAnimationSimulStep* step = sequence->GetStepAt(i);
          CQor3DObject* object = copy->GetSpotAt(i)->GetObject();
          if (!step || !object) continue;
          object->SetScene(&m_scene);
          sequenceCopy->AddStepForObject(object);
          // The step just added is the last one, so its values are taken from the source step at
          // the same index.
          CQor3DAnimationSimulStep* added = sequenceCopy->GetStepAt(sequenceCopy->GetStepCount() - 1);
          if (!added) continue;
          added->SetVisible(step->IsVisible());
          added->SetKind(step->GetKind());
          added->SetX(step->GetX()).SetY(step->GetY()).SetZ(step->GetZ());
          added->SetRotationX(step->GetRotationX())
              .SetRotationY(step->GetRotationY())
              .SetRotationZ(step->GetRotationZ());
          if (step->HasMatrix())
            added->SetMatrix(step->GetMatrix());
          else
            added->SetMatrixValues(step->GetMatrix());
        }
        copy->AddSequence(sequenceCopy.release());
      }
      // The start animation is the first copied one unless some animation is named exactly
      // "Initialize", which then wins.
      if (!any) startName = copy->GetName();
      if (copy->GetName() == "Initialize") hasInitialize = true;
      any = true;
      instance->AddAnimation(copy.release());
    }
  }
  // Normalisation is set only when at least one animation was copied: per axis the reciprocal of
  // the extent, for example 0.5 for an extent of 2, about the bounds' centre.
  if (any) {
    double extent[3] = {0.0, 0.0, 0.0};
    double centre[3] = {0.0, 0.0, 0.0};
    instance->GetAnimationBounds(extent[0], extent[1], extent[2], centre[0], centre[1], centre[2]);
    instance->SetNormalization(UnitFactor(extent[0]), UnitFactor(extent[1]), UnitFactor(extent[2]), centre[0],
                               centre[1], centre[2]);
    instance->SetAnimationState(hasInitialize ? CString("Initialize") : startName, 0.0);
  }
  // Rotation, position and size come from the template whether or not it had animations.
  instance->SetBaseRotationX(model->GetRotationAngleX());
  instance->SetBaseRotationY(model->GetRotationAngleY());
  instance->SetBaseRotationZ(model->GetRotationAngleZ());
  instance->SetPositionX(model->GetPositionX());
  instance->SetPositionY(model->GetPositionY());
  instance->SetPositionZ(model->GetPositionZ());
  instance->SetSizeX(static_cast<float>(model->GetSizeX()));
  instance->SetSizeY(static_cast<float>(model->GetSizeY()));
  instance->SetSizeZ(static_cast<float>(model->GetSizeZ()));
  instance->SetScene(&m_scene);
}
