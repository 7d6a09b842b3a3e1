// The invoices of one year across every project, without a window: loaded
// (the other projects from the data layer, the open project from its own
// handler so unsaved edits show, and the invoices the older letters printed
// for the open project and the session's other projects), filtered by sent
// state, compared by code, and the free numbers of one prefix.
// Thread-safety: GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "classes/factuurU.h"
#include "classes/oudeFacturenU.h"
#include "classes/projectU.h"

class TFactuurHandler;

// By year, then sequence number; codes that do not read as invoice codes
// compare as text. -1, 0 or 1.
int VergelijkFactuurCodes(std::string_view a, std::string_view b);

// The filter kinds: 1 not sent, 2 sent, 3 all.
bool FactuurPastInFilter(int soort, const TFactuur& factuur);
// "Overzicht niet verzonden facturen (van dit jaar)" and its kin.
std::string FactuurOverzichtTitel(int soort);

// The prefix offered first: the one with the most invoices, the first of
// equal counts in the given order; empty for none.
std::string MeestGebruiktePrefix(const std::vector<std::pair<std::string, int>>& tellingen);
// The texts of the free numbers among the invoices of the prefix (without
// regard to case), in number order.
std::vector<std::string> VrijeNummerTeksten(const TFactuurList& facturen,
                                            const std::string& prefix);

class TFactuurJaarOverzicht {
 public:
  // Fills the list with the projects that have invoices in the year, each
  // with those invoices (the data layer's overview).
  using TLader = std::function<void(int jaar, TProjectList& projecten)>;
  // The projects whose older letters' invoices are shown too (the session's
  // projects; none when not given).
  using TProjecten = std::function<std::vector<TProject*>()>;

  explicit TFactuurJaarOverzicht(TLader lader, TProjecten projecten = {})
      : lader_(std::move(lader)), metOude_(std::move(projecten)) {}

  // The invoices of the year: every other project's as loaded, then the
  // open handler's own of that year (none without a handler).
  void Laad(int jaar, TFactuurHandler* huidig);
  void Filter(int soort);
  // The filtered invoices ordered by code (VergelijkFactuurCodes), stable.
  void SorteerOpCode();

  int Jaar() const { return jaar_; }
  const TFactuurList& Alle() const { return alle_; }
  const TFactuurList& Gefilterd() const { return gefilterd_; }
  // The older letters' invoices of the year (printed, so sent), and those
  // that pass the filter.
  const std::vector<TOudeFactuur*>& Oude() const { return oude_; }
  const std::vector<TOudeFactuur*>& OudeGefilterd() const { return oudeGefilterd_; }
  // Whether the invoice belongs to the open project.
  bool IsVanHuidigProject(const TFactuur* factuur) const;
  bool IsVanHuidigProject(const TOudeFactuur* factuur) const;

 private:
  TLader lader_;
  TProjecten metOude_;
  TFactuurHandler* huidig_ = nullptr;
  std::vector<TOudeFactuur*> oude_;
  std::vector<TOudeFactuur*> oudeGefilterd_;
  TProjectListO projecten_;
  TFactuurList alle_;
  TFactuurList gefilterd_;
  int jaar_ = 0;
};
