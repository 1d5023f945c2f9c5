#include "CJpegImageWriter.h"

// clang-format off
#include <cstdio>  // jpeglib.h needs FILE declared first
#include <jpeglib.h>
// clang-format on

#include <csetjmp>
#include <cerrno>
#include <cstring>

namespace {

struct Failure {
  jpeg_error_mgr manager;  // first: libjpeg hands back its address
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnError(j_common_ptr info) {
  Failure* failure = reinterpret_cast<Failure*>(info->err);
  (*info->err->format_message)(info, failure->message);
  std::longjmp(failure->jump, 1);
}

void OnMessage(j_common_ptr, int) {}

// libjpeg leaves this function by longjmp when it fails: no object with a
// destructor lives in it. The picture is 8 bits a channel and continuous
// or not, rows step bytes apart.
bool Compress(const cv::Mat& image, std::FILE* file, Failure* failure) {
  jpeg_compress_struct info;
  info.err = jpeg_std_error(&failure->manager);
  failure->manager.error_exit = OnError;
  failure->manager.emit_message = OnMessage;
  jpeg_create_compress(&info);
  if (setjmp(failure->jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(image.cols);
  info.image_height = static_cast<JDIMENSION>(image.rows);
  const int channels = image.channels();
  info.input_components = channels;
  info.in_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 3 ? JCS_EXT_BGR : JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  // Quantisation tables kept to baseline values, so every reader takes them.
  jpeg_set_quality(&info, CJpegImageWriter::kQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.ptr<JSAMPLE>(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool CJpegImageWriter::Write(const char* path, const cv::Mat& image, CString* error) {
  auto fail = [&](const char* why) {
    if (error) error->Format("Cannot write the image \"%s\": %s.", path ? path : "", why);
    return false;
  };
  if (!path || !*path) return fail("it has no name");
  if (image.empty() || image.dims != 2) return fail("the picture is empty");
  const int channels = image.channels();
  if (channels != 1 && channels != 3 && channels != 4)
    return fail("a JPEG picture holds one or three channels, and this picture has another number");
  cv::Mat bytes = image;
  // Deeper channels are brought to 8 bits the way the image library always
  // brought them, value for value with saturation.
  if (image.depth() != CV_8U) image.convertTo(bytes, CV_8U);
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return fail(std::strerror(errno));
  Failure failure{};
  const bool compressed = Compress(bytes, file, &failure);
  const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
  const int flushError = flushed ? 0 : errno;
  const bool closed = std::fclose(file) == 0;
  if (compressed && flushed && closed) return true;
  std::remove(path);
  if (!compressed) return fail(failure.message[0] ? failure.message : "libjpeg could not compress it");
  return fail(std::strerror(flushError ? flushError : errno));
}
