// The deletion of suppliers from the supplier window, held back until the
// user confirms it while saving: a marked supplier and its articles are
// deleted (or hidden, when they are the program's or in use) in one batch,
// with progress, and the session's catalogue is read again afterwards.
// Thread-safety: GUI thread only (it works on the session's lists).
#pragma once

#include "classes/artikelU.h"
#include "classes/producentU.h"

class TBaseProgressInfo;
class TLogger;
class TSessionRecords;

class TproducentenUpdater {
 public:
  // Both the progress and the logger are required (assertion).
  TproducentenUpdater(TSessionRecords& sessie, TBaseProgressInfo* progress, TLogger* logger);

  // Marks the supplier and its visible articles: 1 to delete (made by the
  // user and none of its articles in use), 2 to hide, 0 nothing (a hidden
  // program supplier).
  int MarkDelete(Tproducent& producent);
  bool HasPending() const;
  // A stored supplier waits for deletion.
  bool HasStoredToDelete() const;
  // Deletes or hides the marked articles and suppliers.
  void Apply();
  // Reads the prices and the article groups with their articles again.
  void Finish();
  // Adds the marked articles to the list (required: assertion).
  void GetPendingArtikelen(TArtikelList* list) const;

 private:
  void MaakProducentAf(Tproducent* producent);

  TSessionRecords& sessie_;
  TBaseProgressInfo* progress_;
  TLogger* logger_;
  TProducentList teWissen_;
  TProducentList teVerbergen_;
  TArtikelList artikelen_;
};
