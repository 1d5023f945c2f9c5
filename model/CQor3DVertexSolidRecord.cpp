#include "CQor3DVertexSolidRecord.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "CArchive.h"
#include "CArchiveException.h"
#include "CException.h"
#include "CFile.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DObjectHost.h"
#include "CQor3DSharedLists.h"

namespace {

bool IsBackReference(int opcode) {
  return opcode == CQor3DGLCommand::kBackReference50 || opcode == CQor3DGLCommand::kBackReference100;
}

// Room made at once for the commands of a record, rather than growing the
// list step by step for a large model: a small count as it is, a large one
// no further than the rest of the data can hold (a command record is four
// bytes at least), so that a damaged count asks for nothing it cannot bring.
// Only a large count asks the file: the archive then gives back what it
// read ahead and reads it again, which a record of few commands would not
// repay (nor is a small one compared with a stored copy's bytes).
constexpr int kCountReservedUnasked = 16384;

std::size_t CommandRoom(CArchive& ar, int count) {
  if (count <= kCountReservedUnasked) return static_cast<std::size_t>(count);
  try {
    CFile* file = ar.GetFile();
    if (!file) return kCountReservedUnasked;
    const std::uint64_t length = file->GetLength();
    const std::uint64_t position = file->GetPosition();
    const std::uint64_t room = position < length ? (length - position) / 4 : 0;
    return static_cast<std::size_t>(std::min<std::uint64_t>(room, static_cast<std::uint64_t>(count)));
  } catch (CException&) {
    // A file that cannot tell (or seek): the list grows as it is read.
    return kCountReservedUnasked;
  }
}

// The recording, when the record's commands come next in the archive
// stored exactly as the recording's are (so that they read back as its
// commands): they are then taken from the archive in large pieces, not read
// one by one. Else null, with the archive where it was.
std::shared_ptr<const CQor3DSharedLists::Recording> TakeStoredCopy(
    CArchive& ar, CQor3DSharedLists& lists,
    const std::shared_ptr<const CQor3DSharedLists::Recording>& recording, int version) {
  const std::shared_ptr<const CQor3DSharedLists::StoredForm> form = lists.GetStoredForm(recording, version);
  // A bind stores a value the reader maps to a texture of this run (and a
  // record that embeds texture files stores one after it): bytes alike need
  // not bind alike, so such a record is read and mapped command by command.
  if (!form || form->bindsTexture) return nullptr;
  const std::vector<unsigned char>& expected = form->bytes;
  std::uint64_t start = 0;
  try {
    CFile* file = ar.GetFile();
    if (!file) return nullptr;
    start = file->GetPosition();
  } catch (CException&) {
    // A file that cannot tell where it is cannot be taken back either.
    return nullptr;
  }
  constexpr std::size_t kPiece = 64 * 1024;
  std::vector<unsigned char> piece(std::min(expected.size(), kPiece));
  for (std::size_t done = 0; done < expected.size();) {
    const UINT size = static_cast<UINT>(std::min(expected.size() - done, kPiece));
    if (ar.Read(piece.data(), size) != size || std::memcmp(piece.data(), expected.data() + done, size) != 0) {
      ar.GetFile()->Seek(static_cast<std::int64_t>(start), CFile::begin);
      return nullptr;
    }
    done += size;
  }
  return recording;
}

void EmptyGeometry(CQor3DObject& object) {
  object.ClearCommands();
  object.ShowRecordedCommands();
}

}  // namespace

int CQor3DVertexSolidRecord::TextureIndexOfBoundName(CQor3DObjectHost* scene, double value) {
  if (!scene || !(value >= 1.0) || value >= 4294967296.0) return -1;
  const GLuint name = static_cast<GLuint>(value);
  CTypedPtrArray<CPtrArray, UINT*>* ids = scene->GetTextureIds();
  for (int i = 0; i < ids->GetSize(); ++i) {
    const UINT* cell = ids->GetAt(i);
    if (cell && *cell == name) return i;
  }
  return -1;
}

double CQor3DVertexSolidRecord::SavedTextureName(int slot, double boundName) {
  return slot >= 0 ? static_cast<double>(slot) + 1.0 : boundName;
}

void CQor3DVertexSolidRecord::Write(CQor3DObject& object, CArchive& ar, CQor3DObjectHost* scene,
                                    bool embedTextures) {
  object.CQor3DObject::Save(kVersion, ar, scene);
  const CQor3DGLCommandArray& commands = object.ReadCommands();
  int count = 0;
  for (const CQor3DGLCommand* command : commands)
    if (command) ++count;
  ar << count;
  for (const CQor3DGLCommand* command : commands) {
    if (!command) continue;
    if (command->GetOpcode() != CQor3DGLCommand::kBindTexture) {
      command->Save(kVersion, ar);
      continue;
    }
    const int slot = TextureIndexOfBoundName(scene, command->GetA());
    CQor3DGLCommand saved(*command);
    saved.Set(saved.GetOpcode(), SavedTextureName(slot, command->GetA()), saved.GetB(), saved.GetC(),
              saved.GetD());
    saved.Save(kVersion, ar);
    if (embedTextures) object.WriteEmbeddedFile(kVersion, ar, slot, scene);
  }
}

void CQor3DVertexSolidRecord::Read(CQor3DObject& object, int version, CArchive& ar, CQor3DObjectHost* scene,
                                   bool resolveBackReferences, bool embeddedTextures) {
  if (version < 5) return;
  // A document's copies of one model hold the same commands: they draw one
  // recording of them, compiled for the first.
  CQor3DSharedLists* lists = scene ? scene->GetSharedLists() : nullptr;
  bool shared = false;
  // The whole record is read before anything is compiled: the embedded
  // files load textures, and texture calls made while a list is being
  // compiled would go into the list instead of creating the texture.
  std::vector<CQor3DGLCommand> commands;
  std::shared_ptr<const CQor3DSharedLists::Recording> recording;
  try {
    object.CQor3DObject::Load(version, ar, scene);
    shared = lists && object.GetGeometryDisplayList() != 0;
    int count = 0;
    ar >> count;
    if (count < 0) throw CArchiveException(CArchiveException::badIndex);
    const std::size_t room = CommandRoom(ar, count);
    // A record that holds the commands of a recording held already (a
    // further copy of a model) is compared with it as it is read, and none
    // of its commands is kept; the others are kept as they are read.
    CQor3DSharedLists::Candidates candidates;
    if (shared) candidates = lists->FindCandidates(static_cast<std::size_t>(count));
    // Records with back-references store other bytes than the commands; a
    // small record is compared as quickly command by command, without
    // asking the file where it is.
    if (!candidates.IsEmpty() && !resolveBackReferences && count > kCountReservedUnasked)
      recording = TakeStoredCopy(ar, *lists, candidates.GetFirst(), version);
    if (candidates.IsEmpty()) commands.reserve(room);
    // A copy taken whole has no command left to read.
    const int unread = recording ? 0 : count;
    // The commands of this record that were not themselves back-references,
    // in file order: what a back-reference's index counts.
    std::vector<CQor3DGLCommand> distinct;
    for (int i = 0; i < unread; ++i) {
      CQor3DGLCommand command;
      command.Load(version, ar);
      if (resolveBackReferences && IsBackReference(command.GetOpcode())) {
        const double index = std::trunc(command.GetA());
        if (!(index >= 0.0 && index < static_cast<double>(distinct.size())))
          throw CArchiveException(CArchiveException::badIndex);
        command = distinct[static_cast<size_t>(index)];
      } else if (resolveBackReferences) {
        distinct.push_back(command);
      }
      if (command.GetOpcode() == CQor3DGLCommand::kBindTexture) {
        const int index = embeddedTextures ? object.ReadEmbeddedFile(version, ar, scene) : -1;
        GLuint name = 0;
        // Without a texture of its own the command binds the picture the
        // document's texture section gives its saved value, else the value
        // itself.
        if (scene &&
            (scene->GetTextureGLName(index, &name) || scene->MapSavedTextureName(command.GetA(), &name)))
          command.Set(command.GetOpcode(), name, command.GetB(), command.GetC(), command.GetD());
      }
      if (!candidates.IsEmpty()) {
        if (candidates.Next(command)) continue;
        // The last recording in the running held the commands read before.
        commands.reserve(room);
        candidates.AppendMatched(commands);
      }
      commands.push_back(command);
    }
    if (!recording) recording = candidates.GetWhole();
  } catch (...) {
    EmptyGeometry(object);
    throw;
  }

  object.ClearCommands();
  if (shared) {
    try {
      if (!recording) recording = lists->HoldRecording(commands);
    } catch (...) {
      EmptyGeometry(object);
      throw;
    }
    if (recording) {
      object.DrawRecording(std::move(recording));
      return;
    }
  }
  CQor3DGLCommandArray& own = object.GetCommands();
  for (const CQor3DGLCommand& command : commands) own.Add(new CQor3DGLCommand(command));
  object.ShowRecordedCommands();
}
