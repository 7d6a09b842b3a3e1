// Searching a list of named data objects instead of grid cells: the hits are
// the objects whose name (for articles also the description) holds the search
// text, kept as indexes into the searcher's own copy of its owner's list, so
// that objects added or removed by the owner move the hits along.
// Thread-safety: GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "All/zylBase.h"
#include "classes/IDObject.h"

class TNamedListSearcher : public TObject {
  ZYL_CLASS(TNamedListSearcher, TObject)
 public:
  // Fills the given list with the objects to search.
  using TListProvider = std::function<void(TNamedIDlist& list)>;
  // Told after every change of the hits.
  using TChangeNotification = std::function<void()>;

  TNamedListSearcher();
  ~TNamedListSearcher() override;

  // Stores both, fills the copy from the provider and searches.
  void Setup(TListProvider provider, TChangeNotification notification);
  // Stores a changed text and searches; answers true.
  bool SetSearchText(const std::string& text);
  const std::string& SearchText() const { return text_; }

  // The hit after the current one, cyclic; nullptr without a current hit.
  TNamedIdObject* NextItem();
  TNamedIdObject* CurrentItem() const;
  // The number of the current hit among the hits; -1 when none.
  int CurrentIndex() const { return current_; }
  int HitCount() const { return static_cast<int>(hits_.size()); }
  // The hits as indexes into the copy, ascending.
  const std::vector<int>& Hits() const { return hits_; }

  // The owner added one object to its list.
  void Refresh(TNamedIdObject* added);
  // The owner removed an object from its list.
  void RemoveItem(TNamedIdObject* item);

  // The name holds the search text, without regard to case.
  virtual bool isValidForSearch(TNamedIdObject* item);
  virtual void Search();

 private:
  void Notify();

  std::string text_;
  std::unique_ptr<TNamedIDlist> list_;
  std::vector<int> hits_;
  int current_ = -1;
  TListProvider provider_;
  TChangeNotification notification_;
};

// Also accepts an article whose description holds the text.
class TartikelSearcher : public TNamedListSearcher {
  ZYL_CLASS(TartikelSearcher, TNamedListSearcher)
 public:
  bool isValidForSearch(TNamedIdObject* item) override;
};
