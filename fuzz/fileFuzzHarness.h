// One input of the file-image fuzzer: the three files of a table (.DAT,
// .IDX, .BLB) put into the in-memory database, then opened exclusively and
// shared, walked in record order and in every index both ways, every field
// and BLOB read, keys searched and ranges set. The engine's own errors are
// answers; a crash, a sanitizer report, a hang or any other exception is a
// fault. Shared by the libFuzzer target and the test that replays the corpus.
//
// Input: a flags byte, the lengths of the record and the index image (32 bits
// each, little-endian), the record image, the index image and, for the rest,
// the BLOB image. A length that reaches past the input takes what is left.
// Flags: 1 no index file (an open is refused; the repair makes it anew and
// rebuilds the indexes, then the passes run), 2 no BLOB file, 4 small
// buffer limits (caches evict while walking), 8 the session lacks the
// table's password.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dbengine/kluisFileList.h"
#include "dbengine/kluisIndexPage.h"
#include "dbengine/kluisMaintenance.h"
#include "dbengine/tableDefs.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "kluis/kluisTableMaintenance.h"

namespace filefuzz {

constexpr const char* kTable = "FuzzTable";
constexpr const char* kPassword = "fuzzsleutel";
constexpr const char* kExtensions[3] = {".DAT", ".IDX", ".BLB"};
constexpr uint8_t kNoIndexFile = 1, kNoBlobFile = 2, kSmallBuffers = 4, kNoPassword = 8;
constexpr size_t kHeaderSize = 9;
// Records read (and BLOB chunks) per pass: a loop in the files that the
// engine does not notice ends here instead of hanging the run.
constexpr int32_t kStepLimit = 20000;

struct TImages {
  uint8_t flags = 0;
  std::string files[3];  // .DAT, .IDX, .BLB
};

inline std::string EncodeInput(const TImages& images) {
  std::string out(kHeaderSize, '\0');
  out[0] = static_cast<char>(images.flags);
  kluis::PutU32(reinterpret_cast<uint8_t*>(out.data()), 1,
                static_cast<uint32_t>(images.files[0].size()));
  kluis::PutU32(reinterpret_cast<uint8_t*>(out.data()), 5,
                static_cast<uint32_t>(images.files[1].size()));
  for (const std::string& f : images.files)
    out += f;
  return out;
}

inline TImages DecodeInput(std::string_view data) {
  TImages images;
  if (data.size() < kHeaderSize) data = {};
  std::string header(kHeaderSize, '\0');
  header.replace(0, data.substr(0, kHeaderSize).size(), data.substr(0, kHeaderSize));
  const uint8_t* h = reinterpret_cast<const uint8_t*>(header.data());
  images.flags = h[0];
  std::string_view rest = data.substr(std::min(data.size(), kHeaderSize));
  for (int i = 0; i < 2; ++i) {
    const size_t n = std::min<size_t>(kluis::GetU32(h, 1 + 4 * size_t(i)), rest.size());
    images.files[i] = std::string(rest.substr(0, n));
    rest.remove_prefix(n);
  }
  images.files[2] = std::string(rest);
  return images;
}

inline std::string FileName(int i) {
  return std::string(kTable) + kExtensions[i];
}

// A failure of the harness itself, not of the engine under test.
[[noreturn]] inline void HarnessFault() {
  std::abort();
}

inline void WriteMemoryFile(const std::string& name, const std::string& bytes) {
  TFileList& files = EngineFileList();
  TFileList::TOpenResult r = files.CreateFile(name, true, false);
  if (r.code <= 0) HarnessFault();
  const auto id = static_cast<uint32_t>(r.code);
  {
    std::lock_guard<std::recursive_mutex> g(r.file->Guard());
    r.file->Seek(id, 0, 0);
    if (!bytes.empty() && r.file->Write(id, bytes.data(), bytes.size()) != int64_t(bytes.size()))
      HarnessFault();
  }
  files.CloseFile(r.file, true, id);
}

inline std::string ReadMemoryFile(const std::string& name) {
  TFileList& files = EngineFileList();
  TFileList::TOpenResult r = files.OpenFile(name, true, false, true);
  if (r.code <= 0) return {};
  const auto id = static_cast<uint32_t>(r.code);
  std::string out;
  {
    std::lock_guard<std::recursive_mutex> g(r.file->Guard());
    out.resize(static_cast<size_t>(r.file->GetSize()));
    r.file->Seek(id, 0, 0);
    if (r.file->Read(id, out.data(), out.size()) != int64_t(out.size())) HarnessFault();
  }
  files.CloseFile(r.file, true, id);
  return out;
}

// Every file of the table gone; a file still held open by the engine after
// its session ended is a leak the harness reports.
inline void RemoveMemoryFiles() {
  for (int i = 0; i < 3; ++i) {
    const int32_t r = EngineFileList().DeleteFile(FileName(i), true);
    if (r < 0 && EngineFileList().FileExists(FileName(i), true)) HarnessFault();
  }
}

struct TRunResult {
  uint16_t exclusiveError = 0;  // the engine error of each pass, 0 when it ran through
  uint16_t sharedError = 0;
  int32_t records = 0;  // records read by the passes
  int64_t blobBytes = 0;
};

class TWalker {
 public:
  TWalker(TDataCursor& c, TRunResult& result) : c_(c), result_(result) {}

  // The first engine error met, 0 when everything ran through.
  uint16_t Run() {
    uint8_t header[127];
    c_.GetDataHeader(header);
    c_.GetDescription();
    c_.GetTableRecordCount();
    c_.GetBlobBlockCount();
    fieldCount_ = c_.GetFieldCount();
    buffer_.assign(c_.RecordBufferSize(), 0);
    first_.assign(buffer_.size(), 0);
    last_.assign(buffer_.size(), 0);
    hasText_ = c_.GetIndexDesc(kIndexText).KeyFieldCount() > 0;
    if (hasText_) {
      c_.GetStopWords();
      c_.GetSpaceChars();
    }
    // Record order, the primary index and the secondary indexes: one failing
    // index does not end the walk of the others. The record-ID index is read
    // by every walk in record order, the text index by the word checks.
    std::vector<int> indexes = {kIndexNone, kIndexPrimary};
    for (int n = 1; n <= std::min<int>(c_.GetIndexCount(), 30); ++n)
      indexes.push_back(n);
    uint16_t firstError = 0;
    for (int n : indexes) {
      try {
        WalkIndex(n);
      } catch (const EKluisEngineError& e) {
        if (firstError == 0 && e.ErrorCode != KLUIS_INVALIDINDEXNAME) firstError = e.ErrorCode;
      }
    }
    return firstError;
  }

 private:
  bool Step() { return ++steps_ <= kStepLimit; }

  void WalkIndex(int n) {
    c_.SetIndexNumber(n);
    c_.GetRecordCount();
    std::vector<uint8_t> mark(c_.GetBookmarkSize());
    bool marked = false, any = false;
    c_.SetToBegin();
    while (Step() && c_.GetNextRecord(buffer_.data())) {
      ++result_.records;
      if (!any) first_ = buffer_;
      last_ = buffer_;
      any = true;
      if (!marked) {
        c_.GetBookmark(mark.data());
        marked = true;
        c_.GetRecNo();
      }
      ReadFields(n == kIndexNone);
    }
    c_.SetToEnd();
    while (Step() && c_.GetPriorRecord(buffer_.data()))
      ++result_.records;
    if (marked && c_.SetToBookmark(mark.data())) c_.GetCurrentRecord(buffer_.data(), false);
    const int32_t count = c_.GetRecordCount();
    if (count > 1) c_.SetToRecNo(count / 2 + 1);
    if (!any || n == kIndexNone) return;
    // Keys of records just read, found again and as range bounds.
    c_.FindKey(first_.data(), buffer_.data());
    c_.FindKey(last_.data(), buffer_.data(), {.fieldCount = 1, .nearest = true});
    c_.FindKey(last_.data(), nullptr, {.fieldCount = 1, .partialLength = 3, .nearest = true});
    c_.SetRange(true, first_.data(), 1, last_.data(), 1);
    c_.SetToBegin();
    while (Step() && c_.GetNextRecord(buffer_.data()))
      ++result_.records;
    c_.ResetRange();
    // A key given as bytes, and a clone standing where the cursor stands.
    std::vector<uint8_t> key(kMaxKeyBytes);
    c_.BuildKey(first_.data(), key.data());
    if (c_.FindKey(key.data(), nullptr, {.fromRecord = false, .nearest = true})) c_.GetSeqNo();
    std::unique_ptr<TDataCursor> clone = c_.Clone();
    clone->GetPriorRecord(buffer_.data());
  }

  void ReadFields(bool physical) {
    uint8_t value[512];
    for (int p = 1; p <= fieldCount_; ++p) {
      TFieldDesc d;
      c_.GetFieldDesc(p, d);
      const bool null = c_.GetField(p, buffer_.data(), value);
      if (null || d.Type() != kdtBlob || !physical) continue;
      const uint32_t size = c_.OpenBlob(p, buffer_.data());
      for (uint32_t at = 0; at < size && Step(); at += sizeof value) {
        const uint32_t got = c_.GetBlob(p, buffer_.data(), false, sizeof value, value, at);
        result_.blobBytes += got;
        if (got == 0) break;
      }
      c_.GetBlobSize(p, buffer_.data());
      c_.FreeBlob(p, buffer_.data());
    }
    if (physical && hasText_) kluis::VerifyTextIndexWords(c_, buffer_.data());
  }

  TDataCursor& c_;
  TRunResult& result_;
  int fieldCount_ = 0;
  int32_t steps_ = 0;
  bool hasText_ = false;
  std::vector<uint8_t> buffer_, first_, last_;
};

inline uint16_t RunPass(TDataDirectory* db, bool exclusive, TRunResult& result) {
  TDataCursor c(db);
  c.SetTableName(kTable);
  c.SetInMemory(true);
  c.SetExclusive(exclusive);
  try {
    c.Open();
    const uint16_t code = TWalker(c, result).Run();
    c.Close();
    return code;
  } catch (const EKluisEngineError& e) {
    return e.ErrorCode;
  }
  return 0;
}

inline TRunResult RunImages(const TImages& images) {
  TRunResult result;
  for (int i = 0; i < 3; ++i) {
    EngineFileList().DeleteFile(FileName(i), true);
    const bool absent =
        (i == 1 && (images.flags & kNoIndexFile)) || (i == 2 && (images.flags & kNoBlobFile));
    if (!absent) WriteMemoryFile(FileName(i), images.files[i]);
  }
  {
    TDataSession session;
    if (images.flags & kSmallBuffers) {
      session.RecordBufferMemory = 1024;
      session.MaxRecordBuffers = 4;
      session.IndexBufferMemory = 8192;
      session.BlobBufferMemory = 1024;
      session.MaxBlobBuffers = 4;
    }
    if (!(images.flags & kNoPassword)) session.AddPassword(kPassword);
    TDataDirectory* db = session.OpenDatabase("Memory", "");
    if (images.flags & kNoIndexFile) {
      TDataCursor c(db);
      c.SetTableName(kTable);
      c.SetInMemory(true);
      c.SetExclusive(true);
      try {
        TTableMaintenance(c).RepairTable();
      } catch (const EKluisEngineError&) {
        // An answer, as any pass's error: the passes meet the table as it is.
      }
    }
    result.exclusiveError = RunPass(db, true, result);
    result.sharedError = RunPass(db, false, result);
  }
  RemoveMemoryFiles();
  return result;
}

inline TRunResult RunFileImageInput(std::string_view data) {
  return RunImages(DecodeInput(data));
}

// ---- seeds: small valid tables made by the engine ----

// Fills a table through a cursor: fill(c, record, i) sets record i's fields.
template <class Fill>
TImages MakeTable(const TTableCreateArgs& args, int rows, Fill fill,
                  const std::vector<int>& deleted = {}) {
  RemoveMemoryFiles();
  {
    TDataSession session;
    session.AddPassword(kPassword);
    TDataDirectory* db = session.OpenDatabase("Memory", "");
    TDataCursor c(db);
    c.SetTableName(kTable);
    c.SetInMemory(true);
    c.SetExclusive(true);
    TTableMaintenance(c).CreateTable(args);
    c.Open();
    std::vector<uint8_t> r(c.RecordBufferSize());
    for (int i = 1; i <= rows; ++i) {
      c.InitRecord(r.data());
      fill(c, r.data(), i);
      c.AppendRecord(r.data());
    }
    c.SetIndexNumber(kIndexNone);
    for (int n : deleted) {
      c.SetToRecNo(n);
      if (c.GetCurrentRecord(r.data(), false)) c.DeleteRecord(r.data());
    }
    c.Close();
  }
  TImages images;
  for (int i = 0; i < 3; ++i)
    images.files[i] = ReadMemoryFile(FileName(i));
  RemoveMemoryFiles();
  return images;
}

inline void PutInt(TDataCursor& c, uint8_t* r, int p, int32_t v) {
  uint8_t b[4];
  kluis::PutI32(b, 0, v);
  c.PutField(p, r, b);
}

inline void PutMemo(TDataCursor& c, uint8_t* r, int p, const std::string& text) {
  c.OpenBlob(p, r, {.engineOwned = true, .mode = bomWrite});
  c.PutBlob(p, r, false, static_cast<uint32_t>(text.size()), text.data(), 0);
}

inline void FillKeyed(TDataCursor& c, uint8_t* r, int i) {
  PutInt(c, r, 1, i);
  c.PutField(2, r, ("C" + std::to_string(i * 37 % 101)).c_str());
  PutInt(c, r, 3, i % 7);
  c.PutField(4, r, ("de verf " + std::to_string(i % 9) + " van het huis").c_str());
  if (i % 4 == 0) PutMemo(c, r, 5, std::string(size_t(30 * i), char('a' + i % 26)) + " muur");
  const double price = i * 1.25;
  c.PutField(6, r, &price);
}

inline void FillNoPrimary(TDataCursor& c, uint8_t* r, int i) {
  const std::string name = "Schildersbedrijf " + std::string(size_t(i % 11), 'x') + " van " +
                           std::to_string(i * 7919 % 1009);
  c.PutField(2, r, name.c_str());
  PutInt(c, r, 3, 730000 + i % 13);
  PutInt(c, r, 4, i * 60000);
  uint8_t b[8];
  kluis::PutU16(b, 0, uint16_t(i % 2));
  c.PutField(5, r, b);
  kluis::PutI16(b, 0, int16_t(-i));
  c.PutField(6, r, b);
  kluis::PutU16(b, 0, uint16_t(i * 400));
  c.PutField(7, r, b);
  kluis::PutI64(b, 0, int64_t(i) * 1000000007);
  c.PutField(8, r, b);
  const uint8_t raw[6] = {uint8_t(i), 0, 0xFF, uint8_t(i >> 3), 1, 2};
  c.PutField(9, r, raw);
  if (i % 10 == 0) PutMemo(c, r, 10, std::string(size_t(50 * (i / 10)), char(i)));
}

inline void FillEncrypted(TDataCursor& c, uint8_t* r, int i) {
  PutInt(c, r, 1, 100 - i);
  c.PutField(2, r, ("geheim " + std::to_string(i)).c_str());
  if (i % 3 == 0) PutMemo(c, r, 3, std::string(size_t(40 * i), 'g'));
}

inline void FillSmall(TDataCursor& c, uint8_t* r, int i) {
  uint8_t b[2];
  kluis::PutI16(b, 0, int16_t(i * 1000 - 3000));
  c.PutField(1, r, b);
  c.PutField(2, r, i % 2 ? "kwast" : "Roller");
}

// The seed inputs by name: a keyed table with secondary and text indexes and
// memos; a table without primary key fields, with a Dutch collation and a
// B-tree of more than one level; an encrypted table; a small one.
inline std::vector<std::pair<std::string, std::string>> MakeSeeds() {
  std::vector<std::pair<std::string, std::string>> seeds;
  {
    TTableCreateArgs a;
    a.fields = {MakeField("Id", kdtInteger),
                MakeField("Code", kdtString, 16),
                MakeField("Grp", kdtInteger),
                MakeField("Descr", kdtString, 40),
                MakeField("Notes", kdtBlob, 0, kstMemo),
                MakeField("Price", kdtFloat, 0, kstMoney),
                MakeField("Amount", kdtBcd, 0, 0, 2),
                MakeField("Stamp", kdtTimeStamp)};
    a.fields[2].SetMinValue("0");
    a.fields[2].SetMaxValue("1000");
    a.fields[2].SetDefaultValue("5");
    a.indexes = {MakeIndex("", {1}), MakeIndex("ByCode", {2}, true, kcFull),
                 MakeIndex("ByGrp", {3, 1}, false, kcDupByte)};
    a.textIndex.SetKeyFieldNumber(0, 4);
    a.textIndex.SetKeyFieldNumber(1, 5);
    a.hasStopWords = true;
    a.stopWords = {"de", "het", "een"};
    a.blobBlockSize = 64;
    a.description = "Voorraad";
    seeds.emplace_back("seed-keyed", EncodeInput(MakeTable(a, 40, FillKeyed, {3, 17, 28})));
  }
  {
    TTableCreateArgs a;
    a.fields = {MakeField("Nr", kdtInteger, 0, kstAutoInc),
                MakeField("Naam", kdtString, 40),
                MakeField("Datum", kdtDate),
                MakeField("Tijd", kdtTime),
                MakeField("Klaar", kdtBoolean),
                MakeField("Klein", kdtSmallInt),
                MakeField("Woord", kdtWord),
                MakeField("Groot", kdtLargeInt),
                MakeField("Ruw", kdtBytes, 6),
                MakeField("Foto", kdtBlob, 0, kstGraphic)};
    a.languageId = 1043;
    TIndexDesc byDate = MakeIndex("OpDatum", {3, 2}, false, kcTrailByte);
    byDate.Bytes()[TIndexDesc::kFieldDescending + 1] = 1;
    a.indexes = {TIndexDesc(), MakeIndex("OpNaam", {2}, false, kcNone, true, true), byDate,
                 MakeIndex("OpGroot", {8}, true, kcFull)};
    a.blobBlockSize = 128;
    seeds.emplace_back("seed-no-primary",
                       EncodeInput(MakeTable(a, 150, FillNoPrimary, {1, 75, 150})));
  }
  {
    TTableCreateArgs a;
    a.fields = {MakeField("Id", kdtInteger), MakeField("Naam", kdtString, 20),
                MakeField("Memo", kdtBlob, 0, kstMemo)};
    a.indexes = {MakeIndex("", {1})};
    a.encrypted = true;
    a.password = kPassword;
    a.blobBlockSize = 64;
    seeds.emplace_back("seed-encrypted", EncodeInput(MakeTable(a, 12, FillEncrypted, {5})));
  }
  {
    // The smallest kind: no BLOB file, one index page per index.
    TTableCreateArgs a;
    a.fields = {MakeField("Id", kdtSmallInt), MakeField("Naam", kdtString, 8, kstFixedLength)};
    a.indexes = {MakeIndex("", {1}), MakeIndex("OpNaam", {2}, false, kcDupByte, true)};
    seeds.emplace_back("seed-small", EncodeInput(MakeTable(a, 6, FillSmall, {2})));
  }

  return seeds;
}

}  // namespace filefuzz
