// Restructure: a table's fields, indexes, text-index settings and table
// information changed by the least work that reaches the new structure. A
// change of the records copies every record into a new trio beside the table
// that then takes its place; a change of indexes rebuilds them in place over
// copies of the files it changes; anything else rewrites the headers. Data
// that would be lost on the way (a value that cannot be converted or is cut,
// a dropped field's value, a record that breaks a key or a check) goes to the
// data-lost handler; when no handler takes it the restructure is refused with
// 9733 and the table is left as it was, as it is after any failure.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "dbengine/kluisBlobFile.h"
#include "dbengine/kluisCursorAccess.h"
#include "dbengine/kluisDataFile.h"
#include "dbengine/kluisFileList.h"
#include "dbengine/kluisIndexCache.h"
#include "dbengine/kluisIndexDefs.h"
#include "dbengine/kluisIndexFile.h"
#include "dbengine/kluisLocale.h"
#include "dbengine/kluisMaintenance.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisTableSwap.h"
#include "dbengine/kluisUtils.h"
#include "dbengine/sql/exprConvert.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisDirectory.h"
#include "kluis/kluisError.h"
#include "kluis/kluisSession.h"
#include "kluis/kluisTableMaintenance.h"
#include "platform/scopeGuard.h"

using namespace kluis;

namespace {

// Failures of the files themselves (damage, reading and writing, the
// system): they end a restructure instead of being offered as lost data.
bool IsFileFailure(uint16_t code) {
  // In hex the two ranges are 0x2300 to 0x24FF and 0x2B00 to 0x2BFF, so a code is picked by its
  // high byte. The refusal itself, 9733 or 0x2605, lies outside both.
  return (code >= 8960 && code < 9472) || (code >= 11008 && code < 11264);
}

std::string CText(const std::vector<uint8_t>& value) {
  // The length is bounded by the vector, so a value without a zero byte ends where its buffer
  // does.
  const char* p = reinterpret_cast<const char*>(value.data());
  return std::string(p, strnlen(p, value.size()));
}

}  // namespace

// Carries out one restructure. It holds the cursor and the arguments by reference, so both must
// outlive it, and its members pass results from step to step: Validate fills def_, ReadSettings
// needs the table open and fills the text settings and lastAutoInc_, and Full or InPlace then
// works from these.
class TTableRestructure {
 public:
  TTableRestructure(TDataCursor& c, const TTableAlterArgs& a)
      : c_(c),
        a_(a),
        progress_(c.Database()->Session()),
        onDataLost_(TCursorAccess::Handlers(c).dataLost),
        onProgress_(TCursorAccess::Handlers(c).restructureProgress) {}
  void Run();

 private:
  void Validate();
  void ReadSettings();
  bool RecordsChange();
  bool IndexesChange();
  void Full();
  void CopyRecords(TDataCursor& target, const std::map<int16_t, int>& positions);
  void InPlace(bool indexes);
  void RebuildIndexes(const std::array<bool, 33>& marked);
  void RemoveRecord(int32_t n, std::vector<uint8_t>& image, const std::array<bool, 33>& marked);
  void StoreDescriptors();
  void Backup(TTrioMember member);
  void RestoreBackups();
  // A loss of data; returns when it is taken, raises 9733 otherwise.
  void Lose(int cause, const std::string& context, uint16_t code = 0);
  // A negative percentage means there is nothing to report at this step.
  void Report(int percent) {
    if (percent >= 0 && onProgress_) onProgress_(c_, percent);
  }
  TDataFile& Data() { return c_.Table()->DataFile(); }
  TIndexFile& Index() { return c_.Table()->IndexFile(); }
  const std::vector<TFieldDesc>& Fields() const { return TCursorAccess::Fields(c_); }
  bool HasTextIndex() const { return TCursorAccess::Keys(c_)[kIndexText].present; }
  std::string Directory() const { return c_.Database()->GetDirectory(); }
  std::string FileName(TTrioMember member, bool backup) const {
    return TrioFileName(Directory(), RemoveExtension(c_.TableName(), ".DAT"), member, backup);
  }

  TDataCursor& c_;
  const TTableAlterArgs& a_;
  // Slot 0 of its indexes is the primary index, so the number of secondary indexes is the size
  // less one.
  TTableDefinition def_;
  TProgressSteps progress_;
  TTableMaintenance::TDataLostHandler onDataLost_;
  TTableMaintenance::TProgressHandler onProgress_;
  // Handed to the data-lost handler by Lose; once set, later losses are accepted without a call.
  bool stopAsking_ = false;
  int32_t lastAutoInc_ = 0;
  std::vector<std::string> stopWords_;
  TCharSet space_, include_;
  bool textSettingsChange_ = false;
  // Stays null for an in-memory table and for a full restructure; in those cases no mark guards
  // the copies.
  std::unique_ptr<TTableSwap> mark_;
  // Bits of the trio members whose copies are complete; Backup sets them, and RestoreBackups and
  // the clean-up of in-memory copies go by them.
  uint8_t kept_ = 0;
};

// ---- checks and decisions
// -------------------------------------------------------------------------

void TTableRestructure::Validate() {
  // -1 asks for the table's present last value to be kept, so it is the lowest value let through.
  if (a_.lastAutoIncValue < -1) c_.RaiseError(KLUIS_FLDLIMIT);
  const TTableCreateArgs& d = a_.definition;
  // One field with a number is enough to make key fields refer to field numbers; with none they
  // refer to places. With three unnumbered fields a key on 3 passes and a key on 4 raises
  // KLUIS_OUTOFRANGE.
  const bool numbered = std::any_of(d.fields.begin(), d.fields.end(),
                                    [](const TFieldDesc& f) { return f.FieldNumber() != 0; });
  auto known = [&](int number) {
    if (!numbered) return number >= 1 && number <= static_cast<int>(d.fields.size());
    return std::any_of(d.fields.begin(), d.fields.end(),
                       [&](const TFieldDesc& f) { return f.FieldNumber() == number; });
  };
  std::vector<const TIndexDesc*> descs;
  for (const TIndexDesc& i : d.indexes)
    descs.push_back(&i);
  descs.push_back(&d.textIndex);
  for (const TIndexDesc* i : descs)
    for (int k = 0; k < kMaxKeyFields; ++k) {
      // Zero marks an unused part of the key and is passed over.
      const int number = i->KeyFieldNumber(k);
      if (number != 0 && !known(number))
        c_.RaiseFieldError(KLUIS_OUTOFRANGE, std::to_string(number));
    }
  PrepareTableDefinition(c_, d, def_);
}

void TTableRestructure::ReadSettings() {
  // Keeping the old value means reading it from the record file, one reason why this runs after
  // the table is opened.
  lastAutoInc_ = a_.lastAutoIncValue == -1 ? Data().GetLastRecordID() : a_.lastAutoIncValue;
  const TTableCreateArgs& d = a_.definition;
  // The words pass through a list made for the new language and sort order before they are
  // compared with the present ones, so a difference that this list makes counts as a change of the
  // settings too.
  TLanguageStringList words(d.languageId, d.sortId);
  for (const std::string& w : d.hasStopWords ? d.stopWords : c_.GetStopWords())
    words.Add(w);
  for (size_t i = 0; i < words.Count(); ++i)
    stopWords_.push_back(words.Strings(i));
  // An empty set stands for "keep the present one", so the two character sets cannot be cleared
  // this way.
  space_ = d.spaceChars.any() ? d.spaceChars : c_.GetSpaceChars();
  include_ = d.includeChars.any() ? d.includeChars : c_.GetIncludeChars();
  textSettingsChange_ = stopWords_ != c_.GetStopWords() || space_ != c_.GetSpaceChars() ||
                        include_ != c_.GetIncludeChars();
}

bool TTableRestructure::RecordsChange() {
  const TTableCreateArgs& d = a_.definition;
  // A change of any of these settings, or of the number of fields, needs the records copied. The
  // test of the count also keeps the loop below within both field lists.
  if (d.encrypted != Data().GetEncrypted() || d.blobBlockSize != Data().GetBlobBlockSize() ||
      d.languageId != Data().GetLanguageID() || d.sortId != Data().GetSortID() ||
      def_.fields.size() != Fields().size())
    return true;
  // Fields are paired by place, not by number, so a definition that swaps two unlike fields
  // differs here as well.
  for (size_t i = 0; i < def_.fields.size(); ++i)
    if (FieldDefsDiffer(Fields()[i], def_.fields[i])) return true;
  return false;
}

bool TTableRestructure::IndexesChange() {
  TIndexFile& file = Index();
  const int count = file.GetIndexCount();
  // Slot 0 is left out of the count. Leaving here on unequal counts also keeps the loop below
  // inside def_.indexes: with a count of 2 it reads slots 0, 1 and 2 of three entries.
  if (int(def_.indexes.size()) - 1 != count || textSettingsChange_) return true;
  // The table has an internal primary and the new definition names key fields for it, so a real
  // primary index has to be built.
  if (def_.indexes[0].KeyFieldCount() > 0 && file.GetInternalPrimary()) return true;
  for (int slot = 0; slot <= count; ++slot)
    if (IndexDefsDiffer(c_, file.GetIndexDesc(slot), def_.indexes[size_t(slot)])) return true;
  TIndexDesc text = file.GetIndexDesc(kIndexText);
  // The stored key size is replaced before the comparison, so it cannot by itself make the text
  // index look changed.
  text.SetKeySize(kTextKeySize);
  return IndexDefsDiffer(c_, text, def_.textIndex);
}

void TTableRestructure::Lose(int cause, const std::string& context, uint16_t code) {
  if (stopAsking_) return;
  // A handler that leaves this flag alone accepts the loss. One that clears it refuses, even if it
  // sets stopAsking_ in the same call, since the flag is tested right after.
  bool go = true;
  if (onDataLost_) {
    onDataLost_(c_, cause, stopAsking_, go, context);
    if (go) return;
  }
  std::string what;
  // The context is an index name for cause 1 and a field name for causes 2, 3 and 4; only cause 0
  // uses the error code instead.
  switch (cause) {
    case 0:
      what = "records that cannot be copied (error " + std::to_string(code) + ")";
      break;
    case 1:
      what = "records that break the unique index '" + context + "'";
      break;
    case 2:
      what = "records that break the checks of the field '" + context + "'";
      break;
    case 3:
      what = "the values of the dropped field '" + context + "'";
      break;
    default:
      what = "values of the field '" + context + "' that do not fit its new type or size";
      break;
  }
  RaiseEngineError(KLUIS_RESTRUCTURELOSS, std::string(), std::string(),
                   c_.Database()->GetDatabaseName(), c_.TableName(), std::string(), std::string(),
                   what);
}

// ---- full restructure
// ------------------------------------------------------------------------------

void TTableRestructure::Full() {
  // Works on a copy, since the caller's definition is only borrowed and the fields are renumbered
  // below.
  TTableCreateArgs t = a_.definition;
  // The new table's fields are numbered by their place; index key fields
  // follow them.
  std::map<int16_t, int> positions;
  t.fields = def_.fields;
  for (size_t i = 0; i < t.fields.size(); ++i) {
    // The old number must be noted before the next line overwrites it. Fields numbered 1, 3, 2
    // give the map 1 to 1, 3 to 2, 2 to 3, so an index on field 3 becomes an index on field 2 of
    // the new table.
    positions[t.fields[i].FieldNumber()] = static_cast<int>(i + 1);
    t.fields[i].SetFieldNumber(static_cast<int16_t>(i + 1));
    t.fields[i].ClearReserved();
  }
  auto renumber = [&](TIndexDesc& d) {
    for (int k = 0; k < kMaxKeyFields; ++k)
      if (d.KeyFieldNumber(k) != 0)
        d.SetKeyFieldNumber(k, static_cast<int16_t>(positions[int16_t(d.KeyFieldNumber(k))]));
  };
  t.indexes = def_.indexes;
  for (TIndexDesc& d : t.indexes)
    renumber(d);
  t.textIndex = def_.textIndex;
  renumber(t.textIndex);
  // The settings worked out by ReadSettings are given outright, so that those kept from the old
  // table reach the new one along with those the caller changed.
  t.hasStopWords = true;
  t.stopWords = stopWords_;
  t.spaceChars = space_;
  t.includeChars = include_;
  t.allowEmptyPrimary = true;
  // An encrypted new table is opened with its password for the run.
  TDataSession& session = c_.Database()->Session();
  const std::string password = Trim(t.password);
  // Only a password added here is taken away again; one the session already knew stays.
  const bool added = t.encrypted && !session.FindPassword(password);
  if (added) session.AddPassword(password);
  struct TForget {
    TDataSession& s;
    const std::string& p;
    bool active;
    ~TForget() {
      if (active) s.RemovePassword(p);
    }
  } forget{session, password, added};
  // Old field numbers to new positions.
  std::map<int16_t, int> target;
  // An old field without an entry here is one that the new definition drops; CopyRecords tells
  // dropped fields by that.
  for (const TFieldDesc& f : Fields()) {
    auto it = positions.find(f.FieldNumber());
    if (it != positions.end()) target[f.FieldNumber()] = it->second;
  }
  // Declared after the password guard and so destroyed before it: the password is still known
  // while the rebuild cleans up.
  TTableRebuild rebuild(c_);
  try {
    TDataCursor& created = rebuild.Create(t);
    created.SetSuppressAutoInc(true);
    CopyRecords(created, target);
    // Reached only when all records have been copied or their loss accepted; a failure before it
    // leaves the swap undone.
    rebuild.Commit(a_.suppressBackups);
  } catch (const EKluisEngineError& e) {
    rebuild.Reraise(e);
  }
  Report(progress_.Finish());
}

// Copies the old records in slot order into the new table, field by field through a buffer in the
// new layout. The map leads from old field numbers to new places; a new field without an old one
// keeps what InitRecord gave it.
void TTableRestructure::CopyRecords(TDataCursor& target, const std::map<int16_t, int>& positions) {
  // Counts slots, not live records: those for which no image is read are skipped, and progress is
  // measured over all slots.
  const int32_t slots = Data().GetPhysicalRecordCount();
  std::vector<uint8_t> image, buffer(target.RecordBufferSize()), value;
  int32_t highest = lastAutoInc_;
  progress_.Start();
  for (int32_t n = 1; n <= slots; ++n) {
    if (!TCursorAccess::ReadRecordImage(c_, n, image)) continue;
    target.InitRecord(buffer.data());
    bool autoIncTaken = false;
    for (size_t i = 0; i < Fields().size(); ++i) {
      const TFieldDesc& f = Fields()[i];
      const int position = static_cast<int>(i + 1);
      // A zero first byte at the field's offset marks a NULL. Auto-increment fields are exempt
      // from the test and always go on to be copied.
      const bool isNull = !f.IsAutoInc() && image[size_t(f.Offset())] == 0;
      auto it = positions.find(f.FieldNumber());
      if (it == positions.end()) {
        // A NULL holds nothing to lose; an auto-increment value stays the
        // record's ID.
        if (!isNull && !f.IsAutoInc()) Lose(3, f.Name());
        continue;
      }
      if (isNull) continue;
      const int to = it->second;
      TFieldDesc nf;
      target.GetFieldDesc(to, nf);
      // The record's ID then comes from the old field that feeds the new auto-increment field, and
      // the ID copy after the loop must not overwrite it.
      if (nf.IsAutoInc()) autoIncTaken = true;
      if (f.Type() == kdtBlob) {
        // No BLOB is stored for this record, so the new field stays as InitRecord left it.
        if (TCursorAccess::BlobValue(c_, image.data(), f) == 0) continue;
        std::string bytes;
        c_.CheckError(TCursorAccess::ReadWholeBlob(c_, position, image.data(), bytes));
        // A BLOB is not converted to another type: whatever its content, it counts as a loss, and
        // once that is accepted the field becomes NULL.
        if (nf.Type() != kdtBlob) {
          Lose(4, f.Name());
          target.PutField(to, buffer.data(), nullptr);
          continue;
        }
        target.OpenBlob(to, buffer.data(), {.engineOwned = true, .mode = bomWrite});
        target.PutBlob(to, buffer.data(), false, uint32_t(bytes.size()), bytes.data(), 0);
        continue;
      }
      // Refilled with zeros for each field so that nothing of the previous value remains; the
      // eight spare bytes give a string that fills its field a zero byte to end on.
      value.assign(size_t(f.PhysicalSize()) + 8, 0);
      c_.GetField(position, image.data(), value.data());
      if (nf.Type() == kdtBlob) {
        // A value becomes a BLOB as its text (bytes stay bytes).
        std::string bytes;
        if (f.Type() == kdtBytes || f.Type() == kdtVarBytes) {
          // The whole field is taken, with trailing zeros: a 10-byte field gives a 10-byte BLOB
          // even if only the first three bytes were set.
          bytes.assign(reinterpret_cast<const char*>(value.data()), f.PhysicalSize());
        } else {
          if (!ConvertFieldValue(f.Type(), f.PhysicalSize(), f.Scale(), value, 0, 0, kdtString)) {
            Lose(4, f.Name());
            continue;
          }
          bytes = CText(value);
        }
        target.OpenBlob(to, buffer.data(), {.engineOwned = true, .mode = bomWrite});
        target.PutBlob(to, buffer.data(), false, uint32_t(bytes.size()), bytes.data(), 0);
        continue;
      }
      bool cut = false;
      const bool bytesToBytes = (f.Type() == kdtBytes || f.Type() == kdtVarBytes) &&
                                (nf.Type() == kdtBytes || nf.Type() == kdtVarBytes);
      // Shortening bytes loses data only if a byte beyond the new size is not zero. From 10 bytes
      // to 4, a value with bytes 5 to 10 all zero passes. The test comes before the conversion,
      // which works on the same buffer.
      if (bytesToBytes && f.PhysicalSize() > nf.PhysicalSize())
        cut = std::any_of(value.begin() + nf.PhysicalSize(), value.begin() + f.PhysicalSize(),
                          [](uint8_t b) { return b != 0; });
      // Text is converted without a size limit passed in, so that its length can be measured below
      // and a cut noticed.
      const bool text = nf.Type() == kdtString;
      if (!ConvertFieldValue(f.Type(), f.PhysicalSize(), f.Scale(), value, nf.Scale(),
                             text ? 0 : nf.PhysicalSize(), nf.Type())) {
        // A value that has no counterpart in the new type becomes NULL.
        Lose(4, f.Name());
        target.PutField(to, buffer.data(), nullptr);
        continue;
      }
      if (text) {
        std::string s = CText(value);
        while (!s.empty() && s.back() == ' ')
          s.pop_back();
        // Trailing blanks were removed first and do not count as lost: for a declared size of 5,
        // "abcde" followed by two blanks fits, while "abcdef" is cut.
        cut = s.size() > nf.DeclaredSize();
      }
      // Unlike a failed conversion, an accepted cut does not make the field NULL; the value is
      // still put.
      if (cut) Lose(4, f.Name());
      // PutField gets a bare pointer, so the buffer must cover the new field: a physical size of
      // 40 needs at least 41 bytes. The buffer is only ever lengthened here.
      value.resize(std::max<size_t>(value.size(), size_t(nf.PhysicalSize()) + 1), 0);
      target.PutField(to, buffer.data(), value.data());
    }
    // The record ID lies at byte 5 of a record image. It is carried over unless an old field has
    // already supplied the new auto-increment value.
    if (!autoIncTaken) PutI32(buffer.data(), 5, GetI32(image.data(), 5));
    try {
      target.AppendRecord(buffer.data(), false);
      // Read back after the append and only when it succeeded, so a record that was left out does
      // not raise the last value.
      highest = std::max(highest, GetI32(buffer.data(), 5));
    } catch (const EKluisEngineError& e) {
      // The failed record's BLOBs are dropped from the new table's cursor before the handler is
      // asked. If the loss is taken, the loop goes on without this record; a file failure is
      // passed on without asking.
      target.FreeAllBlobs(false);
      if (e.ErrorCode == KLUIS_KEYVIOL)
        Lose(1, e.ErrorIndexName);
      else if (e.ErrorCode == KLUIS_MINVALERR || e.ErrorCode == KLUIS_MAXVALERR ||
               e.ErrorCode == KLUIS_REQDERR)
        Lose(2, e.ErrorFieldName);
      else if (IsFileFailure(e.ErrorCode))
        throw;
      else
        Lose(0, std::string(), e.ErrorCode);
    }
    // Lets go of the BLOBs read from the old record, so they do not pile up over the run.
    c_.FreeAllBlobs(false);
    Report(progress_.Next(n, slots));
  }
  // The last value handed out never lies below an ID a record carries.
  target.Table()->DataFile().SetLastRecordID(highest);
}

// ---- index and descriptor restructure
// --------------------------------------------------------------

void TTableRestructure::Backup(TTrioMember member) {
  TTableFile& file = member == kTrioData    ? static_cast<TTableFile&>(Data())
                     : member == kTrioIndex ? static_cast<TTableFile&>(Index())
                                            : static_cast<TTableFile&>(c_.Table()->BlobFile());
  const std::string backup = FileName(member, true);
  // A copy left under this name must go first; if it cannot be deleted, the backup fails before
  // anything is copied.
  if (EngineFileList().FileExists(backup, c_.InMemory()))
    if (EngineFileList().DeleteFile(backup, c_.InMemory()) < 0)
      file.RaiseError(KLUIS_FILEDELETEFAIL);
  // Removes the new copy if copying, syncing or marking it fails, so no partial copy stays behind.
  auto deleteBackup =
      platform::OnFailure([&] { EngineFileList().DeleteFile(backup, c_.InMemory()); });
  file.CopyToFile(backup);
  // The copy is synced before the mark records it, because after a crash the mark must not lead to
  // a copy that never fully reached the disk.
  if (!c_.InMemory()) {
    SyncTableFile(backup, c_.TableName(), Directory());
    mark_->Keep(member);
  }
  deleteBackup.Dismiss();
  kept_ |= member;
}

void TTableRestructure::RestoreBackups() {
  // On disk the mark knows which copies exist and puts them back; without an active mark there is
  // nothing to restore.
  if (!c_.InMemory()) {
    if (mark_ != nullptr && mark_->Active()) mark_->Restore();
    return;
  }
  TFileList& files = EngineFileList();
  for (TTrioMember m : {kTrioIndex, kTrioBlob, kTrioData}) {
    if (!(kept_ & m)) continue;
    // In memory the changed file is deleted to free its name, and the copy then takes that name.
    files.DeleteFile(FileName(m, false), true);
    files.RenameFile(FileName(m, true), true, FileName(m, false));
  }
}

void TTableRestructure::StoreDescriptors() {
  TDataFile& data = Data();
  // Runs only when RecordsChange found the same fields in the same places, so the descriptors
  // already exist and none is added or removed. Descriptors are counted from 1.
  for (size_t i = 0; i < def_.fields.size(); ++i)
    data.SetFieldDescInfo(static_cast<int>(i + 1), def_.fields[i]);
  TIndexFile& file = Index();
  // With an internal primary, slot 0 has no index of the definition behind it and is left alone.
  for (size_t slot = 0; slot < def_.indexes.size(); ++slot)
    if (slot > 0 || !file.GetInternalPrimary())
      SetIndexNameAndFields(file, static_cast<int>(slot), def_.indexes[slot]);
  const TTableCreateArgs& d = a_.definition;
  data.SetTableInfo(Trim(d.password), d.description, lastAutoInc_, d.userMajorVersion,
                    d.userMinorVersion);
  // The cursor holds descriptors of its own, which must follow what was just written.
  TCursorAccess::LoadFieldDescs(c_);
  TCursorAccess::LoadKeyDescs(c_);
}

// Takes out a record whose key violation was accepted during the rebuild: its keys, its words, its
// BLOBs and then its slot. The data and BLOB files are copied only at the first removal, so a run
// that loses no record never pays for it.
void TTableRestructure::RemoveRecord(int32_t n, std::vector<uint8_t>& image,
                                     const std::array<bool, 33>& marked) {
  // The record and BLOB files change from here: copies of them first.
  if (!(kept_ & kTrioData)) Backup(kTrioData);
  if (!(kept_ & kTrioBlob) && c_.Table()->HasBlobs() && c_.Table()->BlobFile().IsOpen())
    Backup(kTrioBlob);
  TIndexPageCache& pages = Index().Pages();
  std::vector<uint8_t> key(kMaxKeyBytes), live(kDeletedKeySize);
  const bool text = HasTextIndex() && !marked[kIndexText];
  // The index pages change as one group, given up as a whole if a step fails.
  pages.BeginChange();
  {
    auto dropChange = platform::OnFailure([&] { pages.EndChange(false); });
    // Only the indexes that were not rebuilt hold the record's keys yet.
    TIndexFile& file = Index();
    for (int slot = file.GetInternalPrimary() ? 1 : 0; slot <= file.GetIndexCount(); ++slot) {
      c_.UseIndexNumber(slot);
      // Record n has no key in an index being rebuilt, as the violation is found before its keys
      // are inserted. The equal key there belongs to an earlier record and must stay.
      if (marked[size_t(slot)] || c_.ActiveKey().fields.empty()) continue;
      c_.BuildKey(image.data(), key.data());
      c_.DeleteKey(key.data());
    }
    c_.UseIndexNumber(kIndexDeleted);
    const int32_t id = GetI32(image.data(), 5);
    TDataCursor::BuildRecordIdKey(false, id, live.data());
    TDataCursor::BuildRecordIdKey(true, id, key.data());
    // The record's ID key changes from its live form to its deleted form and still leads to slot
    // n.
    c_.ReplaceKey(live.data(), key.data(), n);
    file.DecRecordCount();
    if (c_.Table()->HasBlobs()) {
      c_.TruncateRecordBlobs(image.data());
      if (text) c_.RemoveTextIndexWords(image.data());
      TCursorAccess::WriteRecordBlobs(c_, image.data());
    } else if (text) {
      c_.RemoveTextIndexWords(image.data());
    }
    pages.EndChange(true);
  }
  TRecord* r = TCursorAccess::HoldRecord(c_, n);
  // The BLOB steps above worked on the image, so the held record takes it over before the slot is
  // freed.
  if (c_.Table()->HasBlobs()) r->SetData(image.data());
  Data().FreeRecord(r);
  Data().ReleaseRecord(r);
}

void TTableRestructure::RebuildIndexes(const std::array<bool, 33>& marked) {
  const int32_t slots = Data().GetPhysicalRecordCount();
  TIndexPageCache& pages = Index().Pages();
  TIndexFile& file = Index();
  std::vector<uint8_t> image, key(kMaxKeyBytes);
  std::vector<int> rebuilt;
  // The internal primary is not among the indexes filled here, even when its slot is marked
  // because a primary index was just dropped.
  for (int slot = file.GetInternalPrimary() ? 1 : 0; slot <= file.GetIndexCount(); ++slot)
    if (marked[size_t(slot)]) rebuilt.push_back(slot);
  const bool text = marked[kIndexText] && HasTextIndex();
  progress_.Start();
  for (int32_t n = 1; n <= slots; ++n) {
    if (!TCursorAccess::ReadRecordImage(c_, n, image)) continue;
    bool changing = false;
    try {
      // All unique indexes are checked before a key goes into any of them, so a violation in the
      // last one leaves no keys of this record in the others.
      for (int slot : rebuilt) {
        c_.UseIndexNumber(slot);
        if (c_.ActiveKey().fields.empty() || !c_.ActiveKey().unique) continue;
        c_.BuildKey(image.data(), key.data());
        if (c_.KeyExists(key.data())) c_.RaiseKeyViolation();
      }
      pages.BeginChange();
      // Tells the handler below whether a page change is open; a violation found by the check
      // above comes before one is begun.
      changing = true;
      for (int slot : rebuilt) {
        c_.UseIndexNumber(slot);
        if (c_.ActiveKey().fields.empty()) continue;
        c_.BuildKey(image.data(), key.data());
        c_.InsertKey(key.data(), n);
      }
      if (text) AddRecordTextWords(c_, image.data());
      pages.EndChange(true);
    } catch (const EKluisEngineError& e) {
      // The open change must end before RemoveRecord can begin its own.
      if (changing) pages.EndChange(false);
      c_.FreeAllBlobs(false);
      if (IsFileFailure(e.ErrorCode)) throw;
      if (e.ErrorCode == KLUIS_KEYVIOL) {
        Lose(1, e.ErrorIndexName);
        // The first record in slot order keeps the key: if slots 4 and 9 hold equal keys, the
        // record in slot 9 is offered as lost and, if that is taken, removed.
        RemoveRecord(n, image, marked);
      } else {
        Lose(0, std::string(), e.ErrorCode);
      }
    }
    c_.FreeAllBlobs(false);
    Report(progress_.Next(n, slots));
  }
}

void TTableRestructure::InPlace(bool indexes) {
  TDataTable& table = *c_.Table();
  // Pending changes must reach the files first, since the headers and copies taken below are what
  // a failure goes back to.
  table.FlushBuffers({.forceToDevice = true});
  if (!c_.InMemory())
    mark_ = std::make_unique<TTableSwap>(Directory(), RemoveExtension(c_.TableName(), ".DAT"));
  // Headers alone: their bytes as they are on disk, to write back.
  std::vector<uint8_t> dataHead, indexHead;
  auto readHead = [](TTableFile& f, std::vector<uint8_t>& bytes, int64_t size) {
    bytes.assign(size_t(size), 0);
    TFileAccess access(f);
    f.Seek(0, 0);
    f.Read(bytes.data(), bytes.size(), false);
  };
  // The record file's header and descriptors are written in place by both
  // paths; the index file's header by this one alone (the index path has a
  // copy of the whole file).
  readHead(Data(), dataHead, Data().DataStart());
  // With indexes to rebuild, indexHead stays empty and the write-back below skips it; the index
  // file then comes back from its copy.
  if (!indexes) readHead(Index(), indexHead, TIndexFile::kPageSize);
  // The steps have their own handlers so that one that fails does not keep the next from running.
  // The table is closed before RestoreBackups, which replaces its files.
  auto restoreOnFailure = platform::OnFailure([&] {
    // Nothing of the change reaches the files any more: the caches are
    // dropped and the headers read anew, then the files are put back.
    try {
      TCursorAccess::SetTextParamsChanged(c_, false);
      table.DiscardBuffers({.rereadHeaders = true});
      Data().ReadFieldDescs();
    } catch (const EKluisEngineError&) {
      // The restructure's own failure is the one to report.
    }
    try {
      for (auto [file, bytes] : {std::pair<TTableFile*, std::vector<uint8_t>*>{&Data(), &dataHead},
                                 {&Index(), &indexHead}}) {
        if (!bytes->empty()) file->WriteAt(0, bytes->data(), bytes->size());
      }
      // Read once more, so that the headers in memory match the bytes just written back.
      table.DiscardBuffers({.rereadHeaders = true});
      Data().ReadFieldDescs();
    } catch (const EKluisEngineError&) {
      // The table stays as the failure left it.
    }
    try {
      c_.Close(false);
    } catch (const EKluisEngineError&) {
      // The restructure's own failure is the one to report.
    }
    try {
      RestoreBackups();
    } catch (const EKluisEngineError&) {
      // The mark stays: the next open puts the copies back.
    }
  });
  if (indexes) {
    // Must come before the first Backup, which records its copy in this mark.
    if (mark_ != nullptr) mark_->BeginInPlace(!a_.suppressBackups);
    Backup(kTrioIndex);
    TIndexFile& file = Index();
    const int count = file.GetIndexCount();
    const int newCount = static_cast<int>(def_.indexes.size()) - 1;
    std::array<bool, 33> marked{};
    // Compared while the file still holds the old descriptors; the steps below overwrite them.
    // Only slots that exist on both sides can be compared.
    for (int slot = 0; slot <= std::min(count, newCount); ++slot)
      marked[size_t(slot)] =
          IndexDefsDiffer(c_, file.GetIndexDesc(slot), def_.indexes[size_t(slot)]);
    TIndexDesc text = file.GetIndexDesc(kIndexText);
    text.SetKeySize(kTextKeySize);
    marked[kIndexText] = textSettingsChange_ || IndexDefsDiffer(c_, text, def_.textIndex);
    // Surplus indexes go from the top down, so that the slots still to be handled keep their
    // numbers: from 5 indexes to 3, slot 5 goes and then slot 4. The pages are freed while the
    // descriptor is still there.
    for (int slot = count; slot > newCount; --slot) {
      FreeIndexPages(c_, slot);
      GiveBackIndexPages(c_, slot);
      DeleteIndex(file, file.Pages(), slot, true);
    }
    // Added slots have nothing to compare with and are marked outright: from 2 indexes to 4, slots
    // 4 and 3 are set up and later filled.
    for (int slot = newCount; slot > count; --slot) {
      SetIndexDesc(file, slot, def_.indexes[size_t(slot)]);
      marked[size_t(slot)] = true;
    }
    for (int slot = 0; slot <= std::min(count, newCount); ++slot) {
      if (!marked[size_t(slot)]) continue;
      FreeIndexPages(c_, slot);
      if (slot == 0) {
        // A definition without primary key fields turns slot 0 back into the internal primary,
        // which gets no descriptor; otherwise the flag is cleared and the slot set up like the
        // others.
        const bool none = def_.indexes[0].KeyFieldCount() == 0;
        if (none) GiveBackIndexPages(c_, 0);
        file.SetInternalPrimary(none);
        if (none) continue;
      }
      SetIndexDesc(file, slot, def_.indexes[size_t(slot)]);
    }
    if (marked[kIndexText]) {
      FreeIndexPages(c_, kIndexText);
      SetIndexDesc(file, kIndexText, def_.textIndex);
    }
    file.SetIndexCount(static_cast<uint8_t>(newCount));
    // RebuildIndexes builds its keys through the cursor, so the cursor has to know the new keys
    // first.
    TCursorAccess::LoadKeyDescs(c_);
    if (marked[kIndexText]) {
      // Set before the rebuild, which must split the text by the new stop words and characters.
      TCursorAccess::ReplaceTextIndexParams(c_, stopWords_, space_, include_);
      TCursorAccess::StoreTextIndexParams(c_);
    }
    // Where indexes were only dropped, or the table has no record slots, there is nothing to fill.
    if (std::any_of(marked.begin(), marked.end(), [](bool b) { return b; }) &&
        Data().GetPhysicalRecordCount() > 0)
      RebuildIndexes(marked);
  }
  StoreDescriptors();
  // The new state must be on the device before the mark is finished, as the copies are the way
  // back until then.
  table.FlushBuffers({.forceToDevice = true});
  if (mark_ != nullptr && mark_->Active()) mark_->Finish();
  // No mark looks after in-memory copies, so they are deleted here when the caller wants no
  // backups; otherwise they stay.
  if (c_.InMemory() && a_.suppressBackups)
    for (TTrioMember m : {kTrioIndex, kTrioBlob, kTrioData})
      if (kept_ & m) EngineFileList().DeleteFile(FileName(m, true), true);
  if (indexes) Report(progress_.Finish());
}

// ---- the run
// ---------------------------------------------------------------------------------------

void TTableRestructure::Run() {
  // A faulty definition is refused before the table is even opened.
  Validate();
  c_.Open();
  // A failed close is not reported: the failure that ended the run is.
  auto closeOnFailure = platform::OnFailure([this] { c_.Close(false); });
  ReadSettings();
  // Asked first because a full copy also builds the new indexes from the definition; IndexesChange
  // matters only when the records stay.
  if (RecordsChange())
    Full();
  else
    InPlace(IndexesChange());
  c_.Close(false);
}

void TTableMaintenance::AlterTable(const TTableAlterArgs& args) {
  // The cursor must come in closed, since Run opens and closes it itself, and must be exclusive,
  // since files are replaced or rewritten under it.
  cursor_.CheckClosed();
  cursor_.CheckExclusive();
  cursor_.CheckNotReadOnly();
  TTableRestructure(cursor_, args).Run();
}
