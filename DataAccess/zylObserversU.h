// The session's observers: the customer observer carries a customer's
// changed data into the projects that use that customer and a changed norm
// time to the like operations of a calculation; the article observer tells
// the forms that registered of removed and changed articles.
// Thread-safety: the main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "All/zylBase.h"

class TArtikel;
class TBaseSessionUI;
class TKlant;
class TProjectList;
class TconcrBewerking;

// What the customer observer reaches of the session.
class TObserverSessie {
 public:
  virtual ~TObserverSessie() = default;
  // The session's projects (not owned by the list).
  virtual void GetProjecten(TProjectList& list) = 0;
  // The session's customer with the id; nullptr when none.
  virtual TKlant* GetKlantById(int id) = 0;
};

class TObserver {
 public:
  TObserver(TObserverSessie& sessie, TBaseSessionUI& ui) : sessie_(sessie), ui_(ui) {}

  // Off except while customers are saved (see TObserverActief).
  bool IsActive() const { return active_; }
  void SetActive(bool on) { active_ = on; }

  void KlantChanged(TKlant& klant);
  // Offers the other projects of the customer the new data.
  void PropagateToProjects(TKlant& klant);
  // Offers the like operations of the calculation the new norm time (× 10000).
  void PropagateConcrBewerking(TconcrBewerking& bewerking, int64_t nieuweNorm, int64_t oudeNorm,
                               bool& changed);

 private:
  TObserverSessie& sessie_;
  TBaseSessionUI& ui_;
  bool active_ = false;
};

// Switches the customer observer on while customers are saved, and gives
// it back its previous state afterwards, also on failure.
class TObserverActief {
 public:
  explicit TObserverActief(TObserver& observer) : observer_(observer), was_(observer.IsActive()) {
    observer_.SetActive(true);
  }
  ~TObserverActief() { observer_.SetActive(was_); }
  TObserverActief(const TObserverActief&) = delete;
  TObserverActief& operator=(const TObserverActief&) = delete;

 private:
  TObserver& observer_;
  bool was_;
};

// Receivers register with the callbacks they want and unregister when they
// go; a callback may unregister any receiver, itself included.
class TArtikelObserver {
 public:
  using TCallback = std::function<void(TArtikel&)>;

  // Either callback may be empty.
  void Register(const void* receiver, TCallback onDelete, TCallback onChange);
  // Removes every entry of the receiver.
  void Unregister(const void* receiver);
  // The article removes itself (before the session deletes it).
  void NotifyDelete(TArtikel& artikel) { Notify(artikel, true); }
  // The article was reset to its program version.
  void NotifyChange(TArtikel& artikel) { Notify(artikel, false); }
  int Count() const { return static_cast<int>(entries_.size()); }

 private:
  struct TEntry {
    const void* receiver;
    TCallback onDelete, onChange;
    uint64_t serial;
  };
  void Notify(TArtikel& artikel, bool deleted);

  std::vector<TEntry> entries_;
  uint64_t nextSerial_ = 0;
};
