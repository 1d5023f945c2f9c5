#pragma once
// The program's one view: an OpenGL window over the frame's client area,
// with its context, its drawing and the play loop of the current animation.

#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <memory>

#include "CCommandTarget.h"
#include "CDocumentListener.h"
#include "CDocumentView.h"
#include "CTypedPtrArray.h"
#include "SiAppApi.h"
#include "WinGdi.h"

class CDocumentReader;
class CPlorvaneDoc;
class CQor3DAnimation;
class CQor3DAnimationPlayer;
class CQor3DObject;
class CScene;
class CViewPrintout;
class wxPreviewFrame;
class wxPrintPreviewBase;

class CPlorvaneView : public wxGLCanvas,
                      public CCommandTarget,
                      public CDocumentListener,
                      public CDocumentView {
 public:
  CPlorvaneView(wxWindow* parent, CPlorvaneDoc* doc);
  ~CPlorvaneView() override;

  CPlorvaneDoc* GetDocument() const { return m_pDoc; }
  // The frame lets go of the document before its windows go; the focus,
  // size and paint events of the closing view then touch nothing.
  void ForgetDocument();
  // Whatever changed, the picture is drawn again once the program is idle,
  // however many changes came before; a change of stored records makes the
  // player forget the states it kept of them, unless the edit showed its
  // picture after its last write.
  void OnDocumentChanged(const CDocumentChange& change) override;
  // Whether the picture may show the change: the objects are drawn as they
  // are placed, and marks, lengths, another selected sequence and sequences
  // that came, went or swapped place none by themselves (an edit that
  // places objects says so with the picture, the records or the objects).
  static bool PictureShows(const CDocumentChange& change);

  // Sets the context up once the window can take it: the scene's OpenGL
  // state, the label font and the start camera. True once it has succeeded;
  // nothing is drawn before.
  bool InitOpenGL();
  bool IsGLReady() const { return m_bGLReady; }
  // Makes the view's context current; false when there is none yet.
  bool MakeCurrent() override;

  void SetPlaying(bool playing) override;
  bool IsPlaying() const override { return m_bPlaying; }
  // The position restarts at 0.
  void SetFrameRate(int framesPerSecond) override;
  int GetFrameRate() const override { return m_nFramesPerSecond; }
  double GetTime() const { return m_dTime; }
  // The Propagate switches the view's edits follow: the document's, which
  // every edit that carries a change forward reads.
  void SetPropagatePositions(bool on);
  bool GetPropagatePositions() const;
  void SetPropagateRotations(bool on);
  bool GetPropagateRotations() const;
  void TakeFocus() override { SetFocus(); }

  // One frame; while playing the position advances by one step.
  void Render() override;
  void ShowAnimationAt(const CQor3DAnimation& animation, double t, const CDocumentChange& written) override;
  // After the document made a new scene: its OpenGL state, the start
  // camera position, the label font and one frame.
  void ResetScene() override;
  // The picture last drawn, read back from the frame buffer.
  wxImage ReadPicture();

  // Printing of the view's picture. Print with the print dialog, or Quick
  // Print to the current printer; while the preview is shown, Print prints
  // from it. False when nothing was printed (cancelled, or a failure that
  // was shown).
  bool Print(bool showDialog);
  // Shows the preview; while it is shown, closes it instead (false).
  bool ShowPrintPreview();
  wxPreviewFrame* GetPreviewFrame() const;

  // Closes every interactive edit: the step of a selected object that turns
  // about a pivot takes the object's matrix. Shows why nothing was recorded
  // when there is no current animation or the animation is playing.
  // Announces the selected objects' records changed when edited, or when a
  // step took another matrix.
  void RefreshAfterEdit(bool edited = true) override;
  // At tens of thousands of objects a frame takes longer than a dialog's
  // show: a double click in the Animation Controller has its dialog shown
  // before the picture its first click changed. While playing, every frame
  // is drawn as it comes.
  void DrawAfterIdle() override;
  // Whether the player of the current animation has work to do ahead of
  // the next column shown, which the idle passes do.
  bool PlayerWaitsForPreparing() const;

  // Keyboard editing of the selection: Left, Up, Right, Down, X or Z as
  // their virtual-key codes (37 to 40, 0x58, 0x5A) move it, resize it with
  // Shift or turn it with Ctrl, and record the change.
  void NudgeSelection(int key);
  // Cut and Undo turn the selection by +5 and -5 degrees about Y.
  void OnEditCut();
  void OnEditUndo();
  // The virtual-key code of a toolkit key code; 0 for keys without one.
  static int VirtualKeyOf(int keyCode);

  // The 3D mouse: opened once the context is set up, closed with the view.
  // Without the driver's library the user is told once; without a device
  // the run time is shut down again, silently.
  void OpenSpaceMouse();
  void CloseSpaceMouse();
  SiHdl GetSpaceMouse() const { return m_hSpaceMouse; }
  // One event of the device: a motion moves the camera. Always true.
  bool OnSpaceMouseEvent(std::uintptr_t wParam, std::intptr_t lParam);
  // The six motion values: right, up and forward from 0 to 2, pitch from 3,
  // yaw from 4; 5 is not used.
  void ApplySpaceMouseMotion(const int* values);

  // Ctrl and Shift as the last key or mouse event over the view saw them.
  bool IsCtrlDown() const { return m_bCtrlDown; }
  bool IsShiftDown() const { return m_bShiftDown; }

 private:
  // The document as its readers see it.
  const CDocumentReader* Reader() const;
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  // Gives the scene the window's drawing size when it differs from the last
  // one given.
  void MatchViewportToWindow();
  void OnTimer(wxTimerEvent& event);
  // Arms the play timer when a frame asked for it.
  void OnIdle(wxIdleEvent& event);
  // After a frame drawn while playing: the play timer is armed at 20 ms once
  // the input that waits and the idle pass have had their turn.
  void ArmNextFrame();
  void BindMouse();
  // Mouse editing. Each handler first takes Ctrl and Shift from the event.
  void OnLButtonDown(wxMouseEvent& event);
  void OnLButtonUp(wxMouseEvent& event);
  void OnLButtonDblClk(wxMouseEvent& event);
  void OnRButtonDown(wxMouseEvent& event);
  void OnRButtonUp(wxMouseEvent& event);
  void OnMouseMove(wxMouseEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnContextMenu(wxContextMenuEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void BindKeys();
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  // What pressing or releasing Ctrl and Shift does: the scene's multi-select
  // and the Animation Controller's Ctrl flag follow Ctrl, the scene's Shift
  // flag follows Shift.
  void SetCtrlDown(bool down);
  void SetShiftDown(bool down);
  // Ctrl and Shift as the key event saw them.
  void TakeModifiers(const wxKeyEvent& event);
  // The Delete key: asks, then removes the selected objects from every
  // animation and the scene.
  void DeleteSelection();
  void TurnSelectionY(double degrees);
  void OnSpaceMouseTimer(wxTimerEvent& event);
  // Takes one event of the device; false when none was waiting.
  bool TakeSpaceMouseEvent(std::uintptr_t wParam, std::intptr_t lParam);
  // The modifier keys as the event saw them: a key released while another
  // window had the focus does not stay held.
  void SyncModifiers(const wxMouseEvent& event);
  // The cursor in the frame buffer's pixels, y from the top.
  wxPoint CursorOf(const wxMouseEvent& event) const;
  // The picking's aspect: the drawing's width over its height.
  float PickAspect() const;
  // A press (left or right) or a release at the cursor, handed to the
  // scene's picking and dragging.
  void SceneClick(const wxPoint& cursor, bool left, bool right);
  void Capture();
  void Release();
  // The selected objects of the scene, in list order.
  void SelectedObjects(CTypedPtrArray<CPtrArray, CQor3DObject*>& selected) const;
  // While playing an edit of the selected objects (none selected: no
  // edit) changes nothing and says so; true when it was refused.
  bool RefusedWhilePlaying(const CTypedPtrArray<CPtrArray, CQor3DObject*>& selected) const;
  // The Object Definition pane's Delete button.
  void EnableDeleteButton(bool on);
  void SyncObjectList();
  CViewPrintout* MakePrintout();
  wxWindow* PrintParent() const;
  // Sets every object of the current animation to its state at the play
  // position and drives the nested animation objects.
  void PlayFrame();
  // The player of the animation, new when the animation is another one or
  // the document's records changed since the last frame without the view
  // hearing of it.
  // The player's kept states that the change's records reach are made anew.
  static void ForgetWrittenStates(CQor3DAnimationPlayer& player, const CDocumentChange& change);
  CQor3DAnimationPlayer& PlayerFor(const CQor3DAnimation& animation);
  // While the program is idle, the player of the current animation builds
  // ahead, a slice at a time, what the first column shown would otherwise
  // wait for (after an open, a new document, another animation, play).
  // Each slice is an event of its own: input that comes meanwhile is
  // answered between two slices, and a click takes over what is left.
  void PreparePlayerWhenIdle();
  void PreparePlayerSlice();
  // The play position's step: 1 / frames per pass; 0 for a rate of 0 or
  // less, which holds the animation at its start.
  double TimeStep() const;
  // The nested animation objects follow the play position, which lies in
  // the sequence of the index, this fraction of the way through it.
  void DriveNestedObjects(int sequenceIndex, double fraction);
  void ResetNestedObjects();

  CPlorvaneDoc* m_pDoc;
  bool m_bCtrlDown = false;
  bool m_bShiftDown = false;
  double m_dPickNear = 1.0;
  double m_dPickFar = 5000.0;
  std::unique_ptr<wxGLContext> m_context;
  HDC__ m_dc;  // the identity the scene's label font is built under
  wxTimer m_timer;
  // Plays the current animation, frame by frame while the view plays and
  // to the end of a column the Animation Controller shows; started anew
  // when play starts or stops. Without an animation of its own (null) it
  // plays nothing until it is started anew.
  std::unique_ptr<CQor3DAnimationPlayer> m_player;
  const CQor3DAnimation* m_pPlayerAnimation = nullptr;
  unsigned m_nPlayerEdits = 0;
  bool m_bGLReady = false;
  wxSize m_viewportSize;  // the size last given to the scene's Resize
  bool m_bContextFailed = false;
  bool m_bPlaying = false;
  bool m_bArmAfterIdle = false;   // a played frame waits for idle to arm the timer
  bool m_bDrawAfterIdle = false;  // paints until the next idle pass wait for it
  bool m_bPreparePosted = false;  // a slice of the player's preparing is on its way
  bool m_bPaintWaiting = false;   // a paint came while they waited
  // Where the left button went down, and whether the pointer has moved
  // since with it held: a drag edits, a plain click only selects.
  wxPoint m_ptLeftDown;
  bool m_bLeftDragged = false;
  double m_dTime = 0.0;
  double m_dStartTime = 0.0;
  double m_dEndTime = 1.0;
  int m_nFramesPerSecond = kInitialFramesPerSecond;
  SiHdl m_hSpaceMouse = nullptr;
  bool m_bSpaceMouseOpened = false;
  wxTimer m_spaceMouseTimer;
  wxWeakRef<wxFrame> m_previewFrame;
  wxPrintPreviewBase* m_pPreview = nullptr;
};
