// The consumption prints of a project as tables: the list of all bookings,
// the bookings per ISO week and per month, with their section titles and
// totals. The bookings come from the work order, the extra work or both;
// every amount is at purchase price. The preview writes each table with the
// document's table painter.
// Thread-safety: GUI thread only (reads the project's bookings).
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "All/zylMoney.h"

class TBaseVerbruikHandler;
class TProject;

// 0 the work order only, 1 the extra work only, 2 both.
std::string VerbruikKeuzeTitel(int keuze);
// The handlers the choice includes; the extra work is made when asked for.
std::vector<TBaseVerbruikHandler*> VerbruikHandlers(TProject& project, int keuze);

enum class TCelUitlijning { Kolom, Links, Rechts, Midden };

struct TVerbruikCel {
  std::string tekst;
  bool vet = false;
  bool onderstreept = false;
  bool cursief = false;
  TCelUitlijning uitlijning = TCelUitlijning::Kolom;
  int grootteExtra = 0;  // points added to the table's size
};
using TVerbruikRij = std::vector<TVerbruikCel>;

struct TVerbruikTabel {
  std::vector<TMoney> procenten;    // column shares, four implied decimals
  std::vector<std::string> koppen;  // the header row; none when empty
  // Per header: how far its text moves right (negative: left), in per cent
  // of the table's width; none when empty.
  std::vector<double> kopVerschuiving;
  // Each header stands where its column's values stand (over the start of
  // a text, the end of an amount) instead of centred over a middle column.
  bool koppenBijKolom = false;
  std::vector<int> geldKolommen;
  std::vector<int> gecentreerd;
  std::vector<int> rechts;
  std::string lettertype;  // empty: the marker's
  int grootte = 0;         // points; 0: the marker's
  bool vet = false;
  int breedteDeler = 1;  // the table is this part of the page's width
  // The columns share the width by what their texts need (the shares above
  // divide what is left), the same for every table of the print with the
  // same headers: a long description is not cut beside a wide column its
  // short texts leave empty.
  bool breedteNaarTekst = false;
  std::vector<TVerbruikRij> rijen;

  // Appends a row of plain texts; answers its index.
  int Rij(const std::vector<std::string>& teksten);
  TVerbruikCel& Cel(int rij, int kolom);
  TVerbruikCel& LaatsteCel();
};
using TVerbruikTabellen = std::vector<TVerbruikTabel>;

// A price per unit as printed: with the decimals it has, two to four (a
// package of 0,75 litre at 12,40 a litre is 9,30; one of 2,5 at 4,35 is
// 10,875), so that a line recomputes from what it prints.
std::string EenheidsPrijsTekst(TMoney prijs);
// A quantity printed beside that price and the line's amount: with as many
// decimals (two to six) as make quantity times price give the amount to
// the cent, as a reader recomputes it (1/0,75 packages at 9,30 is 1,3333).
std::string HoeveelheidTekst(double hoeveelheid, TMoney prijs, TMoney bedrag);

// Column shares in per cent as the painter takes them (four implied decimals).
std::vector<TMoney> Procenten(std::initializer_list<double> delen);
// A right-aligned label and its amount on a line of their own, then an
// empty line; the label takes the share given of the width.
TVerbruikTabel BouwTotaalRegel(const std::string& label, TMoney bedrag, int labelProcent);

// The totals the week and month prints end with.
struct TVerbruikTotalen {
  int64_t uren = 0;  // hours × 10000
  TMoney urenKosten = 0;
  TMoney materiaal = 0;
  TMoney algemeen = 0;
};

// The list of all bookings.
TVerbruikTabellen BouwVerbruikLijst(const std::vector<TBaseVerbruikHandler*>& handlers,
                                    const std::string& titel);
// Per ISO week (keyed and titled by its week-year), then the totals.
TVerbruikTabellen BouwVerbruikPerWeek(const std::vector<TBaseVerbruikHandler*>& handlers,
                                      const std::string& titel);
// Per calendar month, then the totals.
TVerbruikTabellen BouwVerbruikPerMaand(const std::vector<TBaseVerbruikHandler*>& handlers,
                                       const std::string& titel);

enum class TVerbruikPrint { Lijst, PerWeek, PerMaand };
// The print of the project's bookings that the choice includes, titled by it.
TVerbruikTabellen BouwProjectVerbruik(TProject& project, TVerbruikPrint print, int keuze);
