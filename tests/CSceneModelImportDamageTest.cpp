/*
 * Feeds damaged model files through CScene::ImportFile and through the checks that guard each
 * reader. Every import must return an object, and a cube must carry a reason, with no crash and no
 * value that is infinite or not a number. The fixture gives each test a folder named after it and
 * removes it afterwards. ImportDamaged builds cut and overwritten copies of one sound file, writes
 * each under its own name and checks the instance and every loaded template with ExpectFinite. The
 * other tests feed single checks (CLib3dsImportPath, CColladaCheck, CDxfCheck, CAssimpErrorText)
 * tables of inputs with the exact reason each should give, then import one refused file to see
 * that reason wrapped in the scene's sentence naming the file.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CAssimpErrorText.h"
#include "CColladaCheck.h"
#include "CDxfCheck.h"
#include "CLib3dsImportPath.h"
#include "CQor3DGLCommand.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"
#include "ModelFileFixtures.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Copies the characters byte for byte, with no terminating zero, so a text fixture and a binary
// one can be damaged the same way.
Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Reads the whole file in binary mode; a file that cannot be opened yields an empty vector, which
// ImportDamaged then refuses with its first assertion.
Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every value an object hands on (commands, sizes) is a finite number.
void ExpectFinite(CQor3DObject* object, const std::string& what) {
  // The remembered sizes are checked beside the current ones. Because ASSERT_TRUE sits in a
  // helper, a failure returns from this helper only and the calling test goes on.
  for (double v : {object->GetSizeX(), object->GetSizeY(), object->GetSizeZ(), object->GetRememberedSizeX(),
                   object->GetRememberedSizeY(), object->GetRememberedSizeZ()})
    ASSERT_TRUE(std::isfinite(v)) << what;
  // All four operands of every command are checked whatever its opcode, so operands an opcode
  // leaves unused must be finite too.
  const CQor3DGLCommandArray& commands = object->GetCommands();
  for (int i = 0; i < commands.GetSize(); ++i) {
    const CQor3DGLCommand* c = commands[i];
    ASSERT_TRUE(std::isfinite(c->GetA()) && std::isfinite(c->GetB()) && std::isfinite(c->GetC()) &&
                std::isfinite(c->GetD()))
        << what << " command " << i;
  }
}

// Damaged copies of each format: cut at a spread of lengths, and with bytes
// overwritten at random places. Each import gives an instance or a cube with
// a reason; nothing crashes and no value is infinite or not a number.
class CSceneModelImportDamageTest : public GLTest {
 protected:
  // The folder name carries the running test's name, so tests never write into one another's
  // folders.
  void SetUp() override {
    GLTest::SetUp();
    m_folder = TestFolder(std::string("model-damage-") +
                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  // Removes the folder with every variant written into it before the GL fixture is torn down.
  void TearDown() override {
    std::filesystem::remove_all(m_folder);
    GLTest::TearDown();
  }

  // Builds 51 variants of one sound file and imports each in turn. There are ten cuts at the
  // listed fractions, one copy missing only its last byte, and forty copies with one to four bytes
  // overwritten.
  void ImportDamaged(const Bytes& sound, const std::string& extension) {
    // The overwritten copies pick positions modulo the size, which needs at least one byte.
    ASSERT_FALSE(sound.empty());
    std::vector<Bytes> variants;
    // Each fraction of the size is truncated to whole bytes: a 1000-byte file gives cuts of 0, 250
    // and 500 bytes at 0.0, 0.25 and 0.5, and the 0.0 cut is an empty file.
    for (double fraction : {0.0, 0.02, 0.1, 0.25, 0.4, 0.5, 0.6, 0.75, 0.9, 0.97})
      variants.emplace_back(sound.begin(), sound.begin() + static_cast<long>(sound.size() * fraction));
    // A cut of one byte finds readers that trust a file to run to the length it announces.
    variants.emplace_back(sound.begin(), sound.end() - 1);
    // A fixed seed makes the damaged copies the same on every run, so a failing variant can be
    // rebuilt from the index in its file name.
    std::mt19937 random(20261212);
    for (int round = 0; round < 40; ++round) {
      Bytes damaged = sound;
      // Rounds cycle through 1, 2, 3 and 4 hits. Rounds 0, 3, 6 and so on write 0xFF, which tends
      // to make huge counts and lengths; the other rounds write random bytes.
      const int hits = 1 + round % 4;
      for (int h = 0; h < hits; ++h) {
        // Positions are drawn anew for each hit, so two hits can land on the same byte.
        const size_t at = random() % damaged.size();
        damaged[at] = round % 3 == 0 ? 0xFF : static_cast<unsigned char>(random());
      }
      variants.push_back(damaged);
    }
    // One scene serves every variant. Each variant has its own path, so the path-keyed cache never
    // hands one variant the template of another, while the loaded list keeps growing.
    CScene scene;
    for (size_t i = 0; i < variants.size(); ++i) {
      const std::string path = m_folder + "v" + std::to_string(i) + "." + extension;
      WriteBytes(path, variants[i]);
      // Even variants import with mode 0 and odd ones with 777, so the normal treatment of 777
      // also meets damaged input.
      std::unique_ptr<CQor3DObject> object(scene.ImportFile(path.c_str(), static_cast<int>(i % 2) * 777));
      ASSERT_TRUE(object) << path;
      // Only a cube must carry a reason; any other type code counts as a readable import and is
      // checked for finite values alone.
      if (object->GetTypeCode() == CQor3DTypeCode::kCube) {
        EXPECT_FALSE(scene.GetLastImportError().IsEmpty()) << path;
      }
      ExpectFinite(object.get(), path);
      // Rechecks every template loaded so far, not only the newest one.
      for (double t = 0; t < scene.GetLoadedObjectList()->GetSize(); ++t)
        ExpectFinite(scene.GetLoadedObjectList()->GetAt(t), path);
    }
  }

  std::string m_folder;
};

// The cube's OBJ file reads its materials from cube.mtl beside it, so material reading stays in
// the path while the OBJ copies are damaged.
TEST_F(CSceneModelImportDamageTest, Obj) {
  WriteText(m_folder + "cube.mtl", WoodMtl());
  ImportDamaged(ToBytes(CubeObj()), "obj");
}
// Text and binary STL share one extension, so the reader must tell them apart by their bytes even
// when those bytes are damaged.
TEST_F(CSceneModelImportDamageTest, AsciiStl) { ImportDamaged(ToBytes(AsciiStl()), "stl"); }
TEST_F(CSceneModelImportDamageTest, BinaryStl) { ImportDamaged(BinaryStl(), "stl"); }
TEST_F(CSceneModelImportDamageTest, Collada) { ImportDamaged(ToBytes(TranslatedCollada()), "dae"); }
TEST_F(CSceneModelImportDamageTest, Dxf) { ImportDamaged(ToBytes(FlatDxf()), "dxf"); }

// The same file name is rewritten on the second pass. ImportDamaged makes a new scene each time,
// so the pass with nodes cannot be served templates cached by the pass without them.
TEST_F(CSceneModelImportDamageTest, ThreeDs) {
  for (bool nodes : {false, true}) {
    ThreeDsOptions options;
    options.nodes = nodes;
    ASSERT_TRUE(WriteThreeDs(m_folder + "sound.3ds", options));
    ImportDamaged(FileBytes(m_folder + "sound.3ds"), "3ds");
  }
}

// A single coordinate made infinite must refuse the whole file with a reason.
TEST_F(CSceneModelImportDamageTest, ThreeDsNonFiniteCoordinates) {
  ASSERT_TRUE(WriteThreeDs(m_folder + "sound.3ds"));
  Bytes bytes = FileBytes(m_folder + "sound.3ds");
  // The second point's x, the float 2.0, becomes infinity.
  const unsigned char two[4] = {0x00, 0x00, 0x00, 0x40};
  bool replaced = false;
  // Only the first match is replaced; the loop relies on the first four bytes equal to 2.0 being
  // the second point's x, as the fixture writes it.
  for (size_t i = 0; i + 4 <= bytes.size() && !replaced; ++i) {
    if (std::equal(two, two + 4, bytes.begin() + static_cast<long>(i))) {
      const unsigned char infinity[4] = {0x00, 0x00, 0x80, 0x7F};
      std::copy(infinity, infinity + 4, bytes.begin() + static_cast<long>(i));
      replaced = true;
    }
  }
  // Fails at once if the fixture's layout holds no 2.0, rather than testing an unchanged file.
  ASSERT_TRUE(replaced);
  WriteBytes(m_folder + "inf.3ds", bytes);
  CScene scene;
  std::unique_ptr<CQor3DObject> object(scene.ImportFile((m_folder + "inf.3ds").c_str(), 0));
  EXPECT_EQ(object->GetTypeCode(), 4);
  EXPECT_FALSE(scene.GetLastImportError().IsEmpty());
}

TEST_F(CSceneModelImportDamageTest, ObjNonFiniteCoordinates) {
  CScene scene;
  // 1e39 lies beyond the range of a float, and nan is a literal the reader may parse. Either
  // outcome passes: a cube with a reason, or a model whose values are all finite.
  WriteText(m_folder + "inf.obj", "v 0 0 0\nv 1e39 0 0\nv 0 1 nan\nf 1 2 3\n");
  std::unique_ptr<CQor3DObject> object(scene.ImportFile((m_folder + "inf.obj").c_str(), 0));
  ASSERT_TRUE(object);
  if (object->GetTypeCode() == CQor3DTypeCode::kCube) {
    EXPECT_FALSE(scene.GetLastImportError().IsEmpty());
  }
  ExpectFinite(object.get(), "inf.obj");
}

// The chunk check runs on bytes alone, before lib3ds sees them. Byte 2 is the low byte of the main
// chunk's length and byte 8 that of the inner chunk's, which is what the damaged copies change.
TEST(CLib3dsChunkCheck, RefusesChunksThatDoNotFit) {
  // A main chunk of 12 bytes holding one empty chunk of length 6: sound.
  const Bytes sound = {0x4D, 0x4D, 12, 0, 0, 0, 0x3D, 0x3D, 6, 0, 0, 0};
  // An empty string means the chunks fit; any text is the reason they do not.
  EXPECT_TRUE(CLib3dsImportPath::CheckChunks(sound).IsEmpty());
  Bytes zero = sound;
  zero[8] = 0;  // a length of 0 would make lib3ds loop for ever
  EXPECT_FALSE(CLib3dsImportPath::CheckChunks(zero).IsEmpty());
  Bytes longer = sound;
  longer[2] = 40;  // past the end of the file
  EXPECT_FALSE(CLib3dsImportPath::CheckChunks(longer).IsEmpty());
  // Four bytes cannot hold the six-byte header of the main chunk (two for the id, four for the
  // length).
  EXPECT_FALSE(CLib3dsImportPath::CheckChunks(Bytes(sound.begin(), sound.begin() + 4)).IsEmpty());
}

// lib3ds puts each node under the parent its header names as it reads it,
// recursing into the nodes that name it: parents named in a loop, or a
// node named its own parent, recursed until the stack ran out (found by
// fuzzing). Such files are refused with the reason before lib3ds sees them.
TEST_F(CSceneModelImportDamageTest, ThreeDsNodesThatAreTheirOwnParentsAreRefused) {
  ThreeDsOptions options;
  options.nodes = true;
  ASSERT_TRUE(WriteThreeDs(m_folder + "sound.3ds", options));
  const Bytes sound = FileBytes(m_folder + "sound.3ds");
  // The parent number in the header chunk of the node of that name.
  auto parentAt = [&](const std::string& name) {
    const Bytes header = {0x10, 0xB0};
    const Bytes named(name.c_str(), name.c_str() + name.size() + 1);
    // The bound keeps the chunk header, the name and the six bytes after it inside the file before
    // they are compared.
    for (size_t i = 0; i + 6 + named.size() + 6 <= sound.size(); ++i)
      if (std::equal(header.begin(), header.end(), sound.begin() + static_cast<long>(i)) &&
          std::equal(named.begin(), named.end(), sound.begin() + static_cast<long>(i + 6)))
        return i + 6 + named.size() + 4;
    // A missing node records a failure but returns offset 0, so the test reports it instead of
    // stopping inside the lambda.
    ADD_FAILURE() << "no header for " << name;
    return size_t{0};
  };
  const size_t dummy = parentAt("$$$DUMMY");
  const size_t box = parentAt("box");
  ASSERT_EQ(sound[box], 0);  // the box under the dummy, node 0
  EXPECT_TRUE(CLib3dsImportPath::CheckChunks(sound).IsEmpty());
  // Each row writes one parent number that closes a loop. The box made its own parent sets the
  // box's parent to 1; the dummy under the box sets the dummy's parent to 1 while the box stays
  // under node 0.
  const struct {
    const char* name;
    size_t at;
    unsigned char parent;
  } rows[] = {{"the box its own parent", box, 1}, {"the dummy under the box", dummy, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Bytes looped = sound;
    // The parent number is written as two bytes, low byte first, with the high byte cleared.
    looped[row.at] = row.parent;
    looped[row.at + 1] = 0;
    WriteBytes(m_folder + "loop.3ds", looped);
    CScene scene;
    // Each row imports with a fresh scene, so the second row is read from disk and not from the
    // first row's scene.
    std::unique_ptr<CQor3DObject> object(scene.ImportFile((m_folder + "loop.3ds").c_str(), 0));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetTypeCode(), 4);
    // The lib3ds path words its sentence as a 3DS file, while the Assimp path in the later tests
    // says model file.
    EXPECT_EQ(scene.GetLastImportError(),
              CString(("Cannot read the 3DS file \"" + m_folder +
                       "loop.3ds\": its nodes name one another as parents in a loop.")
                          .c_str()));
  }
}

// Assimp's COLLADA reader trusts the file's arrays and index lists: it read
// through a null pointer for an array whose count said 0, and asked for
// gigabytes for an index that was no number (both found by fuzzing).
TEST_F(CSceneModelImportDamageTest, ColladaArraysAndIndicesAreCheckedBeforeAssimpReadsThem) {
  const std::string sound = TranslatedCollada();
  // Replaces the first occurrence of one piece of the sound COLLADA text, so that each row differs
  // from the sound file by exactly one edit.
  auto changed = [&](const std::string& from, const std::string& to) {
    std::string text = sound;
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // The untouched file must pass, so the reason in each row comes from its single edit.
  EXPECT_TRUE(CColladaCheck::Check(ToBytes(sound)).IsEmpty());
  // The rows cover a count of 0 over nine values, a count above what is held, a value that is not
  // a number, an accessor running past its array, an index that is not a whole number, and an
  // array with no count attribute.
  const struct {
    std::string text;
    const char* reason;
  } rows[] = {
      {changed("count=\"9\"", "count=\"0\""),
       "the array \"tri-pos-array\" says it holds 0 values but holds 9"},
      {changed("0 0 0 2 0 0 0 2 1", "0 0 0 2 0 0 0 2"),
       "the array \"tri-pos-array\" says it holds 9 values but holds 8"},
      {changed("0 0 0 2 0 0 0 2 1", "0 0 0 2 0 0 0 2 x"),
       "the array \"tri-pos-array\" holds something that is not a number"},
      {changed("count=\"3\" stride=\"3\"", "count=\"4\" stride=\"3\""),
       "an accessor reads past the end of the array \"tri-pos-array\""},
      {changed("<p>0 1 2</p>", "<p>0 1 \xff</p>"),
       "an index list holds something that is not a whole number"},
      {changed("count=\"9\"", "cout=\"9\""),
       "the array \"tri-pos-array\" does not say how many values it holds"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.reason);
    // The check gives the bare reason; the scene adds the file name and a full stop around it, as
    // the import below shows.
    EXPECT_EQ(CColladaCheck::Check(ToBytes(row.text)), CString(row.reason));
  }
  // The count of 0 is the row that made Assimp read through a null pointer, so it is the one that
  // goes through a whole import.
  WriteText(m_folder + "empty-array.dae", rows[0].text);
  CScene scene;
  std::unique_ptr<CQor3DObject> object(scene.ImportFile((m_folder + "empty-array.dae").c_str(), 0));
  ASSERT_TRUE(object);
  EXPECT_EQ(object->GetTypeCode(), 4);
  EXPECT_EQ(scene.GetLastImportError(), CString(("Cannot read the model file \"" + m_folder +
                                                 "empty-array.dae\": " + rows[0].reason + ".")
                                                    .c_str()));
}

// Exporters under a comma locale write decimal commas ("34,693176"), which
// Assimp reads: the check takes every number Assimp takes, as a whole token,
// and the model imports as it would with decimal points.
TEST_F(CSceneModelImportDamageTest, ColladaNumbersAreTakenAsAssimpTakesThem) {
  const std::string pointed = TranslatedCollada();
  // Replaces the array's last value, the ninth, so each token is read as a number of the position
  // array and nothing else changes.
  auto withLast = [&](const std::string& value) {
    std::string text = pointed;
    const std::string last = "0 0 0 2 0 0 0 2 1";
    return text.replace(text.find(last), last.size(), "0 0 0 2 0 0 0 2 " + value);
  };
  // These are accepted as whole tokens: a decimal comma, a sign followed by a comma, a trailing
  // point, signed and capital exponents, a leading point, nan and a signed infinity.
  for (const char* number : {"34,693176", "-,5", "2.", "+1e-3", "1E+2", ".5", "nan", "-Infinity"}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(CColladaCheck::Check(ToBytes(withLast(number))), CString());
  }
  // These are refused: a dangling comma or exponent, a lone comma or sign, two decimal points, a
  // hexadecimal prefix, and a shortened word.
  for (const char* junk : {"1,", "1e", ",", "1.5.5", "0x10", "-", "infinit"}) {
    SCOPED_TRACE(junk);
    EXPECT_EQ(CColladaCheck::Check(ToBytes(withLast(junk))),
              CString("the array \"tri-pos-array\" holds something that is not a number"));
  }

  // Both files differ in the last value alone, so equal vertex lists show the comma read as the
  // decimal point.
  WriteText(m_folder + "pointed.dae", withLast("1.5"));
  WriteText(m_folder + "commas.dae", withLast("1,5"));
  CScene scene;
  std::unique_ptr<CQor3DObject> byPoint(scene.ImportFile((m_folder + "pointed.dae").c_str(), 0));
  std::unique_ptr<CQor3DObject> byComma(scene.ImportFile((m_folder + "commas.dae").c_str(), 0));
  ASSERT_TRUE(byPoint && byComma);
  EXPECT_EQ(byComma->GetTypeCode(), CQor3DTypeCode::kVertexSolid) << scene.GetLastImportError().GetString();
  auto vertices = [](const CQor3DObject& object) {
    std::vector<double> values;
    for (const CQor3DGLCommand* command : object.ReadCommands())
      if (command->GetOpcode() == CQor3DGLCommand::kVertex)
        values.insert(values.end(), {command->GetA(), command->GetB(), command->GetC()});
    return values;
  };
  // Guards against two empty lists comparing equal.
  EXPECT_FALSE(vertices(*byComma).empty());
  EXPECT_EQ(vertices(*byComma), vertices(*byPoint));
}

// A drawing of many faces, as exporters write one: a header section, then
// the faces, a line pair each, with CR LF line breaks when asked.
std::string ManyFacesDxf(int faces, const char* lineBreak = "\n") {
  // The header section holds the version variable; the faces go into the ENTITIES section.
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
  for (int f = 0; f < faces; ++f) {
    const std::string x = std::to_string(f) + ".0", x1 = std::to_string(f + 1) + ".0";
    text += "0\n3DFACE\n8\n0\n10\n" + x + "\n20\n0.0\n30\n0.0\n11\n" + x1 + "\n21\n0.0\n31\n0.0\n12\n" + x1 +
            "\n22\n1.0\n32\n0.5\n13\n" + x + "\n23\n1.0\n33\n0.5\n";
  }
  text += "0\nENDSEC\n0\nEOF\n";
  // Line feeds are kept as they are; any other break replaces every line feed in turn.
  if (std::string(lineBreak) == "\n") return text;
  std::string crlf;
  for (char c : text) crlf += c == '\n' ? std::string(lineBreak) : std::string(1, c);
  return crlf;
}

// Counts the ends of triangle and polygon blocks. The whole-drawing rows expect 120 for 60 faces,
// so each four-cornered face ends two blocks.
int CountFaces(const CQor3DObject& object) {
  int faces = 0;
  for (const CQor3DGLCommand* command : object.ReadCommands())
    if (command->GetOpcode() == CQor3DGLCommand::kEndTriangles ||
        command->GetOpcode() == CQor3DGLCommand::kEndPolygon)
      ++faces;
  return faces;
}

// The text of a drawing up to (not into) the n-th line.
std::string FirstLines(const std::string& text, int lines) {
  // Each step moves past the next line feed, so the result holds the first n lines with their
  // breaks.
  size_t at = 0;
  for (int i = 0; i < lines; ++i) at = text.find('\n', at) + 1;
  return text.substr(0, at);
}

// The text with the line break after the n-th line lost.
std::string Joined(const std::string& text, int line) {
  // Erases the line feed that ends the given line, so that line and the next become one.
  std::string joined = text;
  joined.erase(FirstLines(text, line).size() - 1, 1);
  return joined;
}

TEST(CDxfCheckTest, AWholeDrawingPassesAndADamagedOneIsNamedForWhatIsWrong) {
  // Three faces make 102 lines: 14 of header, 84 of faces and 4 to close.
  const std::string whole = ManyFacesDxf(3);
  const std::string notNumber =
      "it is not a sound DXF drawing: a line that should hold a group code (a whole number) "
      "holds something else";
  const struct {
    const char* name;
    std::string text;
    std::string reason;
  } rows[] = {
      {"whole", whole, ""},
      {"CR LF line breaks", ManyFacesDxf(3, "\r\n"), ""},
      {"a byte-order mark, padded codes and lines after the end mark",
       "\xEF\xBB\xBF  0\nSECTION\n  2\nENTITIES\n -1\nx\n0\nENDSEC\n0\nEOF\n\n999\n", ""},
      {"cut inside its last section", FirstLines(whole, 40),
       "it is not a complete DXF drawing: the file ends before its last section is closed"},
      {"cut after a group code", FirstLines(whole, 41),
       "it is not a complete DXF drawing: the file ends before the drawing's end mark (EOF)"},
      {"no end mark", whole.substr(0, whole.size() - 6),
       "it is not a complete DXF drawing: the file ends without the drawing's end mark (EOF)"},
      {"a line break lost", Joined(whole, 20), notNumber + " (line 21)"},
      {"a group code that is a word", "0\nSECTION\nX\nENTITIES\n0\nENDSEC\n0\nEOF\n",
       notNumber + " (line 3)"},
      {"an end mark inside a section", "0\nSECTION\n2\nENTITIES\n0\nEOF\n",
       "it is not a complete DXF drawing: it ends before its last section is closed (line 6)"},
      {"a section inside a section", "0\nSECTION\n0\nSECTION\n0\nENDSEC\n0\nEOF\n",
       "it is not a sound DXF drawing: a section opens before the one before it is closed (line 4)"},
      {"a section closed twice", "0\nSECTION\n0\nENDSEC\n0\nENDSEC\n0\nEOF\n",
       "it is not a sound DXF drawing: a section is closed that was never opened (line 6)"},
      {"an end mark alone", "0\nEOF\n", "it is not a DXF drawing: it holds no section"},
      {"empty", "", "the file is empty"},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22),
       "it is a binary DXF drawing, which this program does not read"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A row with an empty reason expects the check to return an empty string.
    EXPECT_EQ(CDxfCheck::Check(ToBytes(row.text)), CString(row.reason.c_str()));
  }
}

// A damaged model is refused with what is wrong with it, in the program's
// words and naming the file, never imported as a silent fragment; a whole
// drawing still imports whole.
TEST_F(CSceneModelImportDamageTest, ADamagedModelIsRefusedWithWhatIsWrongInThePersonsWords) {
  // Sixty faces make 1702 lines, enough for the cut and the lost break to fall deep in the
  // entities.
  const std::string whole = ManyFacesDxf(60);
  const std::string lostBreak = Joined(whole, 300);
  const struct {
    const char* file;
    std::string text;
    const char* reason;  // null: imported whole
  } rows[] = {
      {"whole.dxf", whole, nullptr},
      {"whole-crlf.dxf", ManyFacesDxf(60, "\r\n"), nullptr},
      {"cut.dxf", FirstLines(whole, 170),
       "it is not a complete DXF drawing: the file ends before its last section is closed"},
      {"lost-break.dxf", lostBreak,
       "it is not a sound DXF drawing: a line that should hold a group code (a whole number) holds something "
       "else "
       "(line 301)"},
      {"no-eof.dxf", whole.substr(0, whole.size() - 6),
       "it is not a complete DXF drawing: the file ends without the drawing's end mark (EOF)"},
      {"junk.stl", "these are not the bytes of an STL file\x01\x02",
       "it is neither a text nor a binary STL file"},
      {"empty.stl", "", "the file is empty"},
      {"point-faces.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1\nf 2\nf 1 2 3\n",
       "it holds points where faces were expected (the file is damaged)"},
  };
  // One scene serves every row; each file name differs, so no row is served another's template.
  CScene scene;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    const std::string path = m_folder + row.file;
    WriteText(path, row.text);
    std::unique_ptr<CQor3DObject> object(scene.ImportFile(path.c_str(), 0));
    ASSERT_TRUE(object);
    // A row without a reason must import whole, with two face ends per four-cornered face.
    if (!row.reason) {
      EXPECT_EQ(scene.GetLastImportError(), CString());
      EXPECT_NE(object->GetTypeCode(), CQor3DTypeCode::kCube);
      EXPECT_EQ(CountFaces(*object), 60 * 2);
      continue;
    }
    // A refused file still returns an object, a cube, with the reason wrapped in the sentence that
    // names the path.
    EXPECT_EQ(object->GetTypeCode(), CQor3DTypeCode::kCube);
    EXPECT_EQ(scene.GetLastImportError(),
              CString(("Cannot read the model file \"" + path + "\": " + row.reason + ".").c_str()));
  }
}

// A text of the reader's that the program does not know still reaches the
// person, on a line of its own under the program's sentence, shortened.
TEST(CAssimpErrorTextTest, AnUnknownReaderTextFollowsOnALineOfItsOwn) {
  // A line break in the reader's text becomes a space, so the text stays on the one line that
  // follows the program's sentence.
  EXPECT_EQ(CAssimpErrorText::Describe("/m/a.obj", "OBJ: something new\ngoes wrong"),
            CString("Cannot read the model file \"/m/a.obj\": the model reader cannot make sense of it.\n"
                    "What the reader found: OBJ: something new goes wrong"));
  // A reader text longer than 200 characters keeps its first 200, followed by three points.
  const std::string longText(300, 'x');
  EXPECT_EQ(CAssimpErrorText::Describe("a.obj", longText.c_str()),
            CString(("Cannot read the model file \"a.obj\": the model reader cannot make sense of it.\n"
                     "What the reader found: " +
                     std::string(200, 'x') + "...")
                        .c_str()));
  // With no reader text there is no second line at all.
  EXPECT_EQ(CAssimpErrorText::Describe("a.obj", ""),
            CString("Cannot read the model file \"a.obj\": the model reader cannot make sense of it."));
}

}  // namespace
