/*
 * Decodes a JPEG held in memory into a BGR buffer owned by the caller, whose size must already be
 * known. DecodeInto checks the buffer against width and height. Decode then runs libjpeg with the
 * trap as error manager and a progress monitor that stops files with too many scans. Every
 * failure, from libjpeg or from the checks here, leaves through longjmp to the one setjmp, which
 * destroys the decompressor. Four-component pictures are read as CMYK through a row in libjpeg's
 * pool and converted; the others go straight into the output as BGR.
 */
#include "CJpegImageDecoder.h"

#include "CJpegErrorTrap.h"

namespace {

struct Progress {
  jpeg_progress_mgr manager;  // first: libjpeg hands back its address
  CJpegErrorTrap* failure;
};

void OnProgress(j_common_ptr info) {
  if (!info->is_decompressor) return;
  // The scan number is checked on each progress call, so a progressive file of many small scans is
  // stopped once it passes kMaxScans.
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number <= CJpegImageDecoder::kMaxScans) return;
  CJpegErrorTrap* failure = reinterpret_cast<Progress*>(info->progress)->failure;
  std::snprintf(failure->message, sizeof failure->message, "it holds more than %d scans",
                CJpegImageDecoder::kMaxScans);
  std::longjmp(failure->jump, 1);
}

// Four components are CMYK (or YCCK, which libjpeg turns into it), stored
// inverted as Adobe writes them.
void CmykToBgr(const JSAMPLE* cmyk, BYTE* bgr, size_t width) {
  for (size_t x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    const int k = cmyk[3];
    // Example: stored (255, 255, 255, 255), no ink, gives 255 - 0 = 255 in each channel, white; a
    // stored cyan of 0 with k 255 gives red 255 - (255 * 255 >> 8) = 1.
    bgr[2] = static_cast<BYTE>(k - ((255 - cmyk[0]) * k >> 8));
    bgr[1] = static_cast<BYTE>(k - ((255 - cmyk[1]) * k >> 8));
    bgr[0] = static_cast<BYTE>(k - ((255 - cmyk[2]) * k >> 8));
  }
}

// libjpeg leaves this function by longjmp when the file is damaged: no
// object with a destructor lives in it.
bool Decode(const BYTE* data, size_t size, int width, int height, BYTE* bgr, uint64_t maxBytes,
            CJpegErrorTrap* failure) {
  jpeg_decompress_struct info;
  Progress progress;
  info.err = failure->Install();
  jpeg_create_decompress(&info);
  // setjmp comes after create so that the jump target always has a created object to destroy; it
  // returns nonzero only when an error or a check jumps back.
  if (setjmp(failure->jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  // What libjpeg keeps besides the rows (a progressive picture's
  // coefficients) must fit; it has nowhere else to put them.
  info.mem->max_memory_to_use = static_cast<long>(maxBytes);
  progress.manager.progress_monitor = OnProgress;
  progress.failure = failure;
  info.progress = &progress.manager;
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  // With TRUE, a file that holds no picture makes libjpeg raise an error, which arrives at setjmp
  // like any other.
  jpeg_read_header(&info, TRUE);
  // The buffer was sized from the width and height passed in; a header that gives other dimensions
  // ends the decode before any row is written.
  if (info.image_width != static_cast<JDIMENSION>(width) ||
      info.image_height != static_cast<JDIMENSION>(height)) {
    std::snprintf(failure->message, sizeof failure->message, "its size is not the size its header gave");
    std::longjmp(failure->jump, 1);
  }
  const bool cmyk = info.num_components == 4;
  // JCS_EXT_BGR makes libjpeg write OpenCV's channel order directly, so three-component pictures
  // need no conversion here.
  info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  if (info.output_width != info.image_width || info.output_height != info.image_height ||
      info.output_components != (cmyk ? 4 : 3)) {
    std::snprintf(failure->message, sizeof failure->message, "its pixels do not come as colours");
    std::longjmp(failure->jump, 1);
  }
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  // The CMYK row lives in libjpeg's image pool and is freed by the destroy call, so the jump path
  // needs no cleanup of its own.
  JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                                        info.output_width * 4, 1)
                            : nullptr;
  while (info.output_scanline < info.output_height) {
    // Each output row starts at its scanline times 3 bytes per pixel times the width.
    BYTE* out = bgr + info.output_scanline * rowBytes;
    JSAMPROW row = cmyk ? cmykRow[0] : reinterpret_cast<JSAMPROW>(out);
    if (jpeg_read_scanlines(&info, &row, 1) != 1) break;
    if (cmyk) CmykToBgr(row, out, static_cast<size_t>(width));
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool CJpegImageDecoder::DecodeInto(const BYTE* data, size_t size, int width, int height, BYTE* bgr,
                                   size_t bgrSize, uint64_t maxBytes, CString* error) {
  if (!data || !bgr || width <= 0 || height <= 0 ||
      bgrSize != static_cast<size_t>(width) * static_cast<size_t>(height) * 3) {
    if (error) *error = "its size is not the size expected";
    return false;
  }
  // Zero-initialised so that the message starts empty until libjpeg or a check writes one.
  CJpegErrorTrap failure{};
  if (Decode(data, size, width, height, bgr, maxBytes, &failure)) return true;
  if (error) {
    *error = "the JPEG picture cannot be read";
    // libjpeg's own wording, when there is any, is added after a colon.
    if (failure.message[0] != '\0') *error += CString(": ") + failure.message;
  }
  return false;
}
