// Operations on a whole table (create, delete, empty, optimise, repair,
// restructure) and the restructure definitions they take.
#include <algorithm>

#include "dbengine/dataset/database.h"
#include "dbengine/dataset/sessions.h"
#include "dbengine/dataset/tableDataSet.h"
#include "dbengine/kluisUtils.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"
#include "kluis/kluisTableMaintenance.h"

namespace {
// Turns field and index definitions into engine descriptors and runs whole-table operations
// through TTableMaintenance on a cursor. CreateTable and AlterTable share the templates here: both
// move the primary definition to the front, store the list again in that order and build the index
// slots from it. The restructure lists travel the other way first: they are read from the table's
// descriptors, changed by the caller and then turned back into descriptors by AlterTable. Each
// operation takes its TDatabaseHold before it makes a cursor, so a local cursor is destroyed
// before the hold ends.
constexpr size_t kHiddenColumnDesc = 252;
constexpr int kMaxTableFields = 1024;
constexpr int kMaxKeyFieldsOfIndex = 16;

// The type bytes and declared size of a definition, by the type map.
void PutFieldType(TFieldDesc& d, TFieldType type, int size) {
  const TEngineFieldType t = EngineFieldType(type);
  d.SetType(t.type);
  d.SetSubType(t.subType);
  if (type == ftString || type == ftBytes || type == ftVarBytes || type == ftFixedChar)
    d.SetDeclaredSize(static_cast<uint8_t>(size));
  // A BCD field's size argument carries its decimals, so it goes to another byte than a declared
  // size. Types in neither test leave the size unused.
  if (type == ftBCD) d.SetDecimals(static_cast<uint8_t>(size));
}

// Name, options and key fields of an index descriptor; numberOf gives the
// field number of a key field's name.
template <class NumberOf>
TIndexDesc MakeIndexDesc(const std::string& name, const std::string& fields, uint8_t options,
                         uint8_t compression, NumberOf numberOf) {
  // Nothing here records ixPrimary: an index is primary by standing in slot 0, which IndexSlots
  // arranges.
  TIndexDesc d;
  uint8_t* b = d.Bytes();
  d.SetName(name);
  if ((options & ixDescending) != 0) {
    b[TIndexDesc::kDescending] = 1;
    // All sixteen per-field flags are set, however many key fields follow, so the whole index runs
    // in one direction.
    std::fill(b + TIndexDesc::kFieldDescending, b + TIndexDesc::kFieldDescending + 16, 1);
  }
  b[TIndexDesc::kCaseInsensitive] = (options & ixCaseInsensitive) != 0 ? 1 : 0;
  b[TIndexDesc::kUnique] = (options & ixUnique) != 0 ? 1 : 0;
  b[TIndexDesc::kCompression] = compression;
  const std::vector<std::string> names = SplitFieldNames(fields);
  int count = 0;
  for (const std::string& field : names) {
    // The seventeenth name and those after it are dropped without an error, and since they are not
    // looked up, an unknown name among them raises nothing.
    if (count == kMaxKeyFieldsOfIndex) break;
    // numberOf may raise for an unknown name; the half-built descriptor is then simply discarded.
    d.SetKeyFieldNumber(count++, static_cast<int16_t>(numberOf(field)));
  }
  b[TIndexDesc::kKeyFieldCount] = static_cast<uint8_t>(count);
  return d;
}

// The primary definition first: slots 0.. with it, else an empty slot 0
// (a table without primary key fields) and the definitions after it.
template <class Def, class Build>
std::vector<TIndexDesc> IndexSlots(const std::vector<Def>& defs, Build build) {
  std::vector<TIndexDesc> out;
  // Only the front element is tested, so PrimaryFirst must have run before. With primary P, the
  // list P, A gives slots P, A; a list A, B without a primary gives an empty slot, A, B.
  if (defs.empty() || (defs.front().Options & ixPrimary) == 0) out.emplace_back();
  for (const Def& d : defs)
    out.push_back(build(d));
  return out;
}

// The primary definition moved to the front, the others in their order.
template <class Def>
std::vector<Def> PrimaryFirst(std::vector<Def> defs) {
  // The search starts at the second element because a primary already in front needs no move. The
  // offset is 0 for an empty list, where begin() + 1 would lie past the end.
  auto it = std::find_if(defs.begin() + (defs.empty() ? 0 : 1), defs.end(),
                         [](const Def& d) { return (d.Options & ixPrimary) != 0; });
  // Rotating only up to the found element keeps the order of the rest: A, B, P, C becomes P, A, B,
  // C.
  if (it != defs.end()) std::rotate(defs.begin(), it, it + 1);
  return defs;
}

TCharSet CharSetOf(const std::string& text) {
  TCharSet set;
  // The unsigned type matters: where char is signed, byte 0xE9 would arrive as -23 instead of 233.
  // The text is taken byte by byte, so a UTF-8 character of several bytes sets several members.
  for (unsigned char c : text)
    set.set(c);
  return set;
}
}  // namespace

// ---- descriptors ----------------------------------------------------------------

TFieldDesc TKluisTable::BuildFieldDesc(const TFieldDef& def, int number) const {
  TFieldDesc d;
  d.SetFieldNumber(static_cast<int16_t>(number));
  d.SetName(def.Name);
  PutFieldType(d, def.DataType, def.Size);
  d.SetRequired(def.Required);
  return d;
}

// Key fields are numbered by their place in FieldDefs plus one, the same numbers CreateTable gives
// the field descriptors. The two must stay in step or an index would point at the wrong columns.
TIndexDesc TKluisTable::BuildIndexDesc(const TIndexDef& def) const {
  return MakeIndexDesc(def.Name, def.Fields, def.Options, 0, [this](const std::string& name) {
    const int i = const_cast<TKluisTable*>(this)->FieldDefs().IndexOf(name);
    if (i < 0) throw EDatabaseError("Field '" + name + "' not found");
    return i + 1;
  });
}

// The field number comes from the definition and not from its place in the list, so moving or
// renaming a definition leaves its number unchanged.
TFieldDesc TKluisTable::BuildRestructureFieldDesc(const TRestructureFieldDef& def) const {
  TFieldDesc d;
  d.SetFieldNumber(static_cast<int16_t>(def.FieldNo));
  d.SetName(def.Name);
  d.SetDescription(def.Description);
  PutFieldType(d, def.DataType, def.Size);
  d.SetRequired(def.Required);
  d.SetCharCase(def.CharCase);
  d.SetMinValue(def.MinValue);
  d.SetMaxValue(def.MaxValue);
  d.SetDefaultValue(def.DefaultValue);
  return d;
}

// Names are looked up in the restructure field list as it is now. After a field is renamed there,
// an index definition still using the old name raises, unless another field has taken that name.
TIndexDesc TKluisTable::BuildRestructureIndexDesc(const TRestructureIndexDef& def) const {
  auto& fields = const_cast<TKluisTable*>(this)->restructureFieldDefs_;
  return MakeIndexDesc(
      def.Name, def.Fields, def.Options, def.Compression,
      [&fields](const std::string& name) { return fields.FieldByName(name).FieldNo; });
}

// ---- create, delete, empty ------------------------------------------------------

void TKluisTable::CreateTable() {
  CheckInactive();
  // Without field definitions they are derived from the dataset's fields. Definitions already
  // present win, and the fields are then not consulted.
  if (FieldDefs().Count() == 0)
    for (size_t i = 0; i < Fields().Count(); ++i) {
      const TField& f = Fields()[i];
      if (f.FieldKind() == fkData)
        FieldDefs().Add(f.FieldName(), f.DataType(), f.Size(), f.Required);
    }
  TDatabaseHold hold(*this, duTableOperation);
  TDataCursor c(Database()->Handle());
  c.SetTableName(tableName_);
  c.SetInMemory(inMemory_);
  c.SetReadOnly(false);
  c.SetExclusive(true);
  TTableCreateArgs args;
  // Definitions beyond the first 1024 are left out without an error. Field numbers start at 1, so
  // definition 0 becomes field 1.
  for (size_t i = 0; i < FieldDefs().Count() && i < size_t(kMaxTableFields); ++i)
    args.fields.push_back(BuildFieldDesc(FieldDefs().Items(i), static_cast<int>(i) + 1));
  std::vector<TIndexDef> defs;
  for (size_t i = 0; i < indexDefs_.Count(); ++i)
    defs.push_back(indexDefs_.Items(i));
  defs = PrimaryFirst(defs);
  // defs is a copy, so clearing the list loses nothing; it is refilled in the order of the index
  // slots.
  indexDefs_.Clear();
  for (const TIndexDef& d : defs)
    indexDefs_.Add(d.Name, d.Fields, d.Options);
  args.indexes = IndexSlots(defs, [this](const TIndexDef& d) { return BuildIndexDesc(d); });
  args.allowEmptyPrimary = true;
  args.blobBlockSize = 512;
  args.userMajorVersion = 1;
  args.userMinorVersion = 0;
  TTableMaintenance(c).CreateTable(args);
}

void TKluisTable::DeleteTable() {
  CheckInactive();
  TDatabaseHold hold(*this, duTableOperation);
  std::unique_ptr<TDataCursor> c = NewTableCursor(false, true);
  TTableMaintenance(*c).DeleteTable();
}

// Unlike the other operations this one also works on an active table, through the table's own
// cursor. A closed table gets a cursor of its own for the call.
void TKluisTable::EmptyTable() {
  TDatabaseHold hold(*this, duTableOperation);
  if (Active()) {
    CheckBrowseMode();
    TTableMaintenance(*Cursor()).EmptyTable();
    // The buffers go before the event, so whoever reacts to it does not meet records read before
    // the table was emptied.
    ClearBuffers();
    DataEvent(deDataSetChange);
    return;
  }
  std::unique_ptr<TDataCursor> c = NewTableCursor(true, true);
  TTableMaintenance(*c).EmptyTable();
  c->Close();
}

// ---- the restructure lists --------------------------------------------------------

void TKluisTable::UpdateRestructureFieldDefs() {
  // Add, Delete and Clear reset this flag, so an update after the caller's edits reads the table
  // again and replaces them. Update first, then edit.
  if (restructureFieldDefs_.Updated()) return;
  TDatabaseHold hold(*this, duFieldDefs);
  restructureFieldDefs_.Clear();
  WithTableCursor([this](TDataCursor& cursor) { ReadRestructureFieldDefs(cursor); });
  // This must come last, because each Add during the read resets the flag. When the read raises,
  // the flag stays off and the next call starts again from an empty list.
  restructureFieldDefs_.SetUpdated(true);
}

void TKluisTable::ReadRestructureFieldDefs(TDataCursor& cursor) {
  const int count = cursor.GetFieldCount();
  for (int p = 1; p <= count; ++p) {
    TFieldDesc d;
    cursor.GetFieldDesc(p, d);
    if (d.Bytes()[kHiddenColumnDesc] != 0) continue;
    const TFieldType type = FieldTypeOfEngine(d.Type(), d.SubType());
    if (type == ftUnknown) continue;
    // The reverse of PutFieldType: a BCD field reports its decimals as size, and types without a
    // size report 0.
    int size = 0;
    if (d.Type() == kdtString || d.Type() == kdtBytes || d.Type() == kdtVarBytes)
      size = d.DeclaredSize();
    else if (d.Type() == kdtBcd)
      size = d.Decimals();
    restructureFieldDefs_.Add(static_cast<uint16_t>(d.FieldNumber()), false, 0, d.Name(), type,
                              static_cast<uint16_t>(size), d.Required(), d.DefaultValue(),
                              d.MinValue(), d.MaxValue(), d.Description(), d.CharCase());
  }
}

void TKluisTable::UpdateRestructureIndexDefs() {
  if (restructureIndexDefs_.Updated()) return;
  TDatabaseHold hold(*this, duIndexDefs);
  restructureIndexDefs_.Clear();
  WithTableCursor([this](TDataCursor& cursor) { ReadRestructureIndexDefs(cursor); });
  restructureIndexDefs_.SetUpdated(true);
}

void TKluisTable::ReadRestructureIndexDefs(TDataCursor& cursor) {
  const int count = cursor.GetIndexCount();
  // The bound is inclusive because slot 0 is the primary index and the others are 1 to count: with
  // a count of 2, slots 0, 1 and 2 are read.
  for (int n = 0; n <= count; ++n) {
    // An empty slot 0 would otherwise be listed as a primary index.
    if (n == 0 && cursor.HasNoPrimaryKey()) continue;
    const TIndexDesc d = cursor.GetIndexDesc(n);
    const uint8_t* b = d.Bytes();
    uint8_t options = n == 0 ? ixPrimary : 0;
    if (b[TIndexDesc::kDescending] != 0) options |= ixDescending;
    if (b[TIndexDesc::kCaseInsensitive] != 0) options |= ixCaseInsensitive;
    if (b[TIndexDesc::kUnique] != 0) options |= ixUnique;
    std::string fields;
    for (int i = 0; i < d.KeyFieldCount(); ++i) {
      // Key field number n is taken as entry n - 1 of the restructure field list, so that list
      // must be filled before the indexes are read. Number 3 takes entry 2; number 0 is refused,
      // and the message then shows -1.
      const size_t at = size_t(d.KeyFieldNumber(i) - 1);
      if (d.KeyFieldNumber(i) < 1 || at >= restructureFieldDefs_.Count())
        throw EDatabaseError("List index out of bounds (" +
                             std::to_string(d.KeyFieldNumber(i) - 1) + ")");
      if (!fields.empty()) fields += ";";
      fields += restructureFieldDefs_.Items(at).Name;
    }
    restructureIndexDefs_.Add(d.Name(), fields, options, b[TIndexDesc::kCompression]);
  }
}

void TRestructureFieldDefs::Update() {
  table_.UpdateRestructureFieldDefs();
}

int TRestructureFieldDefs::IndexOf(const std::string& name) const {
  return IndexOfName(items_.size(), name, [this](size_t i) { return items_[i]->Name; });
}

// The definition is held by its own pointer, so the reference stays good while others are added or
// removed, until this one is deleted or the list is cleared.
TRestructureFieldDef& TRestructureFieldDefs::FieldByName(const std::string& name) {
  const int i = IndexOf(name);
  if (i < 0) throw EDatabaseError("Field '" + name + "' not found");
  return *items_[size_t(i)];
}

TRestructureFieldDef& TRestructureFieldDefs::Add(
    uint16_t fieldNo, bool insert, int index, const std::string& name, TFieldType dataType,
    uint16_t size, bool required, const std::string& defaultValue, const std::string& minValue,
    const std::string& maxValue, const std::string& description, uint8_t charCase) {
  // Checked before anything is stored, so a refused size leaves the list as it was.
  CheckFieldSize(dataType, size);
  auto d = std::make_unique<TRestructureFieldDef>();
  d->Name = name;
  d->DataType = dataType;
  d->Required = required;
  d->Size = size;
  d->FieldNo = fieldNo;
  d->DefaultValue = defaultValue;
  d->MinValue = minValue;
  d->MaxValue = maxValue;
  d->Description = description;
  d->CharCase = charCase;
  // index counts only when inserting and is clamped: in a list of three, 9 appends and -1 goes to
  // the front. The field numbers of the definitions behind it do not change.
  auto at =
      insert ? items_.begin() + std::clamp<long>(index, 0, long(items_.size())) : items_.end();
  auto it = items_.insert(at, std::move(d));
  updated_ = false;
  return **it;
}

void TRestructureFieldDefs::Delete(size_t i) {
  if (i >= items_.size()) return;
  items_.erase(items_.begin() + long(i));
  updated_ = false;
}

void TRestructureFieldDefs::Clear() {
  items_.clear();
  updated_ = false;
}

void TRestructureIndexDefs::Update() {
  table_.UpdateRestructureIndexDefs();
}

int TRestructureIndexDefs::IndexOf(const std::string& name) const {
  return IndexOfName(items_.size(), name, [this](size_t i) { return items_[i].Name; });
}

// The returned reference points into the vector itself, so a later Add, Delete or Clear may
// invalidate it, unlike one from the field list.
TRestructureIndexDef& TRestructureIndexDefs::Add(const std::string& name, const std::string& fields,
                                                 uint8_t options, uint8_t compression) {
  if (IndexOf(name) >= 0) throw EDatabaseError("Duplicate index name '" + name + "'");
  items_.push_back(TRestructureIndexDef{name, fields, options, compression});
  updated_ = false;
  return items_.back();
}

void TRestructureIndexDefs::Delete(size_t i) {
  if (i >= items_.size()) return;
  items_.erase(items_.begin() + long(i));
  updated_ = false;
}

void TRestructureIndexDefs::Clear() {
  items_.clear();
  updated_ = false;
}

void TRestructureIndexDefs::Assign(const TRestructureIndexDefs& other) {
  // Copied first so that assigning a list to itself works: Clear would otherwise empty the source
  // too.
  const std::vector<TRestructureIndexDef> copy = other.items_;
  Clear();
  for (const TRestructureIndexDef& d : copy)
    Add(d.Name, d.Fields, d.Options, d.Compression);
}

// ---- optimise, repair, restructure ------------------------------------------------

void TKluisTable::OptimizeTable(const std::string& indexName, bool suppressBackups) {
  CheckInactive();
  TDatabaseHold hold(*this, duTableOperation);
  std::unique_ptr<TDataCursor> c = NewTableCursor(false, true);
  // Each TTableMaintenance here is a temporary; the handler outlasts it because it is kept with
  // the cursor, which the later call shares. The cursor ends with this method, so the captured
  // this stays valid.
  if (OnOptimizeProgress)
    TTableMaintenance(*c).SetOptimizeProgressHandler([this](TDataCursor&, int percent) {
      OnOptimizeProgress(*this, static_cast<uint16_t>(percent));
    });
  TTableMaintenance(*c).OptimizeTable(indexName, suppressBackups);
}

TRepairResult TKluisTable::RepairTable(bool forceIndexRebuild) {
  CheckInactive();
  TDatabaseHold hold(*this, duTableOperation);
  std::unique_ptr<TDataCursor> c = NewTableCursor(false, true);
  if (OnRepairProgress)
    TTableMaintenance(*c).SetRepairProgressHandler(
        [this](TDataCursor&, const std::string& step, int percent) {
          OnRepairProgress(*this, step, static_cast<uint16_t>(percent));
        });
  if (OnRepairLog)
    TTableMaintenance(*c).SetRepairLogHandler(
        [this](TDataCursor&, const std::string& line) { OnRepairLog(*this, line); });
  return TTableMaintenance(*c).RepairTable(
      {.verifyOnly = false, .forceIndexRebuild = forceIndexRebuild});
}

// The new definition is built wholly from the two restructure lists and the arguments, and a field
// or index missing from the lists is missing from it. Unknown key field names raise while it is
// being built, before the engine is asked to change the table.
void TKluisTable::AlterTable(uint16_t languageId, uint16_t sortId, uint16_t userMajorVersion,
                             uint16_t userMinorVersion, bool encrypted, const std::string& password,
                             const std::string& description, uint16_t blobBlockSize,
                             int32_t lastAutoIncValue, const std::string& textIndexFields,
                             const std::vector<std::string>* textIndexStopWords,
                             const std::string& textIndexSpaceChars,
                             const std::string& textIndexIncludeChars, bool suppressBackups) {
  CheckInactive();
  TDatabaseHold hold(*this, duTableOperation);
  std::unique_ptr<TDataCursor> c = NewTableCursor(false, true);
  TTableAlterArgs args;
  TTableCreateArgs& d = args.definition;
  for (size_t i = 0; i < restructureFieldDefs_.Count(); ++i)
    d.fields.push_back(BuildRestructureFieldDesc(restructureFieldDefs_.Items(i)));
  // The primary definition first.
  std::vector<TRestructureIndexDef> defs;
  for (size_t i = 0; i < restructureIndexDefs_.Count(); ++i)
    defs.push_back(restructureIndexDefs_.Items(i));
  defs = PrimaryFirst(defs);
  restructureIndexDefs_.Clear();
  for (const TRestructureIndexDef& def : defs)
    restructureIndexDefs_.Add(def.Name, def.Fields, def.Options, def.Compression);
  // The text index has a descriptor of its own outside the index slots, with no name or options.
  d.textIndex = MakeIndexDesc("", textIndexFields, 0, 3, [this](const std::string& name) {
    return restructureFieldDefs_.FieldByName(name).FieldNo;
  });
  d.indexes = IndexSlots(
      defs, [this](const TRestructureIndexDef& def) { return BuildRestructureIndexDesc(def); });
  d.allowEmptyPrimary = true;
  d.languageId = languageId;
  d.sortId = sortId;
  d.userMajorVersion = userMajorVersion;
  d.userMinorVersion = userMinorVersion;
  d.encrypted = encrypted;
  d.password = password;
  d.description = description;
  d.blobBlockSize = blobBlockSize;
  // A null pointer and an empty list differ: null says no stop words were given, while an empty
  // list gives a set with no words in it.
  d.hasStopWords = textIndexStopWords != nullptr;
  if (textIndexStopWords != nullptr) d.stopWords = *textIndexStopWords;
  d.spaceChars = CharSetOf(textIndexSpaceChars);
  d.includeChars = CharSetOf(textIndexIncludeChars);
  args.lastAutoIncValue = lastAutoIncValue;
  args.suppressBackups = suppressBackups;
  if (OnRestructureProgress)
    TTableMaintenance(*c).SetRestructureProgressHandler([this](TDataCursor&, int percent) {
      OnRestructureProgress(*this, static_cast<uint16_t>(percent));
    });
  // Without OnDataLost the engine refuses to lose data (it keeps the table).
  if (OnDataLost)
    TTableMaintenance(*c).SetDataLostHandler(
        [this](TDataCursor&, int cause, bool& stopAsking, bool& go, const std::string& context) {
          // The engine passes stopAsking before go, while the event takes go first. Both are bool
          // references, so the compiler would not notice them swapped.
          OnDataLost(*this, static_cast<TDataLossCause>(cause), context, go, stopAsking);
        });
  TTableMaintenance(*c).AlterTable(args);
  // All four lists are marked out of date, since they describe the table before the change. An
  // exception from AlterTable skips these lines.
  restructureFieldDefs_.SetUpdated(false);
  restructureIndexDefs_.SetUpdated(false);
  indexDefs_.SetUpdated(false);
  FieldDefs().SetUpdated(false);
}
