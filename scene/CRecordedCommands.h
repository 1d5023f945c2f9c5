#pragma once
// The drawing commands an object records (an imported model's), which a
// document writes with the object: their values kept, to be compared and
// written back, and the flip of the normals among them.

#include <vector>

class CQor3DObject;

class CRecordedCommands {
 public:
  // The values of the object's recorded commands as they are now.
  explicit CRecordedCommands(const CQor3DObject& object);
  // Whether the object's commands hold other values now than kept.
  bool Changed(const CQor3DObject& object) const;
  // Writes the values kept back into the object's commands and draws them
  // again. Commands that came or went since leave them as they are: false
  // then.
  bool PutBack(CQor3DObject& object) const;

  // Negates every recorded normal and draws the commands as the object's
  // own geometry (from vertex runs; see CQor3DObject::ShowRecordedCommands).
  // An object that showed another object's list (an imported model's
  // instance shows its template's, which every instance of the file shares)
  // shows its own from then on, so that the flip stays with the one object
  // whose records changed.
  static void FlipNormals(CQor3DObject& object);

 private:
  // The object's commands drawn again as its own, once it has a list.
  static void Show(CQor3DObject& object);

  struct Value {
    int opcode;
    double a, b, c, d;
  };
  std::vector<Value> m_values;
};
