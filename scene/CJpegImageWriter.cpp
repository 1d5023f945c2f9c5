/*
 * Encodes a cv::Mat into JPEG file bytes with libjpeg and writes those bytes to a file. Encode
 * checks the picture and brings it to 8 bits, then calls Compress. Compress drives libjpeg row by
 * row through a Destination, whose three callbacks copy each filled buffer into the caller's
 * vector. Failures come back two ways: a longjmp through the error trap, or the Destination's full
 * flag when growing the vector throws. Write encodes the whole picture before it opens the file,
 * so a picture that cannot be encoded leaves any existing file untouched.
 */
#include "CJpegImageWriter.h"

#include <cerrno>
#include <cstring>

#include "CJpegErrorTrap.h"

namespace {

// libjpeg's output, a buffer at a time, into the caller's bytes. No
// exception may pass through libjpeg: bytes that find no room are dropped
// and the picture ends as failed.
struct Destination {
  // libjpeg keeps only a pointer to this manager, and the callbacks cast that pointer back to the
  // whole Destination, so manager must stay the first member.
  jpeg_destination_mgr manager;  // first: libjpeg hands back its address
  std::vector<BYTE>* bytes;
  // Set once appending throws; every later byte is then dropped, and Encode turns the flag into a
  // memory failure.
  bool full;
  JOCTET buffer[16384];
};

void Keep(Destination* destination, const JOCTET* end) {
  // An exception must not unwind through libjpeg's frames. It is caught here, and the rest of the
  // picture is discarded instead.
  try {
    if (!destination->full)
      destination->bytes->insert(destination->bytes->end(), static_cast<const JOCTET*>(destination->buffer),
                                 end);
  } catch (...) {
    destination->full = true;
  }
}

// Gives libjpeg the whole local buffer again. It runs at the start and after each buffer has been
// emptied.
void StartDestination(j_compress_ptr info) {
  Destination* destination = reinterpret_cast<Destination*>(info->dest);
  destination->manager.next_output_byte = destination->buffer;
  destination->manager.free_in_buffer = sizeof destination->buffer;
}

// libjpeg calls this only when the buffer is completely full, so all of its bytes are kept.
// Returning TRUE tells libjpeg it may go on writing at once.
boolean EmptyDestination(j_compress_ptr info) {
  Destination* destination = reinterpret_cast<Destination*>(info->dest);
  Keep(destination, destination->buffer + sizeof destination->buffer);
  StartDestination(info);
  return TRUE;
}

// At the end, only the bytes up to next_output_byte hold output. For example, if 100 of the 16384
// bytes remain free, 16284 are kept.
void EndDestination(j_compress_ptr info) {
  Destination* destination = reinterpret_cast<Destination*>(info->dest);
  Keep(destination, destination->manager.next_output_byte);
}

// libjpeg leaves this function by longjmp when it fails: no object with a
// destructor lives in it. The picture has 8 bits and one, three or four
// channels a pixel.
bool Compress(const cv::Mat& image, Destination* destination, CJpegErrorTrap* failure) {
  jpeg_compress_struct info;
  info.err = failure->Install();
  jpeg_create_compress(&info);
  // setjmp comes after jpeg_create_compress so the failure path always has a created object to
  // destroy.
  if (setjmp(failure->jump) != 0) {
    jpeg_destroy_compress(&info);
    return false;
  }
  destination->manager.init_destination = StartDestination;
  destination->manager.empty_output_buffer = EmptyDestination;
  destination->manager.term_destination = EndDestination;
  info.dest = &destination->manager;
  info.image_width = static_cast<JDIMENSION>(image.cols);
  info.image_height = static_cast<JDIMENSION>(image.rows);
  const int channels = image.channels();
  info.input_components = channels;
  // The BGR and BGRX colour spaces take OpenCV's byte order directly. With four channels, libjpeg
  // skips the fourth byte of each pixel.
  info.in_color_space = channels == 1 ? JCS_GRAYSCALE : channels == 3 ? JCS_EXT_BGR : JCS_EXT_BGRX;
  jpeg_set_defaults(&info);
  // Quantisation tables kept to baseline values, so every reader takes them.
  jpeg_set_quality(&info, CJpegImageWriter::kQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // Rows are fetched one at a time through ptr, so a Mat whose rows are padded or not continuous
    // is still read correctly. libjpeg only reads the row, although JSAMPROW is not const.
    JSAMPROW row = const_cast<JSAMPROW>(image.ptr<JSAMPLE>(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

bool CJpegImageWriter::Encode(const cv::Mat& image, std::vector<BYTE>* bytes, CString* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (!bytes) return fail("there is nowhere to put it");
  // The vector is cleared first, so on every failure the caller finds it empty rather than holding
  // part of a picture.
  bytes->clear();
  if (image.empty() || image.dims != 2) return fail("the picture is empty");
  const int channels = image.channels();
  if (channels != 1 && channels != 3 && channels != 4)
    return fail("a JPEG picture holds one or three channels, and this picture has another number");
  cv::Mat eightBits = image;
  // convertTo saturates. For example, a 16-bit value of 300 becomes 255 and a negative float
  // becomes 0.
  if (image.depth() != CV_8U) image.convertTo(eightBits, CV_8U);
  Destination destination{};
  destination.bytes = bytes;
  CJpegErrorTrap failure{};
  const bool compressed = Compress(eightBits, &destination, &failure);
  // Success needs both conditions: libjpeg finished, and no output was dropped on the way.
  if (compressed && !destination.full) return true;
  bytes->clear();
  if (compressed) return fail("there is not enough memory for it");
  // The trap's message is used when libjpeg left one; otherwise a generic phrase is given.
  return fail(failure.message[0] ? failure.message : "libjpeg could not compress it");
}

bool CJpegImageWriter::Write(const char* path, const cv::Mat& image, CString* error) {
  const char* name = path ? path : "";
  auto fail = [&](const CString& why) {
    if (error) error->Format("Cannot write the image \"%s\": %s.", name, why.GetString());
    return false;
  };
  if (!*name) return fail("it has no name");
  std::vector<BYTE> bytes;
  CString why;
  if (!Encode(image, &bytes, &why)) return fail(why);
  // The file is opened only after encoding succeeds, so a failed encode never truncates an
  // existing file.
  std::FILE* file = std::fopen(name, "wb");
  if (!file) return fail(std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // errno is captured at once, because the later fclose may overwrite it.
  int failed = written ? 0 : errno;
  if (std::fclose(file) != 0 && failed == 0) failed = errno;
  if (written && failed == 0) return true;
  // A partly written file is removed. EIO stands in for the reason when neither fwrite nor fclose
  // set errno.
  std::remove(name);
  return fail(std::strerror(failed ? failed : EIO));
}
