// Who may write spots and steps. The document and its edits' bookkeeping
// find records to write in the model; every other file of app/ and grid/
// gets the records it writes from an edit (CDocumentEdit), which keeps them
// first, and reads them through const pointers. A record found in the model
// and held writable there (a pointer to a non-const spot or step bound from
// a model finder, or a finder's result written at once) would be written
// behind the edit's back: neither put back when the edit is dropped nor
// marked when it closes.
//
// The check reads the sources as text, statement by statement (comments and
// literals left out), so it is first shown on small cases of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The files that own the records' writing: the document's own sources and
// the edits' bookkeeping. The names are prefixes of file names in app/.
const char* const kOwners[] = {"CPlorvaneDoc", "CDocumentEdit", "CEditedRecords", "CSequenceEditing"};

// The folders whose files write through edits.
const char* const kWriters[] = {"app", "grid"};

struct Statement {
  int line = 0;
  std::string text;
};

// The text without comments and without the contents of string and
// character literals, with its line breaks kept, cut after every ';', '{'
// and '}' into statements whose white space is one blank.
std::vector<Statement> Statements(const std::string& source) {
  std::vector<Statement> statements;
  Statement current;
  int line = 1;
  bool blank = false;
  auto add = [&](char c) {
    if (c == '\n' || c == ' ' || c == '\t' || c == '\r') {
      blank = !current.text.empty();
      return;
    }
    if (current.text.empty()) current.line = line;
    if (blank) current.text += ' ';
    blank = false;
    current.text += c;
    if (c == ';' || c == '{' || c == '}') {
      statements.push_back(current);
      current = Statement();
    }
  };
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    const char next = i + 1 < source.size() ? source[i + 1] : '\0';
    if (c == '/' && next == '/') {
      while (i < source.size() && source[i] != '\n') ++i;
      --i;
      continue;
    }
    if (c == '/' && next == '*') {
      for (i += 2; i < source.size() && !(source[i] == '*' && i + 1 < source.size() && source[i + 1] == '/');
           ++i)
        if (source[i] == '\n') ++line;
      ++i;
      add(' ');
      continue;
    }
    if (c == '"' || c == '\'') {
      add(c);
      for (++i; i < source.size() && source[i] != c; ++i) {
        if (source[i] == '\\') ++i;
        if (i < source.size() && source[i] == '\n') ++line;
      }
      add(c);
      continue;
    }
    if (c == '\n') ++line;
    add(c);
  }
  if (!current.text.empty()) statements.push_back(current);
  return statements;
}

// Whether the statement holds a record of the model writable outside an
// edit: a pointer or reference to a non-const spot or step (or an auto one)
// bound from a model finder, or a finder's result written at once.
bool WritesAFoundRecord(const std::string& statement) {
  // Only statements that name a finder are looked at closely.
  static const std::regex finder(R"(\b(FindStep|FindSpot|GetStepAt|GetSpotAt)\s*\()");
  if (!std::regex_search(statement, finder)) return false;
  static const std::regex declared(
      R"((\bconst\s+)?\b(CQor3DAnimationSimulStep|CQor3DAnimationInitialSpot|auto)\s*([*&]?)\s*(const\s+)?)"
      R"(\w+\s*=([^=][\s\S]*))");
  static const std::regex writtenAtOnce(
      R"(\b(FindStep|FindSpot|GetStepAt|GetSpotAt)\s*\(([^()]|\([^()]*\))*\)\s*->\s*)"
      R"((Set\w*\s*\(|m_\w+\s*([-+*/]?=[^=]|\+\+|--)))");
  if (std::regex_search(statement, writtenAtOnce)) return true;
  for (std::sregex_iterator d(statement.begin(), statement.end(), declared), end; d != end; ++d) {
    const bool constant = (*d)[1].matched;
    const bool indirect = (*d)[3].length() > 0;
    // A named record held by value is a copy; an auto one is writable
    // unless it is a const pointer or reference.
    const bool writable = (*d)[2].str() == "auto" ? !(constant && indirect) : indirect && !constant;
    if (writable && std::regex_search((*d)[5].str(), finder)) return true;
  }
  return false;
}

std::string Read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

bool IsOwner(const std::string& name) {
  for (const char* owner : kOwners)
    if (name.rfind(owner, 0) == 0) return true;
  return false;
}

}  // namespace

TEST(RecordWritersTest, TheCheckFindsRecordsHeldWritableFromTheModelAndPassesReads) {
  const struct {
    const char* source;
    bool writes;
  } cases[] = {
      {"CQor3DAnimationSimulStep* step = listed && m_pSequence ? m_pSequence->FindStep(listed) : nullptr;",
       true},
      {"CQor3DAnimationInitialSpot* spot = object && m_pAnimation ?\n    m_pAnimation->FindSpot(object)\n"
       "    : nullptr;",
       true},
      {"for (int s = 0; s < n; ++s) { CQor3DAnimationSimulStep *step = animation->GetSequenceAt(s)->"
       "FindStep(o); }",
       true},
      {"if (CQor3DAnimationInitialSpot* spot = animation->GetSpotAt(i)) spot->m_x = 1;", true},
      {"auto* step = sequence->FindStep(object);", true},
      {"const auto step = sequence->FindStep(object);", true},
      {"CQor3DAnimationInitialSpot& spot = *animation->FindSpot(object);", true},
      {"Sequence(s)->FindStep(m_objects[1])->SetX(31 + s);", true},
      {"animation->FindSpot(Pick(objects, 2))->m_z += 1;", true},
      {"animation->FindSpot(a)->m_visible = false;", true},
      // Reads, and records the edit hands out.
      {"const CQor3DAnimationSimulStep* step = sequence->FindStep(object);", false},
      {"const auto* spot = animation.FindSpot(object);", false},
      {"const CQor3DAnimationInitialSpot& spot = *animation->FindSpot(object);", false},
      {"CQor3DAnimationSimulStep copy = *sequence->FindStep(object);", false},
      {"return sequence->FindStep(object);", false},
      {"EXPECT_EQ(animation->FindSpot(a)->m_sizeX, 6.0);", false},
      {"if (animation->FindSpot(a)->m_x == 2) Show();", false},
      {"CQor3DAnimationSimulStep* step = m_pEdit->Step(sequence, m_pObjects->GetAt(i));", false},
      {"CQor3DAnimationInitialSpot* spot = edit.Spot(object);", false},
      {"x = doc->FindStep(s, object)->GetX();", false},
      // Comments and texts are not code.
      {"// CQor3DAnimationSimulStep* step = sequence->FindStep(object);\nint a = 0;", false},
      {"/* animation->FindSpot(a)->m_x = 1; */ Use(\"FindStep(o)->SetX(1)\");", false},
  };
  for (const auto& c : cases) {
    bool writes = false;
    for (const Statement& statement : Statements(c.source)) writes |= WritesAFoundRecord(statement.text);
    EXPECT_EQ(writes, c.writes) << c.source;
  }
  // A finding names the line its statement starts on.
  const std::vector<Statement> statements =
      Statements("int a;\n/* two\nlines */\n  CQor3DAnimationSimulStep* step =\n  s->FindStep(o);\n");
  ASSERT_EQ(statements.size(), 2u);
  EXPECT_EQ(statements[1].line, 4);
  EXPECT_TRUE(WritesAFoundRecord(statements[1].text));
}

TEST(RecordWritersTest, OutsideTheDocumentAndItsEditsRecordsToWriteComeFromAnEdit) {
  const std::filesystem::path root(DROMLET_SOURCE_DIR);
  std::string findings;
  int files = 0;
  for (const char* folder : kWriters) {
    ASSERT_TRUE(std::filesystem::is_directory(root / folder)) << (root / folder);
    for (const auto& entry : std::filesystem::directory_iterator(root / folder)) {
      const std::string name = entry.path().filename().string();
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h") || IsOwner(name)) continue;
      ++files;
      for (const Statement& statement : Statements(Read(entry.path())))
        if (WritesAFoundRecord(statement.text))
          findings += std::string(folder) + "/" + name + ":" + std::to_string(statement.line) + ": " +
                      statement.text + "\n";
    }
  }
  EXPECT_GT(files, 0);
  EXPECT_EQ(findings, "") << "records found in the model and held writable outside an edit; get them from "
                             "the edit (CDocumentEdit::Spot, Step, TargetOf) or read them through const "
                             "pointers";
}
