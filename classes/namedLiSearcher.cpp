// Searching a list of named objects.
#include "classes/namedLiSearcher.h"

#include <algorithm>

#include "All/zylText.h"
#include "classes/artikelU.h"

namespace {

// Finds the items of a list whose text contains the search text, whatever the case, and steps
// through them cyclically. Hits are kept as ascending indexes into the searcher's own list, with
// the current hit as a position among them. Setup must supply the provider before Refresh; adding
// or removing an item shifts the stored indexes instead of searching again.
bool TextContainsIgnoringCase(const std::string& text, const std::string& part) {
  return UpperCaseText(text).find(UpperCaseText(part)) != std::string::npos;
}

}  // namespace

TNamedListSearcher::TNamedListSearcher() : list_(std::make_unique<TNamedIDlist>()) {}
TNamedListSearcher::~TNamedListSearcher() = default;

// The search text survives, so the new list is searched for it at once.
void TNamedListSearcher::Setup(TListProvider provider, TChangeNotification notification) {
  provider_ = std::move(provider);
  notification_ = std::move(notification);
  list_->Clear();
  if (provider_) provider_(*list_);
  Search();
}

bool TNamedListSearcher::SetSearchText(const std::string& text) {
  // The same text again keeps the current hit where it is.
  if (text != text_) {
    text_ = text;
    Search();
  }
  return true;
}

void TNamedListSearcher::Search() {
  hits_.clear();
  current_ = -1;
  // An empty text would be found in every name, so it gives no hits.
  if (!text_.empty())
    for (int i = 0; i < list_->Count(); ++i)
      if (isValidForSearch(list_->Get(i))) hits_.push_back(i);
  if (!hits_.empty()) current_ = 0;
}

bool TNamedListSearcher::isValidForSearch(TNamedIdObject* item) {
  return TextContainsIgnoringCase(item->GetName(), text_);
}

TNamedIdObject* TNamedListSearcher::CurrentItem() const {
  return current_ >= 0 && current_ < HitCount() ? list_->Get(hits_[current_]) : nullptr;
}

TNamedIdObject* TNamedListSearcher::NextItem() {
  if (current_ < 0 || hits_.empty()) return nullptr;
  // With three hits, position 2 is followed by 0.
  current_ = (current_ + 1) % HitCount();
  return CurrentItem();
}

void TNamedListSearcher::Notify() {
  if (notification_) notification_();
}

void TNamedListSearcher::Refresh(TNamedIdObject* added) {
  ZYL_ASSERT(static_cast<bool>(provider_), "namedLiSearcher: geen lijstleverancier");
  auto fresh = std::make_unique<TNamedIDlist>();
  provider_(*fresh);
  ZYL_ASSERT(fresh->Count() == list_->Count() + 1, "namedLiSearcher: niet precies een nieuw item");
  int index = -1;
  // The new item is at the first position where the lists differ: A, C against A, B, C gives 1.
  // Reaching the old count means it was added at the end.
  for (int i = 0; i < fresh->Count() && index < 0; ++i)
    if (i == list_->Count() || fresh->Get(i) != list_->Get(i)) index = i;
  ZYL_ASSERT(index >= 0, "namedLiSearcher: het nieuwe item is niet gevonden");
  for (int& hit : hits_)
    if (hit >= index) ++hit;
  list_ = std::move(fresh);
  // Inserting at the lower bound keeps the hits ascending.
  if (added && isValidForSearch(added))
    hits_.insert(std::lower_bound(hits_.begin(), hits_.end(), index), index);
  Notify();
}

void TNamedListSearcher::RemoveItem(TNamedIdObject* item) {
  ZYL_ASSERT(item != nullptr, "namedLiSearcher: geen item");
  int index = -1;
  for (int i = 0; i < list_->Count() && index < 0; ++i)
    if (list_->Get(i) == item) index = i;
  if (index < 0) return;
  if (auto hit = std::find(hits_.begin(), hits_.end(), index); hit != hits_.end()) {
    const int removed = static_cast<int>(hit - hits_.begin());
    hits_.erase(hit);
    // A hit before the current one went, so the position moves down to stay on the same item.
    if (removed < current_) --current_;
    // The current hit removed: the next one (cyclic) becomes current.
    if (current_ >= HitCount()) current_ = hits_.empty() ? -1 : 0;
  }
  for (int& hit : hits_)
    if (hit > index) --hit;
  list_->Delete(index);
  Notify();
}

bool TartikelSearcher::isValidForSearch(TNamedIdObject* item) {
  if (TNamedListSearcher::isValidForSearch(item)) return true;
  // An item that is not an article is judged by its name alone.
  auto* artikel = dynamic_cast<TArtikel*>(item);
  return artikel && TextContainsIgnoringCase(artikel->GetOmschrijving(), SearchText());
}
