// The enabling and check rules of the document's commands, asked by the
// frame's update pass for every ribbon element and menu item.

#include "CDocumentFrame.h"
#include "CPlorvaneDoc.h"
#include "CDocumentView.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CSceneSelectionCounts.h"
#include "CommandIds.h"

namespace {

// Commands that are enabled whatever the document holds. 5304 has no name:
// no handler and no ribbon or menu entry.
const int kAlwaysEnabled[] = {ID_ADD_PYRAMID,
                              ID_ADD_SPHERE,
                              ID_ADD_CUBE,
                              ID_ADD_CYLINDER,
                              5304,
                              ID_ADD_CONE,
                              ID_ADD_PRESET_FILLED_CYLINDER,
                              ID_ADD_IMPORT,
                              ID_ADD_IMPORT_PROP,
                              ID_CREATE_NEW_ANIMATION,
                              ID_COPY_CURRENT_ANIMATION,
                              ID_RENAME_ANIMATION,
                              ID_PLAY_ANIMATION_BUTTON,
                              ID_INSERT_SEQUENCE_BUTTON,
                              ID_DELETE_SEQUENCE_BUTTON,
                              ID_SET_PERCENTAGE_BUTTON,
                              ID_COPY_SEQUENCE_BUTTON,
                              ID_RENAME_ANIMATION_EDIT,
                              ID_SET_FRAMES_EDIT,
                              ID_SET_PERCENTAGE_EDIT,
                              ID_VIEW_RESET_FRONT,
                              ID_VIEW_RESET_BACK,
                              ID_VIEW_RESET_LEFT,
                              ID_VIEW_RESET_RIGHT,
                              ID_VIEW_RESET_TOP,
                              ID_BUTTON_OBJECTS,
                              ID_BUTTON_ANIMATIONS,
                              ID_ALIGN_TOP,
                              ID_ALIGN_BOTTOM,
                              ID_ALIGN_LEFT,
                              ID_ALIGN_RIGHT,
                              ID_ALIGN_FRONT,
                              ID_ALIGN_BACK,
                              ID_FLIP_NORMALS_ALL,
                              ID_FLIP_NORMALS_SOME,
                              ID_REPLACE_OBJECT,
                              ID_RESERVED_COMMAND,
                              ID_SHOW_MATRIX_BOX,
                              ID_ADD_OUTPUT_CONTAINER};

// Commands that need the scene's selected object: Replace with Import,
// Change Color, Align, Group, Grid Snap and the snaps along the axes.
const int kNeedSelection[] = {ID_BUTTON_REPLACE_W_IMPORT,
                              ID_BUTTON_CHANGE_COLOR,
                              ID_BUTTON_ALIGN,
                              ID_GROUP_SELECTION_BUTTON,
                              ID_GRID_SNAP_BUTTON,
                              ID_SNAP_X,
                              ID_SNAP_Y,
                              ID_SNAP_Z,
                              ID_SNAP_XY,
                              ID_SNAP_XYZ};

// The primitives and the group, whose faces take a texture of the table.
bool TakesTexture(int type) { return type == CQor3DTypeCode::kGroup || CQor3DTypeCode::IsPrimitive(type); }

// The kinds the OBJ export cannot write (and groups, by their flag too).
bool RefusedByExport(int type) {
  return type == CQor3DTypeCode::kGroup || CQor3DTypeCode::IsQuadric(type) ||
         CQor3DTypeCode::IsNestedAnimation(type);
}

}  // namespace

void CPlorvaneDoc::BindUpdateRules() {
  // A rule enables a command only while some target handles it: a button
  // whose command is not built yet stays disabled rather than doing nothing.
  auto rule = [this](void (CPlorvaneDoc::*handler)(CCmdUI&)) {
    return [this, handler](CCmdUI& ui) {
      (this->*handler)(ui);
      if (!IsCommandHandled(ui.GetID())) ui.Enable(false);
    };
  };
  for (int id : kAlwaysEnabled) AddUpdate(id, rule(&CPlorvaneDoc::OnUpdateAlwaysEnabled));
  for (int id : kNeedSelection) AddUpdate(id, rule(&CPlorvaneDoc::OnUpdateNeedsSelection));
  AddUpdate(ID_BUTTON_SET_TEXTURE, rule(&CPlorvaneDoc::OnUpdateTextureCommands));
  AddUpdate(ID_BUTTON_REMOVE_TEXTURE, rule(&CPlorvaneDoc::OnUpdateTextureCommands));
  AddUpdate(ID_BUTTON_FLIP_NORMALS, rule(&CPlorvaneDoc::OnUpdateFlipNormals));
  AddUpdate(ID_BUTTON_EXPORT_SELECTION, rule(&CPlorvaneDoc::OnUpdateExportSelection));
  AddUpdate(ID_UNGROUP_BUTTON, rule(&CPlorvaneDoc::OnUpdateUngroup));
  AddUpdate(ID_LABELS, rule(&CPlorvaneDoc::OnUpdateLabels));
  AddUpdate(ID_TOGGLE_FIT_TO_SIZE, rule(&CPlorvaneDoc::OnUpdateSceneFlag));
  AddUpdate(ID_PROPOGATE_POSITIONS_CHECK, rule(&CPlorvaneDoc::OnUpdatePropagatePositions));
  AddUpdate(ID_PRESERVE_ROTATION, rule(&CPlorvaneDoc::OnUpdatePropagateRotations));
  AddUpdate(ID_INTERACTION_MODE_1, rule(&CPlorvaneDoc::OnUpdateInteractionMode1));
  AddUpdate(ID_INTERACTION_MODE_2, rule(&CPlorvaneDoc::OnUpdateInteractionMode2));
  AddUpdate(ID_INTERACTION_MODE_3, rule(&CPlorvaneDoc::OnUpdateInteractionMode3));
  AddUpdate(ID_INTERACTION_MODE_4, rule(&CPlorvaneDoc::OnUpdateInteractionMode4));
  AddUpdate(ID_INTERACTION_MODE_5, rule(&CPlorvaneDoc::OnUpdateInteractionMode5));
  AddUpdate(ID_INTERACTION_MODE_6, rule(&CPlorvaneDoc::OnUpdateInteractionMode6));
}

bool CPlorvaneDoc::IsCommandHandled(int id) const {
  return m_pFrame ? m_pFrame->IsCommandHandled(id) : HasCommand(id);
}

void CPlorvaneDoc::OnUpdateAlwaysEnabled(CCmdUI& ui) { ui.Enable(true); }

void CPlorvaneDoc::OnUpdateNeedsSelection(CCmdUI& ui) { ui.Enable(m_pScene->GetSelectedObject() != nullptr); }

void CPlorvaneDoc::OnUpdateTextureCommands(CCmdUI& ui) {
  CQor3DObject* selected = m_pScene->GetSelectedObject();
  ui.Enable(selected && TakesTexture(selected->GetTypeCode()));
}

void CPlorvaneDoc::OnUpdateFlipNormals(CCmdUI& ui) {
  CQor3DObject* selected = m_pScene->GetSelectedObject();
  ui.Enable(selected && selected->GetTypeCode() == CQor3DTypeCode::kVertexSolid);
}

void CPlorvaneDoc::OnUpdateExportSelection(CCmdUI& ui) {
  // Asked on every idle round: the scene's counts, not a walk of the objects.
  CSceneSelectionCounts& counts = m_pScene->GetSelectionCounts();
  ui.Enable(counts.GetSelectedCount() > 0 && counts.GetSelectedGroups() == 0 &&
            !counts.AnySelectedOfKind(RefusedByExport));
}

void CPlorvaneDoc::OnUpdateUngroup(CCmdUI& ui) {
  CQor3DObject* selected = m_pScene->GetSelectedObject();
  ui.Enable(selected && selected->IsGroup());
}

void CPlorvaneDoc::OnUpdateLabels(CCmdUI& ui) {
  ui.Enable(true);
  ui.SetCheck(m_pScene->GetShowLabels() ? 1 : 0);
}

void CPlorvaneDoc::OnUpdateSceneFlag(CCmdUI& ui) {
  ui.Enable(true);
  ui.SetCheck(m_pScene->GetFitModelToSize() ? 1 : 0);
}

void CPlorvaneDoc::OnUpdatePropagatePositions(CCmdUI& ui) {
  ui.Enable(true);
  ui.SetCheck(GetView() && m_bPropagatePositionsOn ? 1 : 0);
}

void CPlorvaneDoc::OnUpdatePropagateRotations(CCmdUI& ui) {
  ui.Enable(true);
  ui.SetCheck(GetView() && m_bPropagateRotationsOn ? 1 : 0);
}

void CPlorvaneDoc::OnUpdateInteractionMode(CCmdUI& ui, int mode) {
  ui.Enable(true);
  ui.SetCheck(m_nInteractionMode == mode ? 1 : 0);
}
