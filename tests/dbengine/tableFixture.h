// Small helpers for engine tests: field definitions, a session with one
// database in a fresh folder, and tables made and opened through it.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/tempFolder.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisTable.h"
#include "dbengine/tableDefs.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

// A definition with numbered, laid-out fields; a table without primary key
// fields unless keyed is set (then slot 0 names field 1).
inline TTableDefinition MakeDefinition(std::vector<TFieldDesc> fields, bool keyed = false) {
  TTableDefinition def;
  for (size_t i = 0; i < fields.size(); ++i)
    fields[i].SetFieldNumber(static_cast<int16_t>(i + 1));
  LayoutRecord(fields);
  def.fields = fields;
  TIndexDesc primary;
  if (keyed) {
    primary.Bytes()[TIndexDesc::kKeyFieldCount] = 1;
    kluis::PutU16(primary.Bytes(), TIndexDesc::kKeyFields, 1);
    primary.SetKeySize(static_cast<uint16_t>(fields[0].KeySize() + 1));
  }
  def.indexes.push_back(primary);
  return def;
}

inline uint16_t EngineCode(const std::function<void()>& f) {
  try {
    f();
  } catch (const EKluisEngineError& e) {
    return e.ErrorCode;
  }
  return 0;
}

// One session and one database on a fresh folder.
class TEngineFixture {
 public:
  TEngineFixture() : session(std::make_unique<TDataSession>()) {
    db = session->OpenDatabase("", folder.Dir());
  }
  ~TEngineFixture() {
    session.reset();  // closes every table first
  }
  TDataTable* Create(const std::string& name, const TTableDefinition& def) {
    return db->CreateTable(name, def);
  }
  TDataTable* Open(const std::string& name, bool exclusive = false) {
    return db->OpenTable(name, {.exclusive = exclusive});
  }
  void Close(TDataTable* t) { db->CloseTable(t, {.discard = true}); }

  TTempFolder folder;
  std::unique_ptr<TDataSession> session;
  TDataDirectory* db;
};

// Appends a record whose fields (bytes 9 onward) come from image.
inline int32_t AppendRecord(TDataTable* t, const std::vector<uint8_t>& image) {
  TRecord* r = nullptr;
  t->DataFile().AllocateRecord(nullptr, r);
  r->Clear(true);
  r->SetData(image.data());
  int32_t n = r->RecordNumber;
  t->DataFile().ReleaseRecord(r);
  return n;
}

inline std::vector<uint8_t> ReadRecord(TDataTable* t, int32_t n) {
  TRecord* r = nullptr;
  t->DataFile().GetRecord(nullptr, n, r, 1, false, true);
  std::vector<uint8_t> out(r->GetData(), r->GetData() + r->Size);
  t->DataFile().ReleaseRecord(r);
  return out;
}

// Writes data as a new chain of the table's BLOB file; the first block number.
inline int32_t WriteChain(TBlobFile& f, const std::vector<uint8_t>& data, int32_t stamp) {
  const int32_t area = f.GetBlockDataSize();
  int32_t first = 0, prior = 0;
  TBlock* previous = nullptr;
  for (size_t done = 0; done < data.size();) {
    TBlock* b = nullptr;
    f.AllocateBlock(nullptr, b);
    const int32_t n = static_cast<int32_t>(std::min<size_t>(area, data.size() - done));
    b->WriteData(0, n, data.data() + done);
    b->SetStamp(stamp);
    b->SetPrev(prior);
    b->SetTotalSize(first == 0 ? static_cast<int32_t>(data.size()) : 0);
    if (first == 0) first = b->BlockNumber;
    if (previous != nullptr) {
      previous->SetNext(b->BlockNumber);
      f.ReleaseBlock(previous);
    }
    previous = b;
    prior = b->BlockNumber;
    done += static_cast<size_t>(n);
  }
  f.ReleaseBlock(previous);
  return first;
}

// Reads a chain back, at most its total size.
inline std::vector<uint8_t> ReadChain(TBlobFile& f, int32_t first, int32_t stamp) {
  std::vector<uint8_t> out;
  TBlock* b = nullptr;
  f.GetBlock(nullptr, first, b, 1, false);
  const int32_t total = b->TotalSize;
  out.resize(static_cast<size_t>(total));
  int32_t sum = 0;
  while (b != nullptr) {
    EXPECT_EQ(b->Stamp, stamp);
    const int32_t n = b->ReadData(0, std::min(f.GetBlockDataSize(), total - sum), out.data() + sum);
    sum += n;
    const int32_t next = b->NextBlock;
    f.ReleaseBlock(b);
    b = nullptr;
    if (sum >= total || next == 0) break;
    f.GetBlock(nullptr, next, b, f.BlocksForBytes(total - sum), true);
  }
  EXPECT_EQ(sum, total);
  return out;
}
