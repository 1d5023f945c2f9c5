#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "CommandIds.h"
#include "DocumentFixture.h"
#include "MessageBoxRecorder.h"

namespace {

// Answers the file chooser from a list, one answer per question (cancel once
// the list is used up), and keeps the default names it was offered.
class ChooserScript {
 public:
  explicit ChooserScript(std::deque<std::string> answers)
      : m_answers(std::move(answers)),
        m_previous(CFileChooser::SetHandler([this](bool, const wxString& name) {
          m_offered.push_back(name.ToStdString());
          if (m_answers.empty()) return wxString();
          const wxString answer(m_answers.front());
          m_answers.pop_front();
          return answer;
        })) {}
  ~ChooserScript() { CFileChooser::SetHandler(m_previous); }
  ChooserScript(const ChooserScript&) = delete;
  ChooserScript& operator=(const ChooserScript&) = delete;

  const std::vector<std::string>& Offered() const { return m_offered; }

 private:
  std::deque<std::string> m_answers;
  std::vector<std::string> m_offered;
  CFileChooser::Handler m_previous;
};

}  // namespace

using DocShellTest = DocumentTest;

// A name typed without the extension is written with it; the file it would
// replace is asked about first, whoever answers the chooser.
TEST_F(DocShellTest, SaveAsAddsTheExtensionAndAsksBeforeReplacingTheFileBesideIt) {
  const std::string existing = File("name.3DQorAnimation");
  const std::string typed = existing.substr(0, existing.size() - std::string(".3DQorAnimation").size());
  const std::string existingName = std::filesystem::path(existing).filename().string();
  AddCube("Kept");
  ASSERT_TRUE(m_frame->GetDocShell()->SaveTo(existing));
  const std::vector<char> before = ReadBytes(existing);
  ASSERT_TRUE(m_frame->GetDocShell()->NewDocument());
  AddCube("New One");
  AddCube("New Two");

  // No: nothing is written, and the chooser asks again with the name it
  // would have replaced; cancelling there ends Save As.
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    ChooserScript chooser({typed});
    EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_SAVE_AS));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, (existingName + " already exists.\nDo you want to replace it?").c_str());
    EXPECT_EQ(boxes.Shown()[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(chooser.Offered(), (std::vector<std::string>{"Untitled", existingName}));
    EXPECT_EQ(ReadBytes(existing), before);
    EXPECT_TRUE(m_frame->GetDocShell()->GetPathName().empty());
    EXPECT_FALSE(std::filesystem::exists(typed));
  }

  // No, then another name: written there, with the extension, unasked.
  const std::string other = File("other.3DQorAnimation");
  const std::string otherTyped = other.substr(0, other.size() - std::string(".3DQorAnimation").size());
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    ChooserScript chooser({typed, otherTyped});
    EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(ReadBytes(existing), before);
    EXPECT_EQ(m_frame->GetDocShell()->GetPathName(), wxString(other));
    EXPECT_TRUE(m_frame->GetTitle().StartsWith(std::filesystem::path(other).filename().string() + " - "));
  }

  // Yes replaces it, and the document is bound to the file written.
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDYES);
    ChooserScript chooser({typed});
    EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_SAVE_AS));
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(m_frame->GetDocShell()->GetPathName(), wxString(existing));
    EXPECT_FALSE(std::filesystem::exists(typed));
  }
  EXPECT_EQ(ReadBytes(existing), ReadBytes(other));
  ASSERT_TRUE(m_frame->GetDocShell()->OpenDocumentFile(existing));
  EXPECT_EQ(m_doc->GetScene()->GetObjectList()->GetSize(), 2.0);

  // A name with an extension of its own keeps it; the file it names is
  // asked about just the same.
  const std::string text = File("notes.txt");
  WriteBytes(text, {'h', 'i'});
  {
    MessageBoxRecorder boxes;
    boxes.Answer(IDNO);
    ChooserScript chooser({text});
    EXPECT_TRUE(m_frame->RouteCommand(ID_FILE_SAVE_AS));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, (std::filesystem::path(text).filename().string() +
                                      " already exists.\nDo you want to replace it?")
                                         .c_str());
    EXPECT_EQ(ReadBytes(text), (std::vector<char>{'h', 'i'}));
    EXPECT_FALSE(std::filesystem::exists(text + ".3DQorAnimation"));
  }
}
