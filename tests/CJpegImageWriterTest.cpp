// The drawing's images are written as JPEG files by libjpeg: every kind of
// picture the drawing code makes reads back at its size as the colours it
// had, and a picture or a file that cannot be written is refused with a
// message that names the file, leaving nothing behind.
#include "CJpegImageWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "PictureFiles.h"
#include "ScratchFolder.h"

namespace {

TEST(CJpegImageWriterTest, EveryKindOfPictureReadsBackAsItsColours) {
  const struct {
    const char* what;
    cv::Mat picture;
    int channels;      // what the file holds
    cv::Vec3b colour;  // what it reads back as, blue first
  } rows[] = {
      {"blue, green, red", cv::Mat(40, 60, CV_8UC3, cv::Scalar(30, 200, 10)), 3, {30, 200, 10}},
      {"a fourth channel, dropped",
       cv::Mat(42, 66, CV_8UC4, cv::Scalar(255, 255, 255, 0)),
       3,
       {255, 255, 255}},
      {"grey", cv::Mat(7, 5, CV_8UC1, cv::Scalar(90)), 1, {90, 90, 90}},
      {"16 bits, saturated to 8", cv::Mat(8, 8, CV_16UC3, cv::Scalar(0, 128, 4000)), 3, {0, 128, 255}},
  };
  ScratchFolder folder;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const std::string path = folder / "picture.jpeg";
    CString why;
    ASSERT_TRUE(CJpegImageWriter::Write(path.c_str(), row.picture, &why)) << why.GetString();
    const cv::Mat read = PictureFiles::Read(path);
    ASSERT_EQ(read.size(), row.picture.size());
    EXPECT_EQ(read.channels(), row.channels);
    const cv::Mat colour = PictureFiles::ReadColor(path);
    EXPECT_LE(cv::norm(colour, cv::Mat(colour.size(), CV_8UC3, cv::Scalar(row.colour)), cv::NORM_INF), 2.0);
  }
}

TEST(CJpegImageWriterTest, WhatCannotBeWrittenIsRefusedByName) {
  ScratchFolder folder;
  std::filesystem::create_directories(folder / "a folder.jpeg");
  const cv::Mat picture(4, 4, CV_8UC3, cv::Scalar(1, 2, 3));
  const struct {
    const char* what;
    std::string path;
    cv::Mat picture;
    const char* why;
  } rows[] = {
      {"an empty picture", folder / "empty.jpeg", cv::Mat(), ": the picture is empty."},
      {"two channels", folder / "two.jpeg", cv::Mat(4, 4, CV_8UC2, cv::Scalar(1, 2)),
       ": a JPEG picture holds one or three channels, and this picture has another number."},
      {"a folder missing", folder / "missing/picture.jpeg", picture, ": No such file or directory."},
      {"a folder in the file's place", folder / "a folder.jpeg", picture, ": Is a directory."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    CString why;
    EXPECT_FALSE(CJpegImageWriter::Write(row.path.c_str(), row.picture, &why));
    EXPECT_EQ(why, CString(("Cannot write the image \"" + row.path + "\"" + row.why).c_str()));
    EXPECT_EQ(std::filesystem::is_regular_file(row.path), false);
  }
}

}  // namespace
