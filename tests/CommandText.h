#pragma once
// Recorded commands as text ("opcode(a,b,c,d) ..."), for comparing what the
// command player hands on with what a test expects.

#include <sstream>
#include <string>
#include <vector>

#include "CQor3DGLCommand.h"

inline std::string Described(const std::vector<CQor3DGLCommand>& commands) {
  std::ostringstream text;
  for (const CQor3DGLCommand& command : commands)
    text << command.GetOpcode() << '(' << command.GetA() << ',' << command.GetB() << ',' << command.GetC()
         << ',' << command.GetD() << ") ";
  return text.str();
}
