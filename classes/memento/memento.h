// Remembered user-interface state: mementos (bags of integer, Boolean, float
// and string lists keyed by class id and id) and the handler that stores them
// and reads and writes them behind the settings record. Screen bounds and grid
// layouts, which need the windows, live with the user interface.
// Thread-safety: one thread (the GUI thread) at a time.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "All/Intlist.h"
#include "All/TypedLi.h"
#include "All/XStringList.h"
#include "All/boolList.h"
#include "All/floatList.h"
#include "All/intLiLi.h"
#include "All/zylBase.h"

class TStream;
class TXmlWriter;

// Stream format of a memento (all integers int32 little-endian, floats
// 4-byte IEEE singles, no padding):
//
//   class id | id
//   Boolean lists: count, then per list: count, count bytes (1 true, 0 false)
//   float lists:   count, then per list: count, count singles
//   integer lists: count, then per list: count, count int32 values
//   string lists:  count, then per list: count, then per string an int32
//                  length and that many bytes (a length <= 0 is the empty text)
//
// The handler writes: int32 N, the N mementos in store order, N again.

class TMemento : public TObject {
  ZYL_CLASS(TMemento, TObject)
 public:
  explicit TMemento(int32_t id = -1) : id_(id) {}

  int32_t GetId() const { return id_; }
  void SetId(int32_t id) { id_ = id; }

  virtual void WriteXML(TXmlWriter& writer) const = 0;
  virtual int32_t GetClassID() const = 0;

  virtual TFloatList* FloatList(int index) const = 0;
  virtual int FloatListCount() const = 0;
  // Deletes lists from the end or appends empty ones until there are n.
  virtual void SetFloatListCount(int n) = 0;
  virtual TIntList* IntList(int index) const = 0;
  virtual void SetIntListCount(int n) = 0;
  virtual int IntListCount() const = 0;
  virtual TBoolList* BoolList(int index) const = 0;
  virtual int BoolListCount() const = 0;
  virtual void SetBoolListCount(int n) = 0;
  virtual TXStringList* StringList(int index) const = 0;
  virtual int StringListCount() const = 0;
  virtual void SetStringListCount(int n) = 0;

  // Each Add appends a copy; the caller keeps its own list.
  virtual void AddIntList(const TIntList& list) = 0;
  virtual void AddIntArray(const std::vector<int32_t>& values) = 0;
  virtual void AddFloatList(const TFloatList& list) = 0;
  virtual void AddFloatArray(const std::vector<float>& values) = 0;
  virtual void AddBoolList(const TBoolList& list) = 0;
  virtual void AddBoolArray(const std::vector<bool>& values) = 0;
  virtual void Clear() = 0;
  virtual void AddStrings(const TXStringList& strings) = 0;
  virtual void AddStringArray(const std::vector<std::string>& values) = 0;
  // Exactly as many string lists as counts, list i holding counts[i] strings.
  virtual bool StringShapeIs(const TIntList& counts) const = 0;
  virtual bool StringShapeIsArray(const std::vector<int32_t>& counts) const = 0;

  // Reading replaces the key and the lists. Counts and lengths are checked
  // against the bytes left in the stream first, so a damaged store raises
  // EStreamError instead of reading (or allocating) past its end.
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) const = 0;

 private:
  int32_t id_;
};

class TConcrmemento : public TMemento {
  ZYL_CLASS(TConcrmemento, TMemento)
 public:
  TConcrmemento() : TConcrmemento(-1, -1) {}
  TConcrmemento(int32_t classId, int32_t id) : TMemento(id), classId_(classId) {}

  void WriteXML(TXmlWriter& writer) const override;
  int32_t GetClassID() const override { return classId_; }

  TFloatList* FloatList(int index) const override { return floats_.Get(index); }
  int FloatListCount() const override { return floats_.Count(); }
  void SetFloatListCount(int n) override;
  TIntList* IntList(int index) const override { return ints_.Get(index); }
  void SetIntListCount(int n) override;
  int IntListCount() const override { return ints_.Count(); }
  TBoolList* BoolList(int index) const override { return bools_.Get(index); }
  int BoolListCount() const override { return bools_.Count(); }
  void SetBoolListCount(int n) override;
  TXStringList* StringList(int index) const override { return strings_.Get(index); }
  int StringListCount() const override { return strings_.Count(); }
  void SetStringListCount(int n) override;

  void AddIntList(const TIntList& list) override;
  void AddIntArray(const std::vector<int32_t>& values) override;
  void AddFloatList(const TFloatList& list) override;
  void AddFloatArray(const std::vector<float>& values) override;
  void AddBoolList(const TBoolList& list) override;
  void AddBoolArray(const std::vector<bool>& values) override;
  void Clear() override;
  void AddStrings(const TXStringList& strings) override;
  void AddStringArray(const std::vector<std::string>& values) override;
  bool StringShapeIs(const TIntList& counts) const override;
  bool StringShapeIsArray(const std::vector<int32_t>& counts) const override;

  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) const override;

 private:
  TintListListO ints_;
  TStringListListO strings_;
  TFloatListListO floats_;
  TBoolListListO bools_;
  int32_t classId_;
};

class TmementoList : public TTypedListOf<TMemento> {
  ZYL_CLASS(TmementoList, TTypedList)
 public:
  // The first memento with the key; nullptr when there is none.
  TMemento* Find(int32_t classId, int32_t id) const;
};

class TmementoListO : public TmementoList {
  ZYL_CLASS(TmementoListO, TmementoList)
 public:
  TmementoListO() { SetOwnsItem(true); }
};

class TmementoHandler : public TObject {
  ZYL_CLASS(TmementoHandler, TObject)
 public:
  // By id, then by class id, both ascending.
  virtual void Sort() = 0;
  // The first memento with the key; a new empty one is added when there is
  // none, so the answer is never nullptr. The handler keeps ownership.
  virtual TMemento* GetMemento(int32_t classId, int32_t id) = 0;
  // Never raises: a memento that cannot be written is left out whole.
  virtual void SaveToStream(TStream& stream) = 0;
  // Appends what the stream holds from its position on. A memento that
  // cannot be read is dropped and reading goes on; a memento keyed (-1, -1)
  // is dropped. Only exceptions other than the class library's pass on.
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void WriteXML(TXmlWriter& writer) = 0;
};

class TConcrmementoHandler : public TmementoHandler {
  ZYL_CLASS(TConcrmementoHandler, TmementoHandler)
 public:
  void Sort() override;
  TMemento* GetMemento(int32_t classId, int32_t id) override;
  void SaveToStream(TStream& stream) override;
  void LoadFromStream(TStream& stream) override;
  void WriteXML(TXmlWriter& writer) override;

  const TmementoList& Store() const { return store_; }

 private:
  TmementoListO store_;
};

// The one handler of the session.
std::unique_ptr<TmementoHandler> CreateMementoHandler();

// Routines for forms; each takes the memento first. The list at the index
// takes the values of the given list (empty lists are appended up to the
// index); a negative index is an assertion failure. The routines copy: the
// caller's list stays the caller's.
void SetMementoFloatList(TMemento& memento, int index, const TFloatList& list);
void SetMementoBoolList(TMemento& memento, int index, const TBoolList& list);
void SetMementoBoolArray(TMemento& memento, int index, const std::vector<bool>& values);
void SetMementoIntList(TMemento& memento, int index, const TIntList& list);
void SetMementoIntArray(TMemento& memento, int index, const std::vector<int32_t>& values);
void SetMementoStringList(TMemento& memento, int index, const TXStringList& strings);

// Whether the memento held exactly counts.size() float (integer) lists with
// counts[i] values in list i; afterwards it holds exactly that many lists.
bool MementoFloatShapeIs(TMemento& memento, const std::vector<int32_t>& counts);
bool MementoFloatShapeIsList(TMemento& memento, const TIntList& counts);
bool MementoIntShapeIs(TMemento& memento, const std::vector<int32_t>& counts);
bool MementoIntShapeIsList(TMemento& memento, const TIntList& counts);
// The same test for the Boolean lists, without resizing.
bool MementoBoolShapeIs(const TMemento& memento, const std::vector<int32_t>& counts);
bool MementoBoolShapeIsList(const TMemento& memento, const TIntList& counts);
bool MementoIsEmpty(const TMemento& memento);
