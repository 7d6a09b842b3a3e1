// TKluisInvoiceStore: the data layer's TInvoiceStore over the shared connection.
// Invoices and the store's side of their numbering (kluisDataFactuur.cpp).
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "DataAccess/gedeeldeFactuurNummersU.h"
#include "DataAccess/kluisConnection.h"
#include "classes/ports/invoiceStore.h"

class TDataSet;
class TKluisTable;

class TKluisInvoiceStore : public TInvoiceStore {
 public:
  // Holds the numbering until a project save that took it ends.
  explicit TKluisInvoiceStore(TKluisConnection& db);
  TKluisInvoiceStore(const TKluisInvoiceStore&) = delete;
  TKluisInvoiceStore& operator=(const TKluisInvoiceStore&) = delete;

  // Invoices (kluisDataFactuur.cpp).
  static std::unique_ptr<TFactuur> ReadFactuur(TDataSet& ds);
  void LoadFacturenVanProject(TFactuurHandler& handler) override;
  void SaveNewFactuur(TFactuur& factuur) override;
  bool UpdateFactuur(TFactuur& factuur) override;
  bool DeleteFactuur(TFactuur& factuur) override;
  int DeleteFacturenVanProject(TProject& project) override;
  void LoadProjectenVanFactuurNummer(int jaar, int nummer, TIntList& ids) override;
  bool CountFacturenMetPrefix(const std::string& prefix) override;
  // The highest sequence number of the prefix (any year, or the year given);
  // found is false when there is none.
  struct TFactuurCodeZoek {
    int jaar = 0;
    int nummer = 0;
    bool found = false;
  };
  TFactuurCodeZoek FindLaatsteFactuurCode(const std::string& prefix);
  TFactuurCodeZoek FindLaatsteFactuurCodeInJaar(const std::string& prefix, int jaar);
  void FindFactuur(const std::string& prefix, int nummer,
                   std::unique_ptr<TFactuur>& found) override;
  void FindFactuurInJaar(const std::string& prefix, int jaar, int nummer,
                         std::unique_ptr<TFactuur>& found) override;
  int HoogsteFactuurNummer(const std::string& prefix, int jaar) override;
  bool ReserveerFactuurNummer(const TFactuurHandler& houder, const std::string& prefix, int jaar,
                              int nummer) override;
  void MetNummering(const std::function<void()>& work) override { MetFactuurNummering(work); }
  int GeefOudNummerUit(const std::function<int(int)>& volgende) override;
  bool NeemOudNummerTerug(int nummer) override;
  // The key of the single factuurNummer row.
  int GetFactuurNummer();

 private:
  TKluisConnection& db_;
  // Invoice numbers handed out and not yet stored in a row.
  struct TFactuurReservering {
    const TFactuurHandler* houder;
    std::string prefix;
    int jaar;
    int nummer;
  };
  std::vector<TFactuurReservering> reserveringen_;
  // Those of every program on the data folder: this program's written for
  // the others, theirs read once per hold of the numbering lock (nobody
  // changes them while it is held).
  TGedeeldeFactuurNummers gedeeld_;
  std::vector<TGedeeldFactuurNummer> anderen_;
  bool anderenGelezen_ = false;
  const std::vector<TGedeeldFactuurNummer>& Anderen();
  void DeelReserveringen();
  // Runs work holding the numbering of invoices for every running program:
  // the write lock of the factuurNummer table, which the work only reads
  // (but for the older letters' number, written as its last step: a write
  // to the table ends the engine's hold of it). Nested calls share the outer
  // lock.
  void MetFactuurNummering(const std::function<void()>& work);
  void LaatNummeringLos();
  // The highest stored or reserved number and whether a number is taken,
  // both under the numbering lock.
  int HoogsteOnderNummering(const std::string& prefix, int jaar);
  bool BezetOnderNummering(const TFactuurHandler& houder, const std::string& prefix, int jaar,
                           int nummer);
  std::unique_ptr<TKluisTable> nummeringTabel_;
  int nummeringDiepte_ = 0;
  // The numbering of invoices held by a project save until it commits.
  bool nummeringInOpslag_ = false;
};
