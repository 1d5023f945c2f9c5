/*
 * Decodes a PNG held in memory into the caller's blue-green-red buffer through libpng. DecodeInto
 * checks the buffer's size and points one row pointer at each of its rows, then Decode runs libpng
 * over a Source cursor that ReadBytes moves forward. Any libpng error leaves through OnError,
 * which copies the message into the Failure and longjmps back to the setjmp in Decode, where the
 * libpng structs are freed. Warnings are dropped.
 */
#include "CPngImageDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A read cursor over the file's bytes; at never passes size, because ReadBytes copies only what
// remains.
struct Source {
  const BYTE* data;
  size_t size;
  size_t at;
};

// Shared by Decode's setjmp and OnError: message keeps libpng's text, cut to fit, which DecodeInto
// adds to its reason.
struct Failure {
  std::jmp_buf jump;
  char message[160];
};

void ReadBytes(png_structp png, png_bytep out, size_t count) {
  Source* source = static_cast<Source*>(png_get_io_ptr(png));
  // Since at never exceeds size, size - at cannot wrap; a request past the end raises a libpng
  // error and reads nothing outside the data.
  if (count > source->size - source->at) png_error(png, "the file ends early");
  std::memcpy(out, source->data + source->at, count);
  source->at += count;
}

[[noreturn]] void OnError(png_structp png, png_const_charp message) {
  Failure* failure = static_cast<Failure*>(png_get_error_ptr(png));
  std::snprintf(failure->message, sizeof failure->message, "%s", message ? message : "");
  // Jumps back to the setjmp in Decode, because a libpng error handler must not return.
  std::longjmp(failure->jump, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// libpng leaves this function by longjmp when the file is damaged: no
// object with a destructor lives in it, and the rows are the caller's.
bool Decode(Source* source, Failure* failure, png_bytepp rows, int width, int height) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, failure, OnError, OnWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  // This is reached again through longjmp from OnError once png and info both exist, so both are
  // freed here.
  if (setjmp(failure->jump) != 0) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  // The size read from the header is the most it may decode.
  png_set_user_limits(png, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height));
  png_set_chunk_malloc_max(png, CPngImageDecoder::kMaxChunkBytes);
  png_set_chunk_cache_max(png, CPngImageDecoder::kMaxKeptChunks);
  png_set_read_fn(png, source, ReadBytes);
  png_read_info(png, info);
  // The rows the caller gave fit only the header's size, so a picture of any other size is refused
  // before a row is read.
  if (png_get_image_width(png, info) != static_cast<png_uint_32>(width) ||
      png_get_image_height(png, info) != static_cast<png_uint_32>(height))
    png_error(png, "its size is not the size its header gave");
  const int colourType = png_get_color_type(png, info);
  const int depth = png_get_bit_depth(png, info);
  if (depth == 16) png_set_strip_16(png);
  png_set_strip_alpha(png);
  if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  // Every kind ends as three 8-bit channels: palettes are expanded, grey is widened to 8 bits and
  // copied into all three, and colour is put in blue-green-red order.
  const bool colour = (colourType & PNG_COLOR_MASK_COLOR) != 0;
  if (!colour && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (colour)
    png_set_bgr(png);
  else
    png_set_gray_to_rgb(png);
  // Lets png_read_image put the passes of an interlaced picture together into whole rows.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // With width 100, each row must come out as 300 bytes, the size of a row in bgr; any other
  // layout would not fit the rows given.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 3 || png_get_channels(png, info) != 3)
    png_error(png, "its pixels do not come as colours");
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

}  // namespace

bool CPngImageDecoder::DecodeInto(const BYTE* data, size_t size, int width, int height, BYTE* bgr,
                                  size_t bgrSize, CString* error) {
  if (!data || !bgr || width <= 0 || height <= 0 ||
      bgrSize != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    if (error) *error = "its size is not the size expected";
    return false;
  }
  // One pointer per row, each width * 3 bytes after the one before, so row 0 starts bgr and the
  // top row comes first.
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (size_t y = 0; y < rows.size(); ++y) rows[y] = bgr + y * static_cast<size_t>(width) * 3;
  Source source = {data, size, 0};
  // Zeroed, so an empty message means libpng failed without giving a reason.
  Failure failure{};
  if (Decode(&source, &failure, rows.data(), width, height)) return true;
  if (error) {
    *error = "the PNG picture cannot be read";
    if (failure.message[0] != '\0') *error += CString(": ") + failure.message;
  }
  return false;
}
