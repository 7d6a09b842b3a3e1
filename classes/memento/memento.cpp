// Mementos, their handler, the stream and XML forms, and the shape routines.
#include "classes/memento/memento.h"

#include <algorithm>

#include "All/xmlU.h"
#include "All/zylFormat.h"
#include "All/zylStream.h"

namespace {

// Keeps remembered window state as numbered lists of integers, Booleans, floats and strings, and
// carries it to and from a binary stream. The handler owns the mementos and looks them up by key;
// each memento reads and writes its own lists, in an order both directions must share. Counts are
// checked against the bytes left before lists are built from them, and a memento that fails is
// dropped by the handler instead of stopping the rest. The routines for forms test the remembered
// shape and replace lists by index.
const char* const kLineBreak = "\r\n";

// Resizes a list of value lists: deletes from the end, or appends empty lists.
template <class ListList>
void ResizeListList(ListList& lists, int n) {
  using Inner = typename ListList::ItemType;
  // A negative n counts as 0; otherwise the first loop would go on deleting from an empty list.
  n = std::max(n, 0);
  while (lists.Count() > n)
    lists.Delete(lists.Count() - 1);
  while (lists.Count() < n)
    lists.Add(new Inner());
}

// A count read from the stream must leave room for its entries, each at least
// minBytes long, in what is left of the stream; otherwise the data is damaged
// and reading stops before it allocates or loops on the count.
void CheckCount(TStream& stream, int32_t count, int64_t minBytes) {
  // Zero and negative counts pass, because a loop up to such a count does not run at all.
  if (count <= 0) return;
  const int64_t left = stream.Size() - stream.Position();
  // The product is taken in 64 bits: a count of 2000000000 at 4 bytes needs 8000000000, more than
  // 32 bits hold. With 30 bytes left, a count of 10 at 4 bytes needs 40 and is refused.
  if (static_cast<int64_t>(count) * minBytes > left) throw EStreamError("Stream read error");
}

// Reads one list of lists, each inner list announcing its count first.
template <class ListList>
void ReadListList(TStream& stream, ListList& lists, int64_t bytesPerEntry) {
  using Inner = typename ListList::ItemType;
  const int32_t n = stream.ReadInt32();
  // Even an empty inner list takes the 4 bytes of its own count.
  CheckCount(stream, n, 4);
  for (int32_t i = 0; i < n; ++i) {
    // The inner list reads its count itself, so the count is only peeked at here and the position
    // put back before the list loads.
    const int64_t start = stream.Position();
    CheckCount(stream, stream.ReadInt32(), bytesPerEntry);
    stream.SetPosition(start);
    // Held here until it has loaded, so an exception halfway frees the list instead of leaking it.
    auto inner = std::make_unique<Inner>();
    inner->LoadFromStream(stream);
    lists.Add(inner.release());
  }
}

// Whether list i holds counts[i] values, for exactly counts.size() lists.
template <class CountOf>
bool ShapeIs(int listCount, const std::vector<int32_t>& counts, CountOf countOf) {
  // Comparing the number of lists first keeps both countOf(i) and counts[i] within range in the
  // loop. Counts of {2, 0} ask for two lists, the second one empty.
  if (listCount != static_cast<int>(counts.size())) return false;
  for (int i = 0; i < listCount; ++i)
    if (countOf(i) != counts[i]) return false;
  return true;
}

}  // namespace

// --- TConcrmemento ---

void TConcrmemento::SetFloatListCount(int n) {
  ResizeListList(floats_, n);
}
void TConcrmemento::SetIntListCount(int n) {
  ResizeListList(ints_, n);
}
void TConcrmemento::SetBoolListCount(int n) {
  ResizeListList(bools_, n);
}
void TConcrmemento::SetStringListCount(int n) {
  ResizeListList(strings_, n);
}

void TConcrmemento::AddIntList(const TIntList& list) {
  ints_.Add(new TIntList(list));
}
void TConcrmemento::AddIntArray(const std::vector<int32_t>& values) {
  ints_.Add(new TIntList(values));
}
void TConcrmemento::AddFloatList(const TFloatList& list) {
  // The copy is filled before it joins the memento, so a failure while copying leaves the memento
  // as it was.
  auto copy = std::make_unique<TFloatList>();
  copy->SetValues(list.Values());
  floats_.Add(copy.release());
}
void TConcrmemento::AddFloatArray(const std::vector<float>& values) {
  auto copy = std::make_unique<TFloatList>();
  copy->SetValues(values);
  floats_.Add(copy.release());
}
void TConcrmemento::AddBoolList(const TBoolList& list) {
  auto copy = std::make_unique<TBoolList>();
  copy->Assign(list);
  bools_.Add(copy.release());
}
void TConcrmemento::AddBoolArray(const std::vector<bool>& values) {
  auto copy = std::make_unique<TBoolList>();
  for (bool b : values)
    copy->Add(b);
  bools_.Add(copy.release());
}
// The class id and id stay, so the handler still finds an emptied memento under its key.
void TConcrmemento::Clear() {
  ints_.Clear();
  strings_.Clear();
  floats_.Clear();
  bools_.Clear();
}
void TConcrmemento::AddStrings(const TXStringList& strings) {
  auto copy = std::make_unique<TXStringList>();
  copy->AddStrings(strings);
  strings_.Add(copy.release());
}
void TConcrmemento::AddStringArray(const std::vector<std::string>& values) {
  auto copy = std::make_unique<TXStringList>();
  for (const std::string& s : values)
    copy->Add(s);
  strings_.Add(copy.release());
}

bool TConcrmemento::StringShapeIs(const TIntList& counts) const {
  return StringShapeIsArray(counts.Values());
}
bool TConcrmemento::StringShapeIsArray(const std::vector<int32_t>& counts) const {
  return ShapeIs(StringListCount(), counts, [this](int i) { return StringList(i)->Count(); });
}

// The order of the groups must match SaveToStream, as nothing in the stream tells them apart. When
// a read fails, the new key and the lists read so far remain, so the caller should discard the
// memento, as the handler does.
void TConcrmemento::LoadFromStream(TStream& stream) {
  Clear();
  classId_ = stream.ReadInt32();
  SetId(stream.ReadInt32());
  // The last argument is the least size of one entry: 1 byte for a Boolean, 4 for a number. For a
  // string it covers just the length field, since the text may be empty.
  ReadListList(stream, bools_, 1);
  ReadListList(stream, floats_, 4);
  ReadListList(stream, ints_, 4);
  ReadListList(stream, strings_, 4);
}

void TConcrmemento::SaveToStream(TStream& stream) const {
  stream.WriteInt32(classId_);
  stream.WriteInt32(GetId());
  bools_.SaveToStream(stream);
  floats_.SaveToStream(stream);
  ints_.SaveToStream(stream);
  strings_.SaveToStream(stream);
}

// Writes each list as one line of text, its index in the name, such as int_0= followed by the
// values. The line break after each group and the one before each list together leave a blank line
// between groups. String lists take no part in this form.
void TConcrmemento::WriteXML(TXmlWriter& writer) const {
  writer.OpenElementWith(
      "memento", {"id", "classId", "ints", "bools", "floats"},
      {Format("%d", GetId()), Format("%d", classId_), Format("%d", IntListCount()),
       Format("%d", BoolListCount()), Format("%d", FloatListCount())});
  std::string text;
  for (int i = 0; i < IntListCount(); ++i)
    text += kLineBreak + Format("int_%d=", i) + IntList(i)->JoinedText(';');
  text += kLineBreak;
  for (int i = 0; i < BoolListCount(); ++i)
    text += kLineBreak + Format("bool_%d=", i) + BoolList(i)->JoinedText(';');
  text += kLineBreak;
  for (int i = 0; i < FloatListCount(); ++i)
    text += kLineBreak + Format("float_%d=", i) + FloatListText(*FloatList(i), ';');
  text += kLineBreak;
  writer.WriteCDataText(text);
  writer.CloseElement();
}

// --- lists and handler ---

TMemento* TmementoList::Find(int32_t classId, int32_t id) const {
  for (TMemento* m : *this)
    if (m->GetClassID() == classId && m->GetId() == id) return m;
  return nullptr;
}

void TConcrmementoHandler::Sort() {
  // The ids are compared, not subtracted, since the difference of two int32 values can overflow.
  // Id 1 with class id 9 comes before id 2 with class id 3.
  store_.Sort([](TMemento* a, TMemento* b) {
    if (a->GetId() != b->GetId()) return a->GetId() < b->GetId() ? -1 : 1;
    if (a->GetClassID() != b->GetClassID()) return a->GetClassID() < b->GetClassID() ? -1 : 1;
    return 0;
  });
}

TMemento* TConcrmementoHandler::GetMemento(int32_t classId, int32_t id) {
  if (TMemento* found = store_.Find(classId, id)) return found;
  // The new memento joins the store even if the caller leaves it empty, so the next call with this
  // key finds the same object.
  return store_.Add(new TConcrmemento(classId, id));
}

void TConcrmementoHandler::SaveToStream(TStream& stream) {
  // Each memento is written to memory first: one that fails leaves nothing
  // half-written behind (which would spoil every memento after it when read
  // back), and the count announces only the mementos that follow.
  try {
    std::vector<std::string> images;
    images.reserve(store_.Count());
    for (TMemento* m : store_) {
      try {
        TMemoryStream image;
        m->SaveToStream(image);
        images.push_back(image.DataString());
      } catch (const std::exception&) {
        // left out; the others are still worth keeping
      }
    }
    // Counts the images, not the store: with five mementos of which one failed, both counts say 4.
    const auto n = static_cast<int32_t>(images.size());
    // The whole block is built in memory and copied in one go, so an error while building it
    // leaves the target stream untouched.
    TMemoryStream area;
    area.WriteInt32(n);
    for (const std::string& image : images)
      area.WriteText(image);
    area.WriteInt32(n);
    // Writing left the position at the end; the copy has to start at the leading count.
    area.SetPosition(0);
    stream.CopyFrom(area, area.Size());
  } catch (const std::exception&) {
    // The remembered state is a convenience: failing to write it must never
    // stop the settings from being saved.
  }
}

void TConcrmementoHandler::LoadFromStream(TStream& stream) {
  // A stream with nothing left is a valid case: no state was remembered, and the store stays as it
  // is.
  if (stream.Position() >= stream.Size()) return;
  // This count needs no check against the size: the loop stops at the end of the stream, and a
  // negative count skips it.
  const int32_t n = stream.ReadInt32();
  for (int32_t i = 0; i < n; ++i) {
    // Past the end every further memento would fail anyway.
    if (stream.Position() >= stream.Size()) break;
    auto m = std::make_unique<TConcrmemento>();
    try {
      m->LoadFromStream(stream);
    } catch (const Exception&) {
      // Remembered window state only: a memento that cannot be read is left
      // out and the window opens as new.
      continue;
    }
    // This is the key of a memento constructed without one.
    if (m->GetClassID() == -1 && m->GetId() == -1) continue;
    store_.Add(m.release());
  }
}

void TConcrmementoHandler::WriteXML(TXmlWriter& writer) {
  writer.OpenPlainElement("Mementos");
  for (TMemento* m : store_)
    m->WriteXML(writer);
  writer.CloseElement();
}

std::unique_ptr<TmementoHandler> CreateMementoHandler() {
  return std::make_unique<TConcrmementoHandler>();
}

// --- routines for forms ---

void SetMementoFloatList(TMemento& memento, int index, const TFloatList& list) {
  ZYL_ASSERT(index >= 0, "een memento-index mag niet negatief zijn");
  // Grows the memento when needed but does not shrink it. Setting index 2 in a memento with one
  // list gives three lists, with list 1 empty.
  if (index >= memento.FloatListCount()) memento.SetFloatListCount(index + 1);
  memento.FloatList(index)->SetValues(list.Values());
}

void SetMementoBoolList(TMemento& memento, int index, const TBoolList& list) {
  ZYL_ASSERT(index >= 0, "een memento-index mag niet negatief zijn");
  if (index >= memento.BoolListCount()) memento.SetBoolListCount(index + 1);
  memento.BoolList(index)->Assign(list);
}

void SetMementoBoolArray(TMemento& memento, int index, const std::vector<bool>& values) {
  TBoolList list;
  for (bool b : values)
    list.Add(b);
  SetMementoBoolList(memento, index, list);
}

void SetMementoIntList(TMemento& memento, int index, const TIntList& list) {
  ZYL_ASSERT(index >= 0, "een memento-index mag niet negatief zijn");
  if (index >= memento.IntListCount()) memento.SetIntListCount(index + 1);
  memento.IntList(index)->Assign(list);
}

void SetMementoIntArray(TMemento& memento, int index, const std::vector<int32_t>& values) {
  SetMementoIntList(memento, index, TIntList(values));
}

void SetMementoStringList(TMemento& memento, int index, const TXStringList& strings) {
  ZYL_ASSERT(index >= 0, "een memento-index mag niet negatief zijn");
  if (index >= memento.StringListCount()) memento.SetStringListCount(index + 1);
  TXStringList* target = memento.StringList(index);
  // AddStrings appends, so the old strings have to go first.
  target->Clear();
  target->AddStrings(strings);
}

bool MementoFloatShapeIs(TMemento& memento, const std::vector<int32_t>& counts) {
  // The answer must be taken before the resize, which would make the number of lists match. For
  // counts {3, 1} and a single list of 3 values the answer is false, and afterwards a second,
  // empty list is there to be filled.
  const bool is = ShapeIs(memento.FloatListCount(), counts,
                          [&memento](int i) { return memento.FloatList(i)->Count(); });
  memento.SetFloatListCount(static_cast<int>(counts.size()));
  return is;
}
bool MementoFloatShapeIsList(TMemento& memento, const TIntList& counts) {
  return MementoFloatShapeIs(memento, counts.Values());
}

bool MementoIntShapeIs(TMemento& memento, const std::vector<int32_t>& counts) {
  const bool is = ShapeIs(memento.IntListCount(), counts,
                          [&memento](int i) { return memento.IntList(i)->Count(); });
  // Adjusts the number of lists, not their lengths: after a false answer a list may still hold
  // more or fewer values than counts asks for.
  memento.SetIntListCount(static_cast<int>(counts.size()));
  return is;
}
bool MementoIntShapeIsList(TMemento& memento, const TIntList& counts) {
  return MementoIntShapeIs(memento, counts.Values());
}

// The memento is const and keeps its lists, so after a false answer a caller cannot count on a
// list being there for each index.
bool MementoBoolShapeIs(const TMemento& memento, const std::vector<int32_t>& counts) {
  return ShapeIs(memento.BoolListCount(), counts,
                 [&memento](int i) { return memento.BoolList(i)->Count(); });
}
bool MementoBoolShapeIsList(const TMemento& memento, const TIntList& counts) {
  return MementoBoolShapeIs(memento, counts.Values());
}

// Looks at the number of lists, not at their values: a memento holding one empty list is not
// empty, while one just added by GetMemento is.
bool MementoIsEmpty(const TMemento& memento) {
  return memento.BoolListCount() == 0 && memento.StringListCount() == 0 &&
         memento.IntListCount() == 0 && memento.FloatListCount() == 0;
}
