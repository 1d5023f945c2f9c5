#pragma once

class CArchive;
class CQor3DObject;
class CQor3DObjectHost;

// The archive record of a vertex-defined solid: the base object record, the
// number of recorded commands and the commands themselves, which the object
// draws from vertex runs made once the record is read (never from a display
// list).
//
// Type code 9 follows every bind-texture command with the embedded file of
// the texture it binds. Type code 16 does so only in files before version 7,
// and in files of versions 5 to 7 it also stores back-references (opcodes 50
// and 100) to earlier commands of the same record.
class CQor3DVertexSolidRecord {
 public:
  // The version every solid is written with.
  static constexpr int kVersion = 13;

  // Writes the record. A bind-texture command is saved with the place of the
  // texture it binds in the scene's table (SavedTextureName), not with the
  // OpenGL name, which only this run of the program gave it. With
  // embedTextures, each bind-texture command is followed by the embedded file
  // of the scene's texture whose OpenGL name it binds; a name that no texture
  // of the table has gets the empty record.
  static void Write(CQor3DObject& object, CArchive& ar, CQor3DObjectHost* scene, bool embedTextures);

  // Reads a record of the given version (nothing below 5) and draws its
  // commands from vertex runs (CQor3DObject::ShowRecordedCommands),
  // replacing the commands the object had. Where the scene shares lists,
  // the object draws the scene's recording of its commands instead, the one
  // its other objects with the same commands draw (see
  // CQor3DObject::DrawRecording).
  // resolveBackReferences: opcodes 50 and 100 stand for a copy of an earlier
  // command of the record; embeddedTextures: an embedded texture file
  // follows each bind-texture command, whose value then becomes the OpenGL
  // name of the texture read. A bind-texture command without a texture of
  // its own binds what the scene makes of its saved value
  // (CQor3DObjectHost::MapSavedTextureName), else the value as stored.
  //
  // Any exception (archive errors, a back-reference to a command not read
  // yet, a negative count) leaves the object without commands and drawing
  // nothing, and passes on to the caller: the archive is no
  // longer in step with the records that follow.
  static void Read(CQor3DObject& object, int version, CArchive& ar, CQor3DObjectHost* scene,
                   bool resolveBackReferences, bool embeddedTextures);

  // The index of the first slot of the scene's texture table whose OpenGL
  // name is the one a bind-texture command with this value binds; -1 when
  // none has it (or there is no scene).
  static int TextureIndexOfBoundName(CQor3DObjectHost* scene, double value);
  // The value a bind-texture command is saved with: the texture's slot + 1,
  // the name a document's first picture gets when it is opened in a program
  // that has made no texture before, and so what older documents hold; a
  // name that no slot has (slot -1) is saved as it is.
  static double SavedTextureName(int slot, double boundName);
};
