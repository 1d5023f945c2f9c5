#pragma once
// What the document asks of the view that shows it, beyond hearing of its
// changes: the drawing context its objects build their display lists in,
// the set-up of a new scene, the play state and rate. The document owns this interface and
// knows no window behind it.

class CDocumentChange;
class CQor3DAnimation;

class CDocumentView {
 public:
  // Frames per pass until the user gives another: the ribbon edit's first
  // text.
  static constexpr int kInitialFramesPerSecond = 500;

  virtual ~CDocumentView() = default;

  // Makes the drawing context current; false when there is none yet.
  virtual bool MakeCurrent() = 0;
  // After the document made a new scene: its drawing state, the start
  // camera and one frame.
  virtual void ResetScene() = 0;

  virtual void SetPlaying(bool playing) = 0;
  virtual bool IsPlaying() const = 0;
  // The position restarts at 0.
  virtual void SetFrameRate(int framesPerSecond) = 0;
  virtual int GetFrameRate() const = 0;
  // One frame now; while playing it starts the play loop.
  virtual void Render() = 0;
  // Leaves every object as the animation's evaluation at time t does,
  // replaying from the states the view's player kept where they still hold:
  // the records written since the document last announced a change are
  // those the change names (an empty change: none).
  virtual void ShowAnimationAt(const CQor3DAnimation& animation, double t,
                               const CDocumentChange& written) = 0;

  // The keyboard goes to the view.
  virtual void TakeFocus() = 0;
  // Closes an interactive edit of the selected objects within the open
  // edit of the document (a turning step takes its object's matrix); the
  // selected objects' rows show it when edited.
  virtual void RefreshAfterEdit(bool edited) = 0;
  // The picture asked for until the next idle pass is drawn after it: a
  // dialog opened now shows first, and the picture follows once the
  // dialog's own events are done.
  virtual void DrawAfterIdle() = 0;
};
