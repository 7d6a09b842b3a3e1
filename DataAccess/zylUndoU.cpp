// Undo records, the session's undo factory and the copy tracker.
#include "DataAccess/zylUndoU.h"

#include "classes/prijsU.h"

// Takes back price changes by keeping the state from before each change and replaying the records
// backwards. A new record goes through Add into the open group while grouping is on, and otherwise
// becomes a group of its own; UndoLast consumes closed groups only. Records hold plain pointers to
// the changed prices, so Forget has to run before such an object is destroyed. The copy tracker
// stands apart from this and just searches a list of pairs.
TUndoArtikelPrijsChange::TUndoArtikelPrijsChange(TArtikelPrijs* prijs)
    : prijs_(prijs), saved_(prijs->Clone()) {
  SetNeedsSaving(prijs->NeedsSaving());
}

TObject* TUndoArtikelPrijsChange::GetObject() const {
  return prijs_;
}

TObject* TUndoArtikelPrijsChange::Undo() {
  ZYL_ASSERT(saved_ != nullptr, "UndoArtikel: geen kopie van de prijs");
  prijs_->Assign(saved_.get());
  // Set after Assign, so the recorded flag wins whatever the assignment did to it.
  prijs_->SetNeedsSaving(GetNeedsSaving());
  return prijs_;
}

TObject* TUndoConcrArtikelPrijsChange::GetObject() const {
  return record_ ? record_->GetArtikel() : nullptr;
}

TObject* TUndoConcrArtikelPrijsChange::Undo() {
  ZYL_ASSERT(record_ != nullptr && record_->GetArtikel() != nullptr,
             "UndoArtikel: geen concreet artikel");
  record_->Undo();
  return record_->GetArtikel();
}

TUndo* TSessionUndoFactory::PrijsChanged(TArtikelPrijs* prijs) {
  return enabled_ ? RecordPrijsChange(prijs) : nullptr;
}

TUndo* TSessionUndoFactory::RecordPrijsChange(TArtikelPrijs* prijs) {
  ZYL_ASSERT(UndoClassFor(prijs, UndoWijziging) == TUndoArtikelPrijsChange::StaticClass(),
             "RecordPrijsChange zonder artikelprijs");
  auto record = std::make_unique<TUndoArtikelPrijsChange>(prijs);
  TUndo* made = record.get();
  Add(std::move(record));
  return made;
}

// While recording is off the record is destroyed on return, so callers hand over ownership either
// way.
void TSessionUndoFactory::AddConcrArtikelPrijsUndo(std::unique_ptr<TundoConcrArtikelPrijs> record) {
  if (!enabled_) return;
  Add(std::make_unique<TUndoConcrArtikelPrijsChange>(std::move(record)));
}

TClass TSessionUndoFactory::UndoClassFor(const TObject* object, int kind) {
  switch (kind) {
    case UndoWijziging:
      return Is<TArtikelPrijs>(object) ? TUndoArtikelPrijsChange::StaticClass() : nullptr;
    case UndoWissen:
      return TUndoDelete::StaticClass();
    case UndoInvoegen:
      return TUndoInsert::StaticClass();
    default:
      return nullptr;
  }
}

void TSessionUndoFactory::Add(std::unique_ptr<TUndo> record) {
  if (grouping_) {
    open_.push_back(std::move(record));
    return;
  }
  TGroup own;
  own.push_back(std::move(record));
  groups_.push_back(std::move(own));
}

void TSessionUndoFactory::EndGroup() {
  groups_.push_back(std::move(open_));
  open_ = TGroup();
  grouping_ = false;
}

// The group leaves the list before its records run. With records A, B, C the order is C, B, A, so
// a price changed twice ends at its oldest state.
void TSessionUndoFactory::UndoLast() {
  if (groups_.empty()) return;
  TGroup group = std::move(groups_.back());
  groups_.pop_back();
  for (auto it = group.rbegin(); it != group.rend(); ++it)
    (*it)->Undo();
}

void TSessionUndoFactory::UndoAll() {
  for (size_t n = groups_.size(); n > 0; --n)
    UndoLast();
}

// A group emptied here stays in the list and still counts as one UndoLast step.
void TSessionUndoFactory::Forget(const TObject* object) {
  auto of = [object](const std::unique_ptr<TUndo>& record) {
    return record->GetObject() == object;
  };
  std::erase_if(open_, of);
  for (TGroup& group : groups_)
    std::erase_if(group, of);
}

void TCopyTrackerObjs::Add(TObject* source, TObject* copy) {
  ZYL_ASSERT(source != nullptr && copy != nullptr, "copyTrackerU: bron en kopie zijn nodig");
  pairs_.emplace_back(source, copy);
}

TObject* TCopyTrackerObjs::FindCopy(const TObject* source) const {
  for (const auto& [from, to] : pairs_)
    if (from == source) return to;
  return nullptr;
}
