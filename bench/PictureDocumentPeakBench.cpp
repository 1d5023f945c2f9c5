// Opening a document whose pictures a stranger made: the documents that found
// decoders taking gigabytes for pictures of a few pixels (a TIFF of one
// 16,368 x 16,368 tile, a JPEG 2000 code stream of 16 components in 1 x 1
// tiles, a JPEG 2000 code stream with DICOM's signature at byte 128, padded
// to 875 KB), and a crafted document of nearly 10 MB whose every picture the
// program reads as far as its bounds let it: progressive JPEGs of 4,608 x
// 4,608, each as much as one picture may take to decode. Each document is
// opened in a process of its own (OpenPeak), as a person starting the
// program to open it; beside it, in the same run and in turn with it, the
// yardstick: a plain document of cubes of about the same size, opened the
// same way. Every document under 10 MB should open within 1 GB and 10 s.
//
// Counters: open_ms and peak_MB (what the open added at its height), the
// process's whole resident peak (process_peak_MB), the file's size, and the
// yardstick's open_ms and peak_MB; medians of the rounds.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <string>
#include <vector>

#include "AnimatedDocuments.h"
#include "CArchive.h"
#include "CMemFile.h"
#include "CQor3DAnimation.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DObject.h"
#include "CQor3DTypeCode.h"
#include "CScene.h"
#include "CTempFolder.h"
#include "Median.h"
#include "OpenPeak.h"
#include "OwnedAnimations.h"

namespace {

constexpr int kRounds = 3;
constexpr int kSide = 4608;
constexpr uint64_t kNearlyTenMb = 9'900'000;

using Bytes = std::vector<BYTE>;

Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void Append32(Bytes* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<BYTE>(value >> (8 * i)));
}

// A document of version 13 with the pictures as its picture table and no
// object or animation, as the reproducers are.
Bytes PictureTable(const std::vector<std::pair<std::string, Bytes>>& pictures) {
  Bytes document;
  Append32(&document, 13);
  Append32(&document, static_cast<uint32_t>(pictures.size()));
  for (const auto& picture : pictures) {
    document.push_back(static_cast<BYTE>(picture.first.size()));
    document.insert(document.end(), picture.first.begin(), picture.first.end());
    Append32(&document, static_cast<uint32_t>(picture.second.size()));
    document.insert(document.end(), picture.second.begin(), picture.second.end());
  }
  Append32(&document, 0);
  Append32(&document, 0);
  return document;
}

// The JPEG 2000 reproducer's picture with DICOM's signature at byte 128,
// padded to the size of the document that found it.
Bytes DicomTaggedDocument(const Bytes& reproducer) {
  const size_t size = reproducer[12] | (reproducer[13] << 8) | (reproducer[14] << 16);
  Bytes picture(reproducer.begin() + 16, reproducer.begin() + 16 + static_cast<std::ptrdiff_t>(size));
  picture.resize(875 * 1024 - 32, 0);
  std::copy_n("DICM", 4, picture.begin() + 128);
  return PictureTable({{"j2k", picture}});
}

// Progressive JPEGs at the decode bound, each its own (a smooth ramp under
// noise), as many as fit in nearly 10 MB.
Bytes LargeJpegDocument() {
  std::vector<std::pair<std::string, Bytes>> pictures;
  uint64_t total = 0;
  cv::theRNG().state = 10;
  for (int i = 0;; ++i) {
    cv::Mat picture(kSide, kSide, CV_8UC3);
    for (int y = 0; y < kSide; ++y)
      picture.row(y).setTo(cv::Scalar((y + 40 * i) % 256, (y / 2 + 80 * i) % 256, (i * 30) % 256));
    cv::Mat noise(kSide, kSide, CV_8UC3);
    cv::randu(noise, cv::Scalar::all(0), cv::Scalar::all(12));
    picture += noise;
    std::vector<uchar> jpeg;
    cv::imencode(".jpg", picture, jpeg, {cv::IMWRITE_JPEG_PROGRESSIVE, 1, cv::IMWRITE_JPEG_QUALITY, 75});
    if (total + jpeg.size() > kNearlyTenMb) break;
    total += jpeg.size();
    pictures.emplace_back("jpg", Bytes(jpeg.begin(), jpeg.end()));
  }
  return PictureTable(pictures);
}

struct Case {
  const char* label;
  std::string path;
};

// The documents, written once; the reproducers are read where they lie.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = [] {
    const std::string shared = DROMLET_SHARED_REPRODUCERS;
    const std::string folder = CTempFolder::Path().str();
    std::vector<Case> made = {
        {"tiff_one_16368_tile", shared + "/tiff-1x1-one-16368-tile.3DQorAnimation"},
        {"j2k_16_components_1x1_tiles", shared + "/j2k-256x255-16-components-1x1-tiles.3DQorAnimation"},
        {"j2k_dicom_signature_875KB", folder + "bench-picture-dicom.3DQorAnimation"},
        {"progressive_jpegs_nearly_10MB", folder + "bench-picture-jpegs.3DQorAnimation"},
    };
    WriteFile(made[2].path, DicomTaggedDocument(ReadFile(made[1].path)));
    WriteFile(made[3].path, LargeJpegDocument());
    return made;
  }();
  return cases;
}

// A plain document of cubes of about the given size (at least one cube).
const std::string& PlainDocumentOfSize(uint64_t bytes) {
  const uint64_t perCube =
      std::filesystem::file_size(AnimatedDocumentFiles::Shared().Path(CQor3DTypeCode::kCube, 100, 1)) / 100;
  const int cubes = static_cast<int>(std::max<uint64_t>(1, bytes / std::max<uint64_t>(perCube, 1)));
  return AnimatedDocumentFiles::Shared().Path(CQor3DTypeCode::kCube, cubes, 1);
}

void BM_OpenPictureDocument(benchmark::State& state) {
  const Case& which = Cases()[static_cast<size_t>(state.range(0))];
  state.SetLabel(which.label);
  std::error_code error;
  const uint64_t size = std::filesystem::file_size(which.path, error);
  if (error) return state.SkipWithError("the document is not there (shared/reproducers beside the clone)");
  const std::string& plain = PlainDocumentOfSize(size);
  std::vector<double> openMs, peakMb, wholeMb, plainMs, plainPeakMb;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      OpenPeak open, yardstick;
      // In turn, so that both see the same machine.
      const bool first = round % 2 == 0;
      if (!MeasureOpenPeak(first ? which.path : plain, true, first ? &open : &yardstick) ||
          !MeasureOpenPeak(first ? plain : which.path, true, first ? &yardstick : &open))
        return state.SkipWithError("the open in a process of its own failed");
      openMs.push_back(open.openMs);
      peakMb.push_back(static_cast<double>(open.peakKb - open.beforeKb) / 1024.0);
      wholeMb.push_back(static_cast<double>(open.peakKb) / 1024.0);
      plainMs.push_back(yardstick.openMs);
      plainPeakMb.push_back(static_cast<double>(yardstick.peakKb - yardstick.beforeKb) / 1024.0);
    }
    state.SetIterationTime(Median(openMs) / 1000.0);
  }
  state.counters["file_MB"] = static_cast<double>(size) / 1e6;
  state.counters["open_ms"] = Median(openMs);
  state.counters["peak_MB"] = Median(peakMb);
  state.counters["process_peak_MB"] = Median(wholeMb);
  state.counters["yardstick_file_MB"] = static_cast<double>(std::filesystem::file_size(plain)) / 1e6;
  state.counters["yardstick_open_ms"] = Median(plainMs);
  state.counters["yardstick_peak_MB"] = Median(plainPeakMb);
}
BENCHMARK(BM_OpenPictureDocument)
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
