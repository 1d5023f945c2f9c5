#include "CSceneTextureTable.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <numeric>
#include <opencv2/core.hpp>

#include "CArchive.h"
#include "CFile.h"
#include "CMemFile.h"
#include "CMipmapLevels.h"
#include "CPictureDecoder.h"
#include "CQor3DEmbeddedFile.h"
#include "CQor3DPrimitiveRecorder.h"
#include "CTempFolder.h"

CSceneTextureTable::~CSceneTextureTable() {
  DeleteAll();
  CTempFolder::RemoveSubfolder(m_folder);
}

CString CSceneTextureTable::NewTempFilePath(const CString& extension) {
  if (m_folder.IsEmpty() && !m_folderFailed) {
    m_folder = CTempFolder::MakeSubfolder("scene-");
    m_folderFailed = m_folder.IsEmpty();
  }
  if (m_folder.IsEmpty()) return CString();
  CString path;
  path.Format("%stemp_%i.%s", m_folder.GetString(), NextTempFileNumber(),
              CQor3DEmbeddedFile::SafeExtension(extension).GetString());
  m_tempFiles.push_back(path);
  return path;
}

CSceneTextureTable::Mark CSceneTextureTable::MarkState() const {
  Mark mark;
  for (int i = 0; i < m_ids.GetSize(); ++i) {
    mark.ids.push_back(m_ids[i]);
    mark.names.push_back(i < m_names.GetSize() ? m_names[i] : CString());
    mark.paths.push_back(i < m_paths.GetSize() ? m_paths[i] : CString());
    const size_t slot = static_cast<size_t>(i);
    mark.facts.push_back(slot < m_facts.size() ? m_facts[slot] : SlotFacts());
  }
  mark.tempFiles = m_tempFiles.size();
  return mark;
}

void CSceneTextureTable::TakeBack(const Mark& mark) {
  for (int i = 0; i < m_ids.GetSize(); ++i) {
    UINT* cell = m_ids[i];
    const bool kept = static_cast<size_t>(i) < mark.ids.size() && mark.ids[static_cast<size_t>(i)] == cell;
    if (!kept) ForgetKeptRecord(i);
    if (!cell || kept) continue;
    glDeleteTextures(1, cell);
    delete cell;
  }
  m_ids.RemoveAll();
  m_names.RemoveAll();
  m_paths.RemoveAll();
  for (size_t i = 0; i < mark.ids.size(); ++i) {
    m_ids.Add(mark.ids[i]);
    m_names.Add(mark.names[i]);
    m_paths.Add(mark.paths[i]);
  }
  m_facts = mark.facts;
  if (m_slotDigests.size() > mark.ids.size()) m_slotDigests.resize(mark.ids.size());
  if (m_keptRecords.size() > mark.ids.size()) m_keptRecords.resize(mark.ids.size());
  for (size_t i = mark.tempFiles; i < m_tempFiles.size(); ++i) ::unlink(m_tempFiles[i]);
  m_tempFiles.resize(std::min(m_tempFiles.size(), mark.tempFiles));
}

void CSceneTextureTable::DeleteAll() {
  for (int i = 0; i < m_ids.GetSize(); ++i) {
    UINT* cell = m_ids[i];
    if (!cell) continue;
    glDeleteTextures(1, cell);
    delete cell;
  }
  // The three arrays are indexed together; the paths go too, so that a
  // table loaded afterwards does not pair new textures with old paths.
  m_ids.RemoveAll();
  m_names.RemoveAll();
  m_paths.RemoveAll();
  m_keptRecords.clear();
  m_facts.clear();
}

void CSceneTextureTable::ForgetKeptRecord(int slot) {
  if (slot >= 0 && static_cast<size_t>(slot) < m_keptRecords.size())
    std::vector<BYTE>().swap(m_keptRecords[static_cast<size_t>(slot)]);
}

namespace {

// Rows of the pixel buffer are padded to this, the unpack alignment the
// upload states.
constexpr size_t kRowAlignment = 4;

size_t PaddedRowBytes(int width) {
  const size_t rowBytes = static_cast<size_t>(width) * 3;
  return (rowBytes + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
}

// One name for the file a path names, however it is spelt.
CString SameFileName(const CString& path) {
  const CString resolved = CQor3DEmbeddedFile::ResolvePath(path);
  std::error_code error;
  const std::filesystem::path canonical = std::filesystem::weakly_canonical(resolved.str(), error);
  return error ? resolved : CString(canonical.string().c_str());
}

}  // namespace

bool CSceneTextureTable::IsFull() const {
  for (int i = 0; i < m_ids.GetSize(); ++i)
    if (!m_ids[i]) return false;
  return m_ids.GetSize() >= CQor3DEmbeddedFile::kMaxFilesPerDocument;
}

int CSceneTextureTable::CountPictures() const {
  int pictures = 0;
  for (int i = 0; i < m_ids.GetSize(); ++i) {
    const UINT* cell = m_ids[i];
    if (!cell) continue;
    const bool kept =
        static_cast<size_t>(i) < m_keptRecords.size() && !m_keptRecords[static_cast<size_t>(i)].empty();
    if (*cell != 0 || kept) ++pictures;
  }
  return pictures;
}

CString CSceneTextureTable::DescribeFull() const {
  const int pictures = CountPictures();
  CString text;
  if (pictures >= m_ids.GetSize())
    text.Format("The scene holds %d pictures, as many as a document can carry", pictures);
  else
    text.Format(
        "The scene's table of pictures is full: it holds %d %s and %d empty picture %s kept from the "
        "documents opened, %d in all, as many as a document can carry",
        pictures, pictures == 1 ? "picture" : "pictures", m_ids.GetSize() - pictures,
        m_ids.GetSize() - pictures == 1 ? "record" : "records", static_cast<int>(m_ids.GetSize()));
  return text;
}

int CSceneTextureTable::LoadFile(const CString& path, const CString& name, CString* why) {
  if (why) why->Empty();
  if (IsFull()) return kTableFull;
  try {
    const int dot = path.ReverseFind('.');
    const CString extension = dot < 0 ? path : path.Mid(dot + 1);
    {
      // CFile refuses folders, which a C stream would open.
      CFile probe;
      if (!probe.Open(CQor3DEmbeddedFile::ResolvePath(path), CFile::modeRead)) {
        if (why) *why = "it cannot be opened";
        return -1;
      }
    }
    const int slot = extension == "bmp" ? Load(path, name, why) : LoadViaTempCopy(path, name, why);
    // Load gave the slot its facts; the file it came from is known here.
    if (slot >= 0) m_facts[static_cast<size_t>(slot)].source = SameFileName(path);
    return slot;
  } catch (...) {
    if (why) *why = "it could not be loaded";
    return -3;
  }
}

int CSceneTextureTable::LoadOwnFile(const CString& path, CString* why) {
  if (why) why->Empty();
  if (IsFull()) return kTableFull;
  // The path array remembers a ".bmp" name, as for LoadFile's copy; a
  // second name for the same bytes spares writing them again.
  return CQor3DEmbeddedFile::ExtensionOf(path) == "bmp" ? Load(path, path, why)
                                                        : LoadBmpNamed(path, path, true, why);
}

int CSceneTextureTable::LoadViaTempCopy(const CString& sourcePath, const CString& name, CString* why) {
  return LoadBmpNamed(sourcePath, name, false, why);
}

int CSceneTextureTable::LoadBmpNamed(const CString& sourcePath, const CString& name, bool ownFile,
                                     CString* why) {
  try {
    const CString copyPath = NewTempFilePath("bmp");
    bool made = false;
    if (!copyPath.IsEmpty() && ownFile) {
      std::error_code error;
      std::filesystem::remove(copyPath.str(), error);
      std::filesystem::create_hard_link(sourcePath.str(), copyPath.str(), error);
      made = !error;
    }
    // A failed copy would leave an older file of that name to be loaded in
    // its place.
    if (!copyPath.IsEmpty() && !made)
      made = CTempFolder::CopyFile(CQor3DEmbeddedFile::ResolvePath(sourcePath), copyPath, false);
    if (!made) {
      if (why) *why = "it could not be copied into the temporary folder";
      return -2;
    }
    return Load(copyPath, name, why);
  } catch (...) {
    if (why) *why = "it could not be copied into the temporary folder";
    return -2;
  }
}

int CSceneTextureTable::Load(const CString& loadPath, const CString& name, CString* why) {
  int index = -1;
  try {
    std::unique_ptr<UINT> newCell(new UINT(0));
    for (int i = 0; i < m_ids.GetSize(); ++i) {
      if (!m_ids[i]) {
        index = i;
        break;
      }
    }
    UINT* cell = newCell.get();
    if (index < 0) {
      index = m_ids.Add(cell);
      static_cast<void>(newCell.release());  // the table holds it now
      // Keep the name and path arrays in step with the ids whatever their
      // lengths were before.
      m_names.SetSize(index + 1);
      m_paths.SetSize(index + 1);
    } else {
      m_ids[index] = cell;
      static_cast<void>(newCell.release());  // the table holds it now
    }
    m_names[index] = name;
    m_paths[index] = loadPath;
    ForgetKeptRecord(index);
    SetSlotFacts(index, SlotFacts());

    glGenTextures(1, cell);
    glBindTexture(GL_TEXTURE_2D, *cell);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // A picture that does not load leaves the texture without an image,
    // which draws untextured.
    SlotFacts facts;
    CString leftOut;
    facts.bytes = LoadPicture(loadPath, &leftOut);
    facts.leftOut = leftOut;
    if (why) *why = leftOut;
    SetSlotFacts(index, facts);
    return index;
  } catch (...) {
    return -1;
  }
}

uint64_t CSceneTextureTable::LoadPicture(const CString& path, CString* why) {
  if (why) why->Empty();
  try {
    return DecodeAndUpload(path, why);
  } catch (const std::bad_alloc&) {
    if (why) *why = "there is not enough memory to load it";
  } catch (...) {
    if (why) *why = "it could not be decoded";
  }
  return 0;
}

bool CSceneTextureTable::FitsBudget(const CPictureHeader& header, int* width, int* height, uint64_t* bytes,
                                    CString* why) const {
  CMipmapLevels::LevelZeroSize(header.GetWidth(), header.GetHeight(), CMipmapLevels::DriverMaxSide(), width,
                               height);
  *bytes = CMipmapLevels::ChainBytes(*width, *height);
  const uint64_t taken = GetPictureBytes();
  if (taken <= m_pictureBudget && *bytes <= m_pictureBudget - taken) return true;
  if (why)
    why->Format(
        "the %s picture of %d x %d pixels would take %llu MB once loaded, and the pictures of one document "
        "may take %llu MB in all, of which %llu MB are taken",
        header.GetFormatName(), header.GetWidth(), header.GetHeight(),
        static_cast<unsigned long long>((*bytes + (1u << 20) - 1) >> 20),
        static_cast<unsigned long long>(m_pictureBudget >> 20),
        static_cast<unsigned long long>((taken + (1u << 20) - 1) >> 20));
  return false;
}

uint64_t CSceneTextureTable::DecodeAndUpload(const CString& path, CString* why) {
  CPictureDecoder picture;
  if (!picture.Open(path, why)) return 0;
  int width = 0;
  int height = 0;
  uint64_t bytes = 0;
  // Told before anything is decoded: a small file can hold a picture that
  // takes hundreds of megabytes.
  if (!FitsBudget(picture.GetHeader(), &width, &height, &bytes, why)) return 0;
  cv::Mat image = picture.Decode(why);
  if (image.empty()) return 0;
  CMipmapLevels::Upload(std::move(image), width, height, GL_RGB, GL_BGR);
  return bytes;
}

BYTE* CSceneTextureTable::LoadImagePixels(const CString& path, int* width, int* height, CString* why) {
  try {
    CPictureDecoder picture;
    if (!picture.Open(path, why)) return nullptr;
    const cv::Mat image = picture.Decode(why);
    if (image.empty()) return nullptr;
    const size_t rowBytes = static_cast<size_t>(image.cols) * 3;
    const size_t stride = PaddedRowBytes(image.cols);
    BYTE* pixels = new BYTE[stride * static_cast<size_t>(image.rows)]();
    for (int row = 0; row < image.rows; ++row) {
      std::memcpy(pixels + stride * static_cast<size_t>(row), image.ptr<BYTE>(row), rowBytes);
    }
    *width = image.cols;
    *height = image.rows;
    return pixels;
  } catch (...) {
    if (why) *why = "it could not be decoded";
    return nullptr;
  }
}

int CSceneTextureTable::FindOrLoad(const CString& fileName, CString* why) {
  if (why) why->Empty();
  for (int i = 0; i < m_names.GetSize(); ++i) {
    // A free slot keeps no texture, whatever its name entry says.
    if (m_names[i] == fileName && i < m_ids.GetSize() && m_ids[i]) return i;
  }
  return LoadFile(fileName, fileName, why);
}

int CSceneTextureTable::FindFile(const CString& path, CString* why) const {
  if (why) why->Empty();
  const CString wanted = SameFileName(path);
  for (int i = 0; i < m_ids.GetSize(); ++i) {
    const size_t slot = static_cast<size_t>(i);
    if (!m_ids[i] || slot >= m_facts.size() || m_facts[slot].source.IsEmpty() ||
        m_facts[slot].source != wanted)
      continue;
    if (why) *why = m_facts[slot].leftOut;
    return i;
  }
  return -1;
}

uint64_t CSceneTextureTable::GetPictureBytes() const {
  return std::accumulate(m_facts.begin(), m_facts.end(), uint64_t{0},
                         [](uint64_t sum, const SlotFacts& facts) { return sum + facts.bytes; });
}

void CSceneTextureTable::SetSlotFacts(int slot, SlotFacts facts) {
  const size_t index = static_cast<size_t>(slot);
  const size_t slots = std::max(static_cast<size_t>(m_ids.GetSize()), index + 1);
  if (m_facts.size() < slots) m_facts.resize(slots);
  m_facts[index] = std::move(facts);
}

bool CSceneTextureTable::Remove(int index) {
  if (index < 0 || index >= m_ids.GetSize() || !m_ids[index]) return false;
  UINT* cell = m_ids[index];
  glDeleteTextures(1, cell);
  delete cell;
  m_ids[index] = nullptr;
  if (index < m_names.GetSize()) m_names[index] = CString();
  ForgetKeptRecord(index);
  SetSlotFacts(index, SlotFacts());
  return true;
}

bool CSceneTextureTable::GetGLName(int index, GLuint* name) const {
  return CQor3DPrimitiveRecorder::LookUpTexture(&m_ids, index, name);
}

int CSceneTextureTable::ReserveSlot(const CString& extension) {
  // Not a free slot (a null cell), but no driver texture either: a document
  // may bring thousands of empty records.
  const int index = m_ids.Add(new UINT(0));
  m_names.SetSize(index + 1);
  m_paths.SetSize(index + 1);
  m_names[index] = CString();
  SetSlotFacts(index, SlotFacts());
  // A file the program never makes, so that saving writes the record again
  // with its extension and no content; no name from the document reaches it.
  // Without a folder of the table's own, a path below a device, where no
  // file can be.
  const CString folder = m_folder.IsEmpty() ? CString("/dev/null/") : m_folder;
  m_paths[index] =
      extension.IsEmpty() ? CString() : folder + "missing." + CQor3DEmbeddedFile::SafeExtension(extension);
  return index;
}

int CSceneTextureTable::KeepRecord(const std::vector<BYTE>& record, const CString& extension) {
  const int index = ReserveSlot(extension);
  const size_t slot = static_cast<size_t>(index);
  if (m_keptRecords.size() <= slot) m_keptRecords.resize(slot + 1);
  m_keptRecords[slot] = record;
  // What the slot's record was seen to be before is no longer so.
  if (slot < m_slotDigests.size()) m_slotDigests[slot] = SlotDigest();
  return index;
}

void CSceneTextureTable::WriteRecord(CArchive& ar, int slot) const {
  if (slot < 0 || slot >= m_ids.GetSize() || slot >= m_paths.GetSize()) {
    CQor3DEmbeddedFile::WriteEmpty(ar);
    return;
  }
  const size_t index = static_cast<size_t>(slot);
  if (index < m_keptRecords.size() && !m_keptRecords[index].empty()) {
    const std::vector<BYTE>& kept = m_keptRecords[index];
    ar.Write(kept.data(), static_cast<UINT>(kept.size()));
    return;
  }
  CQor3DEmbeddedFile::Write(ar, m_paths[slot]);
}

namespace {

// FNV-1a: only to rule slots out quickly; a match is confirmed byte by byte.
uint64_t RecordDigest(const std::vector<BYTE>& bytes) {
  uint64_t hash = 1469598103934665603ull;
  for (BYTE b : bytes) hash = (hash ^ b) * 1099511628211ull;
  return hash;
}

// A record's length and content: what follows its extension.
std::vector<BYTE> RecordContent(const std::vector<BYTE>& record) {
  CMemFile file(record.data(), static_cast<UINT>(record.size()));
  CArchive in(&file, CArchive::load);
  CString extension;
  in >> extension;
  CMemFile written;
  CArchive out(&written, CArchive::store);
  out << extension;
  out.Close();
  const size_t start = std::min(written.GetData().size(), record.size());
  return std::vector<BYTE>(record.begin() + static_cast<std::ptrdiff_t>(start), record.end());
}

}  // namespace

std::vector<BYTE> CSceneTextureTable::SlotRecord(int slot) const {
  CMemFile file;
  CArchive out(&file, CArchive::store);
  WriteRecord(out, slot);
  out.Close();
  return file.GetData();
}

int CSceneTextureTable::SlotWithRecord(const std::vector<BYTE>& record, int preferredSlot) {
  const int slotCount = m_ids.GetSize();
  const std::vector<BYTE> content = RecordContent(record);
  const uint64_t digest = RecordDigest(content);
  if (m_slotDigests.size() < static_cast<size_t>(slotCount))
    m_slotDigests.resize(static_cast<size_t>(slotCount));
  auto matches = [&](int slot) {
    if (!m_ids[slot]) return false;
    // The digest of a slot's record is kept while its path stays, so that a
    // document full of repeated textures reads each texture file once; the
    // file is read again only to confirm a likely match.
    SlotDigest& known = m_slotDigests[static_cast<size_t>(slot)];
    const CString& path = m_paths[slot];
    if (known.valid && known.path == path && known.digest != digest) return false;
    const std::vector<BYTE> bytes = RecordContent(SlotRecord(slot));
    known.valid = true;
    known.path = path;
    known.digest = RecordDigest(bytes);
    return bytes == content;
  };
  if (preferredSlot >= 0 && preferredSlot < slotCount && matches(preferredSlot)) return preferredSlot;
  for (int slot = 0; slot < slotCount; ++slot)
    if (slot != preferredSlot && matches(slot)) return slot;
  return -1;
}
