/*
 * Turns cv::Mat pictures into file bytes and back. The format is chosen by extension when writing
 * and by the leading bytes when reading. BMP is encoded and decoded by hand. PNG goes through
 * libpng, with read and write callbacks over an in-memory Bytes vector. JPEG is written by
 * CJpegImageWriter and read by libjpeg, with CJpegErrorTrap turning libjpeg errors into a longjmp.
 * Read and ReadColor load the whole file and pass it to Decode; ReadColor then converts the result
 * to three channels.
 */
#include "PictureFiles.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "CJpegErrorTrap.h"
#include "CJpegImageWriter.h"

namespace PictureFiles {
namespace {

// The cast to unsigned char keeps std::tolower away from negative char values, which it does not
// accept.
std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Appends the value low byte first; for example 0x0102 written as 2 bytes gives 0x02 and then
// 0x01.
void Little(Bytes& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t ReadLittle(const Bytes& in, size_t at, int bytes) {
  uint32_t value = 0;
  // Does no bounds check, so callers must first make sure that at + bytes is within in.
  for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(in[at + static_cast<size_t>(i)]) << (8 * i);
  return value;
}

// Bottom row first, rows padded to four bytes, no compression; one channel
// through a grey colour table.
Bytes EncodeBmp(const cv::Mat& image) {
  const int channels = image.channels();
  if (image.depth() != CV_8U || (channels != 1 && channels != 3 && channels != 4)) return {};
  const size_t rowBytes = static_cast<size_t>(image.cols) * static_cast<size_t>(channels);
  // Rounds the row length up to a multiple of four; for example 3 columns of 3 channels give 9
  // bytes, stored as 12.
  const size_t step = (rowBytes + 3) & ~size_t{3};
  // 14 bytes of file header plus 40 of info header, plus 256 table entries of 4 bytes each for
  // grey pictures.
  const uint32_t headerSize = 14 + 40 + (channels == 1 ? 1024 : 0);
  Bytes out{'B', 'M'};
  Little(out, static_cast<uint32_t>(headerSize + step * static_cast<size_t>(image.rows)), 4);
  Little(out, 0, 4);
  Little(out, headerSize, 4);
  Little(out, 40, 4);
  Little(out, static_cast<uint32_t>(image.cols), 4);
  // A positive height marks bottom-up rows, which the loop below writes.
  Little(out, static_cast<uint32_t>(image.rows), 4);
  Little(out, 1, 2);
  Little(out, static_cast<uint32_t>(channels * 8), 2);
  for (int i = 0; i < 6; ++i) Little(out, 0, 4);  // no compression, sizes and colour counts unset
  if (channels == 1)
    for (uint32_t grey = 0; grey < 256; ++grey) Little(out, grey * 0x010101u, 4);
  for (int y = image.rows - 1; y >= 0; --y) {
    const uint8_t* row = image.ptr<uint8_t>(y);
    out.insert(out.end(), row, row + rowBytes);
    out.insert(out.end(), step - rowBytes, 0);
  }
  return out;
}

cv::Mat DecodeBmp(const Bytes& in) {
  // 54 is the combined size of the two headers. Offset 30 is the compression field, and only
  // uncompressed files are accepted.
  if (in.size() < 54 || in[0] != 'B' || in[1] != 'M' || ReadLittle(in, 30, 4) != 0) return {};
  const size_t pixelsAt = ReadLittle(in, 10, 4);
  const size_t infoSize = ReadLittle(in, 14, 4);
  const int width = static_cast<int32_t>(ReadLittle(in, 18, 4));
  // A negative height means the rows are stored top row first.
  const int signedHeight = static_cast<int32_t>(ReadLittle(in, 22, 4));
  const int bits = static_cast<int>(ReadLittle(in, 28, 2));
  const int height = std::abs(signedHeight);
  if (width <= 0 || height == 0 || width > 65536 || height > 65536 || (bits != 8 && bits != 24 && bits != 32))
    return {};
  const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bits / 8);
  const size_t step = (rowBytes + 3) & ~size_t{3};
  // All rows must fit inside the bytes before any of them is read.
  if (pixelsAt + step * static_cast<size_t>(height) > in.size()) return {};
  // An 8-bit picture is first expanded to three channels through its table and may be reduced to
  // grey afterwards.
  cv::Mat out(height, width, bits == 32 ? CV_8UC4 : CV_8UC3);
  // The colour table follows the info header, whose size is taken from the file rather than
  // assumed to be 40.
  const size_t tableAt = 14 + infoSize;
  for (int y = 0; y < height; ++y) {
    const uint8_t* row =
        in.data() + pixelsAt + step * static_cast<size_t>(signedHeight > 0 ? height - 1 - y : y);
    uint8_t* to = out.ptr<uint8_t>(y);
    if (bits != 8) {
      std::copy(row, row + rowBytes, to);
      continue;
    }
    for (int x = 0; x < width; ++x) {
      const size_t entry = tableAt + 4 * size_t{row[x]};
      // Each table entry read must lie entirely before the pixel data.
      if (entry + 3 > pixelsAt) return {};
      std::copy(in.data() + entry, in.data() + entry + 3, to + 3 * x);
    }
  }
  if (bits == 8) {
    // A grey colour table gives a grey picture.
    std::vector<cv::Mat> planes;
    cv::split(out, planes);
    // When all three planes are equal, one channel is returned, so a grey picture written by
    // EncodeBmp comes back grey.
    if (cv::countNonZero(planes[0] != planes[1]) == 0 && cv::countNonZero(planes[1] != planes[2]) == 0)
      return planes[0];
  }
  return out;
}

// The io pointer is the Bytes vector that WritePng hands to png_set_write_fn.
void AppendBytes(png_structp png, png_bytep data, png_size_t size) {
  Bytes* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Output goes straight into memory, so there is nothing to flush.
void Flush(png_structp) {}

// libpng leaves these functions by longjmp when it fails: no object with a
// destructor lives in them.
bool WritePng(const cv::Mat& image, int level, Bytes* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng's error path longjmps back to this setjmp, where the structs are released and false is
  // returned.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, Flush);
  png_set_compression_level(png, level);
  const int channels = image.channels();
  // Encode lets only 1, 3 or 4 channels through, so anything else here is 4.
  const int type = channels == 1   ? PNG_COLOR_TYPE_GRAY
                   : channels == 3 ? PNG_COLOR_TYPE_RGB
                                   : PNG_COLOR_TYPE_RGBA;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.cols), static_cast<png_uint_32>(image.rows),
               image.depth() == CV_16U ? 16 : 8, type, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // Mat colour rows hold blue first, so libpng is told to swap blue and red.
  if (channels > 1) png_set_bgr(png);
  if (image.depth() == CV_16U) png_set_swap(png);  // this machine keeps the low byte first
  for (int y = 0; y < image.rows; ++y) png_write_row(png, const_cast<png_bytep>(image.ptr<png_byte>(y)));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

struct Source {
  const Bytes* bytes;
  size_t at;
};

void ReadBytes(png_structp png, png_bytep data, png_size_t size) {
  Source* source = static_cast<Source*>(png_get_io_ptr(png));
  // Written as a subtraction from the bytes remaining, because at never passes the size. png_error
  // longjmps to ReadPng's setjmp.
  if (size > source->bytes->size() - source->at) png_error(png, "the file ends early");
  std::memcpy(data, source->bytes->data() + source->at, size);
  source->at += size;
}

bool ReadPng(const Bytes& in, cv::Mat* out) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  Source source{&in, 0};
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &source, ReadBytes);
  png_read_info(png, info);
  // Palettes and low-bit grey are expanded to 8 bits, and a tRNS chunk becomes an alpha channel.
  // 16-bit samples keep their high byte, and sub-byte samples are unpacked.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_packing(png);
  const png_byte type = png_get_color_type(png, info);
  const bool alpha = (type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  // Grey with alpha goes through gray_to_rgb and ends up with four channels.
  const bool grey = !(type & PNG_COLOR_MASK_COLOR) && !alpha;
  if (!grey) {
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
  }
  // Returns 7 for Adam7-interlaced files and 1 otherwise. Every row is read on each pass.
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info);
  // Makes sure the transforms gave the expected channel count before the Mat is sized.
  if (channels != (grey ? 1 : alpha ? 4 : 3)) png_error(png, "unexpected channels");
  out->create(static_cast<int>(png_get_image_height(png, info)),
              static_cast<int>(png_get_image_width(png, info)), CV_8UC(channels));
  for (int pass = 0; pass < passes; ++pass)
    for (int y = 0; y < out->rows; ++y) png_read_row(png, out->ptr<png_byte>(y), nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool ReadJpeg(const Bytes& in, cv::Mat* out) {
  jpeg_decompress_struct info;
  CJpegErrorTrap failure;
  info.err = failure.Install();
  jpeg_create_decompress(&info);
  // The trap's error exit jumps here after jpeg_create_decompress, so the error path can destroy
  // the decompressor.
  if (setjmp(failure.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_mem_src(&info, in.data(), static_cast<unsigned long>(in.size()));
  jpeg_read_header(&info, TRUE);
  const bool grey = info.num_components == 1;
  // Asks for blue-green-red order directly, matching the Mat layout.
  info.out_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  out->create(static_cast<int>(info.output_height), static_cast<int>(info.output_width),
              grey ? CV_8UC1 : CV_8UC3);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->ptr<JSAMPLE>(static_cast<int>(info.output_scanline));
    // Stops if a call makes no progress, so the loop cannot spin forever.
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

Bytes Encode(const std::string& extension, const cv::Mat& image, const Settings& settings) {
  if (image.empty() || image.dims != 2) return {};
  const std::string format = Lower(extension);
  const int channels = image.channels();
  if (channels != 1 && channels != 3 && channels != 4) return {};
  if (format == ".bmp") return EncodeBmp(image);
  Bytes out;
  if (format == ".png") {
    if (image.depth() != CV_8U && image.depth() != CV_16U) return {};
    // A failure can leave part of a file in out, so it is cleared.
    if (!WritePng(image, settings.pngCompression, &out)) out.clear();
    return out;
  }
  // Any other extension leaves out empty.
  if (format == ".jpg" || format == ".jpeg") CJpegImageWriter::Encode(image, &out, nullptr);
  return out;
}

bool Write(const std::string& path, const cv::Mat& image, const Settings& settings) {
  // The extension runs from the last dot and includes it, so "pic.PNG" gives ".PNG".
  const size_t dot = path.rfind('.');
  if (dot == std::string::npos) return false;
  const Bytes bytes = Encode(path.substr(dot), image, settings);
  if (bytes.empty()) return false;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream's state after close shows whether the write or the close failed.
  return static_cast<bool>(out);
}

cv::Mat Decode(const Bytes& bytes) {
  cv::Mat out;
  // The 8-byte PNG signature.
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) == 0) {
    if (!ReadPng(bytes, &out)) out.release();
  } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
    if (!ReadJpeg(bytes, &out)) out.release();
  } else {
    // Anything else goes to the BMP decoder, which returns empty for bytes that are no BMP.
    out = DecodeBmp(bytes);
  }
  return out;
}

cv::Mat Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return Decode(Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

cv::Mat ReadColor(const std::string& path) {
  const cv::Mat read = Read(path);
  // A three-channel picture is returned as it is.
  if (read.empty() || read.channels() == 3) return read;
  cv::Mat color(read.size(), CV_8UC3);
  if (read.channels() == 1) {
    const cv::Mat planes[] = {read, read, read};
    cv::merge(planes, 3, color);
  } else {
    // Copies channels 0 to 2 and drops alpha.
    const int fromTo[] = {0, 0, 1, 1, 2, 2};
    cv::mixChannels(&read, 1, &color, 1, fromTo, 3);
  }
  return color;
}

}  // namespace PictureFiles
