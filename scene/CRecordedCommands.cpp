/*
 * Keeps a snapshot of an object's recorded command values, so they can be compared and restored
 * later, and flips the normals among them in place. A null command is kept as opcode -1 with zero
 * values, which Changed matches only against another null. PutBack and FlipNormals both end in
 * Show, which draws the commands again only once the object has a geometry display list.
 */
#include "CRecordedCommands.h"

#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "SameBits.h"

CRecordedCommands::CRecordedCommands(const CQor3DObject& object) {
  const CQor3DGLCommandArray& commands = object.GetCommands();
  m_values.reserve(static_cast<size_t>(commands.GetSize()));
  for (int i = 0; i < commands.GetSize(); ++i) {
    const CQor3DGLCommand* command = commands.GetAt(i);
    m_values.push_back(command ? Value{command->GetOpcode(), command->GetA(), command->GetB(),
                                       command->GetC(), command->GetD()}
                               : Value{-1, 0, 0, 0, 0});
  }
}

bool CRecordedCommands::Changed(const CQor3DObject& object) const {
  const CQor3DGLCommandArray& commands = object.GetCommands();
  // A different count means commands came or went, and that counts as a change.
  if (static_cast<size_t>(commands.GetSize()) != m_values.size()) return true;
  for (size_t i = 0; i < m_values.size(); ++i) {
    const CQor3DGLCommand* command = commands.GetAt(static_cast<int>(i));
    const Value& kept = m_values[i];
    if (!command) {
      if (kept.opcode != -1) return true;
      continue;
    }
    const double now[4] = {command->GetA(), command->GetB(), command->GetC(), command->GetD()};
    const double was[4] = {kept.a, kept.b, kept.c, kept.d};
    // The first command whose opcode or any of its four values differs reports a change.
    if (command->GetOpcode() != kept.opcode || !SameBits(now, was, 4)) return true;
  }
  return false;
}

bool CRecordedCommands::PutBack(CQor3DObject& object) const {
  CQor3DGLCommandArray& commands = object.GetCommands();
  if (static_cast<size_t>(commands.GetSize()) != m_values.size()) return false;
  // When nothing differs there is nothing to write or draw, so an unchanged object is not drawn
  // again.
  if (!Changed(object)) return true;
  for (size_t i = 0; i < m_values.size(); ++i)
    if (CQor3DGLCommand* command = commands.GetAt(static_cast<int>(i))) {
      const Value& kept = m_values[i];
      command->Set(kept.opcode, kept.a, kept.b, kept.c, kept.d);
    }
  Show(object);
  return true;
}

void CRecordedCommands::FlipNormals(CQor3DObject& object) {
  CQor3DGLCommandArray& commands = object.GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i) {
    CQor3DGLCommand* command = commands.GetAt(i);
    // Only normal commands change, and all four of their values are negated, the fourth too.
    if (command && command->GetOpcode() == CQor3DGLCommand::kNormal)
      command->Set(command->GetOpcode(), -command->GetA(), -command->GetB(), -command->GetC(),
                   -command->GetD());
  }
  Show(object);
}

void CRecordedCommands::Show(CQor3DObject& object) {
  if (object.GetGeometryDisplayList() == 0) return;
  object.ShowRecordedCommands();
  // An object that drew another object's list switches to its own geometry here, so the commands
  // just drawn stay with this object alone.
  if (!object.HasOwnGeometry() && object.GetAlternateDisplayList() != 0) object.SetOwnGeometry(TRUE);
}
