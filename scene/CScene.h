#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <memory>
#include <vector>

#include "CModelImportState.h"
#include "CQor3DObjectHost.h"
#include "CQor3DObjectList.h"
#include "CQor3DSharedLists.h"
#include "CSceneCamera.h"
#include "CSceneDocumentReader.h"
#include "CSceneDocumentWriter.h"
#include "CSceneLabelFont.h"
#include "CSceneMouseEditor.h"
#include "CSceneObjectMaker.h"
#include "CScenePicker.h"
#include "CSceneRenderer.h"
#include "CSceneSelection.h"
#include "CSceneSelectionCounts.h"
#include "CSceneTextureTable.h"
#include "CString.h"
#include "CStringArray.h"
#include "CTypedPtrArray.h"
#include "CVector3D.h"
#include "CVector4f.h"
#include "WinGdi.h"
#include "WinTypes.h"

class CArchive;
class CQor3DObject;
class CQor3DVertex;
class CPcxTextureRecord;
class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CDrawingImage;
class CSceneDrawingRasterizer;
struct aiScene;
struct aiNode;
struct CSketchUpFaceRecord;
struct CSketchUpLayerRecord;

// The 3D scene of one document. It owns every object of the document, creates
// objects from their type codes (CSceneObjectFactory), adds them with a fresh
// pick id, deletes them, keeps the selection, and creates the animation
// records for the document and the object classes.
//
// The rest is done by its parts, each a class of its own that the scene holds
// and forwards to: the texture table, the camera, the label font, the
// renderer, the picker, the mouse editor and the document reader and writer.
// The forwarders below are the scene's interface to the application and the
// objects; the parts' headers say what each operation does.
//
// Objects and animation records know the scene only as their host
// (CQor3DObjectHost), whose few operations it implements. The parts know it
// only through the narrow interfaces it implements for them (CSceneSelection,
// CSceneObjectMaker) and through the other parts and state they are handed
// (the object list, the camera, the texture table, CModelImportState); only
// the model import, the document reader and writer and the group dissolver,
// which work on the whole scene, hold the scene itself.
//
// Not copied. Every operation runs on the user-interface thread with the
// view's OpenGL context current: the constructor makes a GLU quadric and
// objects own display lists.
class CScene : public CQor3DObjectHost, public CSceneSelection, public CSceneObjectMaker {
 public:
  // ==== Construction ========================================================

  // Positions in the type-code table (m_typeIds). Callers read the code of a
  // class at its position; several positions hold a different code.
  enum TypePosition {
    kGroupPosition = 0,
    kPyramidPosition = 1,
    kSpherePosition = 2,
    kCylinderPosition = 3,
    kCubePosition = 4,
    kConnectionPosition = 5,
    kRobotPosition = 6,
    kSkewPosition = 7,
    kSkew2Position = 8,
    kRobot2JointPosition = 9,
    kFilledCylinderPosition = 10,
    kSkewVertexPosition = 15,
    kSkewVertexExtPosition = 16,
    kDepartmentPosition = 17,
    kAnimationObjectPosition = 18,
    kAnimationObjectExtPosition = 19,
    kBarGraphPosition = 20,
    kGaugePosition = 21,
    kGenericOutputPosition = 22,
    kOutputContainerPosition = 23,
    kConePosition = 24,
    kLoadedObjectPosition = 25,
    kTypePositionCount = 26
  };

  // tempFolder is kept and reported by GetTempFolder. The temporary copies
  // of texture and embedded files always go to the program's private
  // temporary folder (CTempFolder), whatever folder is given here: only
  // there are names taken from a document known to stay inside.
  explicit CScene(const CString& tempFolder);
  // A scene whose folder is the private temporary folder, as the document's
  // scenes are. Without one (no temporary folder can be made) the scene
  // still works: texture copies and extractions fail cleanly.
  CScene();
  ~CScene() override;
  CScene(const CScene&) = delete;
  CScene& operator=(const CScene&) = delete;

  // What the scene shares with its objects and readers.
  // The quadric every object draws its GLU spheres and cylinders with; it
  // generates texture coordinates. Objects take it in CQor3DObject::SetScene.
  GLUquadric* GetQuadric() const override { return m_quadric; }
  CQor3DSharedLists* GetSharedLists() override { return m_sharedLists.get(); }
  const char* GetTempFolder() const { return m_tempFolder.GetString(); }
  int GetFileVersion() const { return m_fileVersion; }
  // Why the last model import or model read failed; empty after a success.
  // The import commands show it to the user.
  const CString& GetLastImportError() const { return m_importState.GetLastImportError(); }
  void SetLastImportError(const CString& text) { m_importState.SetLastImportError(text); }
  void ClearLastImportError() { m_importState.ClearLastImportError(); }
  // What the last import that read its model lacks (pictures); empty when it
  // is whole. Cleared with the error.
  const CString& GetImportNote() const { return m_importState.GetImportNote(); }
  // The import settings and the last import error, for the readers.
  CModelImportState& ImportState() { return m_importState; }

  // ==== Model import (CModelImporter) =======================================
  // One template per model file in "Loaded Objects List", one new instance
  // per import, which the caller adds. mode 1 gives type 9, any other mode
  // type 16; 777 turns the normals that point inward outward, 888 reverses
  // every normal.
  CQor3DObject* ImportFile(const CString& path, int mode);
  CQor3DObject* ImportRotatedModel(const CString& path, int mode, double angleX, double angleY,
                                   double angleZ) override;
  static int GetModelFormat(const CString& extension);
  CQor3DObject* LoadModel(const CString& path, int mode, const CString& extension);
  CQor3DObject* LoadRotatedModel(const CString& path, int mode, const CString& extension, double angleX,
                                 double angleY, double angleZ);
  void CopyModelInstance(CQor3DObject* instance, CQor3DObject* model);
  void CopyAnimationObject(CQor3DObject* instance, CQor3DObject* model);
  // One new object per layer of a SketchUp model, in the model's order, each
  // drawing its layer's faces; the caller owns them and nothing is cached.
  // Empty when the model has no layer, and after an error (see
  // GetLastImportError).
  std::vector<CQor3DObject*> ImportSketchUpLayers(const CString& path, int mode);
  // The index of the first layer named as the face's layer, or -1.
  static int FindLayerIndex(const CSketchUpFaceRecord& face, const std::vector<CSketchUpLayerRecord>& layers);
  // Set by the proportional import command, cleared by the plain one: a
  // proportional import keeps the model's proportions in its size.
  void SetProportionalImport(bool on) { m_importState.SetProportionalImport(on); }
  bool IsProportionalImport() const { return m_importState.IsProportionalImport(); }
  // The shininess every imported material records.
  double GetShininess() const { return m_importState.GetShininess(); }

  // ==== Objects =============================================================

  // Pick ids up to this value are never given to objects: the names below it
  // belong to the handles, the grid and the floor.
  static constexpr double kLastReservedId = 100.0;

  // A new object of the class whose type code is given, reset and bound to
  // this scene but in no list yet; null when no class has that code.
  CQor3DObject* CreateObject(int typeCode) override;
  // Hands the object the label font, the texture table and the scene, places
  // it at (x, y, z), builds its geometry, gives it a pick id and appends it to
  // "Object List"; the scene owns it from then on. The reserved value is handed
  // to the object's OnAddedToScene. A null object is ignored.
  void AddObject(CQor3DObject* object, float x, float y, float z, int reserved) override;
  // Takes the object out of "Object List", deletes it with its children and
  // keeps its pick id for reuse. Null, or an object not in the list, is
  // ignored.
  void DeleteObject(CQor3DObject* object);
  // The two halves of DeleteObject, for an edit that may still put the
  // object back: takes it out of "Object List" (deselecting all when it
  // carries the selection), true when it was there; then, once it is gone
  // for good, takes it out of the containers and departments that hold it,
  // frees its pick id and deletes it with its children.
  bool TakeOutObject(CQor3DObject* object);
  void DisposeObject(CQor3DObject* object);
  // Deletes old as DeleteObject does and lets object, already in "Object
  // List", take its place there, so that the list keeps the order in which
  // the document is written. Ignored unless both are in the list.
  void ReplaceObject(CQor3DObject* old, CQor3DObject* object);
  // The same without deleting old, which is taken out only; true when both
  // were in the list.
  bool PutInPlaceOf(CQor3DObject* old, CQor3DObject* object);
  // Removes the null entries of "Object List", keeping the order of the rest.
  void CompactObjectList();
  // The first object of "Object List" whose pick id equals id, else null.
  CQor3DObject* FindObjectById(float id);
  CQor3DObjectList* GetObjectList() override { return &m_objects; }
  CQor3DObjectList* GetLoadedObjectList() { return &m_loadedObjects; }
  // Passes the flag to every object now and to every object added later.
  void SetFitModelToSize(BOOL on);
  BOOL GetFitModelToSize() const { return m_fitModelToSize; }
  // The code held at a position of the type-code table; -1 for a position
  // outside it.
  int GetTypeId(int position) const;
  // The five codes the object text files use for group, pyramid, sphere,
  // cylinder and cube; -1 for an index outside 0..4.
  int GetPrimitiveTypeId(int index) const;
  // Deletes an object that is in no list, with its children.
  static void DeleteObjectTree(CQor3DObject* object);

  // The id state before objects are added, so that a failed read can take
  // them back out.
  struct IdMark {
    double lastId;
    std::vector<int> freeIds;
  };
  IdMark MarkIds() const { return IdMark{m_lastId, m_freeIds}; }
  // Takes objects added since the mark back out of "Object List" and deletes
  // them, and puts the id state of the mark back: a failed read leaves the
  // scene's objects and ids as they were.
  void TakeBackObjects(const std::vector<CQor3DObject*>& objects, const IdMark& mark);
  // "Object List" holds the objects given, in their order, and the ids are
  // handed out as at the mark again. Nothing is deleted.
  void PutBackObjects(const std::vector<CQor3DObject*>& objects, const IdMark& mark);

  // ==== Selection ===========================================================

  // Selected id of a scene without selection.
  static constexpr float kNoSelection = -10.0f;

  // Unless multi-select is on, deselects all first; then the object becomes
  // the selected one and carries the selected flag. Null is ignored.
  void SelectObject(CQor3DObject* object);
  // Clears every object's selected flag and the handle highlights of the
  // selected object, and all handle flags of the scene.
  void DeselectAll() override;
  // The object carrying the selected id while the scene has a selection.
  CQor3DObject* GetSelectedObject() override;
  // Appends, in list order, every object of "Object List" whose selected flag
  // is on. The array is not emptied first.
  void GetSelectedObjects(CTypedPtrArray<CPtrArray, CQor3DObject*>& selected) override;
  // The selected objects counted by kind, kept between changes.
  CSceneSelectionCounts& GetSelectionCounts() { return m_selectionCounts; }
  void SetSelectedId(double id) override { m_selectedId = static_cast<float>(id); }
  double GetSelectedId() const override { return m_selectedId; }
  void SetHasSelection(BOOL on) override { m_hasSelection = on != FALSE; }
  BOOL HasSelection() const override { return m_hasSelection; }
  // Ctrl held: selecting adds to the selection. Mirrored into every object,
  // whose rotation setters then add to their angles.
  void SetMultiSelect(BOOL on);
  BOOL IsMultiSelect() const override { return m_multiSelect; }
  // Shift held; the objects' selection highlight reads it.
  void SetShiftDown(BOOL held) { m_shiftDown = held != FALSE; }
  BOOL IsShiftDown() const override { return m_shiftDown; }

  // ==== Operations on the selection (CSceneSelectionOperations.cpp) ========

  // On the object the selected id names, while the scene has a selection;
  // nothing otherwise. Only that one object, not every flagged one.
  void SetSelectedObjectColor(double r, double g, double b);
  void SetSelectedColor(double r, double g, double b);
  void SetSelectedAmbient(float r, float g, float b);
  void SetSelectedSpecular(float r, float g, float b);
  void SetSelectedDiffuse(float r, float g, float b);
  void SetSelectedShininess(float shininess);
  void SetSelectedAuxVector(double x, double y, double z);
  void SetSelectedAuxVector2(double x, double y, double z);
  // Negates the recorded normals of every selected object and compiles them
  // into the object's own geometry list; a second flip restores the first
  // state. A model's instance that showed its template's shared list shows
  // its own from then on, so its sibling instances stay as they were.
  void FlipAllNormals();
  // One entry per selected object, in selection order: its model file read
  // anew with the other normal rule (776 for kind 777, else 777), placed,
  // sized and turned like it; new objects in no list, owned by the caller.
  // An entry is null where nothing could be read (a primitive has no model
  // file, a model's file may be gone).
  std::vector<CQor3DObject*> FlipSomeNormals();
  // Set one coordinate of every selected object's position to the extreme
  // among them, through the clamping setters: front the largest z, back the
  // smallest, left the smallest x, right the largest, top the largest y,
  // bottom the smallest.
  void AlignFront();
  void AlignBack();
  void AlignLeft();
  void AlignRight();
  void AlignTop();
  void AlignBottom();
  // Moves the selected objects into a new group (a nested animation object,
  // type 18) whose one animation holds a spot per object, sized and placed
  // on their box. The objects leave "Object List", deselected, and their ids
  // are free again (the last one's first). The group is in no list yet: the
  // caller adds it. Null, with the scene as it was, when nothing is selected
  // or a step fails.
  CQor3DObject* GroupSelection(const CString& name);
  // Gives the children of every selected group back to "Object List" at
  // their world positions and turns, with new ids, and takes the groups out
  // of the list with their child lists emptied. Selected objects that are
  // not groups stay as they are. Nothing is selected afterwards. Returns the
  // groups, which the caller takes out of its animations and deletes. The
  // animation is not used.
  std::vector<CQor3DObject*> UngroupSelection(CQor3DAnimation* animation = nullptr);
  // Half the vertical extent of the object's box turned by its matrix: the
  // height that stands it on the floor. 0 for null.
  double GetFloorOffset(CQor3DObject* object);

  // ==== Animation records; each result is new and owned by the caller =======

  CQor3DAnimation* CreateAnimation();
  CQor3DAnimationSequence* CreateSequence(double length) override;
  CQor3DAnimationSimulStep* CreateSimulStep() override;
  CQor3DAnimationInitialSpot* CreateInitialSpot() override;

  // ==== Operations no command of the program uses ===========================

  void DeleteSelectedObject();
  CQor3DObject* GetSelectedObjectIfValid();
  CQor3DObject* GetSelectedFlaggedConnection();
  // Moves every object of "Object List" into one new group, added at the
  // origin and then moved onto the centre of its children.
  void GroupAll();
  void ResetAnimation(CQor3DAnimation* animation);
  void ResetSequence(CQor3DAnimationSequence* sequence);
  void ResetSimulStep(CQor3DAnimationSimulStep* step);
  void ResetInitialSpot(CQor3DAnimationInitialSpot* spot);
  void SetSphereMapAll(BOOL on);

  // The objects of "Object List" leave it, deselected, without being deleted:
  // the caller keeps them (animations may still refer to them) and deletes
  // them when done. The camera returns to the free camera.
  void RemoveAllObjects();
  // Turns the object toward the direction of its last move, absolutely: the
  // same move always gives the same orientation, however often it is applied.
  // Nothing changes for an object with a fixed orientation, or one that has
  // not moved by 0.1 or more on any axis (coordinates truncated at tenths).
  // Rotation x: the climb (negative going up), y: 90 - the heading in the
  // floor plane, z: 0.
  void TurnToTravelDirection(CQor3DObject* object);
  // CQor3DObject::SetSegmentCount with 1, 2, 3 or 4 on every object of
  // "Object List"; only connections and robot arms keep it.
  void SetAllSegmentCounts1();
  void SetAllSegmentCounts2();
  void SetAllSegmentCounts3();
  void SetAllSegmentCounts4();
  // CQor3DObject::RealignToPrevious on every connection (type code 5) of
  // "Object List"; the robot arms are left alone.
  void RealignAllConnections();
  // Whether the scene's handle 1 or 4 (2 or 5, 3 or 6) is active: a drag
  // along x (y, z) of the object or of its end point.
  bool IsHandleXActive() const;
  bool IsHandleYActive() const;
  bool IsHandleZActive() const;
  // The colour the frame is cleared to, opaque; needs the context current.
  void SetBackgroundColor(double r, double g, double b);
  // Appends the source's geometry to the target's recorded commands, placed
  // in the unit frame of the box (min x, y, z, max x, y, z), so that several
  // objects can be collected into one target. The block starts with the
  // markers 48 (offset of the source from the box centre), 49 (its size) and
  // 51 to 54 (its matrix) and ends with 55; none of them is executed. A
  // sphere, cylinder, filled cylinder, cone or group keeps its commands
  // inside an executed push, scale, translate, rotate, scale and pop; any
  // other source has its normals and vertices rewritten into the box. A box
  // or rotated-box extent of 0 counts as 1 on that axis. Nothing happens
  // without a selection in the scene, or for a null source or target.
  void MergeObjectGeometry(CQor3DObject* target, CQor3DObject* source, const float* box);

  // ==== Drawing image source (CDrawingImage, CSceneDrawingRasterizer) =======
  // Image files go to the user's data folder; on failure the reason is in the
  // last import error.

  CDrawingImage& DrawingImage() { return *m_drawingImage; }
  CSceneDrawingRasterizer& DrawingRasterizer() { return *m_drawingRasterizer; }
  // Loads the drawing or image and writes "Temp3.jpeg" (turned by 90
  // degrees), "Temp4.jpeg" (turned by 45 degrees, then 100 x 500) and
  // "Temp5.jpeg" (the source at 100 x 500); nothing unless it loads.
  void WriteDxfTestImages(const CString& path);
  // The scene's own rasteriser, which no command uses: the drawing on a
  // (width + 2) x (height + 2) canvas as "Temp2.jpeg". True when written.
  bool RasterizeDrawing(const CString& path, int width, int height);
  void RecordDrawingLines(const aiScene* scene, const aiNode* node);

  // ==== Model file readers no command of the program uses ===================
  // Each returns a new object, not added to the scene and owned by the
  // caller, and clears the last import error; on failure it returns null
  // with the reason in the last import error and leaves nothing behind.

  // A Wavefront OBJ file as a vertex-defined solid of type code 16 (see
  // CObjFileReader), textured from the image file when that loads.
  CQor3DObject* ReadObjFile(CString modelPath, CString texturePath);
  // The unit normal of the face a, b, c into result's position; (0, 0, 1)
  // for a face without area.
  static void ComputeUnitFaceNormal(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex* result);
  // An MD2 model with its PCX skin as a vertex-defined solid of type code 9
  // that keeps the triangle count (see CMd2ModelReader).
  CQor3DObject* ReadMd2Model(CString modelPath, CString skinPath);
  // The PCX image as a new skin record, its pixels scaled to powers of two;
  // delete it when done. Null on failure.
  CPcxTextureRecord* LoadPcxTexture(const char* path);
  // The width x height index bytes of the PCX image, rows from the top
  // (free them with delete[]); fills the record's size and palette. Null on
  // failure, or for a null record.
  BYTE* ReadPcxImage(const char* path, CPcxTextureRecord* record);

  // ==== OBJ export and object text files no command of the program uses ====

  // Writes the recorded geometry of the selected objects (every object when
  // nothing is selected; children are not visited) as "<path>.obj" and
  // "<path>.mtl", the path's file-name extension replaced. Returns the box
  // of the vertices written (minimum x, y, z, then maximum x, y, z), or null,
  // with the last import error set, when either file cannot be written.
  std::unique_ptr<float[]> ExportSelectionToObj(const CString& path);
  static bool IsSameColor(float r1, float g1, float b1, float a1, float r2, float g2, float b2, float a2) {
    return r1 == r2 && g1 == g2 && b1 == b2 && a1 == a2;
  }
  // Readers of object text files: a new root with its children, not added
  // to the scene, or null with the last import error set (a file that
  // cannot be opened, ends early or holds a non-number or a bad child count).
  // ReadObjectFile picks the reader by the file's format version (1 to 5).
  CQor3DObject* ReadObjectFile(const CString& path);
  CQor3DObject* ReadObjectFileV1(const CString& path);
  CQor3DObject* ReadObjectFileV3(const CString& path);
  CQor3DObject* ReadObjectFileV4(const CString& path);
  // flag 1 makes the first of the two root classes (7, or 18 for an
  // animated group file), any other value the second (8, or 19).
  CQor3DObject* ReadSkewObjectFileV2(const CString& path, int flag);
  CQor3DObject* ReadSkewObjectFileV2AtOrigin(const CString& path, int flag);
  CQor3DObject* ReadSkewObjectFileV3AtOrigin(const CString& path, int flag);
  CQor3DObject* ReadSkewObjectFileV4AtOrigin(const CString& path, int flag);
  CQor3DObject* ReadGroupObjectFile(const CString& path, int flag);
  CQor3DObject* ReadObjectFileStub(const CString&) { return nullptr; }
  // The selected object to "Qor3DObjects/Object.qor3D" in the user's data
  // folder; false when nothing is selected or the file cannot be written.
  bool WriteSelectedObjectFile();
  // Empties that file while there is a selection.
  void EmptySelectedObjectFile();
  // Writes the object in the group layout, then dissolves it into the
  // scene. False, dissolving nothing, for a null object or when the file
  // cannot be written.
  bool WriteGroupObjectFile(CQor3DObject* object, const CString& path);
  // The children of the selected object (of the given one) join "Object
  // List" with new pick ids, the group is deleted and nothing stays
  // selected. Nothing happens without a selected id.
  void DissolveSelectedGroup();
  void DissolveGroup(CQor3DObject* group);

  // ==== The parts ===========================================================

  CSceneTextureTable& Textures() { return m_textures; }
  CSceneCamera& Camera() { return m_camera; }
  CSceneLabelFont& LabelFont() { return m_labelFont; }
  CSceneRenderer& Renderer() { return m_renderer; }
  CScenePicker& Picker() { return m_picker; }
  CSceneMouseEditor& MouseEditor() { return m_mouseEditor; }

  // ---- Texture table (CSceneTextureTable) ----
  // Three parallel arrays, one index per texture; a null entry of the id
  // array is a free slot.
  CTypedPtrArray<CPtrArray, UINT*>* GetTextureIds() override { return m_textures.GetIds(); }
  CStringArray* GetTexturePaths() override { return m_textures.GetPaths(); }
  CStringArray* GetTextureNames() { return m_textures.GetNames(); }
  int NextTempFileNumber() { return m_textures.NextTempFileNumber(); }
  void DeleteTextures() { m_textures.DeleteAll(); }
  int LoadTextureFile(const CString& path, const CString& name) { return m_textures.LoadFile(path, name); }
  int FindOrLoadTexture(const CString& fileName) { return m_textures.FindOrLoad(fileName); }
  int LoadTexture(const CString& loadPath, const CString& name) { return m_textures.Load(loadPath, name); }
  int LoadTextureViaTempCopy(const CString& sourcePath, const CString& name) {
    return m_textures.LoadViaTempCopy(sourcePath, name);
  }
  BYTE* LoadImagePixels(const CString& path, int* width, int* height) {
    return CSceneTextureTable::LoadImagePixels(path, width, height);
  }
  bool RemoveTexture(int index) { return m_textures.Remove(index); }
  bool GetTextureGLName(int index, GLuint* name) const override { return m_textures.GetGLName(index, name); }

  // ---- Camera (CSceneCamera) ----
  void MoveCameraForward(double d) { m_camera.MoveForward(d); }
  void MoveCameraBackward(double d) { m_camera.MoveForward(-d); }
  void MoveCameraRight(double d) { m_camera.MoveRight(d); }
  void MoveCameraLeft(double d) { m_camera.MoveRight(-d); }
  void MoveCameraUp(double d) { m_camera.MoveY(d); }
  void MoveCameraDown(double d) { m_camera.MoveY(-d); }
  void PitchCamera(float degrees) { m_camera.Pitch(degrees); }
  void PitchCameraDown(float degrees) { m_camera.Pitch(-degrees); }
  void YawCamera(float degrees) { m_camera.Yaw(-degrees); }
  void YawCameraLeft(float degrees) { m_camera.Yaw(degrees); }
  void RollCamera(float degrees) { m_camera.Roll(degrees); }
  void RollCameraBack(float degrees) { m_camera.Roll(-degrees); }
  void MoveCameraX(float d) { m_camera.MoveX(d); }
  void MoveCameraY(float d) { m_camera.MoveY(d); }
  void MoveCameraZ(float d) { m_camera.MoveZ(d); }
  void SetCameraPositionX(float x) { m_camera.SetPositionX(x); }
  void SetCameraPositionY(float y) { m_camera.SetPositionY(y); }
  void SetCameraPositionZ(float z) { m_camera.SetPositionZ(z); }
  double GetCameraPositionX() const { return m_camera.GetPosition().m_x; }
  double GetCameraPositionY() const { return m_camera.GetPosition().m_y; }
  double GetCameraPositionZ() const { return m_camera.GetPosition().m_z; }
  void SetCameraPitch(float degrees) { m_camera.SetPitch(degrees); }
  void SetCameraYaw(float degrees) { m_camera.SetYaw(degrees); }
  void SetCameraRoll(float degrees) { m_camera.SetRoll(degrees); }
  float GetCameraPitch() const { return m_camera.GetPitch(); }
  float GetCameraYaw() const { return m_camera.GetYaw(); }
  float GetCameraRoll() const { return m_camera.GetRoll(); }
  void SetZoom(double zoom) { m_camera.SetZoom(zoom); }
  double GetZoom() const { return m_camera.GetZoom(); }
  BOOL IsCameraLookingUp() const { return m_camera.IsLookingUp(); }
  CVector3D GetCameraForward() const { return m_camera.GetForward(); }
  CVector3D GetCameraUp() const { return m_camera.GetUp(); }
  // The object the camera views from; null for the free camera. Not owned.
  void SetViewFromObject(CQor3DObject* object) { m_camera.SetViewFromObject(object); }
  // mode 1: the eye sits at the object's front; any other mode: the camera
  // follows behind it.
  void SetViewFromObject(CQor3DObject* object, int mode);
  CQor3DObject* GetViewFromObject() const { return m_camera.GetViewFromObject(); }
  // The ribbon's commands pass a value that the presets do not use.
  void ViewTop(float = 0.0f) { m_camera.ApplyPreset(CSceneCamera::Preset::kTop); }
  void ViewFront(float = 0.0f) { m_camera.ApplyPreset(CSceneCamera::Preset::kFront); }
  void ViewRight(float = 0.0f) { m_camera.ApplyPreset(CSceneCamera::Preset::kRight); }
  void ViewBack(float = 0.0f) { m_camera.ApplyPreset(CSceneCamera::Preset::kBack); }
  void ViewLeft(float = 0.0f) { m_camera.ApplyPreset(CSceneCamera::Preset::kLeft); }
  void ViewFrontRight(float = 0.0f) { m_camera.ApplyPreset(CSceneCamera::Preset::kFrontRight); }
  void ViewFrontLeft(float = 0.0f) { m_camera.ApplyPreset(CSceneCamera::Preset::kFrontLeft); }
  void ViewBackRight(float = 0.0f) { m_camera.ApplyPreset(CSceneCamera::Preset::kBackRight); }
  void ViewBackLeft(float = 0.0f) { m_camera.ApplyPreset(CSceneCamera::Preset::kBackLeft); }
  void GetBounds(double* maxX, double* minX, double* maxY, double* minY, double* maxZ, double* minZ) {
    m_camera.GetBounds(maxX, minX, maxY, minY, maxZ, minZ);
  }

  // ---- Label font (CSceneLabelFont) ----
  // Objects added after a build get its lists; those added earlier keep theirs.
  void CreateLabelFont(HDC dc) { m_labelFont.Create(dc); }
  // For the scene's end.
  void ReleaseLabelFont() { m_labelFont.Release(); }
  GLuint GetLabelFontBase() const { return m_labelFont.GetListBase(); }
  HDC GetLabelFontDC() const { return m_labelFont.GetDC(); }
  HFONT GetLabelFont() const { return m_labelFont.GetFont(); }
  GLYPHMETRICSFLOAT* GetGlyphMetrics() { return m_labelFont.GetGlyphMetrics(); }
  double GetLabelTextWidth(const CString& text) const { return m_labelFont.TextWidth(text); }
  void DrawLabelText(const CString& text) const { m_labelFont.DrawText(text); }

  // ---- Render pass (CSceneRenderer) ----
  int InitGL() { return m_renderer.InitGL(); }
  void Resize(int width, int height) { m_renderer.Resize(width, height); }
  int Draw(int filter) { return m_renderer.Draw(filter); }
  void DrawRenderPass(int filter) { m_renderer.DrawRenderPass(filter); }
  void DrawNamePass(int filter) { m_renderer.DrawNamePass(filter); }
  void SetShowLabels(bool show) { m_renderer.SetShowLabels(show); }
  bool GetShowLabels() const { return m_renderer.GetShowLabels(); }
  void SetLighting(int on) { m_renderer.SetLighting(on); }
  void SetColorMaterial(int on) { m_renderer.SetColorMaterial(on); }
  void SetGrid(double spacingX, double spacingZ, double size) {
    m_renderer.SetGrid(spacingX, spacingZ, size);
  }
  void SetGridColor(double r, double g, double b) { m_renderer.SetGridColor(r, g, b); }

  // ---- Picking and handles (CScenePicker) ----
  // Handle numbers, the selection names the handles are drawn under.
  enum Handle {
    kNoHandle = 0,
    kAxisHandleX = 1,
    kAxisHandleY = 2,
    kAxisHandleZ = 3,
    kTargetHandleX = 4,
    kTargetHandleY = 5,
    kTargetHandleZ = 6,
    kStartPointHandle = 7,
    kEndPointHandle = 8,
    kCornerHandle = 10
  };
  // Picks at the stored cursor; a to d are not used.
  void Pick(int, float, float, float, int drawArgument) { m_picker.Pick(drawArgument); }
  // a to d are not used.
  CQor3DObject* PickObject(int x, int y, int = 0, float = 0.0f, float = 0.0f, float = 0.0f) {
    return m_picker.PickObject(x, y);
  }
  void ActivateHandle() { m_picker.ActivateHandle(kAxisHandleX); }  // handle 1
  void ActivateAxisHandleY() { m_picker.ActivateHandle(kAxisHandleY); }
  void ActivateAxisHandleZ() { m_picker.ActivateHandle(kAxisHandleZ); }
  void ActivateTargetHandleX() { m_picker.ActivateHandle(kTargetHandleX); }
  void ActivateTargetHandleY() { m_picker.ActivateHandle(kTargetHandleY); }
  void ActivateTargetHandleZ() { m_picker.ActivateHandle(kTargetHandleZ); }
  void ActivateStartPointHandle() { m_picker.ActivateHandle(kStartPointHandle); }
  void ActivateEndPointHandle() { m_picker.ActivateHandle(kEndPointHandle); }
  void ActivateCornerHandle() { m_picker.ActivateHandle(kCornerHandle); }
  void ClearHandleFlags() { m_picker.ClearHandleFlags(); }
  int GetActiveHandle() const { return m_picker.GetActiveHandle(); }
  void PickDepth(double x, double y) { m_picker.PickDepth(x, y); }
  void SetDepthPick(BOOL on) { m_picker.SetDepthPick(on != FALSE); }
  double GetDepthPickX() const { return m_picker.GetDepthPickX(); }
  double GetDepthPickZ() const { return m_picker.GetDepthPickZ(); }

  // ---- Mouse editing (CSceneMouseEditor) ----
  // The view's entry for button presses and releases; the view passes scale
  // 10 and clear 0 to OnMouseMove.
  void OnClick(double x, double y, int a, float b, float c, float d, BOOL left, int drawArgument, int right) {
    m_mouseEditor.OnClick(x, y, a, b, c, d, left != FALSE, drawArgument, right != 0);
  }
  void OnMouseMove(double scale, float x, float y, int clear) {
    m_mouseEditor.OnMouseMove(scale, x, y, clear);
  }
  void DragSelection(float u) { m_mouseEditor.DragSelection(u); }
  void RotateSelection(float angle) { m_mouseEditor.RotateSelection(angle); }
  void ResizeSelection(float delta) { m_mouseEditor.ResizeSelection(delta); }
  void FloorPointUnderCursor(double x, double y, double* outX, double* outY, double* outZ) {
    m_mouseEditor.FloorPointUnderCursor(x, y, outX, outY, outZ);
  }
  void SetRightButtonDown(BOOL down) { m_mouseEditor.SetRightButtonDown(down != FALSE); }
  BOOL IsDragEnabled() const { return m_mouseEditor.IsDragEnabled(); }
  BOOL IsLeftButtonDown() const { return m_mouseEditor.IsLeftButtonDown(); }
  BOOL IsRightButtonDown() const { return m_mouseEditor.IsRightButtonDown(); }
  int GetCursorX() const { return m_mouseEditor.GetCursorX(); }
  int GetCursorY() const { return m_mouseEditor.GetCursorY(); }
  int GetMouseMode() const { return m_mouseEditor.GetMouseMode(); }
  void SetMouseMode(int mode) { m_mouseEditor.SetMouseMode(mode); }
  void SetMouseMode0() { SetMouseMode(0); }
  void SetMouseMode1() { SetMouseMode(1); }
  void SetMouseMode2() { SetMouseMode(2); }
  void SetMouseMode3() { SetMouseMode(3); }
  void SetMouseMode4() { SetMouseMode(4); }
  void SetMouseMode5() { SetMouseMode(5); }
  void SetMouseMode6() { SetMouseMode(6); }
  void SetMouseMode7() { SetMouseMode(7); }
  void SetMouseMode8() { SetMouseMode(8); }
  void SetMouseMode9() { SetMouseMode(9); }
  void SetMouseMode10() { SetMouseMode(10); }

  // ---- Document body (CSceneDocumentWriter, CSceneDocumentReader) ----
  // Nested bodies deeper than this are refused, when writing and reading.
  // Opening, drawing, playing, saving and closing recurse once a level, at
  // about 2.3 KB of stack a level in the sanitizer build and 0.5 KB in the
  // optimised one (bench/NestingStackBench.cpp): 1000 levels leave most of
  // the usual 8 MB main-thread stack to the rest of the program.
  static constexpr int kMaxNestedDepth = 1000;
  void WriteContent(CArchive& ar, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations) {
    m_writer.WriteContent(ar, animations);
  }
  void WriteContentToFile(const CString& path, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations) {
    m_writer.WriteContentToFile(path, animations);
  }
  void ReadContent(const CString& path, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations) {
    m_reader.ReadContent(path, animations);
  }
  CQor3DObject* ReadNestedContent(CArchive& ar, int typeCode) {
    return m_reader.ReadNestedContent(ar, typeCode);
  }
  CQor3DObject* ImportAnimationDocument(const CString& path, int typeCode) {
    return m_reader.ImportAnimationDocument(path, typeCode);
  }
  // After a read or import: the text telling the user that pictures of the
  // document are missing, because no temporary folder could take their
  // files; empty when none are.
  const CString& GetMissingPicturesNote() const { return m_reader.GetMissingPicturesNote(); }
  // The embedded-file record of a texture slot. The version is not used.
  void WriteEmbeddedFile(int, CArchive& ar, int textureIndex) { m_textures.WriteRecord(ar, textureIndex); }
  // The version is not used.
  int ExtractEmbeddedFile(int, CArchive& ar) { return m_reader.ExtractEmbeddedFile(ar); }
  int FindOrExtractEmbeddedFile(CArchive& ar, const CString& extension, UINT length) override {
    return m_reader.FindOrExtractEmbeddedFile(ar, extension, length);
  }
  bool MapSavedTextureName(double saved, GLuint* name) override {
    return m_reader.MapSavedTextureName(saved, name);
  }

  // ==== Geometry helpers; they read no scene state ==========================

  // out := m (column-major) times (x, y, z, 1), computed in doubles.
  static CVector4f& TransformPoint(CVector4f& out, const double* m, float x, float y, float z,
                                   float unused = 0.0f);
  // p := q . p for two column-major 4x4 matrices. The result means nothing.
  static int MultiplyMatrix(double* p, const double* q);
  static double DotProduct(double a, double b, double c, double d, double e, double f);
  static double Distance(double a, double b, double c, double d, double e, double f);
  // Degrees whose cosine is the dot product; 0 when that lies outside -1..1.
  static double AngleBetween(double a, double b, double c, double d, double e, double f);
  static double RadiansToDegrees(double radians);
  // The angle of the point (b, a) in degrees, in 0..360.
  static double HeadingDegrees(double a, double b);
  // The direction from (x1, y1) to (x2, y2) in degrees from +x, negated:
  // -90 for +y, 90 for -y, -180 for -x; -90 for two equal points.
  static double HeadingAngle2D(double x1, double y1, double x2, double y2);
  // The angle in degrees at vertex o between o->p and o->q; a direction of
  // length 0 counts as perpendicular to the other (90).
  static double AngleAtVertex(double px, double py, double pz, double qx, double qy, double qz, double ox,
                              double oy, double oz);
  // out := the inverse of the 4x4 matrix m, by cofactors; the zero matrix when
  // m's determinant is exactly 0. out may be m.
  static void InvertMatrix4(const double* m, double* out);
  // product := R . M (MultiplyMatrix), where M is the object's matrix and R
  // the turn by -angle degrees about axis 0 (x), 1 (y) or any other (z),
  // both read as four rows of four. Changes nothing else; nothing for a null
  // object. product may be null.
  static void RotateMatrixAboutAxis(int axis, CQor3DObject* object, double angle, double* product = nullptr);

 private:
  // The object the selected id names while the scene has a selection.
  CQor3DObject* SelectedForEdit();
  // Gives the pick id back for reuse; see the definition for when it is kept.
  void ReleasePickId(double id);
  // What deleting does to an object taken out of "Object List", short of
  // its id and the delete itself: its children go, its hooks are let go and
  // the camera stops viewing from it.
  void LetGo(CQor3DObject* object);
  // Deletes the object's children, theirs first, and empties its child list.
  static void DeleteChildren(CQor3DObject* object);
  // Deletes every object of the list with its children and empties the list.
  static void DeleteAllObjects(CQor3DObjectList& list);
  // Takes the object out of the containers and departments that draw it: its
  // parent, and those of "Object List".
  void TakeOutOfHolders(CQor3DObject* object);
  // Empties the department's entries that hold an object the list holds, an
  // object another department of the list holds, or one an earlier entry
  // holds, so that deleting the department's children deletes only what
  // nothing else holds, each once.
  static void DetachSharedMembers(const CQor3DObjectList& list, CQor3DObject* department);
  // The label font and the texture table every added object and every object
  // below it gets.
  void HandLabelFontAndTextures(CQor3DObject* object);

  // Objects and ids.
  int m_typeIds[kTypePositionCount];
  int m_primitiveTypeIds[5];
  CQor3DObjectList m_objects;         // "Object List"; the scene owns its objects
  CQor3DObjectList m_loadedObjects;   // "Loaded Objects List"; one template per file
  std::vector<int> m_freeIds;         // reused last in, first out
  double m_lastId = kLastReservedId;  // the first object gets 101
  bool m_fitModelToSize = false;
  // Selection.
  float m_selectedId = kNoSelection;
  bool m_hasSelection = false;
  bool m_multiSelect = false;
  // Whether the objects of the list carry m_multiSelect, the list as it was
  // at m_multiSelectListChanges.
  bool m_multiSelectSpread = false;
  unsigned m_multiSelectListChanges = 0;
  bool m_shiftDown = false;
  CSceneSelectionCounts m_selectionCounts{m_objects};
  // Shared.
  CString m_tempFolder;
  int m_fileVersion = 13;
  GLUquadric* m_quadric = nullptr;
  // The display lists that primitives drawing the same thing share.
  std::unique_ptr<CQor3DSharedLists> m_sharedLists = std::make_unique<CQor3DSharedLists>();
  // Model import.
  CModelImportState m_importState;
  std::unique_ptr<CDrawingImage> m_drawingImage;
  std::unique_ptr<CSceneDrawingRasterizer> m_drawingRasterizer;

  // The parts; they refer to the scene's selection, to m_objects, declared
  // above, and to one another (the picker to the mouse editor declared after
  // it, which it uses only once both are made).
  CSceneTextureTable m_textures;
  CSceneCamera m_camera{m_objects};
  CSceneLabelFont m_labelFont;
  CSceneRenderer m_renderer{*this, m_objects, m_camera, m_labelFont};
  CScenePicker m_picker{*this, m_objects, m_renderer, m_mouseEditor};
  CSceneMouseEditor m_mouseEditor{*this, m_camera, m_renderer, m_picker};
  CSceneDocumentWriter m_writer{*this};
  CSceneDocumentReader m_reader{*this};
};
