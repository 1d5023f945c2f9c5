#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstdint>
#include <vector>

#include "CQor3DObjectList.h"
#include "CString.h"
#include "CStringArray.h"
#include "CTypedPtrArray.h"
#include "CVector3D.h"
#include "CVector4f.h"
#include "WinGdi.h"
#include "WinTypes.h"

class CQor3DObject;
class CQor3DVertex;
class CPcxTextureRecord;
class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CDrawingImage;
struct aiScene;
typedef struct Lib3dsFile Lib3dsFile;

// The 3D scene of one document. It owns every object of the document, creates
// objects from their type codes, adds them with a fresh pick id, deletes them,
// keeps the selection and the free camera, and creates the animation records
// for the document and the object classes. It also carries the state of
// picking and the manipulator handles, mouse editing, the render pass with its
// lights and grid, the label font, the texture table and the model import.
//
// A plain class: no base, no virtual operations, not copied. Every operation
// runs on the user-interface thread with the view's OpenGL context current:
// the constructor makes a GLU quadric and objects own display lists.
class CScene {
 public:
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
  // Selected id of a scene without selection.
  static constexpr float kNoSelection = -10.0f;
  // Pick ids up to this value are never given to objects: the names below it
  // belong to the handles, the grid and the floor.
  static constexpr double kLastReservedId = 100.0;

  // tempFolder is kept and reported by GetTempFolder. The temporary copies
  // of texture and embedded files always go to the program's private
  // temporary folder (CTempFolder), whatever folder is given here: only
  // there are names taken from a document known to stay inside.
  explicit CScene(const CString& tempFolder);
  // A scene whose folder is the private temporary folder, as the document's
  // scenes are.
  CScene();
  ~CScene();
  CScene(const CScene&) = delete;
  CScene& operator=(const CScene&) = delete;

  // ---- Objects ----

  // A new object of the class whose type code is given, reset and bound to
  // this scene but in no list yet; null when no class has that code.
  CQor3DObject* CreateObject(int typeCode);
  // Hands the object the label font, the texture table and the scene, places
  // it at (x, y, z), builds its geometry, gives it a pick id and appends it to
  // "Object List"; the scene owns it from then on. The reserved value is handed
  // to the object's OnAddedToScene. A null object is ignored.
  void AddObject(CQor3DObject* object, float x, float y, float z, int reserved);
  // Takes the object out of "Object List", deletes it with its children and
  // keeps its pick id for reuse. Null, or an object not in the list, is
  // ignored.
  void DeleteObject(CQor3DObject* object);
  // Removes the null entries of "Object List", keeping the order of the rest.
  void CompactObjectList();
  // The first object of "Object List" whose pick id equals id, else null.
  CQor3DObject* FindObjectById(float id);
  CQor3DObjectList* GetObjectList() { return &m_objects; }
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

  // ---- Selection ----

  // Unless multi-select is on, deselects all first; then the object becomes
  // the selected one and carries the selected flag. Null is ignored.
  void SelectObject(CQor3DObject* object);
  // Clears every object's selected flag and the handle highlights of the
  // selected object, and all handle flags of the scene.
  void DeselectAll();
  // The object carrying the selected id while the scene has a selection.
  CQor3DObject* GetSelectedObject();
  // Appends, in list order, every object of "Object List" whose selected flag
  // is on. The array is not emptied first.
  void GetSelectedObjects(CTypedPtrArray<CPtrArray, CQor3DObject*>& selected);
  void SetSelectedId(double id) { m_selectedId = static_cast<float>(id); }
  double GetSelectedId() const { return m_selectedId; }
  void SetHasSelection(BOOL on) { m_hasSelection = on != FALSE; }
  BOOL HasSelection() const { return m_hasSelection; }
  // Ctrl held: selecting adds to the selection. Mirrored into every object,
  // whose rotation setters then add to their angles.
  void SetMultiSelect(BOOL on);
  BOOL IsMultiSelect() const { return m_multiSelect; }
  // Shift held; the objects' selection highlight reads it.
  void SetShiftDown(BOOL held) { m_shiftDown = held != FALSE; }
  BOOL IsShiftDown() const { return m_shiftDown; }

  // ---- Animation records; each result is new and owned by the caller ----

  CQor3DAnimation* CreateAnimation();
  CQor3DAnimationSequence* CreateSequence(double length);
  CQor3DAnimationSimulStep* CreateSimulStep();
  CQor3DAnimationInitialSpot* CreateInitialSpot();

  // Render pass and label font
  // The OpenGL state both passes rely on: smooth shading, a white clear
  // colour, depth test with GL_LEQUAL, nicest perspective. Returns 1.
  int InitGL();
  // Viewport and a 45-degree perspective (near 1, far 5000) for the window
  // size; a height of 0 or less counts as 1. Leaves the identity modelview
  // matrix current.
  void Resize(int width, int height);
  // The frame: the name pass while picking or when filter is not -1, else the
  // render pass. filter is the mask objects are tested with. Returns 1.
  int Draw(int filter);
  // Clear, camera (placed from the view-from object if there is one), the
  // three lights, grid, every visible object, name labels and the translucent
  // floor. An object that throws while drawing is skipped for the frame.
  void DrawRenderPass(int filter);
  // Selection names only: every object's picking shape, then either every
  // drawable object again or, while there is a selection, the selected ones
  // with their handles. No grid, labels or floor. The caller sets up
  // selection mode and the projection.
  void DrawNamePass(int filter);
  void SetShowLabels(bool show) { m_showLabels = show; }
  bool GetShowLabels() const { return m_showLabels; }
  // mode 1: the eye sits at the object's front; any other mode: the camera
  // follows behind it. Null returns to the free camera.
  void SetViewFromObject(CQor3DObject* object, int mode);
  // Builds the 256 outline display lists of the label font for the view's
  // device context and keeps their base, the font and the glyph metrics.
  // Objects added from then on get this set; those added earlier keep theirs.
  void CreateLabelFont(HDC dc);
  GLuint GetLabelFontBase() const { return m_fontListBase; }
  HDC GetLabelFontDC() const { return m_fontDC; }
  HFONT GetLabelFont() const { return m_font; }
  GLYPHMETRICSFLOAT* GetGlyphMetrics() { return m_glyphMetrics; }
  // Width of the text in font units: the sum of the advances of its bytes.
  double GetLabelTextWidth(const CString& text) const;
  // Draws the text with the label font from the current position along +X;
  // nothing while no font has been built.
  void DrawLabelText(const CString& text) const;
  // Gives the device context back the font it held before the first build
  // and deletes the scene's font. The display lists stay: objects may still
  // hold them. For the scene's end.
  void ReleaseLabelFont();

  // Why the last model import or model read failed; empty after a success.
  // The import commands show it to the user.
  const CString& GetLastImportError() const { return m_lastImportError; }
  void SetLastImportError(const CString& text) { m_lastImportError = text; }
  void ClearLastImportError() { m_lastImportError.Empty(); }

  // ---- Model file readers no command of the program uses ----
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

 private:
  CString m_lastImportError;
  void PlaceCameraFromViewObject();
  // gluLookAt from the camera fields; target is the point one unit ahead.
  void LookThroughCamera(const CVector3D& target) const;
  CVector3D GetCameraTarget() const;
  void SetUpLights(const CVector3D& target);
  void DrawGrid();
  void DrawLabels();
  void DrawFloor();
  HFONT m_fontBefore = nullptr;  // what m_fontDC held before the label font

 public:
  // ---- Shared with the objects and the readers ----

  // The quadric every object draws its GLU spheres and cylinders with; it
  // generates texture coordinates. Objects take it in CQor3DObject::SetScene.
  GLUquadric* GetQuadric() const { return m_quadric; }
  // The texture table: three parallel arrays, one index per texture. A null
  // entry of the id array is a free slot.
  CTypedPtrArray<CPtrArray, UINT*>* GetTextureIds() { return &m_textureIds; }
  CStringArray* GetTexturePaths() { return &m_texturePaths; }
  CStringArray* GetTextureNames() { return &m_textureNames; }
  // Increments the temporary-file counter and returns it (1 on the first call).
  int NextTempFileNumber() { return ++m_tempFileCounter; }
  const char* GetTempFolder() const { return m_tempFolder.GetString(); }
  int GetFileVersion() const { return m_fileVersion; }
  // Releases every texture of the table and empties its id and name arrays.
  void DeleteTextures();

  // Texture table
  // Loads an image file into a slot of the table under the given name and
  // returns the slot's index: a free slot is reused first, else one is
  // appended. A ".bmp" file is decoded in place; any other file is first
  // copied to "temp_<n>.bmp" in the temporary folder, and the copy is what the
  // path array remembers. -1 when the file cannot be opened (the table is
  // unchanged), -2 when the copy fails, -3 on any other error. A file that
  // opens but does not decode still takes a slot, whose texture has no image,
  // so that a document's textures keep the indices they were saved with.
  int LoadTextureFile(CString path, CString name);
  // The index of the first taken slot loaded under that name, else
  // LoadTextureFile with the name as path and name.
  int FindOrLoadTexture(CString fileName);
  // Decodes the file into a new mipmapped texture in a slot; -1 on error.
  int LoadTexture(CString loadPath, CString name);
  // Copies the file into the temporary folder and loads the copy; -2 when the
  // copy fails or on error.
  int LoadTextureViaTempCopy(CString sourcePath, CString name);
  // The image as 8-bit blue-green-red triples, bottom row first, each row
  // padded to a multiple of 4 bytes; free it with delete[]. Null (width and
  // height untouched) when the file cannot be decoded.
  BYTE* LoadImagePixels(CString path, int* width, int* height);
  // Frees one taken slot for the next load: its name becomes empty, its path
  // stays. False, changing nothing, for an index outside the table or a free
  // slot.
  bool RemoveTexture(int index);
  // The OpenGL name of a taken slot; false for -1, an index outside the table
  // or a free slot, which draw untextured.
  bool GetTextureGLName(int index, GLuint* name) const;

  // Document body
  //
  // A body is: the version, one embedded file per slot of the texture table,
  // the objects by type code (a nested animation object as its name and a
  // body of its own), then the animations. Every error of the format is
  // raised as CArchiveException; nothing is read past the data.

  // Nested bodies deeper than this are refused, when writing and reading.
  static constexpr int kMaxNestedDepth = 32;

  // Writes one body for the given animations (null: none) and every object
  // any of them refers to: the first animation's spot objects first, in spot
  // order. Errors pass to the caller.
  void WriteContent(class CArchive& ar, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations);
  // Opens the file, reads one body into this scene and appends its
  // animations to the list (null: they are dropped). On an error the objects
  // and animations read so far are deleted and the error passes on, with the
  // file name; texture slots the body's texture section took stay in the
  // table (a document is opened into a new scene, which is discarded then).
  void ReadContent(const CString& path, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations);
  // The embedded-file record of a slot of the texture table; an index that
  // names no slot gives the empty record. The version is not used.
  void WriteEmbeddedFile(int version, CArchive& ar, int textureIndex);
  // Reads one embedded-file record into a new slot of the texture table and
  // returns its index. A record without content, or whose file cannot be
  // made, still takes a slot (without an image), so that the object records'
  // texture ids keep their meaning. The version is not used.
  int ExtractEmbeddedFile(int version, CArchive& ar);
  // Reads the content of an embedded-file record whose extension and length
  // are read, for the records inside object records: the first slot that
  // would be written as the same record is reused, so that reading a
  // document does not add a slot per object each time it is opened; else the
  // file is extracted and loaded as a texture (a negative result when that
  // fails). A record without content names no texture: -1.
  int FindOrExtractEmbeddedFile(CArchive& ar, const CString& extension, UINT length);
  // Writes one body into a temporary file beside the target, which replaces
  // the target only once the whole body is written and on disk. On an error
  // the target is untouched and the error (CFileException or
  // CArchiveException) passes to the caller.
  void WriteContentToFile(const CString& path, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations);
  // Reads the body at the archive's position into a new nested animation
  // object of the type code (18 or 19), not added to the scene. The body's
  // objects become its children and its animations its own. Errors pass to
  // the caller, after deleting what was built.
  CQor3DObject* ReadNestedContent(CArchive& ar, int typeCode);
  // A whole document file as one nested animation object; null when the file
  // cannot be opened or read.
  CQor3DObject* ImportAnimationDocument(const CString& path, int typeCode);

 private:
  // Versions at which the body gained its parts. From kTextureIdVersion on,
  // object records carry texture ids, indices into the body's own texture
  // section; before it their textures came embedded in the records.
  static constexpr int kFirstBodyVersion = 5;
  static constexpr int kTextureSectionVersion = 7;
  static constexpr int kNestedNameVersion = 10;
  static constexpr int kTextureIdVersion = 13;
  // A count of the body; a negative one is a format error.
  static int ReadBodyCount(CArchive& ar);
  // records: the embedded-file record of each texture slot, filled as the
  // first body of the save writes it (a record is never empty).
  void WriteBody(CArchive& ar, CTypedPtrArray<CPtrArray, CQor3DAnimation*>* animations, int depth,
                 std::vector<std::vector<BYTE>>& records);
  CQor3DObject* ReadNestedBody(CArchive& ar, int typeCode, int depth);
  // One object entry whose type code is read, for both readers: a nested
  // animation object (its name from kNestedNameVersion on, then its body at
  // the given depth), else a new object of the code with its record read and
  // its texture ids mapped to textureSlots. Errors pass on, after deleting
  // what was made; a code no class has is a format error.
  CQor3DObject* ReadObjectEntry(CArchive& ar, int version, int code, const std::vector<int>& textureSlots,
                                int depth);
  // Whether the code is one of the two nested animation classes.
  bool IsNestedTypeCode(int code) const;
  // Reads the texture section of a body; entry i is the slot of the table
  // that record i now names. A nested body repeats textures the
  // table may hold already, and reuses those slots (reuseSlots).
  std::vector<int> ReadTextureSection(CArchive& ar, bool reuseSlots);
  // Record i of a nested body: a slot whose record would be the same bytes
  // (slot i first), else a new slot.
  int ReuseOrExtract(CArchive& ar, int recordIndex);
  // The first taken slot (preferredSlot first, when it is one) that would be
  // written as the record's bytes, else -1.
  int SlotWithRecord(const std::vector<BYTE>& record, int preferredSlot);
  // The embedded-file record that saving writes for a slot.
  std::vector<BYTE> SlotRecord(int slot);
  // Extracts the record held in memory into a new slot.
  int ExtractRecord(const std::vector<BYTE>& record);
  // A slot without an image for a record that brought no usable file; its
  // path keeps the record's extension and names no file.
  int ReserveTextureSlot(const CString& extension);
  // Turns the texture ids of an object just read from a body into the slots
  // the body's records took.
  static void MapTextureIds(CQor3DObject* object, const std::vector<int>& textureSlots);
  // Deletes an object that is in no list, with its children.
  static void DeleteObjectTree(CQor3DObject* object);

 public:
  // ---- Operations no command of the program uses ----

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
  void SetLighting(int on) { m_lighting = on; }
  void SetColorMaterial(int on) { m_colorMaterial = on; }
  void SetGrid(double spacingX, double spacingZ, double size);
  void SetGridColor(double r, double g, double b);

  // ---- Camera ----

  // Travel along the viewing direction on the horizontal plane; the height
  // stays.
  void MoveCameraForward(double d);
  void MoveCameraBackward(double d);
  // Travel along the camera's right vector, height included.
  void MoveCameraRight(double d);
  void MoveCameraLeft(double d);
  // Travel along the world's y axis.
  void MoveCameraUp(double d);
  void MoveCameraDown(double d);
  void PitchCamera(float degrees) { m_cameraPitch += degrees; }
  void PitchCameraDown(float degrees) { m_cameraPitch -= degrees; }
  void YawCamera(float degrees) { m_cameraYaw -= degrees; }
  void YawCameraLeft(float degrees) { m_cameraYaw += degrees; }
  void RollCamera(float degrees) { m_cameraRoll += degrees; }
  void RollCameraBack(float degrees) { m_cameraRoll -= degrees; }
  void MoveCameraX(float d);
  void MoveCameraY(float d);
  void MoveCameraZ(float d);

  void SetCameraPositionX(float x);
  void SetCameraPositionY(float y);
  void SetCameraPositionZ(float z);
  double GetCameraPositionX() const { return m_cameraPosition.m_x; }
  double GetCameraPositionY() const { return m_cameraPosition.m_y; }
  double GetCameraPositionZ() const { return m_cameraPosition.m_z; }
  void SetCameraPitch(float degrees) { m_cameraPitch = degrees; }
  void SetCameraYaw(float degrees) { m_cameraYaw = degrees; }
  void SetCameraRoll(float degrees) { m_cameraRoll = degrees; }
  float GetCameraPitch() const { return m_cameraPitch; }
  float GetCameraYaw() const { return m_cameraYaw; }
  float GetCameraRoll() const { return m_cameraRoll; }
  void SetZoom(double zoom) { m_zoom = zoom; }
  double GetZoom() const { return m_zoom; }
  // True when the point one unit ahead of the eye lies above y = 0.
  BOOL IsCameraLookingUp() const;
  // The camera's frame: forward (0, 0, -1) and up (0, 1, 0) turned by pitch,
  // then yaw, then roll.
  CVector3D GetCameraForward() const;
  CVector3D GetCameraUp() const;

  // The object the camera views from; null for the free camera. Not owned.
  void SetViewFromObject(CQor3DObject* object) { m_viewFromObject = object; }
  CQor3DObject* GetViewFromObject() const { return m_viewFromObject; }

  // Presets: each frames the scene's bounding box and rewrites the eye and the
  // three angles. The ribbon's commands pass a value that the presets do not
  // use.
  void ViewTop(float unused = 0.0f);
  void ViewFront(float unused = 0.0f);
  void ViewRight(float unused = 0.0f);
  void ViewBack(float unused = 0.0f);
  void ViewLeft(float unused = 0.0f);
  void ViewFrontRight(float unused = 0.0f);
  void ViewFrontLeft(float unused = 0.0f);
  void ViewBackRight(float unused = 0.0f);
  void ViewBackLeft(float unused = 0.0f);
  // The axis-aligned box around the rotated size boxes of every object: all 0
  // for an empty scene.
  void GetBounds(double* maxX, double* minX, double* maxY, double* minY, double* maxZ,
                 double* minZ);

  // ---- Geometry helpers; they read no scene state ----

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

 private:
  enum class Preset;
  void ApplyPreset(Preset preset);
  // Gives the pick id back for reuse; see the definition for when it is kept.
  void ReleasePickId(double id);
  // What deleting does to an object taken out of "Object List", short of
  // its id and the delete itself: its children go, its hooks are let go and
  // the camera stops viewing from it.
  void LetGo(CQor3DObject* object);
  // Takes objects added since the id state was (lastId, freeIds) back out of
  // "Object List" and deletes them, and puts that id state back: a failed
  // read leaves the scene's objects and ids as they were.
  void TakeBackObjects(const std::vector<CQor3DObject*>& objects, double lastId, const std::vector<int>& freeIds);
  // Deletes the object's children, theirs first, and empties its child list.
  static void DeleteChildren(CQor3DObject* object);
  // Deletes every object of the list with its children and empties the list.
  static void DeleteAllObjects(CQor3DObjectList& list);
  // The label font and the texture table every added object and child gets.
  void HandLabelFontAndTextures(CQor3DObject* object);
  // The six handle flags and the three ball/corner flags of the scene.
  void ClearSceneHandleFlags();

  // Fields in declaration order.
  int m_typeIds[kTypePositionCount];
  bool m_multiSelect = false;
  int m_tempFileCounter = 0;
  CString m_tempFolder;
  int m_primitiveTypeIds[5];
  int m_viewMode = 2;                          // 1: eye at the view-from object; else follow it
  CQor3DObject* m_viewFromObject = nullptr;    // not owned
  double m_zoom = 1.0;
  int m_fileVersion = 13;
  bool m_leftDown = false;
  bool m_rightDown = false;
  CVector3D m_cameraPosition{0.0, 0.0, 20.0};
  float m_lightPosition[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float m_lightSpecular[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  double m_gridColor[3] = {0.1, 0.1, 0.1};
  bool m_picking = false;
  bool m_proportionalImport = false;
  bool m_showLabels = false;
  bool m_depthPick = false;
  const aiScene* m_assimpScene = nullptr;
  Lib3dsFile* m_lib3dsFile = nullptr;
  CQor3DObjectList m_objects;                  // "Object List"; the scene owns its objects
  CQor3DObjectList m_loadedObjects;            // "Loaded Objects List"; one template per file
  CStringArray m_textureNames;
  CStringArray m_texturePaths;
  CTypedPtrArray<CPtrArray, UINT*> m_textureIds;
  std::vector<int> m_freeIds;                  // reused last in, first out
  bool m_dragEnabled = false;
  bool m_axisHandleX = false;                  // handles 1, 2, 3
  bool m_axisHandleY = false;
  bool m_axisHandleZ = false;
  float m_selectedId = kNoSelection;
  double m_lastId = kLastReservedId;           // the first object gets 101
  bool m_hasSelection = false;
  int m_lighting = 1;
  int m_colorMaterial = 1;
  float m_lightAnchor[3] = {0.0f, 0.0f, 15.0f};
  float m_cameraPitch = 0.0f;                  // degrees, about x
  float m_cameraYaw = 0.0f;                    // degrees, about y
  float m_cameraRoll = 0.0f;                   // degrees, about z
  int m_mouseMode = 10;
  double m_gridSpacingX = 1.0;
  double m_gridSpacingZ = 1.0;
  double m_gridSize = 100.0;
  bool m_targetHandleX = false;                // handles 4, 5, 6
  bool m_targetHandleY = false;
  bool m_targetHandleZ = false;
  double m_shininess = 10.0;                   // given to imported materials
  HDC m_fontDC = nullptr;                      // label font, built by the view
  GLuint m_fontListBase = 0;
  HFONT m_font = nullptr;
  GLYPHMETRICSFLOAT m_glyphMetrics[256] = {};
  bool m_endPointHandle = false;               // handle 8
  bool m_startPointHandle = false;             // handle 7
  bool m_cornerHandle = false;                 // handle 10
  int m_cursorX = 0;                           // window pixels, y from the top
  int m_cursorY = 0;
  bool m_pickAllObjects = false;
  bool m_fitModelToSize = false;
  bool m_shiftDown = false;
  CDrawingImage* m_drawingImage = nullptr;     // made by the drawing-image source
  GLUquadric* m_quadric = nullptr;

  // Picking, handles and dragging
 public:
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

  // The view's entry for button presses and releases, with the cursor in
  // window pixels (y from the top). Stores the buttons and the cursor and
  // picks while a button is down. a to d are handed to Pick, which ignores
  // them; the draw argument goes to the name pass.
  void OnClick(double x, double y, int a, float b, float c, float d, BOOL left, int drawArgument,
               int right);
  // Selection-mode pick at the stored cursor: selects the object under it,
  // activates the handle under it, or clears the selection on a miss.
  void Pick(int a, float b, float c, float d, int drawArgument);
  // Handle activation: with at least one object selected, the handle becomes
  // the one active handle of the scene and of every selected object.
  void ActivateHandle();  // handle 1
  void ActivateAxisHandleY();
  void ActivateAxisHandleZ();
  void ActivateTargetHandleX();
  void ActivateTargetHandleY();
  void ActivateTargetHandleZ();
  void ActivateStartPointHandle();
  void ActivateEndPointHandle();
  void ActivateCornerHandle();
  // Every handle off, on the scene and on every selected object.
  void ClearHandleFlags();
  void SetRightButtonDown(BOOL down) { m_rightDown = down != FALSE; }
  // Reads the world point under the cursor; runs from OnClick only while
  // depth picking is switched on.
  void PickDepth(double x, double y);
  void SetDepthPick(BOOL on) { m_depthPick = on != FALSE; }
  double GetDepthPickX() const { return m_depthPickX; }
  double GetDepthPickZ() const { return m_depthPickZ; }
  // Picks at (x, y) among every object, selected or not: activates handles 1
  // to 8, or returns the nearest object that is not the selected one, without
  // selecting it (and clears the selection, unless multi-select is on).
  CQor3DObject* PickObject(int x, int y, int a = 0, float b = 0.0f, float c = 0.0f,
                           float d = 0.0f);

  // One mouse move: drags, resizes or turns the selection by the buttons held,
  // or moves and turns the camera without a selection. The view passes scale
  // 10 and clear 0; a non-zero clear drops the selection flag first.
  void OnMouseMove(double scale, float x, float y, int clear);
  // Moves the selection by the step u along the active handle's axis, or over
  // the floor plane under the cursor when no handle is active.
  void DragSelection(float u);
  // Turns every selected object by degrees about the active axis handle.
  void RotateSelection(float angle);
  // Changes the size of every selected object along the active handle's axis.
  void ResizeSelection(float delta);
  int GetMouseMode() const { return m_mouseMode; }
  void SetMouseMode(int mode) { m_mouseMode = mode; }
  void SetMouseMode0() { m_mouseMode = 0; }
  void SetMouseMode1() { m_mouseMode = 1; }
  void SetMouseMode2() { m_mouseMode = 2; }
  void SetMouseMode3() { m_mouseMode = 3; }
  void SetMouseMode4() { m_mouseMode = 4; }
  void SetMouseMode5() { m_mouseMode = 5; }
  void SetMouseMode6() { m_mouseMode = 6; }
  void SetMouseMode7() { m_mouseMode = 7; }
  void SetMouseMode8() { m_mouseMode = 8; }
  void SetMouseMode9() { m_mouseMode = 9; }
  void SetMouseMode10() { m_mouseMode = 10; }
  // The point where the ray under the window point (y from the top) meets the
  // floor plane y = 0 in front of the camera; (0, 0, 0) when it does not.
  void FloorPointUnderCursor(double x, double y, double* outX, double* outY, double* outZ);

  // The active handle (the first in drag order), kNoHandle when none is.
  int GetActiveHandle() const;
  BOOL IsDragEnabled() const { return m_dragEnabled; }
  BOOL IsLeftButtonDown() const { return m_leftDown; }
  BOOL IsRightButtonDown() const { return m_rightDown; }
  int GetCursorX() const { return m_cursorX; }
  int GetCursorY() const { return m_cursorY; }

 private:
  struct PickHit {
    GLuint name;
    GLuint minDepth;
  };
  // Runs the name pass in selection mode on a small region around the window
  // point (y from the top) and returns its hit records in buffer order. The
  // buffer grows until every record fits; false only when even the largest
  // buffer overflows.
  bool RunPickPass(int x, int y, int drawArgument, std::vector<PickHit>* hits);
  // The object carrying a selection name above the reserved ones; null when
  // no object of the scene carries it.
  CQor3DObject* ObjectForName(GLuint name);
  void ActivateHandleNumber(int handle);
  // Sets the scene's handle flags so that only the given one is on.
  void SetSceneHandle(int handle);
  // Sets the nine handle highlights of an object so that only the given one
  // is on.
  static void SetObjectHandles(CQor3DObject* object, int handle);
  // Deselects unless Ctrl is held: what a miss does.
  void ClearSelectionUnlessMultiSelect();
  // Redraws the depth of the frame and unprojects the window point (y from
  // the top) with the depth under it; false, leaving the outputs alone, when
  // the point lies outside the viewport. depth is 1 over the background.
  bool ReadWorldPointUnderCursor(int x, int y, double* world, float* depth);
  // The drag step of one move from the cursor's travel.
  float DragStep(float x, float y, double moveX, double moveY) const;

  std::vector<GLuint> m_selectBuffer;          // grows on overflow, kept for the next pick
  double m_depthPickX = 0.0;                   // world point PickDepth read
  double m_depthPickZ = 0.0;

  // What each texture slot's embedded-file record was last seen to be, so
  // that matching records read from a document against the table reads each
  // texture file once rather than once per record.
  struct SlotDigest {
    bool valid = false;
    CString path;
    uint64_t digest = 0;
  };
  std::vector<SlotDigest> m_slotDigests;
};
