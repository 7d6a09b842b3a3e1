// The settings dialog's rules without widgets: what each control shows of the
// working copy of the settings record (and how stored values out of range
// read), what the confirmation writes back, the check of the "Prijzen" page,
// the VAT values, the logo width and the letter templates the user can
// restore. The dialog only moves texts and indexes between its controls and
// these routines.
// Thread-safety: GUI thread only (the number separator is program-wide).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "All/opschonen.h"
#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "classes/zylSettingsU.h"

class TBTW;
class TBrief;
class TBriefList;
class TSessionRecords;

namespace Instellingen {

// ---- Pages ----
enum TPagina : int { pgPrijzen, pgDatabasebeheer, pgOverzichten, pgInvoer, pgMeldingen, pgBeeld };
inline constexpr int kPaginaCount = 6;
const char* PaginaNaam(int pagina);

// ---- Combo boxes: items in list order with what they store ----
struct TOpschoonItem {
  const char* tekst;
  TOpschoonKind kind;
};
inline constexpr std::array<TOpschoonItem, 6> kOpschoonItems{{{"Handmatig", okNooit},
                                                              {"Bij opstarten", okBijStarten},
                                                              {"Bij afsluiten", okBijAfsluiten},
                                                              {"Elke dag", okAndereDag},
                                                              {"Elke week", okNaZevenDagen},
                                                              {"Elke maand", okAndereMaand}}};
// The item whose code is the stored kind 0..5; -1 for any other byte.
int OpschoonItemVanKind(int kind);
// The clean-up combo starts at this item until the stored kind replaces it.
inline constexpr int kOpschoonStartItem = 3;

inline constexpr int kBackupMomenten = 4;  // 0..3, stored as 1000 + moment
inline constexpr int kUpdateMomenten = 5;  // 0..4, stored as 1000 + moment
inline constexpr int kFactuurLengteMin = 4, kFactuurLengteMax = 9;
inline constexpr int kFactuurPrefixMaxTekens = 10;

// ---- What the controls show of the working copy ----

// The backup moment to select. A stored code outside 1000..1003 becomes 1001
// in the copy with the last backup 100 days before today; then 1 (after
// every use) is selected.
int BackupMomentBijOpenen(TZylSettingsRecord& kopie, TDateTime now);
// The update-check moment to select. A stored code outside 1000..1004
// becomes 1003 with the last check 100 days before today; then 3 (every week).
int UpdateMomentBijOpenen(TZylSettingsRecord& kopie, TDateTime now);
// The item of "4".."9"; another stored length shows "6".
int FactuurLengteItem(const TZylSettingsRecord& kopie);
// The numbering radio group's index, clamped to its two items.
int FactuurNummeringItem(const TZylSettingsRecord& kopie);
// The customer radio button 0..2; -1 (none) for another stored byte.
int KlantNaVerwijderenKeuze(const TZylSettingsRecord& kopie);
// The photo quality track bar's position, clamped to 0..100.
int FotoKwaliteitPositie(const TZylSettingsRecord& kopie);
// The glass minimum area with two decimals; empty when it cannot be
// formatted (not a finite number).
std::string GlasOppervlakTekst(float waarde);
// The track bar's label: the position and " %", red below 50 with the
// intensity MulDiv(50 - position, 256, 50), else black (colour as $BBGGRR).
std::string FotoKwaliteitTekst(int positie);
uint32_t FotoKwaliteitKleur(int positie);

// The texts of the "Prijzen" page: the wages and the material costs from
// the copy, the working times from the session's settings (weekly hours
// and minutes of at least two digits, hours per day split into whole hours
// and two-digit minutes), with the separator given.
struct TPrijzenTeksten {
  std::string loonInkoop, loonVerkoop;
  std::string werkUren, werkMinuten;
  std::string dagUren, dagMinuten;
  std::string matKosten;
};
TPrijzenTeksten PrijzenTekstenVan(const TZylSettingsRecord& kopie, const TZylSettingsRecord& sessie,
                                  char scheidingsteken);

// Sets the program's number separator for a scope and puts the previous one
// back at its end, also through an exception.
class TScheidingstekenGuard {
 public:
  explicit TScheidingstekenGuard(char teken);
  ~TScheidingstekenGuard();
  TScheidingstekenGuard(const TScheidingstekenGuard&) = delete;
  TScheidingstekenGuard& operator=(const TScheidingstekenGuard&) = delete;

 private:
  char vorige_;
};

// The page check of "Prijzen", with the chosen separator: the wages, the
// working time per week (hours × 10000), the hours per day and the
// material-cost percentage into the copy. The first refusal's message is
// answered (empty: all went into the copy); the copy may then hold the
// values read before it.
std::string LeesPrijzen(TZylSettingsRecord& kopie, const TPrijzenTeksten& teksten,
                        char scheidingsteken);
// The material-cost percentage as its edit is left: the check's message,
// else the value goes into the copy and the empty text is answered.
std::string LeesMateriaalKosten(TZylSettingsRecord& kopie, const std::string& tekst,
                                char scheidingsteken);

// What the confirmation writes into the copy besides the page's values.
struct TOkWaarden {
  int backupMoment = -1;  // -1: none selected, counts as 0
  int updateMoment = -1;
  std::string factuurPrefix;
  int factuurLengteItem = -1;  // -1: the stored length stays
  int factuurNummering = 0;
  std::string werkUren, werkMinuten, dagUren, dagMinuten;
};
// Writes the values; a start code of more than 10 characters shows "De
// startcode voor elke factuur mag maximaal 10 letters lang zijn" and keeps
// its first 10, in upper case. An invalid pair of working-time texts shows
// its message and keeps the previous value.
void SchrijfBijOk(TZylSettingsRecord& kopie, const TOkWaarden& waarden, char scheidingsteken);

// The start code as stored: upper case, at most 10 characters; `teLang` tells
// whether it was cut.
std::string FactuurPrefixVan(const std::string& tekst, bool& teLang);

// ---- VAT values (on the session at once) ----

// The percentage the new-VAT dialog accepts: CheckFloatText's message, then
// "%s is geen geldige BTW-waarde" for a text that is no amount; empty when
// valid, with the percentage in `percentage`.
std::string ControleerNieuweBtw(const std::string& tekst, TMoney& percentage);
// A new VAT value of the percentage, stored in the session, made the default
// and its id put into the copy. An existing value with exactly that
// percentage raises "De BTW-waarde %s bestaat al" (two decimals).
TBTW* NieuweBtw(TSessionRecords& sessie, TZylSettingsRecord& kopie, TMoney percentage);
// Deletes the value at the index of the session's list; the value after it
// (the one before it when it was the last) becomes the default and goes into
// the copy. With at most one value left nothing is deleted and "Er moet
// minimaal één btw-waarde overblijven\r\nVoeg eerst een nieuw btw-waarde
// toe." is shown; answers whether it deleted.
bool VerwijderBtw(TSessionRecords& sessie, TZylSettingsRecord& kopie, int index);
// Makes the value the session's default and puts its id into the copy.
void KiesStandaardBtw(TSessionRecords& sessie, TZylSettingsRecord& kopie, TBTW* btw);
// The index in the session's list of the value whose percentage equals the
// default's; -1 when none.
int StandaardBtwIndex(TSessionRecords& sessie);

// ---- Logo ----

// After choosing a logo: the width text is a valid number of at most 0.1 cm.
bool LogoTeSmal(const std::string& breedteTekst);
// The width the confirmation stores; raises "<text> is geen geldig getal"
// for a text that is no number.
double LogoBreedte(const std::string& breedteTekst);

// ---- Letter templates ----

// The templates the user can restore, sorted by name: visible templates of
// origin user; in the data-entry mode every user copy of a program template.
void HerstelbareBrieven(const TBriefList& alle, bool invoerModus, TBriefList& lijst);

}  // namespace Instellingen
