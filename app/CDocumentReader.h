#pragma once
// What of the document a pane, a dialog's opener or the view reads without
// writing: the scene, the animations and the current one, the selected
// sequence, the records to be read, the paste buffer and the modified mark.
// The document (CPlorvaneDoc) implements it; code that only reads includes
// this header instead of the document's, and writes through an edit
// (CDocumentEdit) the document opened.

class CDocumentFrame;
class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSimulStep;
class CQor3DObject;
class CScene;

class CDocumentReader {
 public:
  CDocumentReader(const CDocumentReader&) = delete;
  CDocumentReader& operator=(const CDocumentReader&) = delete;

  virtual CScene* GetScene() const = 0;
  // The frame whose panes, ribbon and view the document reaches; null in a
  // document without a window.
  virtual CDocumentFrame* GetFrame() const = 0;
  // The animations in list order; null for an index outside the list.
  virtual int GetAnimationCount() const = 0;
  virtual CQor3DAnimation* GetAnimationAt(int index) const = 0;
  // The animation that editing and playing use, or null.
  virtual CQor3DAnimation* GetCurrentAnimation() const = 0;
  // The selected sequence; -1 means the initial positions.
  virtual int GetSequenceIndex() const = 0;
  // The object's initial spot, or its step in the sequence of the index,
  // in the current animation; null when there is none.
  virtual const CQor3DAnimationInitialSpot* FindSpot(const CQor3DObject* object) const = 0;
  virtual const CQor3DAnimationSimulStep* FindStep(int sequence, const CQor3DObject* object) const = 0;
  // The paste buffer: three values each, the rotation with its 16 matrix
  // values.
  virtual void GetPastePosition(double& x, double& y, double& z) const = 0;
  virtual void GetPasteSize(double& x, double& y, double& z) const = 0;
  virtual void GetPasteRotation(double& x, double& y, double& z, double* matrix) const = 0;
  // Whether the document holds changes that no Save has written.
  virtual bool IsModified() const = 0;

 protected:
  CDocumentReader() = default;
  ~CDocumentReader() = default;
};
