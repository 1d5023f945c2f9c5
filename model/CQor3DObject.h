#pragma once

#include <GL/gl.h>
#include <GL/glu.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <typeinfo>
#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DObjectList.h"
#include "CQor3DRecordedCommands.h"
#include "CQor3DRecordedGeometry.h"
#include "CQor3DShapeDrawer.h"
#include "CQor3DSharedLists.h"
#include "CQor3DTypeCode.h"
#include "CString.h"
#include "CTypedPtrArray.h"
#include "WinTypes.h"

class CArchive;
class CQor3DObjectHost;
class CStringArray;
class CVector3D;
class CQor3DAnimation;
class CQor3DVertex;
class CQor3DVertexRuns;
class CQor3DTrianglePolygon;
class CQor3DQuadPolygon;
class CQor3DSizedPools;
struct GLYPHMETRICSFLOAT;

typedef CTypedPtrArray<CPtrArray, UINT*> CQor3DTextureTable;
typedef CTypedPtrArray<CPtrArray, CQor3DAnimation*> CQor3DAnimationArray;
typedef CTypedPtrArray<CPtrArray, CQor3DTrianglePolygon*> CQor3DTrianglePolygonArray;

// The base of every object a scene holds: the group object itself (type code
// 0), every primitive and imported model, the nested animations and the
// simulation display objects.
//
// Callers everywhere hold objects as CQor3DObject pointers and drive them only
// through this class, so it carries one long virtual interface: the operations
// every object has, and hooks that only one class family fills (connections,
// robot arms, value widgets, output containers, vertex-defined solids,
// cylinders, skewed boxes, nested animations). The base gives each hook a
// harmless body, so that any object can be asked anything.
//
// The ORDER of the virtual operations below is part of the design: subclasses
// keep it and append their own operations behind the last one. Insert nothing
// in between. The tag after an operation names the source that implements it:
// CQor3DObjectTransform.cpp, CQor3DObjectDrawing.cpp (with the recorded
// commands), CQor3DObjectAppearance.cpp or CQor3DObjectArchive.cpp (Transform,
// Drawing, Appearance, Archive); "hook" marks an operation whose base body, in
// CQor3DObject.cpp, does nothing or answers a constant.
//
// An object asks OpenGL for two display lists in its constructor, so a context
// must be current whenever objects are created, drawn or destroyed.
class CQor3DObject {
 public:
  CQor3DObject();
  CQor3DObject(const CQor3DObject&) = delete;
  CQor3DObject& operator=(const CQor3DObject&) = delete;

  // Objects of every class come from pools by size (see CQor3DSizedPools):
  // a large document holds them by the hundred thousand. new and delete
  // work as for any object; the destructor is virtual, so delete is told
  // the size of the class that was made.
  static void* operator new(std::size_t size);
  static void operator delete(void* object, std::size_t size) noexcept;
  // The pools, for a check that every object made has been deleted.
  static const CQor3DSizedPools& GetPools();

  // ---- Non-virtual operations: identity and scene -------------------------

  // Sets the scene (the object's host) on this object and all its children,
  // depth first, and takes its GLU quadric. A null scene is accepted: the
  // object then has no quadric and skips the GLU calls of its drawing.
  void SetScene(CQor3DObjectHost* scene);
  CQor3DObjectHost* GetScene() const { return m_scene; }
  double GetPickId() const { return m_pickId; }
  // A number that no other object of this run has had or will have, so that
  // a holder of an old pointer can tell its object from a later one the
  // allocator put at the same address. Never copied, never stored.
  std::uint64_t GetIdentity() const { return m_identity; }
  void SetName(const CString& name);
  CString GetName() const;
  void SetMultiSelect(bool held);
  bool IsMultiSelect() const { return m_multiSelect; }
  void SetOrientNormals(bool orient) { m_orientNormals = orient; }
  bool IsOrientNormals() const { return m_orientNormals; }
  void SetFixedOrientation(bool fixed) { m_fixedOrientation = fixed; }
  bool HasFixedOrientation() const { return m_fixedOrientation; }
  void SetPointNoOp(double x, double y, double z);
  // Called before the object lets go of its children or its commands.
  void ReleaseHook();
  // Clears every child's parent and empties the child list; deletes nothing.
  void ReleaseChildren();
  // The GLU quadric taken from the scene; null while the object has no scene.
  GLUquadric* GetQuadric() const { return m_quadric; }

  // ---- Non-virtual operations: transform ----------------------------------

  void SetMatrixMode(bool on);
  bool IsMatrixMode() const;
  // Copies 16 doubles (column-major) into the rotation matrix.
  void SetMatrix(const double* m);
  // The 16 doubles of the rotation matrix, in place.
  double* GetMatrix();
  // Both matrices become the identity; base and stored rotation angles 0.
  void ResetMatrices();
  // Turns the matrix by degrees about axis 0 (X), 1 (Y) or any other (Z) of
  // the parent frame.
  void ComposeRotation(int axis, double degrees);
  // a = a x b for two 4 x 4 matrices stored row after row. Reads nothing of
  // the object; the scene's matrix helper is the same product.
  static void MultiplyMatrices(double* a, const double* b);
  // Sets the position of *out to (b - a) x (c - a).
  void ComputeFaceNormal(CQor3DVertex a, CQor3DVertex b, CQor3DVertex c, CQor3DVertex* out);
  // out[0..3] = (x, y, z, 1) through the column-major matrix m. Reads nothing
  // of the object; the scene's point transform is the same.
  static void PointByMatrix(float* out, const double* m, float x, float y, float z);
  void SetSavedPosition(double x, double y, double z);
  double GetSavedPositionX() const;
  double GetSavedPositionY() const;
  double GetSavedPositionZ() const;

  // What an animation's evaluation leaves in an object: position and the one
  // before it, angles, both matrices, size and visibility. A player keeps one
  // per object at a sequence start and puts it back in place of replaying
  // every sequence before.
  struct EvaluatedState {
    float position[3];
    float previousPosition[3];
    float rotation[3];
    double matrix[16];
    double oppositeMatrix[16];
    double size[3];
    bool visible;
  };
  void SaveEvaluatedState(EvaluatedState& state) const;
  // Puts the state back as the evaluation's setters would have left it: the
  // transform marked dirty, base angles zero. With previousFromCurrent the
  // previous position is the present one, as a single position set leaves it.
  void RestoreEvaluatedState(const EvaluatedState& state, bool previousFromCurrent);
  // Whether the object is as RestoreEvaluatedState would leave it, bit for
  // bit: putting the state back would change nothing, and the transform
  // compiled from it holds.
  bool HoldsEvaluatedState(const EvaluatedState& state, bool previousFromCurrent) const;
  // True while the evaluation's setters change nothing but the object's own
  // evaluated state: no children follow it, and no handle or held Ctrl makes
  // its angles add up.
  bool HasSelfContainedEvaluation() const;

  // ---- Recorded OpenGL commands --------------------------------------------
  // Each member performs its OpenGL call at once and appends a copy of the
  // command to the object's list. Open the geometry display list first to
  // compile the calls.

  void RecordTranslate(double x, double y, double z);                               // 0
  void RecordRotate(double angle, double x, double y, double z);                    // 1
  void RecordScale(double x, double y, double z);                                   // 2
  void RecordNormal(double x, double y, double z);                                  // 3
  void RecordColor3(double r, double g, double b);                                  // 4
  void RecordColor4(double r, double g, double b, double alpha);                    // 5
  void RecordBeginTriangles();                                                      // 6
  void RecordEndTriangles();                                                        // 7
  void RecordBeginQuads();                                                          // 8
  void RecordEndQuads();                                                            // 9
  void RecordPushMatrix();                                                          // 10
  void RecordPopMatrix();                                                           // 11
  void RecordEnableTexture();                                                       // 12
  void RecordDisableTexture();                                                      // 13
  void RecordTextureRepeatS();                                                      // 14
  void RecordTextureRepeatT();                                                      // 15
  void RecordBindTexture(double name);                                              // 16
  void RecordTexCoord(double s, double t);                                          // 17
  void RecordEnableNormalize();                                                     // 18
  void RecordDisableNormalize();                                                    // 19
  void RecordEnableColorMaterial();                                                 // 20
  void RecordDisableColorMaterial();                                                // 21
  void RecordFrontColor(double r, double g, double b, double alpha);                // 22
  void RecordFrontAmbient(double r, double g, double b, double alpha);              // 23
  void RecordFrontDiffuse(double r, double g, double b, double alpha);              // 24
  void RecordFrontEmission(double r, double g, double b, double alpha);             // 25
  void RecordFrontSpecular(double r, double g, double b, double alpha);             // 26
  void RecordFrontShininess(double value);                                          // 27
  void RecordBackColor(double r, double g, double b, double alpha);                 // 28
  void RecordBackAmbient(double r, double g, double b, double alpha);               // 29
  void RecordBackDiffuse(double r, double g, double b, double alpha);               // 30
  void RecordBackEmission(double r, double g, double b, double alpha);              // 31
  void RecordBackSpecular(double r, double g, double b, double alpha);              // 32
  void RecordBackShininess(double value);                                           // 33
  void RecordVertex(double x, double y, double z);                                  // 34
  void RecordBeginPolygon();                                                        // 35
  void RecordEndPolygon();                                                          // 36
  void RecordBeginLines();                                                          // 37
  void RecordEndLines();                                                            // 38
  void RecordLineWidth(double width);                                               // 39
  void RecordBothColor(double r, double g, double b, double alpha);                 // 40
  void RecordBothAmbient(double r, double g, double b, double alpha);               // 41
  void RecordBothDiffuse(double r, double g, double b, double alpha);               // 42
  void RecordBothEmission(double r, double g, double b, double alpha);              // 43
  void RecordBothSpecular(double r, double g, double b, double alpha);              // 44
  void RecordBothShininess(double value);                                           // 45
  void RecordCylinder(double baseRadius, double topRadius, double height);          // 46
  void RecordTexturedCylinder(double baseRadius, double topRadius, double height);  // 47
  // Markers: recorded without being executed (55 with two values is executed,
  // to no effect).
  void RecordInert48(double a, double b, double c);            // 48
  void RecordInert51(double a, double b, double c, double d);  // 51
  void RecordInert55();                                        // 55
  void RecordInert55(double a, double b);                      // 55
  // While on, the recording members only record: a model reader records the
  // model's commands this way, and they are drawn from vertex runs made
  // afterwards (ShowRecordedCommands).
  void SetRecordingOnly(bool on) { m_recordingOnly = on; }

  // The recorded commands, owned by the object. An object whose geometry
  // list is shared keeps none of its own until they are asked for here.
  // Objects that draw the same recorded geometry may hold one list between
  // them (ShareCommands): the changing form takes a copy of the object's own
  // first, so call the reading form, or ReadCommands, to read.
  CQor3DGLCommandArray& GetCommands() {
    if (m_commandsPending) TakePendingCommands();
    return OwnCommands();
  }
  const CQor3DGLCommandArray& GetCommands() const {
    if (m_commandsPending) const_cast<CQor3DObject*>(this)->TakePendingCommands();
    return StoredCommands();
  }
  const CQor3DGLCommandArray& ReadCommands() const { return GetCommands(); }
  // Lets go of this object's commands and holds the source's list, shared:
  // nothing is copied until one of them changes its commands.
  void ShareCommands(const CQor3DObject& source);
  // Whether the two objects hold one list of commands between them.
  bool SharesCommandsWith(const CQor3DObject& other) const;
  // Deletes every recorded command and empties the list (commands shared
  // with another object stay the other's), and lets go of the recording it
  // draws.
  void ClearCommands();
  // Draws a recording that the host's other objects with the same commands
  // draw too (a document's copies of one model): holds its commands, shared
  // as under ShareCommands, and draws the recording's vertex runs after its
  // emptied geometry list. The recording is held until the object lets go
  // of its commands or is destroyed.
  void DrawRecording(std::shared_ptr<const CQor3DSharedLists::Recording> recording);

  // ---- Recorded geometry ---------------------------------------------------
  // Never compiled into a display list: drawn from vertex runs after the
  // lists (see CQor3DRecordedGeometry, which keeps them).

  // Draws the object's commands as they are now from vertex runs, and
  // empties the geometry list (taken into use, as by GetGeometryDisplayList).
  void ShowRecordedCommands();
  // Shows the source's geometry where the object shows another's (see
  // SetOwnGeometry): its geometry list and its runs.
  void ShowAlternateGeometryOf(CQor3DObject& source);
  // Draws the own geometry where the matrix stands, without material or
  // placement: the geometry list and the recorded runs after it.
  void DrawGeometry();
  // The runs drawn after the geometry list, and after the alternate list;
  // null for none.
  const std::shared_ptr<const CQor3DVertexRuns>& GetRecordedRuns() const;
  const std::shared_ptr<const CQor3DVertexRuns>& GetAlternateRuns() const;
  void SetAlternateRuns(std::shared_ptr<const CQor3DVertexRuns> runs);

  // ---- Shared geometry -----------------------------------------------------
  // A primitive whose geometry is nothing but its settings compiles it into a
  // list that every object of its class with the same command stream shares
  // (through the host's table), and keeps no commands of its own until they
  // are asked for. It draws the shared list straight, placed by its own
  // transform calls, and compiles no list of its own: a driver that keeps
  // many small lists in one store pays for each new one with a search of the
  // store. Once its own geometry list is asked for (GetGeometryDisplayList)
  // or written (a copy, a replay), that list calls the shared one and is
  // what the object draws, as any object's.

  // True for the primitives that do so: exactly a cube, pyramid, sphere,
  // cylinder, filled cylinder or cone, not a class made from one.
  bool SharesOwnGeometry() const { return m_sharedGeometryType && typeid(*this) == *m_sharedGeometryType; }
  // Builds nothing now: the first draw records and compiles the geometry,
  // and the commands are recorded when asked for before. For an object that
  // does not share its geometry, the same as MarkGeometryDirty.
  void LeaveGeometryToFirstDraw();
  // The shared list the geometry list calls, or 0.
  unsigned int GetSharedGeometryList() const { return m_sharedGeometry ? m_sharedGeometry->GetList() : 0; }

  // Compiles what the next draw would compile before it draws: the display
  // lists when the geometry is dirty, else the transform list when only the
  // transform is (outside immediate mode). The render pass runs it for the
  // objects it draws before it draws any of them: a driver that still draws
  // from the buffer a list is compiled into waits for the frame so far
  // first, and would for every list compiled in the middle of a frame.
  void PrepareLists();

  // ---- The virtual interface, in slot order --------------------------------
  // Each group names the source that implements it. "Hook" means the base
  // body is empty or constant and a subclass family fills it.

  // Flags word (CQor3DObject.cpp); skew hooks for the skewed boxes.
  virtual void SetFlags(int flags);
  virtual int GetFlags();
  virtual bool TestFlags(int mask);
  virtual double GetSkewX();
  virtual double GetSkewY();
  virtual double GetSkewZ();
  virtual void SetSkew(double x, double y, double z);
  // Deletes the display lists and the recorded commands; children, parent and
  // scene are left alone. (CQor3DObject.cpp)
  virtual ~CQor3DObject();
  virtual void NormalizeGroupSize();                           // Transform
  virtual void CopyFrom(CQor3DObject* source);                 // CQor3DObject.cpp
  virtual void MoveTo(float x, float y, float z, int unused);  // Transform
  virtual void Draw();                                         // Drawing
  virtual void DrawSelectionHighlight();                       // Drawing
  virtual void DrawAxisHandles();                              // Drawing
  // Rotation (Transform).
  virtual double GetRotationX();
  virtual void SetRotationX(float angle);
  virtual double GetRotationY();
  virtual void SetRotationY(float angle);
  virtual double GetRotationZ();
  virtual void SetRotationZ(float angle);
  // Extra values of the rotated-model import (CQor3DObject.cpp).
  virtual void SetExtraValueX(float value);
  virtual void SetExtraValueY(float value);
  virtual void SetExtraValueZ(float value);
  virtual double GetExtraValueX();
  virtual double GetExtraValueY();
  virtual double GetExtraValueZ();
  // Absolute rotation and scale factors (Transform).
  virtual void SetAbsoluteRotationX(float angle);
  virtual void SetAbsoluteRotationY(float angle);
  virtual void SetAbsoluteRotationZ(float angle);
  virtual double GetScaleFactorX();
  virtual double GetScaleFactorY();
  virtual double GetScaleFactorZ();
  virtual void SetScaleFactors(double x, double y, double z);
  // Selection and manipulator handle flags (CQor3DObject.cpp).
  virtual bool IsSelected();
  virtual void SetSelected(bool selected);
  // Grows whenever an object's selected flag or group flag changes,
  // whichever object it is: what a list's selection was found to be holds
  // while this and the list stay the same.
  static unsigned GetSelectionChanges();
  // The objects whose selected or group flag changed after the count was
  // since, oldest first (an object may come more than once), added to
  // changed; false, and nothing added, when more changed than are
  // remembered: the reader then looks at every object again. The pointers
  // are only compared until found in a list that did not change since: an
  // object may have gone meanwhile.
  static bool SelectionChangedSince(unsigned since, std::vector<CQor3DObject*>& changed);
  // Grows whenever an object's pick id changes.
  static unsigned GetPickIdChanges();
  virtual bool IsAxisHandleActiveX();
  virtual bool IsAxisHandleActiveY();
  virtual bool IsAxisHandleActiveZ();
  virtual void SetAxisHandleActiveX(bool active);
  virtual void SetAxisHandleActiveY(bool active);
  virtual void SetAxisHandleActiveZ(bool active);
  virtual bool IsTargetHandleActiveX();
  virtual bool IsTargetHandleActiveY();
  virtual bool IsTargetHandleActiveZ();
  virtual void SetTargetHandleActiveX(bool active);
  virtual void SetTargetHandleActiveY(bool active);
  virtual void SetTargetHandleActiveZ(bool active);
  virtual bool IsEndPointHandleActive();
  virtual bool IsStartPointHandleActive();
  virtual void SetEndPointHandleActive(bool active);
  virtual void SetStartPointHandleActive(bool active);
  virtual bool IsCornerHandleActive();
  virtual void SetCornerHandleActive(bool active);
  // Sets the pick id here and on every child, depth first (CQor3DObject.cpp).
  virtual void SetPickId(double id);
  // Position (Transform).
  virtual double GetPositionX();
  virtual double GetPositionY();
  virtual double GetPositionZ();
  virtual double GetPreviousPositionX();
  virtual double GetPreviousPositionY();
  virtual double GetPreviousPositionZ();
  virtual void SetPreviousPositionX(double x);
  virtual void SetPreviousPositionY(double y);
  virtual void SetPreviousPositionZ(double z);
  virtual void ComputeUnitScaleFactors();        // Transform
  virtual CQor3DObjectList* GetChildren();       // CQor3DObject.cpp
  virtual void RecentreOnChildren();             // Transform
  virtual void SetParent(CQor3DObject* parent);  // CQor3DObject.cpp
  virtual void SetPositionX(double x);           // Transform
  virtual void SetPositionY(double y);           // Transform
  virtual void SetPositionZ(double z);           // Transform
  // How far above the value SetPositionY is given the object keeps its y
  // (and its end point's); 0 but for the objects that lift themselves.
  virtual double GetHeightLift() { return 0.0; }
  // The y that SetPositionY takes to leave the object where it stands: what
  // every move, snap and record of a position reads.
  double GetSettablePositionY() { return GetPositionY() - GetHeightLift(); }
  // Offset from the parent (CQor3DObject.cpp).
  virtual void SetParentOffsetX(double x);
  virtual void SetParentOffsetY(double y);
  virtual void SetParentOffsetZ(double z);
  virtual double GetParentOffsetX();
  virtual double GetParentOffsetY();
  virtual double GetParentOffsetZ();
  virtual void ShiftOrigin(double dx, double dy, double dz, bool reapply);  // Transform
  virtual void AddChild(CQor3DObject* child);                               // CQor3DObject.cpp
  // Colour (Appearance).
  virtual void SetColor(double r, double g, double b);
  virtual double GetColorR();
  virtual double GetColorG();
  virtual double GetColorB();
  virtual void SetTypeCode(int code);  // CQor3DObject.cpp
  virtual int GetTypeCode();           // CQor3DObject.cpp
  // Base rotation (Transform).
  virtual void SetBaseRotationX(double angle);
  virtual void SetBaseRotationY(double angle);
  virtual void SetBaseRotationZ(double angle);
  // Material (Appearance).
  virtual void SetAmbientR(float r);
  virtual void SetAmbientG(float g);
  virtual void SetAmbientB(float b);
  virtual void SetDiffuseR(float r);
  virtual void SetDiffuseG(float g);
  virtual void SetDiffuseB(float b);
  virtual void SetSpecularR(float r);
  virtual void SetSpecularG(float g);
  virtual void SetSpecularB(float b);
  virtual void SetShininess(float shininess);
  virtual void SetAmbient(float r, float g, float b);
  virtual void SetDiffuse(float r, float g, float b);
  virtual void SetSpecular(float r, float g, float b);
  virtual void SetAlpha(double alpha);  // Appearance
  virtual double GetAlpha();            // Appearance
  // Size (Transform).
  virtual void SetSizeX(float x);
  virtual void SetSizeY(float y);
  virtual void SetSizeZ(float z);
  virtual void ResizeBy(float delta, int axis);
  virtual void SetAlternateGeometry(bool on);  // Drawing
  virtual void ReservedIntHook(int value);     // hook
  // Called by the skewed boxes' ResizeBy. (hook)
  virtual void OnResized();
  // Auxiliary vector read by the value widgets (CQor3DObject.cpp).
  virtual double GetAuxVectorX();
  virtual double GetAuxVectorY();
  virtual double GetAuxVectorZ();
  virtual void SetAuxVectorX(double x);
  virtual void SetAuxVectorY(double y);
  virtual void SetAuxVectorZ(double z);
  virtual void SetAuxVector(double x, double y, double z);
  virtual void SetAuxVector2(double x, double y, double z);
  virtual void SetAuxVector2X(double x);
  virtual void SetAuxVector2Y(double y);
  virtual void SetAuxVector2Z(double z);
  // Label font and texture table handed in by the scene (CQor3DObject.cpp).
  virtual void SetDeviceContext(void* deviceContext);
  virtual void SetFontListBase(unsigned int listBase);
  virtual void SetGlyphMetrics(GLYPHMETRICSFLOAT* metrics);
  virtual double VectorLength(double x, double y, double z);  // Transform
  virtual void ResetMaterial();                               // Appearance
  virtual void SetTextureTable(CQor3DTextureTable* table);    // CQor3DObject.cpp
  virtual void SetTextureId(int id);                          // Appearance
  virtual void SetTextureRepeat(bool on, int count);          // Appearance
  // Geometry and display lists (Drawing), transforms (Transform).
  virtual void BuildGeometry();                       // Drawing
  virtual void BuildAlternateGeometry();              // Drawing
  virtual void ApplyParentRelativeTransform();        // Transform
  virtual void ApplyTransform();                      // Transform
  virtual void DeleteDisplayList(unsigned int list);  // Drawing
  virtual void RebuildDisplayLists();                 // Drawing
  virtual void RebuildTransformList();                // Drawing
  virtual void ApplyTransformToChild(int index);      // Transform
  virtual void MarkGeometryDirty();                   // Drawing
  virtual void SetImmediateMode(bool on);             // Drawing
  virtual bool IsImmediateMode();                     // Drawing
  virtual void SetTopTextureId(int id);               // Appearance
  virtual void SetBottomTextureId(int id);            // Appearance
  virtual void SetSideTextureId(int id);              // Appearance
  // Box corners, in the corner order (Transform).
  virtual void GetLocalBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                                  CVector3D* c6, CVector3D* c7, CVector3D* c8);
  virtual void GetRotatedBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                                    CVector3D* c6, CVector3D* c7, CVector3D* c8);
  virtual void GetWorldBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                                  CVector3D* c6, CVector3D* c7, CVector3D* c8);
  virtual void GetOffsetBoxCorners(CVector3D* c1, CVector3D* c2, CVector3D* c3, CVector3D* c4, CVector3D* c5,
                                   CVector3D* c6, CVector3D* c7, CVector3D* c8, double divisorX,
                                   double divisorY, double divisorZ);
  // Robot arm hooks (CQor3DObject.cpp).
  virtual void SetJointColor(double r, double g, double b);
  virtual void SetArmBasePosition(double x, double y, double z);
  virtual void SetLinkLength(double length);
  virtual double GetLinkLength();
  virtual void SetJointRadius(double radius);
  // Vector mathematics (Transform); SetEndPoint is a connection hook
  // (CQor3DObject.cpp).
  virtual double RadiansToDegrees(double r);
  virtual double DegreesToRadians(double d);
  virtual void SetEndPoint(double x, double y, double z);
  virtual double Distance3D(double x1, double y1, double z1, double x2, double y2, double z2);
  virtual double Distance2D(double x1, double y1, double x2, double y2);
  virtual double HeadingDegrees(double a, double b);
  virtual double AngleBetween(double x1, double y1, double z1, double x2, double y2, double z2);
  virtual double DotProduct(double x1, double y1, double z1, double x2, double y2, double z2);
  // Robot arm hooks (CQor3DObject.cpp).
  virtual void SetArmOption(bool on);
  virtual void OpenGripper();
  virtual void CloseGripper();
  virtual void SetGripper(int open);
  virtual void SetArmStyle1();
  virtual void SetArmStyle8();
  virtual void SetArmStyle9();
  virtual void SetArmStyle4();
  virtual void SetArmStyle7();
  virtual void SetArmStyle2();
  virtual void SetArmStyle3();
  virtual void SetArmStyle6();
  virtual void SetArmStyle5();
  // Connection hooks (CQor3DObject.cpp).
  virtual void ToggleSupports();
  virtual void UpdateRollerCount();
  virtual void SetSupportColor(double r, double g, double b);
  virtual void SetStyleRollers();
  virtual void SetStyleSlab();
  virtual void SetStyleDoubleSlab();
  virtual void SetStyleLoadedModel();
  virtual void SetStyleTube();
  virtual void ClearSecondaryFlag();
  virtual void SetSecondaryFlag();
  virtual void HideSupports();
  virtual void ShowSupports();
  virtual void SetThicknessRatio(double ratio);
  virtual void ReservedConnectionHook(double value);
  virtual void DrawSlabBody();
  virtual void DrawDoubleSlabBody();
  virtual void DrawRollerSupports();
  virtual void DrawDoubleSlabSupports();
  virtual void DrawSupports();
  // Cylinder hooks (CQor3DObject.cpp).
  virtual double GetBaseRadius();
  virtual double GetTopRadius();
  virtual double GetCylinderHeight();
  virtual void SetBaseRadius(double radius);
  virtual void SetTopRadius(double radius);
  virtual void SetCylinderHeight(double height);
  // Face texture ids (Appearance).
  virtual int GetTopTextureId();
  virtual int GetBottomTextureId();
  virtual int GetSideTextureId();
  // Connection hooks (CQor3DObject.cpp).
  virtual void DrawArrowBody();
  virtual void SetStyleArrow();
  virtual void DrawRollersAltBody();
  virtual void SetStyleRollersAlt();
  virtual void SetStartLength(double factor);
  virtual void SetEndLength(double factor);
  virtual void SetSpareConnectionFlag(bool flag);
  virtual bool GetSpareConnectionFlag();
  // Material presets and sphere map (Appearance).
  virtual void ApplyMaterialPreset1();
  virtual void ApplyDefaultMaterialPreset();
  virtual void ApplyMaterialPreset2();
  virtual void ApplyMaterialPreset3();
  virtual void ApplyMaterialPreset4(double a1, double a2, double a3, double a4, double a5, double a6,
                                    double b1, double b2, double b3, double b4, double b5, double b6);
  virtual void SetSphereMap(bool on);
  // Vertex-defined solid hooks (CQor3DObject.cpp).
  virtual void AddTrianglePolygon(CQor3DTrianglePolygon* triangle);
  virtual void AddQuadPolygon(CQor3DQuadPolygon* quad);
  virtual void SetLoadedTexture(int texture);
  virtual void SetVertexObjectOption(double option);
  // Connection hooks (CQor3DObject.cpp).
  virtual void SetSupportBaseLevel(double level);
  virtual double GetEndPointX();
  virtual double GetEndPointY();
  virtual double GetEndPointZ();
  virtual void SetSegmentCount(int count);
  // Called by the scene when the object is added. (hook)
  virtual void OnAddedToScene(int value);
  virtual void RealignToPrevious();
  virtual void DrawRailsBody();
  virtual void SetStyleRails();
  virtual void ReservedStringHook(const CString& value);  // hook
  // Identity of an imported model, own geometry, reserved flags
  // (CQor3DObject.cpp).
  virtual CString GetModelName();
  virtual void SetModelName(const CString& name);
  // Any non-zero value is true.
  virtual void SetOwnGeometry(BOOL own);
  virtual bool HasOwnGeometry();
  virtual void SetReservedFlag(bool flag);
  virtual bool GetReservedFlag();
  // Second rotation (Transform).
  virtual void SetSecondRotation(float x, float y, float z);
  virtual double GetSecondRotationZ();
  virtual double GetSecondRotationY();
  virtual double GetSecondRotationX();
  virtual void DrawForPicking();  // Drawing
  // A sphere that holds the box the base DrawForPicking draws, in the space
  // that draw starts from. False when the object's matrix is not affine and
  // no such sphere is given.
  bool GetPickingSphere(double centre[3], double* radius) const;
  virtual int GetModelKind();           // CQor3DObject.cpp
  virtual void SetModelKind(int kind);  // CQor3DObject.cpp
  // Back to the empty state, keeping colour, material, alpha, size, scale,
  // type code, pick id and selection. (CQor3DObject.cpp)
  virtual void ResetToDefaults();
  virtual CQor3DTrianglePolygonArray* GetTrianglePolygons();  // hook
  // Display list ids (Drawing).
  virtual void SetAlternateDisplayList(unsigned int list);
  virtual unsigned int GetAlternateDisplayList();
  virtual unsigned int GetGeometryDisplayList();
  virtual void RefreshDisplayLists();
  virtual void ReservedHook();  // hook
  // Group scale and small accessors (CQor3DObject.cpp).
  virtual void SetGroupScale(double scale);
  virtual double GetGroupScale();
  virtual bool AlwaysTrue();
  virtual void SetAuxColor(double r, double g, double b, double a);
  // Value widget and output container hooks (CQor3DObject.cpp).
  virtual void SetValue(double value);
  virtual double GetValue();
  virtual void SetLabel1(const CString& label);
  virtual void SetLabel2(const CString& label);
  virtual void SetLabel3(const CString& label);
  virtual void SetOrientation(int orientation);
  virtual void AddOutput(CQor3DObject* output);
  virtual CQor3DObject* RemoveOutput(int index);
  virtual CQor3DObject* GetOutput(int index);
  virtual int GetOutputCount();
  virtual void SetModelDisplayList(int list);              // connection hook
  virtual CQor3DObject* GetParent();                       // CQor3DObject.cpp
  virtual void SetModelFitThickness(bool fit);             // connection hook
  virtual void SetBoxColor(double r, double g, double b);  // container hook
  virtual void SetBoxStyle(int style);                     // container hook
  // Nested animation hooks (CQor3DObject.cpp).
  virtual void SetAnimationState(const CString& name, double time);
  virtual void ReservedVectorHook(double x, double y, double z);  // hook
  virtual void AddAnimation(CQor3DAnimation* animation);
  virtual CQor3DAnimationArray* GetAnimations();
  virtual void RemoveAllAnimations();
  // Archive record (Archive).
  virtual void Load(int version, CArchive& ar, CQor3DObjectHost* scene);
  virtual void Save(int version, CArchive& ar, CQor3DObjectHost* scene);
  virtual void SetVisible(bool visible);                                        // CQor3DObject.cpp
  virtual bool IsVisible();                                                     // CQor3DObject.cpp
  virtual bool ReplaceNestedObject(CQor3DObject* object, const CString& name);  // nested animation hook
  virtual bool RemoveReplacementObject(CQor3DObject* object);                   // nested animation hook
  // Size snapshot (Transform).
  virtual void SaveSizeSnapshot();
  virtual void RestoreSizeSnapshot();
  virtual double GetSnapshotSizeX();
  virtual double GetSnapshotSizeY();
  virtual double GetSnapshotSizeZ();
  virtual CStringArray* GetAnimationNames();  // nested animation hook
  // Embedded texture files (Archive).
  virtual void WriteEmbeddedFile(int version, CArchive& ar, int textureIndex, CQor3DObjectHost* scene);
  virtual int ReadEmbeddedFile(int version, CArchive& ar, CQor3DObjectHost* scene);
  // Outputs: extent x, y, z and centre x, y, z; the base leaves them untouched.
  virtual void GetAnimationBounds(double& extentX, double& extentY, double& extentZ, double& centreX,
                                  double& centreY, double& centreZ);
  virtual void DrawSelectionBox();                                                            // pyramid hook
  virtual void SetPlayback(double speed, bool loop, bool restart, double start, double end);  // hook
  virtual int Advance(bool wrap);  // nested animation hook
  // Texture ids (Appearance).
  virtual int GetTextureId();
  virtual int GetUpperFaceTextureId();
  virtual int GetLowerFaceTextureId();
  virtual void SetNormalization(double scaleX, double scaleY, double scaleZ, double centreX, double centreY,
                                double centreZ);  // hook
  virtual void DrawEditHandles();                 // connection hook
  virtual void SetReservedFlag2(bool flag);       // CQor3DObject.cpp
  virtual bool GetReservedFlag2();                // CQor3DObject.cpp
  // Rotation angle duplicates, new vectors, sizes (Transform).
  virtual double GetRotationAngleX();
  virtual double GetRotationAngleY();
  virtual double GetRotationAngleZ();
  virtual CVector3D* NewWorldBoxSize();
  virtual CVector3D* NewBoxVector();
  virtual double GetSizeX();
  virtual double GetSizeY();
  virtual double GetSizeZ();
  virtual void SetFitModelToSize(bool fit);        // CQor3DObject.cpp
  virtual bool IsFitModelToSize();                 // CQor3DObject.cpp
  virtual double GetSphereRadius();                // sphere hook
  virtual void SetGroupFlag(bool group);           // CQor3DObject.cpp
  virtual bool IsGroup();                          // CQor3DObject.cpp
  virtual int ReplayCommands();                    // Drawing
  virtual void SetNestedInAnimation(bool nested);  // CQor3DObject.cpp
  virtual bool IsNestedInAnimation();              // CQor3DObject.cpp
  // Remembered size for uniform resizing (Transform).
  virtual void SetRememberedSize(double x, double y, double z);
  virtual void SetRememberedSizeX(double x);
  virtual void SetRememberedSizeY(double y);
  virtual void SetRememberedSizeZ(double z);
  virtual double GetRememberedSizeX();
  virtual double GetRememberedSizeY();
  virtual double GetRememberedSizeZ();
  // Nested animation hooks (CQor3DObject.cpp).
  virtual double GetNormalizeScaleX();
  virtual double GetNormalizeScaleY();
  virtual double GetNormalizeScaleZ();
  virtual double GetAnimationCenterX();
  virtual double GetAnimationCenterY();
  virtual double GetAnimationCenterZ();
  virtual void GetMatrixBoxExtents(double* minX, double* maxX, double* minZ, double* maxZ);  // Transform
  virtual void SetPlaying(bool playing);  // nested animation hook
  virtual bool IsPlaying();               // nested animation hook

 protected:
  // The plain object's reset, what ResetToDefaults does here. The classes
  // whose reset skips their direct base's (the output container's, the
  // two-joint arm's, the plain vertex-defined solid's) call it by name.
  void ResetObjectDefaults();
  // The drawer of the selection handles' shapes, begun for this drawing;
  // the caller ends it.
  CQor3DShapeDrawer& BeginHandleShapes();
  // What every class's Draw begins with: the object's front material and its
  // pick name, then the given list drawn under the object's placement, the
  // display lists rebuilt first when the geometry is dirty. The matrix stack
  // is left as it was.
  void DrawPlacedGeometry(unsigned int list);
  // The same with the object's own geometry: its own list, or the shared
  // list while it draws that straight (its own lists then never made).
  void DrawPlacedOwnGeometry();
  // The own geometry, or the alternate list when the object shows another's.
  void DrawPlacedShownGeometry();
  // The object's own display lists, made together the first time either is
  // needed: an object read with a document and never drawn, or drawing a
  // shared list straight, costs the driver nothing. 0 where OpenGL gave
  // none; nothing is then compiled or run in its place.
  unsigned int GeometryList();
  unsigned int TransformList();
  // True when OpenGL was asked for the lists and gave none.
  bool ListsRefused() const { return m_listsMade && m_geometryList == 0; }
  // The first half of that: material, pick name, a pushed matrix, the lists
  // rebuilt when dirty and the placement. The caller draws the geometry and
  // pops the matrix. ownGeometry: the own geometry is drawn next, and the
  // material is left to a shared list that sets all of it itself.
  void BeginPlacedDraw(bool ownGeometry = false);
  // Makes these the runs drawn after the geometry list, and empties it
  // (unless a list is being compiled).
  void ShowRuns(std::shared_ptr<const CQor3DVertexRuns> runs);
  // The size setters of the widgets: the value is kept as given, without the
  // smallest size, and the geometry is rebuilt when the value changed.
  void StoreSizeAsGiven(int axis, float value) {
    if (!(m_size[axis] == value)) m_geometryDirty = true;
    m_size[axis] = value;
  }
  // The size setters of primitives recorded in a unit frame: the value is
  // kept as given, and it reaches the picture through the placement's scale
  // alone, so only the transform follows.
  void StoreSizeForPlacement(int axis, float value) {
    m_size[axis] = value;
    m_transformDirty = true;
  }
  // The GLU shapes of the primitives, drawn with the object's quadric (none
  // without one); while the shared list's key is taken they are noted in it.
  void DrawQuadricSphere(double radius, int slices, int stacks);
  void DrawQuadricCylinder(double baseRadius, double topRadius, double height, int slices, int stacks);
  // The placement of one draw: relative to the parent for a child.
  void ApplyPlacement();
  // The rebuild of an object whose geometry list keeps what a copy, an
  // importer or a document record compiled into it: the transform list
  // outside immediate mode and the alternate geometry while it is on, never
  // the own geometry; the geometry is clean afterwards.
  void RebuildKeepingGeometry();
  // Turns eight corners as the object is drawn, through the given matrix in
  // matrix mode and else by the second and then the base rotation, and moves
  // them by the position.
  void PlaceCorners(CVector3D* corners, const double* matrix);
  // The orientation of a draw: the matrix in matrix mode, else the angle
  // rotations.
  void ApplyOrientation();
  // The base rotation, then the second one, each about Z, then Y, then X,
  // whatever the mode.
  void ApplyAngleRotations();
  // With fit-to-size on, the scale that stretches the placed box of an
  // imported model to the object's size; nothing otherwise.
  void ApplyFitToSize();
  // The translation that puts a child where it stands in its parent: its
  // offset from the parent's content centre, in the parent's units when the
  // child is shown inside a nested animation.
  void TranslateInParent();

  // Fields in declaration order. Positions and rotation angles are floats;
  // sizes, colours, offsets, scale factors and the pick id are doubles.
  CQor3DObjectHost* m_scene = nullptr;          // the host (the scene); not owned
  double m_savedPosition[3] = {0.0, 0.0, 0.0};  // extra offset inside a nested animation
  double m_sizeSnapshot[3] = {0.0, 0.0, 0.0};   // kept by SaveSizeSnapshot
  bool m_matrixModeSnapshot = false;            // kept by SaveSizeSnapshot
  double m_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
  double m_oppositeMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0,
                                 0, 0, 1, 0, 0, 0, 0, 1};  // turned by the opposite angles
  bool m_visible = true;
  CString m_name;
  bool m_matrixMode = false;
  double m_groupScale = 1.0;                // applied by NormalizeGroupSize
  unsigned int m_alternateDisplayList = 0;  // drawn when m_ownGeometry is false
  int m_modelKind = 0;
  CString m_modelName;                           // file of the imported model shown
  CQor3DObject* m_previousConnection = nullptr;  // read by connections only
  // Owned display lists, 0 until made (see GeometryList) or where OpenGL
  // gave none: read them through GeometryList and TransformList.
  unsigned int m_geometryList = 0;
  unsigned int m_transformList = 0;
  bool m_listsMade = false;
  bool m_immediateMode = true;
  bool m_transformDirty = false;
  bool m_reservedFlag = true;                    // tested by the name pass
  CQor3DTextureTable* m_textureTable = nullptr;  // the scene's; not owned
  int m_textureId = -1;                          // index into the texture table
  double m_parentOffset[3] = {0.0, 0.0, 0.0};
  CQor3DObject* m_parent = nullptr;  // not owned
  CQor3DObjectList m_children;       // not owning
  bool m_fixedOrientation = false;
  double m_pickId = 0.0;
  const std::uint64_t m_identity;
  int m_typeCode = CQor3DTypeCode::kGroup;
  bool m_alternateGeometry = false;
  bool m_selected = false;
  bool m_geometryDirty = true;
  float m_position[3] = {0.0f, 0.0f, 0.0f};
  float m_previousPosition[3] = {0.0f, 0.0f, 0.0f};
  float m_baseRotation[3] = {0.0f, 0.0f, 0.0f};  // drawn in angle mode
  float m_rotation[3] = {0.0f, 0.0f, 0.0f};      // as set and read by SetRotationX and twins
  float m_extraValues[3] = {0.0f, 0.0f, 0.0f};
  float m_secondRotation[3] = {0.0f, 0.0f, 0.0f};
  bool m_axisHandleActive[3] = {false, false, false};    // handles 1, 2, 3
  bool m_targetHandleActive[3] = {false, false, false};  // handles 4, 5, 6
  bool m_endPointHandleActive = false;                   // handle 8
  bool m_startPointHandleActive = false;                 // handle 7
  bool m_cornerHandleActive = false;                     // handle 10
  GLUquadric* m_quadric = nullptr;                       // the scene's; not owned
  double m_color[3] = {1.0, 0.0, 0.0};
  double m_alpha = 1.0;
  double m_auxColor[4] = {0.0, 0.7, 0.0, 0.0};
  float m_ambient[4] = {0.8f, 0.8f, 0.8f, 0.8f};
  float m_diffuse[4] = {0.8f, 0.8f, 0.8f, 0.8f};
  float m_specular[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  float m_emission[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  float m_shininess = 128.0f;
  unsigned int m_fontListBase = 0;  // first of the label font's 256 lists
  bool m_fitModelToSize = false;
  bool m_multiSelect = false;  // Ctrl held
  bool m_isGroup = false;
  GLYPHMETRICSFLOAT* m_glyphMetrics = nullptr;  // the scene's; not owned
  double m_auxVector[3] = {0.0, 0.0, 0.7};
  int m_textureRepeat = 1;
  double m_scaleFactors[3] = {1.0, 1.0, 1.0};
  bool m_sphereMap = false;
  bool m_ownGeometry = true;
  bool m_reservedFlag2 = true;  // the name label is drawn while set
  // Every bit set: the scene draws and picks only objects that share a bit
  // with its mask, and nothing ever sets this word, so an object must start
  // visible to every mask.
  int m_flags = -1;
  bool m_orientNormals = false;
  double m_size[3] = {1.0, 1.0, 1.0};  // never below 0.01
  double m_rememberedSize[3] = {1.0, 1.0, 1.0};
  bool m_nestedInAnimation = false;
  // The recorded commands; null for none. Shared with the objects that draw
  // the same recorded geometry; see GetCommands.
  std::shared_ptr<CQor3DRecordedCommands> m_recorded;
  // Kept for the interface's sake; nothing reads them back.
  double m_auxVector2[3] = {0.0, 0.0, 0.0};
  void* m_deviceContext = nullptr;
  // The class whose objects share their geometry lists; set by that class.
  const std::type_info* m_sharedGeometryType = nullptr;

 private:
  // True for this object and every object above it through the parent links.
  bool IsSelfOrAncestor(CQor3DObject* object);
  void RecordAndExecute(int opcode, double a = 0.0, double b = 0.0, double c = 0.0, double d = 0.0);
  void RecordOnly(int opcode, double a = 0.0, double b = 0.0, double c = 0.0, double d = 0.0);
  // Compiles the geometry through the host's shared lists, the own list
  // calling the shared one; false (nothing done) where it cannot share.
  bool CompileSharedGeometry();
  // Runs BuildGeometry with every recorded call and shape noted in key
  // and nothing executed.
  void RecordKey(std::vector<CQor3DGLCommand>& key);
  // Fills the commands from the shared list's stream, or from the settings
  // when none is compiled yet.
  void TakePendingCommands();
  // The commands to change: a list of the object's own, copied first when
  // another object holds it too.
  CQor3DGLCommandArray& OwnCommands();
  // The commands held, pending ones not taken.
  const CQor3DGLCommandArray& StoredCommands() const;

  // True while the object draws its shared list straight, without its own
  // geometry and transform lists.
  bool CallsSharedListDirectly() const {
    return m_sharedGeometry && !m_geometryListInUse && m_ownGeometry && !m_alternateGeometry;
  }
  // The own geometry list is someone's from now on: it holds what is drawn,
  // the call of the shared list when there is one (compiled at once, or by
  // the next draw while another list is open), and the transform list is
  // compiled again.
  void TakeGeometryListIntoUse();

  // The shared list drawn, held while drawn.
  std::shared_ptr<const CQor3DSharedLists::Entry> m_sharedGeometry;
  // The recording the object draws (see DrawRecording) and the runs drawn
  // after the geometry list and the alternate list.
  CQor3DRecordedGeometry m_recordedGeometry;
  // Recording members record without calling OpenGL; see
  // SetRecordingOnly.
  bool m_recordingOnly = false;
  // The own geometry list was handed out or written; see
  // TakeGeometryListIntoUse.
  bool m_geometryListInUse = false;
  // While set, recording only appends here.
  std::vector<CQor3DGLCommand>* m_recordTarget = nullptr;
  // The commands are not recorded yet; see TakePendingCommands.
  bool m_commandsPending = false;
  // The spheres and cylinders of the selection handles, called from shared
  // lists rather than tessellated again at every frame; made when the
  // handles are first drawn.
  std::unique_ptr<CQor3DShapeDrawer> m_handleShapes;
};
