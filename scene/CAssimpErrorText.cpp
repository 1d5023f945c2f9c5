#include "CAssimpErrorText.h"

#include <cstring>
#include <string>

namespace {

// Texts of Assimp's (a part each holds) and what they mean for a person.
struct KnownText {
  const char* part;
  const char* meaning;
};

// The first that a text holds stands; the more particular come first.
const KnownText kKnownTexts[] = {
    {"Failed to determine STL storage representation", "it is neither a text nor a binary STL file"},
    {"Unable to open file", "the file cannot be opened"},
    {"File is empty", "the file is empty"},
    {"too small", "the file is too short to hold a model of its kind"},
    {"is a POINT but", "it holds points where faces were expected (the file is damaged)"},
    {"is a LINE but", "it holds lines where faces were expected (the file is damaged)"},
    {"contains no vertices", "a part of it holds no points (the file is cut short or damaged)"},
    {"contains no 3d data", "it holds no 3D geometry"},
    {"No suitable reader found", "what it holds is not a model of the kind its name says"},
    {"Validation failed", "what it holds does not fit together (the file is damaged)"},
};

// The reader's text on one short line: control bytes as spaces, and cut
// after 200 bytes.
std::string OneShortLine(const char* text) {
  std::string line(text, ::strnlen(text, 200));
  for (char& c : line)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  if (text[line.size()] != '\0') line += "...";
  return line;
}

}  // namespace

CString CAssimpErrorText::Describe(const char* path, const char* readerText) {
  const char* text = readerText ? readerText : "";
  CString sentence;
  for (const KnownText& known : kKnownTexts)
    if (std::strstr(text, known.part)) {
      sentence.Format("Cannot read the model file \"%s\": %s.", path, known.meaning);
      return sentence;
    }
  sentence.Format("Cannot read the model file \"%s\": the model reader cannot make sense of it.", path);
  if (*text) sentence.AppendFormat("\nWhat the reader found: %s", OneShortLine(text).c_str());
  return sentence;
}
