/*
 * Turns recorded commands into vertex runs, keeping null in place of runs without steps, so
 * drawing only tests for null before handing runs to the drawer.
 */
#include "CQor3DRecordedGeometry.h"

#include "CQor3DVertexRunConverter.h"
#include "CQor3DVertexRunDrawer.h"

std::shared_ptr<const CQor3DVertexRuns> CQor3DRecordedGeometry::RunsOf(const CQor3DGLCommandArray& commands) {
  std::shared_ptr<const CQor3DVertexRuns> runs = CQor3DVertexRunConverter::Convert(commands);
  return runs->GetSteps().empty() ? nullptr : runs;
}

void CQor3DRecordedGeometry::SetRuns(std::shared_ptr<const CQor3DVertexRuns> runs) {
  // A null argument and runs with no step both leave null.
  m_runs = runs && !runs->GetSteps().empty() ? std::move(runs) : nullptr;
}

void CQor3DRecordedGeometry::DrawRuns() const {
  if (m_runs) CQor3DVertexRunDrawer::Draw(*m_runs);
}

void CQor3DRecordedGeometry::DrawAlternateRuns() const {
  if (m_alternateRuns) CQor3DVertexRunDrawer::Draw(*m_alternateRuns);
}
