/*
 * Reads a picture file in two steps. Open loads the whole file under a byte cap, parses its
 * header, and refuses images whose pixel count or decoding memory is too large; it keeps the
 * bytes. Decode then takes those bytes and decodes them, with the decoder for the header's format,
 * into a three-channel 8-bit matrix, which it flips. Open must succeed before Decode, and each
 * failure puts a phrase in *why when why is not null.
 */
#include "CPictureDecoder.h"

#include "CBmpImageDecoder.h"
#include "CJpegImageDecoder.h"
#include "CModelFileBytes.h"
#include "CPngImageDecoder.h"

bool CPictureDecoder::Open(const CString& path, CString* why) {
  // Swapping with an empty vector frees the previous file's memory, not just its contents.
  std::vector<BYTE>().swap(m_bytes);
  CString error;
  if (!CModelFileBytes::ReadAll(path, CModelFileBytes::kMaxImageBytes, &m_bytes, &error) || m_bytes.empty()) {
    // The phrase names no file: the caller knows which it asked for, and the
    // file read may be a copy of it.
    if (why) *why = !error.IsEmpty() ? "it cannot be read, or is too large" : "the file is empty";
    return false;
  }
  CString refusal;
  // The header's own refusal is used when it gives one; the generic phrase covers a header that
  // gives none.
  if (!CPictureHeader::Read(m_bytes.data(), m_bytes.size(), &m_header, &refusal)) {
    if (why)
      *why = !refusal.IsEmpty() ? refusal : CString("it is not a picture in a format this program reads");
    return false;
  }
  if (m_header.GetPixels() > kMaxPixels) {
    if (why)
      why->Format(
          "it is too large to be read (%d x %d pixels, more than the %.1f million pixels this program "
          "reads)",
          m_header.GetWidth(), m_header.GetHeight(), static_cast<double>(kMaxPixels) / 1e6);
    return false;
  }
  if (m_header.GetDecodeBytes() > kMaxDecodeBytes) {
    if (why)
      why->Format(
          "it is too large to be read (decoding its %d x %d pixels would take %llu MB, more than the %llu "
          "MB this program gives one %s picture)",
          m_header.GetWidth(), m_header.GetHeight(),
          static_cast<unsigned long long>(m_header.GetDecodeBytes() >> 20),
          static_cast<unsigned long long>(kMaxDecodeBytes >> 20), m_header.GetFormatName());
    return false;
  }
  return true;
}

cv::Mat CPictureDecoder::Decode(CString* why) {
  std::vector<BYTE> bytes;
  // Taking the bytes leaves m_bytes empty, so their memory is freed when Decode returns and each
  // Open serves one Decode.
  bytes.swap(m_bytes);
  cv::Mat image;
  CString error;
  bool decoded = false;
  try {
    // Each format by its own decoder, which the header's signature chose;
    // every decoder writes the rows top first into the one buffer.
    image.create(m_header.GetHeight(), m_header.GetWidth(), CV_8UC3);
    // The number of bytes in the matrix buffer: rows x columns x 3.
    const size_t size = image.total() * 3;
    switch (m_header.GetKind()) {
      case CPictureHeader::Kind::kBmp:
        decoded = CBmpImageDecoder::DecodeInto(bytes.data(), bytes.size(), image.data, size, &error);
        break;
      case CPictureHeader::Kind::kPng:
        decoded = CPngImageDecoder::DecodeInto(bytes.data(), bytes.size(), image.cols, image.rows, image.data,
                                               size, &error);
        break;
      case CPictureHeader::Kind::kJpeg:
        decoded = CJpegImageDecoder::DecodeInto(bytes.data(), bytes.size(), image.cols, image.rows,
                                                image.data, size, kMaxDecodeBytes, &error);
        break;
      case CPictureHeader::Kind::kTga:
        decoded = CTgaImageDecoder::DecodeInto(bytes.data(), bytes.size(), image.data, size, &error);
        break;
    }
  } catch (...) {
    // Any exception thrown while allocating or decoding becomes this phrase and an empty matrix.
    if (why) *why = "it could not be decoded";
    return cv::Mat();
  }
  if (!decoded) {
    // A decoder message that already contains the format's name is passed on unchanged; any other
    // gets "the <format> picture cannot be read: " in front of it.
    if (why) {
      // The PNG and JPEG decoders name their format in what they say.
      const CString format = m_header.GetFormatName();
      *why = error.Find(format) >= 0 ? error : "the " + format + " picture cannot be read: " + error;
    }
    return cv::Mat();
  }
  // Flipping around the horizontal axis reverses the rows, so the returned matrix holds the bottom
  // row first.
  cv::flip(image, image, 0);
  return image;
}
