// Taking back price changes: the session's undo factory collects a record
// per changed article price or calculation-article price, in groups that
// are undone newest first; and the copy tracker that maps source objects to
// their copies while linked objects are copied.
// Thread-safety: the main thread only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "classes/ports/baseSessionDataU.h"
#include "classes/prijsVergelijkingU.h"

class TArtikelPrijs;
class TIDObject;

// One recorded change; Undo puts the object back as it was and answers it.
class TUndo : public TObject {
  ZYL_CLASS(TUndo, TObject)
 public:
  virtual TObject* GetObject() const = 0;
  virtual TObject* Undo() = 0;
  // The needs-saving flag the object had when the record was made.
  bool GetNeedsSaving() const { return needsSaving_; }
  void SetNeedsSaving(bool flag) { needsSaving_ = flag; }

 private:
  bool needsSaving_ = false;
};

// An article price and a clone of it made before the change.
class TUndoArtikelPrijsChange : public TUndo {
  ZYL_CLASS(TUndoArtikelPrijsChange, TUndo)
 public:
  TUndoArtikelPrijsChange() = default;
  explicit TUndoArtikelPrijsChange(TArtikelPrijs* prijs);
  TObject* GetObject() const override;
  TObject* Undo() override;

 private:
  TArtikelPrijs* prijs_ = nullptr;
  std::unique_ptr<TIDObject> saved_;
};

// A calculation article's two prices (the model's record).
class TUndoConcrArtikelPrijsChange : public TUndo {
  ZYL_CLASS(TUndoConcrArtikelPrijsChange, TUndo)
 public:
  TUndoConcrArtikelPrijsChange() = default;
  explicit TUndoConcrArtikelPrijsChange(std::unique_ptr<TundoConcrArtikelPrijs> record)
      : record_(std::move(record)) {}
  TObject* GetObject() const override;
  TObject* Undo() override;

 private:
  std::unique_ptr<TundoConcrArtikelPrijs> record_;
};

// Kinds a record class is asked for (UndoClassFor); inserts and deletes are
// named but not recorded by this program.
class TUndoDelete : public TUndo {
  ZYL_CLASS(TUndoDelete, TUndo)
 public:
  TObject* GetObject() const override { return nullptr; }
  TObject* Undo() override { return nullptr; }
};
class TUndoInsert : public TUndo {
  ZYL_CLASS(TUndoInsert, TUndo)
 public:
  TObject* GetObject() const override { return nullptr; }
  TObject* Undo() override { return nullptr; }
};

class TSessionUndoFactory : public TUndoFactory {
  ZYL_CLASS(TSessionUndoFactory, TUndoFactory)
 public:
  using TGroup = std::vector<std::unique_ptr<TUndo>>;
  enum : int { UndoWijziging = 0, UndoWissen = 1, UndoInvoegen = 2 };

  // Recording is off at creation.
  void SetEnabled(bool on) { enabled_ = on; }
  bool IsRecording() const override { return enabled_; }

  // Records the price before it changes, when recording; nullptr otherwise.
  TUndo* PrijsChanged(TArtikelPrijs* prijs);
  TUndo* RecordPrijsChange(TArtikelPrijs* prijs);
  void AddConcrArtikelPrijsUndo(std::unique_ptr<TundoConcrArtikelPrijs> record) override;
  // kind 0 (change): the record class for an article price, else none.
  static TClass UndoClassFor(const TObject* object, int kind);

  void BeginGroup() override { grouping_ = true; }
  // Pushes the open group, empty or not, and starts a new one.
  void EndGroup() override;
  // Undoes the newest group's records from the newest to the oldest.
  void UndoLast();
  void UndoAll();
  // Frees every pushed group; the open group stays.
  void Clear() { groups_.clear(); }
  // Drops the records of the object (one that is about to go).
  void Forget(const TObject* object);
  bool IsEmpty() const { return groups_.empty() && open_.empty(); }
  int GroupCount() const { return static_cast<int>(groups_.size()); }

 private:
  void Add(std::unique_ptr<TUndo> record);

  std::vector<TGroup> groups_;
  TGroup open_;
  bool grouping_ = false;
  bool enabled_ = false;
};

// Which copy was made of which source while linked objects are copied
// (neither is owned).
class TCopyTrackerObjs {
 public:
  void Add(TObject* source, TObject* copy);
  // The first copy recorded for the source; nullptr when none.
  TObject* FindCopy(const TObject* source) const;

 private:
  std::vector<std::pair<TObject*, TObject*>> pairs_;
};
