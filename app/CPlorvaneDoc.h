#pragma once
// The program's one document: the scene, the animations and the editing
// state the view, the panes, the dialogs and the commands share. It lives as
// long as the main frame; New and Open reset it in place.

#include <wx/string.h>

#include <functional>
#include <memory>
#include <vector>

#include "CCommandTarget.h"
#include "CDocumentChange.h"
#include "CDocumentReader.h"
#include "CEditedDocument.h"
#include "CQor3DRecordTarget.h"
#include "CSequenceColumns.h"
#include "CString.h"
#include "CTypedPtrArray.h"

class CCmdUI;
class CDocumentFrame;
class CDocumentEdit;
class CDocumentListener;
class CDocumentView;
class CDocumentEdits;
class CKeptObjects;
class CQor3DAnimation;
class CQor3DAnimationInitialSpot;
class CQor3DAnimationSequence;
class CQor3DAnimationSimulStep;
class CQor3DObject;
class CScene;
class CSequenceEditing;
class CQor3DSequenceClipboard;
class wxWindow;

class CPlorvaneDoc : public CCommandTarget, public CDocumentReader, private CEditedDocument {
 public:
  // The name of the animation every new document starts with.
  static constexpr const char* kInitialAnimation = "Initial Animation";

  CPlorvaneDoc();
  ~CPlorvaneDoc() override;
  CPlorvaneDoc(const CPlorvaneDoc&) = delete;
  CPlorvaneDoc& operator=(const CPlorvaneDoc&) = delete;

  // The frame whose panes, ribbon and view the document reaches; null in a
  // document without a window.
  void SetFrame(CDocumentFrame* frame) { m_pFrame = frame; }
  CDocumentFrame* GetFrame() const override { return m_pFrame; }

  // New. False only when the document could not be prepared.
  bool OnNewDocument();
  // Open: the file is read into a new scene, which then takes the place of
  // the document's scene and animations. False, after showing why, when the
  // file could not be read whole: the document then stays as it was.
  bool OnOpenDocument(const CString& path);
  // The frame's idle pass: work that waits until what an edit changed is
  // shown.
  void OnIdle();
  // Writes the whole document to the path through the scene's safe writer:
  // the old file stays whole until the new one is complete. False, after
  // showing why, when the write failed.
  bool OnSaveDocument(const CString& path);

  CScene* GetScene() const override { return m_pScene; }
  // The frame's view, null while the frame has none.
  CDocumentView* GetView() const;

  // ---- The animations and the editing state ----

  // The animations in list order; the document owns them.
  int GetAnimationCount() const override { return m_arrAnimations.GetSize(); }
  // Null for an index outside the list.
  CQor3DAnimation* GetAnimationAt(int index) const override;
  // Appends an animation, which the document owns from then on.
  void AddAnimation(CQor3DAnimation* animation);
  // The animation that editing and playing use: one of the list, or null.
  CQor3DAnimation* GetCurrentAnimation() const override { return m_pCurrentAnimation; }
  // An animation that is not in the list is not taken; the selected
  // sequence stays as it is. The listeners hear of another one.
  void SetCurrentAnimation(CQor3DAnimation* animation);
  // The selected sequence of the current animation; -1 means the initial
  // positions. Stored as given: whoever reads a step through it goes through
  // FindStep, which checks it. The document owns it: the Animation
  // Controller shows it and hears of every change of it.
  int GetSequenceIndex() const override { return m_nSequenceIndex; }
  void SetSequenceIndex(int index);
  // The person picked the sequence (-1: the initial positions): it becomes
  // the selected one and every object shows its state at the sequence's
  // end (at the start for the initial positions).
  void ShowSequence(int index);
  // The Animation Controller's column of the selected sequence.
  int SelectedColumn() const;
  // The object's initial spot in the current animation; null without one.
  // To be read: an edit hands out the records it may write
  // (CDocumentEdit::Spot, Step, Target).
  const CQor3DAnimationInitialSpot* FindSpot(const CQor3DObject* object) const override;
  // The object's step in the current animation's sequence of the index;
  // null when there is no current animation, no such sequence or no step.
  const CQor3DAnimationSimulStep* FindStep(int sequence, const CQor3DObject* object) const override;
  // Where an edit of the object goes: with the initial positions selected
  // (a sequence index below 0) its initial spot, else its step in the
  // selected sequence. The other part is null, and so is the one that does
  // not exist. To be read, as FindSpot.
  struct EditTarget {
    const CQor3DAnimationInitialSpot* spot = nullptr;
    const CQor3DAnimationSimulStep* step = nullptr;
  };
  EditTarget GetEditTarget(const CQor3DObject* object) const;

  // The state of the ribbon's choices the commands remember.
  int GetInteractionMode() const { return m_nInteractionMode; }
  int GetObjectCounter() const { return m_nObjectCounter; }
  // The last snap (1 X, 2 Y, 3 Z, 4 XY, 5 XYZ, 6 floor), which Grid Snap
  // repeats.
  int GetLastSnap() const { return m_nLastSnap; }
  void SetLastSnap(int code) { m_nLastSnap = code; }
  // The last align direction (1 top, 2 bottom, 3 left, 4 right, 5 front,
  // 6 back), which Align repeats.
  int GetLastAlign() const { return m_nLastAlign; }
  void SetLastAlign(int direction) { m_nLastAlign = direction; }
  // Whether Flip Normals repeats Flip All (else Flip Some).
  bool GetLastFlipAll() const { return m_bLastFlipAll; }
  // Whether Insert Sequence inserts at the end (else in place).
  bool GetInsertAtEnd() const { return m_bInsertAtEnd; }
  void SetInsertAtEnd(bool atEnd) { m_bInsertAtEnd = atEnd; }
  // The Propagate check boxes as their last toggle left them; every edit
  // that carries a change into the later sequences follows them
  // (CarryForward).
  bool GetPropagatePositionsOn() const { return m_bPropagatePositionsOn; }
  void SetPropagatePositionsOn(bool on) { m_bPropagatePositionsOn = on; }
  bool GetPropagateRotationsOn() const { return m_bPropagateRotationsOn; }
  void SetPropagateRotationsOn(bool on) { m_bPropagateRotationsOn = on; }

  // Every object of the scene gets its spot and steps where it has none;
  // the listeners hear of it when a record was added.
  void RegisterObjectsInAnimations();
  // The object leaves every animation: its spots and steps go. True when it
  // had any; the caller's edit tells of the objects it removes once they
  // are gone from the scene.
  bool RemoveFromAnimations(CQor3DObject* object);
  // The objects leave every animation and the scene, as one edit; the
  // caller asked first.
  void DeleteObjects(const std::vector<CQor3DObject*>& objects);
  // Puts a new object into the scene, which owns it from then on: the next
  // free name, placed at (30, 0.5, 30) and stood on the floor, registered
  // with every animation; the views and panes refresh, and the first object
  // of a document turns the camera to the front. A null object is ignored.
  void AddNewObject(CQor3DObject* object);
  // The camera's front preset, and the views redraw.
  void OnViewFront();
  void OnAddImport();
  void OnAddImportProportional();
  void OnReplaceWithImport();
  // The next free "New Object %1d" name; may raise the counter.
  CString NextObjectName();
  // What an edit that would record while the animation plays says; it
  // records nothing.
  static constexpr const char* kPlayingRefusal = "Can't snap to position when animation is playing";
  // True when a record changed; announced unless the caller announces it
  // with an edit of its own.
  bool RecordSelectionPositions(bool announce = true);
  // Whether RecordSelectionPositions would refuse (and say why).
  bool IsRecordingRefused() const;
  // Where the object stands into its initial spot (with its size) or its
  // step in the selected sequence; true, and announced, when a record
  // changed.
  bool RecordObjectPosition(CQor3DObject* object);
  // Records where the object now stands as a drag does: with the initial
  // positions selected into its initial spot (with its matrix), else into
  // its step in the selected sequence when that step moves; with Propagate
  // Positions, into its steps from the selected sequence on (from the first
  // for the initial positions). True, and the document marked modified,
  // when a record now holds something else.
  bool RecordMovedPosition(CQor3DObject* object);
  // The object's size into its initial spot, as a resize in the view ends;
  // true, and the document marked modified, when the spot changed.
  bool RecordSize(CQor3DObject* object);

  // ---- The one path of every edit (CPlorvaneDocEdits.cpp) ----
  // Opens an edit, which joins the one open already. The edit keeps what
  // it is told it may write; its close announces the whole edit once, and
  // marks the document modified when a kept value or anything certainly
  // stored changed.
  CDocumentEdit OpenEdit();
  // What an edit of objects may carry into the later sequences.
  enum Carried : unsigned {
    kCarryPositions = 1u << 0,
    kCarryRotations = 1u << 1,
    // The objects' rotation angles become the steps' turns (the keys),
    // not 0.
    kCarryAnglesAsTurns = 1u << 2,
  };
  // Carries the objects' present placement into their steps from the
  // sequence on, within the edit: the position with Propagate Positions on,
  // the matrix with Propagate Rotations on (of what is asked). True when a
  // step was written.
  bool CarryForward(CDocumentEdit& edit, const std::vector<CQor3DObject*>& objects, int fromSequence,
                    unsigned carried);

  void SetPastePosition(double x, double y, double z);
  void GetPastePosition(double& x, double& y, double& z) const override;
  void SetPasteSize(double x, double y, double z);
  void GetPasteSize(double& x, double& y, double& z) const override;
  void SetPasteRotation(double x, double y, double z, const double* matrix);
  void GetPasteRotation(double& x, double& y, double& z, double* matrix) const override;

  // ---- The current animation's sequences (CPlorvaneDocSequenceEdits.cpp) ----
  // What a paste says when the document has no row to take the copied cells.
  static constexpr const char* kNothingToPaste =
      "This document has no objects to paste the copied cells onto. Nothing was pasted.";
  // The question a paste asks before it writes cells copied in another
  // document row by row when the two have different numbers of rows.
  static CString RowsDifferQuestion(int copiedRows, int documentRows);
  // The pane that shows the sequences as columns, which the sequence edits
  // follow (its selected column) and keep in step (its columns and widths);
  // null when there is none, and the edits do nothing.
  void SetSequenceColumns(CSequenceColumns* columns) { m_pSequenceColumns = columns; }
  CSequenceColumns* GetSequenceColumns() const { return m_pSequenceColumns; }
  // The percent of Insert and Set Percentage, as the ribbon's edit gives it.
  double GetPercent() const { return m_dPercent; }
  void SetPercent(double percent) { m_dPercent = percent; }
  // A new sequence of the percent, at the end or before the selected
  // sequence; every object starts it where the sequence before left it.
  void InsertSequence(bool atEnd);
  // The selected sequence goes; the objects lose the turn it gave them.
  void DeleteSequence();
  void MoveSequenceLeft();
  void MoveSequenceRight();
  // The pane's selected cells into the copy buffer; no selected cells copy
  // the initial positions.
  void CopySequence();
  // The copy buffer into the selected column and the ones to its right:
  // into the copied objects while any of them is in the document, else row
  // by row, after asking when the row counts differ. False when nothing was
  // pasted (cancelled, answered No, or a document without objects, which
  // is said).
  bool PasteSequence();
  // The selected sequence's length from a percent, by the 100% rules.
  void SetPercentage(double percent);
  // Lengths from the Animation Controller's column widths after a drag:
  // each sequence whose column shows a width other than its kept one
  // (beyond rounding) gets the length the width gives it, by the 100%
  // rules; a column dragged shut empties its sequence. The kept widths and
  // the relayout follow through the pane.
  void SetLengthsFromWidths(const std::vector<int>& widths);
  // Deletes every empty sequence but the one at keep (none when -1), as one
  // edit; keep's index after the removal.
  int RemoveEmptySequences(int keep = -1);
  // A new animation "Initial Animation" made of copies of the copied objects
  // and the copied rows' steps, centred on the mean target of those rows in
  // the first copied sequence; its spot objects take the pick id. Records
  // whose objects are gone from the scene are left out. Null when the buffer
  // holds no sequence or no record whose object still exists. The caller
  // owns the animation and the spot objects.
  CQor3DAnimation* BuildInitialAnimation(int pickId);
  // Every object into its state at the end of the column's sequence (at
  // the start for the initial positions), and the picture shows it. After
  // an edit that may have written records not yet announced.
  void ShowColumnEnd(int column);
  // The same within an open edit whose change names every record written so
  // far: the states before the first sequence it reaches are kept.
  void ShowEditedColumnEnd(int column);
  // The same when the records written since the last announcement are
  // those the change names (an empty change: none).
  void ShowColumnEnd(int column, const CDocumentChange& written);
  // The copy buffer: empty until the first copy, replaced whole by each. It
  // outlives its objects (Delete, New, Open).
  const CQor3DSequenceClipboard& GetClipboard() const;
  CQor3DSequenceClipboard& GetClipboard();
  // The cells of the last copy.
  const CSequenceColumns::Cells& GetCopyRange() const;
  // The object of the scene's "Object List" that the buffer's pointer
  // stood for when it was copied, or null when that object is gone. The
  // pointer is only compared, never followed.
  CQor3DObject* CopiedObjectInScene(const CQor3DObject* copied) const;

  // ---- The listeners of every edit ----
  // The view, the panes and the frame listen from when they are made until
  // they go; a listener is told once however often it was added. Each hears
  // of every closed edit once, after it was applied, and never of one inside
  // another.
  void AddListener(CDocumentListener* listener);
  void RemoveListener(CDocumentListener* listener);

  // Commands on the selected objects and the scene, and their update rules
  // (CPlorvaneDocSelectedObjects.cpp, CPlorvaneDocUpdateRules.cpp).
  void OnChangeColor();
  void OnSetTexture();
  void OnRemoveTexture();
  void OnAlign();
  void OnAlignTop();
  void OnAlignBottom();
  void OnAlignLeft();
  void OnAlignRight();
  void OnAlignFront();
  void OnAlignBack();
  void OnViewLeft();
  void OnViewBack();
  void OnViewRight();
  void OnViewTop();
  void OnFlipAllNormals();
  void OnFlipSomeNormals();
  void OnFlipNormals();
  void OnGroupSelection();
  void OnUngroup();
  void OnLabels();
  void OnToggleSceneFlag();
  void OnPropagatePositions();
  void OnPropagateRotations();
  // Modes 1 to 6: the scene's mouse mode, and the keyboard focus to the view
  // for 1, 4, 5 and 6.
  void OnInteractionMode(int mode);
  void OnShowObjectDefinition();
  void OnShowAnimationController();
  void OnShowMatrixBox();
  void OnDxfToImage();
  void OnExportSelection();
  void OnUpdateAlwaysEnabled(CCmdUI& ui);
  // The snaps (CPlorvaneDocSnaps.cpp): the selected objects to whole units
  // on the command's axes, or onto the floor, written into the current
  // animation; each stores its code in m_nLastSnap, which Grid Snap repeats.
  void OnSnapX();
  void OnSnapY();
  void OnSnapZ();
  void OnSnapXY();
  void OnSnapXYZ();
  void OnSnapToFloor();
  void OnGridSnap();
  // Commands sent by id only (CPlorvaneDocModelCommands.cpp).
  void OnLoadObjectModel();
  void OnReplaceObject();
  void OnReservedCommand();
  void OnLoadRobotParts();
  // Command 32849 (CPlorvaneDocInitialAnimation.cpp): a nested animation
  // object built from the Animation Controller's copied cells.
  void OnBuildInitialAnimation();
  void OnUpdateNeedsSelection(CCmdUI& ui);
  void OnUpdateTextureCommands(CCmdUI& ui);
  void OnUpdateFlipNormals(CCmdUI& ui);
  void OnUpdateExportSelection(CCmdUI& ui);
  void OnUpdateUngroup(CCmdUI& ui);
  void OnUpdateLabels(CCmdUI& ui);
  void OnUpdateSceneFlag(CCmdUI& ui);
  void OnUpdatePropagatePositions(CCmdUI& ui);
  void OnUpdatePropagateRotations(CCmdUI& ui);
  void OnUpdateInteractionMode1(CCmdUI& ui) { OnUpdateInteractionMode(ui, 1); }
  void OnUpdateInteractionMode2(CCmdUI& ui) { OnUpdateInteractionMode(ui, 2); }
  void OnUpdateInteractionMode3(CCmdUI& ui) { OnUpdateInteractionMode(ui, 3); }
  void OnUpdateInteractionMode4(CCmdUI& ui) { OnUpdateInteractionMode(ui, 4); }
  void OnUpdateInteractionMode5(CCmdUI& ui) { OnUpdateInteractionMode(ui, 5); }
  void OnUpdateInteractionMode6(CCmdUI& ui) { OnUpdateInteractionMode(ui, 6); }

  // The animation list commands of the ribbon's "Animation Definition"
  // panel. They keep the combo box listing the animations' names in list
  // order with the current animation's item selected.
  void OnSelectedAnimationChanged();
  void OnRenameAnimation();
  void OnCreateNewAnimation();
  void OnDeleteAnimation();
  void OnUpdateDeleteAnimation(CCmdUI& ui);
  void OnCopyAnimation();
  void OnSetFramesPerSecond();
  void OnPlayAnimation();
  // The name a copy of the named animation gets.
  static CString CopyAnimationName(const CString& name);
  // A frames-per-second text as a number: leading blanks, an optional sign
  // and the digits up to the first other character; 0 without digits.
  static int ReadFramesPerSecond(const wxString& text);

  // Sequence commands of the Animation Controller.
  void OnInsertSequence();
  void OnInsertSequenceInPlace();
  void OnInsertSequenceAtEnd();
  void OnDeleteSequence();
  void OnMoveSequenceLeft();
  void OnMoveSequenceRight();
  void OnCopySequence();
  // False when nothing was pasted.
  bool OnPasteSequence();
  void OnPercentageEdit();
  void OnSetPercentage();
  void OnRescaleTo100Percent();
  void OnUpdateMoveSequenceLeft(CCmdUI& ui);
  void OnUpdateMoveSequenceRight(CCmdUI& ui);
  void OnUpdatePasteSequence(CCmdUI& ui);
  // A percent as the ribbon's edit gives it: its leading decimal number,
  // read with a dot whatever the locale; 0 when it starts with none.
  static double ReadPercent(const CString& text);

  // Counts every change of stored records (and every replacement of the
  // animations): a player made at another count plays stale states.
  unsigned GetRecordEdits() const { return m_nRecordEdits; }

  // Whether the document holds changes that no Save has written. New, a
  // successful Open and a successful Save clear it; the frame hears of every
  // change of it, for the title.
  bool IsModified() const override { return m_bModified; }
  void SetModifiedFlag(bool modified);

 private:
  // Clears and deletes every animation; no animation is current.
  void DeleteAnimations();
  // RegisterObjectsInAnimations without the announcement, for edits that
  // announce the objects they added themselves; true when a record was
  // added.
  bool AddSceneObjectsToAnimations();
  // RecordObjectPosition without the announcement.
  bool StoreObjectPosition(CQor3DObject* object);
  // The spots and steps of every animation, counted.
  size_t CountRecords() const;
  // A new scene in place of the old one, whose objects go with it.
  void ReplaceScene();
  void ResetPasteBuffer();
  void UpdatePanes(CPlorvaneDoc* doc);
  void BindAddCommands();
  void BindInitialAnimationCommand();
  // A nested animation object scaled and sized to the box of its animation
  // ("Initialize", else the first); without animations, or along an axis
  // without extent, the box is 0.5 wide around the origin.
  void FitToAnimationBounds(CQor3DObject* object);
  void BindAnimationCommands();
  // A play in progress stops, and the play button says so.
  void StopPlaying();
  // The index of the animation in the list; -1 when it is not there.
  int IndexOfAnimation(const CQor3DAnimation* animation) const;
  // The animation at the index becomes the current one, its initial
  // positions the selected sequence and the picture, within an edit.
  void MakeCurrent(int index);
  // The text of a ribbon edit, empty without it.
  wxString RibbonText(int id) const;
  // The window the document's file choosers belong to; null without one.
  wxWindow* DialogParent() const;
  // Creates an object of the type, lets before set it up, and adds it. The
  // object, or null when the scene makes none of that type.
  CQor3DObject* AddPrimitive(int typeCode, const std::function<void(CQor3DObject*)>& before = {});
  void OnAddPresetFilledCylinder();
  // The import file dialog; empty when cancelled.
  wxString ChooseImportFile();
  // The object the file gives (a document as a nested animation when asked),
  // not yet added; null when there is none. Why a file could not be read is
  // shown.
  CQor3DObject* ImportObject(const wxString& path, bool asDocument);
  void BindSelectedObjectCommands();
  void BindSnapCommands();
  void BindModelCommands();
  void SnapSelection(int code, bool x, bool y, bool z);
  // After an align: the selection's new positions recorded as a drag
  // records them, and the direction kept for Align.
  void AfterAlign(int direction);
  bool PropagatesPositions() const;
  // With Propagate Positions: the object's steps from the selected sequence
  // on (from the first while the initial positions are selected) become
  // moves to the values on the chosen axes.
  bool PropagateSnap(CDocumentEdit& edit, CQor3DObject* object, const bool axes[3], const double values[3]);
  // Writes a snap's values on the axes into the object's initial spot or its
  // step in the selected sequence (a step that turns or orbits only when
  // anyKind), and propagates them when asked. True when a record changed.
  bool WriteSnap(CDocumentEdit& edit, CQor3DObject* object, const bool axes[3], const double values[3],
                 bool anyKind, bool propagate);
  // While the animation plays a snap changes nothing and says so: true then.
  bool SnapRefused() const;
  // The selection's rows from the selected sequence on, when changed.
  void AnnounceSnap(CDocumentEdit& edit, const CTypedPtrArray<CPtrArray, CQor3DObject*>& selected,
                    bool changed);
  // The objects' places, kept by the edit before a snap moves them.
  static void KeepPlaces(CDocumentEdit& edit, const CTypedPtrArray<CPtrArray, CQor3DObject*>& selected);
  void BindUpdateRules();
  void OnUpdateInteractionMode(CCmdUI& ui, int mode);
  // Whether any target of the frame's routing (the document alone without
  // a frame) runs the command.
  bool IsCommandHandled(int id) const;
  // Makes the view's OpenGL context current, for operations that build or
  // delete display lists.
  void MakeViewCurrent();
  // After Group and Ungroup: the views and panes refresh, the first object
  // turns the camera to the front, and the counter rises.
  void AfterObjectsRegrouped(CDocumentEdit& edit);
  void AddSequenceCommands();
  // The "Selected Animation:" combo has a selected entry.
  bool HasSelectedAnimation() const;
  // The text of the ribbon's "Percentage:" edit.
  CString PercentText() const;
  // Inserts a sequence of the percent the "Percentage:" edit shows.
  void InsertWithShownPercent(bool atEnd);

  CScene* m_pScene = nullptr;
  int m_nInteractionMode = 1;
  CTypedPtrArray<CPtrArray, CQor3DAnimation*> m_arrAnimations;
  CQor3DAnimation* m_pCurrentAnimation = nullptr;
  int m_nSequenceIndex = -1;
  double m_dPastePosition[3] = {0, 0, 0};
  double m_dPasteSize[3] = {0, 0, 0};
  double m_dPasteRotation[3] = {0, 0, 0};
  double m_dPasteMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  int m_nObjectCounter = 1;
  int m_nLastSnap = 4;
  int m_nLastAlign = 5;
  bool m_bLastFlipAll = true;
  bool m_bInsertAtEnd = true;
  bool m_bPropagatePositionsOn = false;
  bool m_bPropagateRotationsOn = false;
  CDocumentFrame* m_pFrame = nullptr;
  unsigned m_nRecordEdits = 0;
  bool m_bModified = false;
  CSequenceColumns* m_pSequenceColumns = nullptr;
  double m_dPercent = 10.0;

  // ---- The open edit (CPlorvaneDocEdits.cpp) ----
  // The records FindSpot, FindStep and GetEditTarget find, to be written:
  // within the document, and through an edit that keeps them first.
  CQor3DAnimationInitialSpot* SpotToWrite(const CQor3DObject* object) const;
  CQor3DAnimationSimulStep* StepToWrite(int sequence, const CQor3DObject* object) const;
  CQor3DRecordTarget TargetToWrite(const CQor3DObject* object) const;
  // Whatever changed announces itself here: within an open edit it joins
  // the edit, otherwise it is an edit of its own.
  void Announce(const CDocumentChange& change);
  // What the document's edits ask of it (CEditedDocument).
  CQor3DAnimation* EditedAnimation() const override;
  int EditedSequence() const override;
  const CQor3DAnimationArray& EditedAnimations() const override;
  void KeepObjects(CEditedRecords& edited) override;
  void KeepLook(CEditedRecords& edited, CQor3DObject* object) override;
  void KeepPictures(CEditedRecords& edited) override;
  void RecordsPutBack(bool records, bool sequences) override;
  void AnimationsPutBack(const std::vector<CQor3DAnimation*>& list, CQor3DAnimation* current,
                         int sequence) override;
  void Publish(CDocumentChange change) override;
  // The scene's objects as the open edit kept them (null without an edit,
  // or before it kept them): what the edit takes away it holds there.
  CKeptObjects* KeptObjects() const;
  // The scene goes: the objects an edit holds go first, with it.
  void LetGoOfKeptObjects();
  // The object leaves the scene and its animations: held by the open edit
  // that kept the objects, deleted at once without one.
  void TakeAway(CQor3DObject* object);
  // What the object writes into a document.
  std::vector<unsigned char> LookOf(CQor3DObject* object) const;
  // The edits' bookkeeping: the open edit, what it kept, its change, and
  // the listeners.
  std::unique_ptr<CDocumentEdits> m_pEdits;
  std::weak_ptr<CKeptObjects> m_pKeptObjects;
  // What the sequence edits keep between commands: the copy buffer and
  // room for the next sequence's steps.
  std::unique_ptr<CSequenceEditing> m_pSequenceEditing;
};
