// What the running session does about changes to the catalogue and the
// parties: its observers' notices, deleting a customer, and the undo of
// article price changes.
#pragma once

#include <memory>

#include "All/zylBase.h"
#include "classes/ports/sessionRoles.h"

class TArtikel;
class TKlant;
class TundoConcrArtikelPrijs;

// The session's undo of article price changes: with recording on, the
// records added between BeginGroup and EndGroup form one step to take back.
class TUndoFactory : public TObject {
  ZYL_CLASS(TUndoFactory, TObject)
 public:
  virtual bool IsRecording() const = 0;
  virtual void BeginGroup() = 0;
  // Adds to the open group; with recording off the record is dropped.
  virtual void AddConcrArtikelPrijsUndo(std::unique_ptr<TundoConcrArtikelPrijs> record) = 0;
  // Pushes the collected group and starts a new one.
  virtual void EndGroup() = 0;
};

class TCatalogueChanges {
 public:
  virtual ~TCatalogueChanges() = default;

  // The article observer is told that the article goes away.
  virtual void ArtikelVerwijderd(TArtikel& artikel) = 0;
  // The session's observer: brings the projects' copies of the customer and
  // the session's customer of that id up to date.
  virtual void KlantChanged(TKlant& klant) = 0;
  // Deletes the stored customer, resets the code creators and takes it out
  // of the list. The customer may be freed.
  virtual void DeleteKlant(TKlant& klant) = 0;
  // nullptr: price changes are not recorded for undo.
  virtual TUndoFactory* GetUndoFactory() = 0;
};

inline TCatalogueChanges& CatalogueChanges() {
  return SessionRole(gSessionRoles.changes);
}
