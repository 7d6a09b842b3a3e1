// The data layer's side of invoices: a project's invoices, their rows, the
// searches by number and the reservation of invoice numbers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "classes/ports/dataStores.h"

class TFactuur;
class TFactuurHandler;
class TIntList;
class TProject;

class TInvoiceStore {
 public:
  virtual ~TInvoiceStore() = default;

  // The stored invoices of the handler's (stored) project, each of the class
  // its row names, added to the handler (AddFactuur, not queued).
  virtual void LoadFacturenVanProject(TFactuurHandler& handler) = 0;
  // Inserts the invoice's row (storing its project first when needed); the
  // invoice gets its new id and no longer needs saving. Its sequence number
  // leaves the reservations (see ReserveerFactuurNummer).
  virtual void SaveNewFactuur(TFactuur& factuur) = 0;
  // Writes the stored row and clears needs-saving; false when the row is
  // missing.
  virtual bool UpdateFactuur(TFactuur& factuur) = 0;
  // Deletes the invoice's row; whether a row was deleted.
  virtual bool DeleteFactuur(TFactuur& factuur) = 0;
  // Deletes the invoice rows of a stored project; the number deleted.
  virtual int DeleteFacturenVanProject(TProject& project) = 0;
  // Appends the project id of every stored invoice with the year and
  // sequence number, whatever its prefix.
  virtual void LoadProjectenVanFactuurNummer(int jaar, int nummer, TIntList& ids) = 0;
  // Some stored invoice has the prefix (compared in upper case).
  virtual bool CountFacturenMetPrefix(const std::string& prefix) = 0;
  // A new invoice read from the first stored invoice with the prefix (upper
  // case) and sequence number, in any year or in the year given; none when
  // there is no such row.
  virtual void FindFactuur(const std::string& prefix, int nummer,
                           std::unique_ptr<TFactuur>& found) = 0;
  virtual void FindFactuurInJaar(const std::string& prefix, int jaar, int nummer,
                                 std::unique_ptr<TFactuur>& found) = 0;
  // A series of invoice numbers is a prefix (in upper case) and, when `jaar`
  // is not 0, that year (0: one series over the years). Which number an
  // invoice gets is the numbering's rule (classes/factuurNummeringU.h); the
  // store answers only these two, each at once under the numbering lock that
  // every running program takes (storing an invoice checks its number again
  // under it), so that no two invoices of any project or program get the
  // same number.
  // The highest number issued in the series: stored, or reserved for an
  // invoice of any handler not stored yet; 0 when there is none.
  virtual int HoogsteFactuurNummer(const std::string& prefix, int jaar) = 0;
  // Reserves the number for the handler's invoices when neither a stored
  // invoice nor another handler's reservation holds it; whether it did. A
  // reservation lasts until an invoice row with that number is inserted.
  virtual bool ReserveerFactuurNummer(const TFactuurHandler& houder, const std::string& prefix,
                                      int jaar, int nummer) = 0;
  // Runs work under the numbering lock, so that what it asks and reserves
  // above is one step for every running program; nested calls share it.
  // The lock is waited for (a program that holds it holds it for a moment);
  // one that cannot be had raises the engine's error and work does not run.
  virtual void MetNummering(const std::function<void()>& work) = 0;

  // The older invoice letters' running number (one series over the whole
  // installation). Issues the next number under the numbering lock:
  // volgende answers it from the last one issued (and may ask the store
  // above), and it is stored as the last one issued before the lock goes,
  // so that no other program issues it; answers it.
  virtual int GeefOudNummerUit(const std::function<int(int laatste)>& volgende) = 0;
  // Takes a number just issued back when it is still the last one issued
  // (the letter was not made); whether it did.
  virtual bool NeemOudNummerTerug(int nummer) = 0;
};

inline TInvoiceStore& InvoiceStore() {
  return DataStore(gDataStores.invoices);
}
