// Every reader refuses what is not a regular file: a FIFO named like a
// model, a document or a picture held the program in open() or in a read
// that never ended.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "CDrawingImage.h"
#include "CFileException.h"
#include "CPcxTextureRecord.h"
#include "CQor3DObject.h"
#include "CScene.h"
#include "DocumentTestSupport.h"
#include "GLTestContext.h"

namespace {

using namespace std::chrono_literals;

class CSceneSpecialFileTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    m_folder = TestFolder("special-files");
  }

  // A FIFO of that name in the test's folder.
  std::string Fifo(const std::string& name) {
    const std::string path = m_folder + name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }

  // Runs the call and tells whether it never waited on the FIFO: whether
  // the calling thread never slept in an open or a read, where a FIFO
  // without a writer holds its reader. A call that does is let go (a
  // writer opens and closes the FIFO), so that the test fails rather than
  // hangs.
  static bool NeverWaitsOn(const std::string& fifo, const std::function<void()>& call) {
    std::atomic<bool> done{false};
    std::atomic<bool> waited{false};
    const pid_t caller = static_cast<pid_t>(::syscall(SYS_gettid));
    std::thread watch([&] {
      while (!done) {
        if (SleepsInOpenOrRead(caller)) {
          waited = true;
          const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
          if (fd >= 0) ::close(fd);
        }
        std::this_thread::sleep_for(1ms);
      }
    });
    call();
    done = true;
    watch.join();
    return !waited;
  }

  // Whether the thread of this process sleeps in an open or a read: a
  // regular file never makes it sleep there (a disk read waits
  // uninterruptibly, as another state).
  static bool SleepsInOpenOrRead(pid_t thread) {
    const std::string task = "/proc/self/task/" + std::to_string(thread);
    std::ifstream status(task + "/stat");
    std::string line;
    std::getline(status, line);
    const size_t name = line.rfind(')');
    if (name == std::string::npos || name + 2 >= line.size() || line[name + 2] != 'S') return false;
    std::ifstream inCall(task + "/syscall");
    long number = -1;
    if (!(inCall >> number)) return false;  // running
    return number == SYS_openat || number == SYS_read || number == SYS_readv || number == SYS_pread64
#ifdef SYS_open
           || number == SYS_open
#endif
        ;
  }

  std::string m_folder;
};

// The watch itself: a reader that opens the FIFO as a file is caught
// waiting, and let go.
TEST_F(CSceneSpecialFileTest, AReaderThatWaitsOnAFifoIsCaught) {
  const std::string fifo = Fifo("plain.obj");
  EXPECT_FALSE(NeverWaitsOn(fifo, [&] { std::ifstream in(fifo); }));
}

TEST_F(CSceneSpecialFileTest, ModelImportsOfAFifoReturnAtOnceWithAMessage) {
  for (const char* name : {"model.obj", "model.stl", "model.dae", "model.dxf", "model.3ds"}) {
    SCOPED_TRACE(name);
    CScene scene;
    const std::string fifo = Fifo(name);
    std::unique_ptr<CQor3DObject> object;
    EXPECT_TRUE(NeverWaitsOn(fifo, [&] { object.reset(scene.ImportFile(fifo.c_str(), 0)); }));
    // A model that cannot be read comes as a cube, with the reason.
    ASSERT_TRUE(object);
    EXPECT_EQ(object->GetTypeCode(), 4);
    EXPECT_EQ(scene.GetLastImportError(),
              CString(("\"" + fifo + "\" is not a file that can be read: it is a pipe, a device or a socket.")
                          .c_str()));
  }
}

TEST_F(CSceneSpecialFileTest, DocumentsThatAreFifosAreRefusedAtOnce) {
  const std::string fifo = Fifo("document.3DQorAnimation");
  CScene scene;
  AnimationList animations;
  EXPECT_TRUE(NeverWaitsOn(fifo, [&] {
    try {
      scene.ReadContent(fifo.c_str(), &animations.list);
      ADD_FAILURE() << "a FIFO opened as a document";
    } catch (const CFileException& e) {
      EXPECT_EQ(e.m_cause, CFileException::notRegularFile);
      EXPECT_EQ(
          e.GetErrorMessage(),
          CString(("File error: not a regular file (a pipe, device or socket): \"" + fifo + "\"").c_str()));
    }
  }));
  // Imported as a nested animation, through the model import too.
  EXPECT_TRUE(
      NeverWaitsOn(fifo, [&] { EXPECT_EQ(scene.ImportAnimationDocument(fifo.c_str(), 18), nullptr); }));
  EXPECT_TRUE(NeverWaitsOn(fifo, [&] { EXPECT_EQ(scene.ImportFile(fifo.c_str(), 0), nullptr); }));
  EXPECT_EQ(scene.GetLastImportError(), CString(("Cannot read the animation document \"" + fifo +
                                                 "\": it is not a regular file (a pipe, device or socket).")
                                                    .c_str()));
  EXPECT_EQ(scene.GetObjectList()->GetSize(), 0);
}

// The scene's own readers and the picture loaders.
TEST_F(CSceneSpecialFileTest, OtherReadersOfAFifoReturnAtOnce) {
  CScene scene;
  const struct {
    const char* name;
    std::function<bool(CScene&, const std::string&)> refuses;
  } rows[] = {
      {"model.obj", [](CScene& s, const std::string& p) { return !s.ReadObjFile(p.c_str(), ""); }},
      {"model.md2", [](CScene& s, const std::string& p) { return !s.ReadMd2Model(p.c_str(), ""); }},
      {"skin.pcx",
       [](CScene& s, const std::string& p) {
         return std::unique_ptr<CPcxTextureRecord>(s.LoadPcxTexture(p.c_str())) == nullptr;
       }},
      {"object.qor3D", [](CScene& s, const std::string& p) { return !s.ReadObjectFile(p.c_str()); }},
      {"texture.png",
       [](CScene& s, const std::string& p) { return s.LoadTextureFile(p.c_str(), p.c_str()) < 0; }},
      {"picture.png", [](CScene& s, const std::string& p) { return s.DrawingImage().Load(p.c_str()) < 0; }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string fifo = Fifo(row.name);
    bool refused = false;
    EXPECT_TRUE(NeverWaitsOn(fifo, [&] { refused = row.refuses(scene, fifo); }));
    EXPECT_TRUE(refused);
  }
  EXPECT_EQ(scene.GetTextureIds()->GetSize(), 0);
}

}  // namespace
