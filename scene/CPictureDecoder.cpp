#include "CPictureDecoder.h"

#include <cstring>
#include <opencv2/imgcodecs.hpp>
#include <string>

#include "CModelFileBytes.h"

bool CPictureDecoder::Open(const CString& path, CString* why) {
  std::vector<BYTE>().swap(m_bytes);
  CString error;
  if (!CModelFileBytes::ReadAll(path, CModelFileBytes::kMaxImageBytes, &m_bytes, &error) || m_bytes.empty()) {
    // The phrase names no file: the caller knows which it asked for, and the
    // file read may be a copy of it.
    if (why) *why = !error.IsEmpty() ? "it cannot be read, or is too large" : "the file is empty";
    return false;
  }
  CString refusal;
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
  bytes.swap(m_bytes);
  cv::Mat image;
  try {
    if (std::strcmp(m_header.GetExtension(), "tga") == 0) {
      // OpenCV reads no TGA, which has no signature to tell it by.
      image.create(m_header.GetHeight(), m_header.GetWidth(), CV_8UC3);
      CString error;
      if (!CTgaImageDecoder::DecodeInto(bytes.data(), bytes.size(), image.data, image.total() * 3, &error)) {
        if (why) *why = "the TGA picture cannot be read: " + error;
        return cv::Mat();
      }
    } else {
      image = cv::imdecode(bytes, cv::IMREAD_COLOR | cv::IMREAD_IGNORE_ORIENTATION);
    }
  } catch (...) {
    if (why) *why = "it could not be decoded";
    return cv::Mat();
  }
  if (image.empty() || image.type() != CV_8UC3) {
    if (why) *why = "it is not a picture in a format this program reads";
    return cv::Mat();
  }
  if (image.cols != m_header.GetWidth() || image.rows != m_header.GetHeight()) {
    if (why) *why = "its pixels are not of the size its header gives";
    return cv::Mat();
  }
  cv::flip(image, image, 0);
  return image;
}
