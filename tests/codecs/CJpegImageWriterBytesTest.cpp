// The drawing's images were written by the image library before libjpeg
// wrote them directly: the files are the same to the byte.
#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "CJpegImageWriter.h"
#include "ScratchFolder.h"

namespace {

TEST(CJpegImageWriterBytesTest, TheFilesAreThoseTheImageLibraryWrote) {
  cv::theRNG().state = 95;
  for (const int type : {CV_8UC3, CV_8UC4, CV_8UC1}) {
    SCOPED_TRACE(type);
    cv::Mat picture(101, 67, type);
    cv::randu(picture, cv::Scalar::all(0), cv::Scalar::all(255));
    // Lines on white, as the drawings are.
    picture(cv::Rect(0, 0, 67, 50)).setTo(cv::Scalar::all(255));
    picture.row(20).setTo(cv::Scalar(0, 0, 255, 0));
    ScratchFolder folder;
    const std::string path = folder / "picture.jpeg";
    CString why;
    ASSERT_TRUE(CJpegImageWriter::Write(path.c_str(), picture, &why)) << why.GetString();
    std::vector<uchar> before;
    ASSERT_TRUE(cv::imencode(".jpeg", picture, before));
    EXPECT_EQ(ScratchFolder::Read(path), std::string(before.begin(), before.end()));
  }
}

}  // namespace
