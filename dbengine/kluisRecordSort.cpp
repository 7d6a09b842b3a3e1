// The record sort: keys built once per record, compared as bytes where no
// locale applies; an in-memory sort or sorted runs merged through a heap of
// their heads; one selection step (distinct, grouping, limit) on the way out.
#include "dbengine/kluisRecordSort.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <queue>
#include <string>

#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisFileHandler.h"
#include "dbengine/kluisKey.h"
#include "dbengine/kluisLocale.h"
#include "dbengine/kluisScramble.h"
#include "dbengine/kluisTable.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"

using namespace kluis;

TRecordSortKeys::TRecordSortKeys(const TRecordSortRequest& request, uint16_t languageId,
                                 uint16_t sortId)
    : languageId_(languageId), sortId_(sortId), noCase_(request.noCase) {
  int at = 0;
  for (const TFieldDesc& d : request.keyFields) {
    TField f{
        d.Offset(), at, d.KeySize(), d.Bytes()[kSortDescendingByte] == 1, d.Type() == kdtString, d};
    fields_.push_back(f);
    at += f.keySize + 1;
  }
  fieldBytes_ = static_cast<size_t>(at);
  size_ = fieldBytes_ + 4;
}

void TRecordSortKeys::Build(const uint8_t* record, uint8_t* key) const {
  uint8_t work[256];
  for (const TField& f : fields_) {
    uint8_t* out = key + f.keyOffset;
    const uint8_t* at = record + f.recordOffset;
    const bool hasValue = at[0] != 0;
    out[0] = hasValue ? 1 : 0;
    // The field's bytes in a zeroed work area, so a short text reads as padded.
    std::memset(work, 0, sizeof work);
    if (hasValue) std::memcpy(work, at + 1, std::min<size_t>(f.desc.PhysicalSize(), 251));
    BuildKeyField(f.desc, hasValue ? work : nullptr, out, noCase_ && f.text, f.descending,
                  languageId_, sortId_);
  }
  // Equal fields keep the order of their record IDs.
  const uint32_t id = static_cast<uint32_t>(GetI32(record, 5)) ^ 0x80000000u;
  uint8_t* tail = key + fieldBytes_;
  tail[0] = static_cast<uint8_t>(id >> 24);
  tail[1] = static_cast<uint8_t>(id >> 16);
  tail[2] = static_cast<uint8_t>(id >> 8);
  tail[3] = static_cast<uint8_t>(id);
}

int TRecordSortKeys::Compare(const uint8_t* a, const uint8_t* b, bool full) const {
  if (languageId_ == 0) return std::memcmp(a, b, full ? size_ : fieldBytes_);
  for (const TField& f : fields_) {
    const uint8_t* x = a + f.keyOffset;
    const uint8_t* y = b + f.keyOffset;
    int c;
    if (f.text) {
      c = int(x[0]) - int(y[0]);
      if (c == 0 && x[0] != 0) {
        const auto text = [&](const uint8_t* p) {
          const char* s = reinterpret_cast<const char*>(p + 1);
          return std::string_view(s, strnlen(s, static_cast<size_t>(f.keySize)));
        };
        c = CompareText(languageId_, sortId_, text(x), false, 0, text(y));
      }
    } else {
      c = std::memcmp(x, y, static_cast<size_t>(f.keySize) + 1);
    }
    if (c != 0) return f.descending ? -c : c;
  }
  return full ? std::memcmp(a + fieldBytes_, b + fieldBytes_, 4) : 0;
}

namespace {

constexpr int64_t kRunBytes = 1048576;         // at most this much of records per run
constexpr size_t kWriteBufferBytes = 1 << 20;  // output written in pieces of this size
constexpr size_t kRunReadBytes = 64 * 1024;    // read-ahead of each run while merging

// A temporary file of the sort, closed and deleted with its object.
class TTempFile {
 public:
  TTempFile(const std::string& directory, bool inMemory) {
    handler_.SetFileName(TDataDirectory::MakeTempFileName(directory, ".TMP", inMemory));
    handler_.SetInMemory(inMemory);
    handler_.SetExclusive(true);
    handler_.SetTemporary(true);
    handler_.CreateFile();
  }
  ~TTempFile() {
    try {
      handler_.Close();
      handler_.DeleteFile();
    } catch (const EKluisEngineError&) {
      // Nothing to report from here: the file goes with the temporary folder.
    }
  }
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  void WriteAt(int64_t offset, const void* data, size_t n) {
    TFileAccess access(handler_);
    handler_.Seek(0, offset);
    handler_.Write(data, n);
  }
  void ReadAt(int64_t offset, void* data, size_t n) {
    TFileAccess access(handler_);
    handler_.Seek(0, offset);
    handler_.Read(data, n, false);
  }

 private:
  TFileHandler handler_;
};

// The selection step and the output: records taken in key order become the
// file's records 1, 2, ...; the last one written stays in the buffer until the
// next, so that a group can be folded into it or dropped.
class TSortOutput {
 public:
  TSortOutput(TDataFile& file, const TRecordSortRequest& request, const TRecordSortKeys& keys)
      : file_(file),
        request_(request),
        keys_(keys),
        recordSize_(file.GetRecordSize()),
        grouping_(static_cast<bool>(request.group)),
        previousKey_(keys.Size()) {
    capacity_ = std::max<size_t>(1, kWriteBufferBytes / recordSize_);
  }

  // False once the limit is reached: nothing more is taken.
  bool Take(uint8_t* record, const uint8_t* key) {
    bool keyChanged = count_ == 0 || keys_.Compare(key, previousKey_.data(), false) != 0;
    std::memcpy(previousKey_.data(), key, keys_.Size());
    if (grouping_) {
      if (count_ == 0) {
        request_.group(true, record, record);
        Append(record);
        groupOpen_ = true;
        return true;
      }
      if (!keyChanged) {
        request_.group(false, record, Last());
        return true;
      }
      request_.group(true, Last(), record);
      FinishGroup();
      if (request_.limit >= 0 && kept_ >= request_.limit) return false;
      Append(record);
      groupOpen_ = true;
      return true;
    }
    if (request_.distinct && !keyChanged) return true;
    if (request_.limit >= 0 && count_ >= request_.limit) return false;
    Append(record);
    return request_.limit < 0 || count_ < request_.limit;
  }

  // A record taken where no key, group, DISTINCT or limit can refuse or fold
  // it: the same as Take.
  void TakePlain(const uint8_t* record) { Append(record); }

  // Finishes the last group and writes what is left; the number of records.
  int32_t End() {
    if (grouping_ && groupOpen_) FinishGroup();
    Flush();
    return count_;
  }

 private:
  uint8_t* Last() { return buffer_.get() + (used_ - 1) * recordSize_; }

  void FinishGroup() {
    groupOpen_ = false;
    if (request_.finish) request_.finish(Last());
    if (request_.keep && !request_.keep(Last())) {
      --used_;
      --count_;
      return;
    }
    ++kept_;
  }

  void Append(const uint8_t* record) {
    if (used_ == capacity_) Flush();
    if (room_ < used_ + 1) {
      // Grown in steps up to its capacity: a small result takes little.
      // Only the records taken are ever read, so the new room is not cleared.
      room_ = std::min(capacity_, std::max<size_t>(64, used_ * 2));
      auto grown = std::make_unique_for_overwrite<uint8_t[]>(room_ * recordSize_);
      if (used_ > 0) std::memcpy(grown.get(), buffer_.get(), used_ * recordSize_);
      buffer_ = std::move(grown);
    }
    uint8_t* at = buffer_.get() + used_ * recordSize_;
    std::memcpy(at, record, recordSize_);
    ++count_;
    ++used_;
    at[0] = 0;
    PutI32(at, 1, count_);
    PutI32(at, 5, count_);
  }

  void Flush() {
    if (used_ == 0) return;
    const size_t bytes = used_ * recordSize_;
    if (file_.GetEncrypted())
      for (size_t i = 0; i < used_; ++i)
        ScrambleBuffer(buffer_.get() + i * recordSize_, recordSize_, kDataKey);
    // Through the table file: its page cache and journal see the write.
    file_.WriteAt(file_.RecordOffset(count_ - static_cast<int32_t>(used_) + 1), buffer_.get(),
                  bytes);
    used_ = 0;
  }

  TDataFile& file_;
  const TRecordSortRequest& request_;
  const TRecordSortKeys& keys_;
  size_t recordSize_;
  bool grouping_;
  std::vector<uint8_t> previousKey_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t room_ = 0;  // records buffer_ holds
  size_t capacity_ = 0;
  size_t used_ = 0;
  int32_t count_ = 0;
  int32_t kept_ = 0;
  bool groupOpen_ = false;
};

// Reads records from..from+count-1 of the file as plain images.
void ReadRecords(TDataFile& file, int32_t from, int32_t count, uint8_t* into) {
  const size_t size = file.GetRecordSize();
  {
    TFileAccess access(file);
    file.Seek(0, file.RecordOffset(from));
    file.Read(into, size * static_cast<size_t>(count), false);
  }
  if (file.GetEncrypted())
    for (int32_t i = 0; i < count; ++i)
      UnscrambleBuffer(into + size_t(i) * size, size, kDataKey);
}

// One sorted run being merged: its entries (key, then record) read ahead in
// pieces.
struct TRunReader {
  TTempFile* file = nullptr;
  int32_t count = 0;
  int32_t next = 0;  // entries handed out
  int32_t loaded = 0, first = 0;
  std::vector<uint8_t> buffer;
  size_t entrySize = 0;
  int32_t perRead = 1;
  uint8_t* Current() { return buffer.data() + size_t(next - first) * entrySize; }
  void Load() {
    first = next;
    loaded = std::min(perRead, count - next);
    file->ReadAt(int64_t(next) * int64_t(entrySize), buffer.data(), size_t(loaded) * entrySize);
  }
  // False when the run is used up.
  bool Advance() {
    ++next;
    if (next >= count) return false;
    if (next >= first + loaded) Load();
    return true;
  }
};

// The records to sort with their keys: up to a capacity in memory; each full
// load is sorted and written as a run (key, then record) to a file of its own.
class TSortRuns {
 public:
  TSortRuns(TDataFile& file, const TRecordSortKeys& keys, int32_t capacity)
      : file_(file),
        keys_(keys),
        recordSize_(file.GetRecordSize()),
        keySize_(keys.Size()),
        capacity_(std::max(1, capacity)) {}

  void Add(const uint8_t* record) {
    if (count_ == capacity_) Spill();
    const size_t at = size_t(count_);
    if (records_.size() < (at + 1) * recordSize_) {
      // Grown in steps, never past the capacity.
      const size_t room = std::min<size_t>(size_t(capacity_), std::max<size_t>(64, at * 2));
      records_.resize(room * recordSize_);
      keyBytes_.resize(room * keySize_);
    }
    std::memcpy(records_.data() + at * recordSize_, record, recordSize_);
    keys_.Build(record, keyBytes_.data() + at * keySize_);
    ++count_;
  }

  int32_t Runs() const { return static_cast<int32_t>(runs_.size()); }

  // Hands the records to take in key order until it answers false.
  template <class Take>
  void Write(Take take) {
    if (runs_.empty()) {
      SortLoaded();
      for (uint32_t i : order_)
        if (!take(records_.data() + i * recordSize_, keyBytes_.data() + i * keySize_)) return;
      return;
    }
    if (count_ > 0) Spill();
    records_ = {};
    keyBytes_ = {};
    order_ = {};
    const size_t entrySize = keySize_ + recordSize_;
    const int32_t perRead = static_cast<int32_t>(std::max<size_t>(1, kRunReadBytes / entrySize));
    for (TRunReader& r : runs_) {
      r.entrySize = entrySize;
      r.perRead = perRead;
      r.buffer.resize(size_t(perRead) * entrySize);
      r.Load();
    }
    // The run heads in a heap: the smallest key on top.
    const bool bytes = keys_.ByteOrder();
    auto later = [&](size_t a, size_t b) {
      if (bytes) return BytesBefore(runs_[b].Current(), runs_[a].Current(), keySize_);
      return keys_.Compare(runs_[a].Current(), runs_[b].Current(), true) > 0;
    };
    std::priority_queue<size_t, std::vector<size_t>, decltype(later)> heads(later);
    for (size_t i = 0; i < runs_.size(); ++i)
      heads.push(i);
    while (!heads.empty()) {
      const size_t i = heads.top();
      heads.pop();
      uint8_t* entry = runs_[i].Current();
      if (!take(entry + keySize_, entry)) break;
      if (runs_[i].Advance()) heads.push(i);
    }
  }

 private:
  void SortLoaded() {
    order_.resize(size_t(count_));
    const uint8_t* k = keyBytes_.data();
    const size_t n = keySize_;
    if (keys_.ByteOrder()) {
      // The first eight bytes of each key as one number beside its place:
      // most comparisons are one of those, without a call or a visit to the
      // key; the bytes after them decide only between equal ones.
      prefixed_.resize(size_t(count_));
      for (int32_t i = 0; i < count_; ++i)
        prefixed_[size_t(i)] = {KeyPrefix(k + size_t(i) * n, n), static_cast<uint32_t>(i)};
      std::sort(prefixed_.begin(), prefixed_.end(), [&](const TPrefixed& a, const TPrefixed& b) {
        if (a.first != b.first) return a.first < b.first;
        return n > 8 && std::memcmp(k + a.second * n + 8, k + b.second * n + 8, n - 8) < 0;
      });
      for (size_t i = 0; i < prefixed_.size(); ++i)
        order_[i] = prefixed_[i].second;
      return;
    }
    for (int32_t i = 0; i < count_; ++i)
      order_[size_t(i)] = static_cast<uint32_t>(i);
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) {
      return keys_.Compare(k + a * n, k + b * n, true) < 0;
    });
  }

  // Up to the first eight bytes of a key as a big-endian number (zeros
  // after a shorter key): numbers order as the bytes do.
  static uint64_t KeyPrefix(const uint8_t* key, size_t size) {
    if (size >= 8) {
      uint64_t v;
      std::memcpy(&v, key, 8);
      return std::endian::native == std::endian::little ? __builtin_bswap64(v) : v;
    }
    uint64_t v = 0;
    for (size_t i = 0; i < size; ++i)
      v = (v << 8) | key[i];
    return v << (8 * (8 - size));
  }
  // a before b in key order, for keys that order as their bytes.
  static bool BytesBefore(const uint8_t* a, const uint8_t* b, size_t size) {
    const uint64_t x = KeyPrefix(a, size), y = KeyPrefix(b, size);
    if (x != y) return x < y;
    return size > 8 && std::memcmp(a + 8, b + 8, size - 8) < 0;
  }

  void Spill() {
    SortLoaded();
    const size_t entrySize = keySize_ + recordSize_;
    entries_.resize(order_.size() * entrySize);
    for (size_t k = 0; k < order_.size(); ++k) {
      std::memcpy(entries_.data() + k * entrySize, keyBytes_.data() + order_[k] * keySize_,
                  keySize_);
      std::memcpy(entries_.data() + k * entrySize + keySize_,
                  records_.data() + order_[k] * recordSize_, recordSize_);
    }
    if (directory_.empty()) directory_ = file_.Table()->Session().TempDirectory();
    files_.push_back(std::make_unique<TTempFile>(directory_, file_.InMemory()));
    files_.back()->WriteAt(0, entries_.data(), entries_.size());
    runs_.emplace_back();
    runs_.back().file = files_.back().get();
    runs_.back().count = count_;
    count_ = 0;
  }

  TDataFile& file_;
  const TRecordSortKeys& keys_;
  size_t recordSize_, keySize_;
  int32_t capacity_;
  int32_t count_ = 0;
  std::vector<uint8_t> records_, keyBytes_, entries_;
  std::vector<uint32_t> order_;
  using TPrefixed = std::pair<uint64_t, uint32_t>;
  std::vector<TPrefixed> prefixed_;
  std::string directory_;
  std::vector<std::unique_ptr<TTempFile>> files_;
  std::vector<TRunReader> runs_;
};

// Records per run: the session's record buffers, at most kRunBytes of them.
int32_t RunCapacity(const TDataSession& session, size_t recordSize) {
  return static_cast<int32_t>(std::max<int64_t>(
      1, std::min<int64_t>(session.MaxRecordBuffers, kRunBytes / int64_t(recordSize))));
}

}  // namespace

TRecordSortResult SortRecordFile(TDataFile& file, const TRecordSortRequest& request) {
  if (request.keyFields.size() > size_t(kMaxFields)) file.RaiseError(KLUIS_INVALIDIDXDESC);
  TRecordSortResult result;
  file.WriteDirtyRecords();
  file.DropRecords();
  TDataSession& session = file.Table()->Session();
  const TRecordSortKeys keys(request, file.GetLanguageID(), file.GetSortID());
  const size_t recordSize = file.GetRecordSize();
  const int32_t physical = file.GetPhysicalRecordCount();
  const int32_t runCapacity = RunCapacity(session, recordSize);
  // The table fits the session's record buffers: one sort in memory.
  const bool inMemory = physical <= runCapacity || (physical <= session.MaxRecordBuffers &&
                                                    int64_t(physical) * int64_t(recordSize) <=
                                                        int64_t(session.RecordBufferMemory));
  TSortRuns sorter(file, keys, inMemory ? physical : runCapacity);
  bool identity = true;  // every record live with its number as its ID
  int32_t live = 0;
  {
    std::vector<uint8_t> chunk;
    for (int32_t from = 1; from <= physical; from += runCapacity) {
      const int32_t count = std::min(runCapacity, physical - from + 1);
      chunk.resize(size_t(count) * recordSize);
      ReadRecords(file, from, count, chunk.data());
      for (int32_t i = 0; i < count; ++i) {
        const uint8_t* r = chunk.data() + size_t(i) * recordSize;
        if (r[0] != 0 || GetI32(r, 5) != from + i) identity = false;
        if (r[0] != 0) continue;  // deleted
        sorter.Add(r);
        ++live;
      }
    }
  }
  TSortOutput output(file, request, keys);
  sorter.Write([&](uint8_t* record, const uint8_t* key) { return output.Take(record, key); });
  const int32_t written = output.End();
  TRecordSorter::EndFile(file, written);
  result.runs = sorter.Runs();
  result.recordsBefore = live;
  result.recordsWritten = written;
  result.idsWereNumbers = identity;
  return result;
}

struct TRecordSorter::TState {
  TState(TDataFile& f, const TRecordSortRequest& r)
      : file(f),
        request(r),
        keys(request, f.GetLanguageID(), f.GetSortID()),
        runs(f, keys, Capacity(f)) {}
  // Records held in memory: what the session's record buffers allow, at least
  // one run.
  static int32_t Capacity(TDataFile& f) {
    const TDataSession& session = f.Table()->Session();
    const int64_t size = f.GetRecordSize();
    const int64_t buffers =
        std::min<int64_t>(session.MaxRecordBuffers, int64_t(session.RecordBufferMemory) / size);
    return static_cast<int32_t>(std::min<int64_t>(
        std::max<int64_t>(RunCapacity(session, size_t(size)), buffers), INT32_MAX));
  }
  TDataFile& file;
  TRecordSortRequest request;
  TRecordSortKeys keys;
  TSortRuns runs;
  std::vector<uint8_t> image;
  int32_t added = 0;
  // No key, no grouping and no DISTINCT: the order they come in is the order
  // written, so records go straight to the output, unsorted and unheld.
  std::unique_ptr<TSortOutput> inOrder;
  std::vector<uint8_t> key;
  bool full = false;  // the limit was reached
  // Without a limit either: every record is taken as it comes.
  bool plain = false;
};

TRecordSorter::TRecordSorter(TDataFile& file, const TRecordSortRequest& request) {
  if (request.keyFields.size() > size_t(kMaxFields)) file.RaiseError(KLUIS_INVALIDIDXDESC);
  file.WriteDirtyRecords();
  file.DropRecords();
  state_ = std::make_unique<TState>(file, request);
  state_->image.resize(file.GetRecordSize());
  if (request.keyFields.empty() && !request.distinct && !request.group) {
    state_->inOrder = std::make_unique<TSortOutput>(file, state_->request, state_->keys);
    state_->key.resize(state_->keys.Size());
    state_->plain = request.limit < 0;
  }
}

TRecordSorter::~TRecordSorter() = default;

void TRecordSorter::EndFile(TDataFile& file, int32_t written) {
  if (written < file.GetPhysicalRecordCount()) file.TruncateAt(file.RecordOffset(written + 1));
  file.SetNextNumber(written + 1);
  file.SetFirstFree(0);
  file.SetLastRecordID(written);
  file.SetHeaderModified();
}

void TRecordSorter::Add(const uint8_t* record) {
  TState& s = *state_;
  if (s.plain) {
    // The output numbers the record itself.
    ++s.added;
    s.inOrder->TakePlain(record);
    return;
  }
  std::memcpy(s.image.data(), record, s.image.size());
  // Its arrival number as its ID: the key's tail keeps equal keys in order.
  ++s.added;
  s.image[0] = 0;
  PutI32(s.image.data(), 1, s.added);
  PutI32(s.image.data(), 5, s.added);
  if (s.inOrder == nullptr) {
    s.runs.Add(s.image.data());
  } else if (!s.full) {
    s.keys.Build(s.image.data(), s.key.data());
    s.full = !s.inOrder->Take(s.image.data(), s.key.data());
  }
}

TRecordSortResult TRecordSorter::Finish() {
  TState& s = *state_;
  int32_t written;
  if (s.inOrder != nullptr) {
    written = s.inOrder->End();
  } else {
    TSortOutput output(s.file, s.request, s.keys);
    s.runs.Write([&](uint8_t* record, const uint8_t* key) { return output.Take(record, key); });
    written = output.End();
  }
  TRecordSorter::EndFile(s.file, written);
  TRecordSortResult result;
  result.runs = s.runs.Runs();
  result.recordsBefore = s.added;
  result.recordsWritten = written;
  result.filled = true;
  return result;
}
