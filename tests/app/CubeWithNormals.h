#pragma once
// A model with normals of its own, and the normals an object records: what
// the Flip Normals commands change.

#include <vector>

#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"

// A cube from -1 to 1 as an OBJ file with face normals.
inline const char* const kCubeWithNormalsObj =
    "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
    "vn 0 0 -1\nvn 0 0 1\nvn 0 -1 0\nvn 0 1 0\nvn -1 0 0\nvn 1 0 0\n"
    "f 1//1 4//1 3//1 2//1\nf 5//2 6//2 7//2 8//2\nf 1//3 2//3 6//3 5//3\n"
    "f 4//4 8//4 7//4 3//4\nf 1//5 5//5 8//5 4//5\nf 2//6 3//6 7//6 6//6\n";

// The third value of each normal the object records, in order.
inline std::vector<double> Normals(CQor3DObject* object) {
  std::vector<double> values;
  const CQor3DGLCommandArray& commands = object->GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i)
    if (commands.GetAt(i)->GetOpcode() == CQor3DGLCommand::kNormal)
      values.push_back(commands.GetAt(i)->GetC());
  return values;
}
