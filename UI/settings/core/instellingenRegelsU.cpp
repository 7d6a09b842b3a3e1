// The settings dialog's rules; see the header.
#include "UI/settings/core/instellingenRegelsU.h"

#include <algorithm>
#include <cmath>

#include "All/zylFormat.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "DataAccess/programSessionU.h"
#include "classes/briefU.h"
#include "classes/btwU.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/veldRegels.h"
#include "platform/utf8.h"

namespace Instellingen {

namespace so = settingsoffset;

// Translates stored settings into the indexes and texts a dialog shows, and the edited ones back
// into a working copy of the record. The two BijOpenen routines may repair a code in the copy,
// while the other readers only clamp or answer -1. On the way back LeesPrijzen stops at the first
// refused text, whereas SchrijfBijOk shows a message and goes on with the next value. The VAT
// routines act on the session directly and put only the default's id into the copy. The price and
// working-time routines set the program-wide decimal separator through TScheidingstekenGuard; the
// VAT and logo routines use the one in force.
const char* PaginaNaam(int pagina) {
  static const char* const namen[kPaginaCount] = {"Prijzen", "Databasebeheer", "Overzichten",
                                                  "Invoer",  "Meldingen",      "Beeld"};
  return pagina >= 0 && pagina < kPaginaCount ? namen[pagina] : "";
}

int OpschoonItemVanKind(int kind) {
  if (kind < 0 || kind > 5) return -1;
  // The stored kind is looked up by its code and not used as an index, so the order of the items
  // is free to differ from the order of the codes.
  for (size_t i = 0; i < kOpschoonItems.size(); ++i)
    if (OpschoonkindToCode(kOpschoonItems[i].kind) == kind) return int(i);
  return -1;
}

int BackupMomentBijOpenen(TZylSettingsRecord& kopie, TDateTime now) {
  TBackupTime moment = btHandmatig;
  TDateTime laatste = 0;
  kopie.GetBackupSchedule(moment, laatste, now);
  // The enum's number doubles as the item index; SchrijfBijOk casts the index back the same way,
  // so the items must stay in enum order.
  return int(moment);
}

int UpdateMomentBijOpenen(TZylSettingsRecord& kopie, TDateTime now) {
  const int code = kopie.GetInt32(so::UpdateCode);
  if (!IsUpdateTimeCode(code)) {
    kopie.SetInt32(so::UpdateCode, updateTime2Integer(utElkeWeek));
    // A TDateTime counts days, so trunc drops the time of day: 45000.75 becomes 44900. That puts
    // the last check well over a week back.
    kopie.SetDate(so::LaatsteUpdateCheck, std::trunc(now) - 100);
  }
  // The code is read again because the branch above may have replaced it.
  return int(Integer2UpdateTime(kopie.GetInt32(so::UpdateCode)));
}

// Length 4 gives item 0 and length 9 item 5. The index is valid only because
// GetFactuurNummerLengte is expected to answer a length within those limits; nothing is clamped
// here.
int FactuurLengteItem(const TZylSettingsRecord& kopie) {
  return kopie.GetFactuurNummerLengte() - kFactuurLengteMin;
}

int FactuurNummeringItem(const TZylSettingsRecord& kopie) {
  return std::clamp(int(kopie.GetByte(so::FactuurNummeringPerJaar)), 0, 1);
}

// Unlike the numbering index, an unknown byte is not clamped: 3 gives -1, so that no customer
// option appears chosen.
int KlantNaVerwijderenKeuze(const TZylSettingsRecord& kopie) {
  const int keuze = kopie.GetByte(so::KlantBijLaatsteProject);
  return keuze <= 2 ? keuze : -1;
}

int FotoKwaliteitPositie(const TZylSettingsRecord& kopie) {
  return std::clamp(int(kopie.GetByte(so::FotoKwaliteit)), 0, 100);
}

std::string GlasOppervlakTekst(float waarde) {
  // Infinity and NaN have no two-decimal text, so they are caught before Format.
  if (!std::isfinite(waarde)) return std::string();
  return Format("%.2f", double(waarde));
}

std::string FotoKwaliteitTekst(int positie) {
  return std::to_string(positie) + " %";
}

uint32_t FotoKwaliteitKleur(int positie) {
  if (positie >= 50) return 0;
  // MulDiv: the product over the divisor, halves away from zero.
  const int teller = (50 - positie) * 256;
  // Adding half the divisor rounds to the nearest whole number; the early return keeps the product
  // positive. Position 25 gives 6400, and 6425 / 50 is 128.
  const int rood = (teller + 25) / 50;
  // Position 0 works out at 256, one more than a colour byte holds, hence the cap. Red is the
  // lowest byte of $BBGGRR, so the number needs no shift.
  return uint32_t(std::min(rood, 255));
}

TPrijzenTeksten PrijzenTekstenVan(const TZylSettingsRecord& kopie, const TZylSettingsRecord& sessie,
                                  char scheidingsteken) {
  // The guard must exist before the first amount is formatted, since the texts below take the
  // separator in force.
  TScheidingstekenGuard guard(scheidingsteken);
  TPrijzenTeksten t;
  t.loonInkoop = BedragTekst(kopie.GetStandaardUurloon(0));
  t.loonVerkoop = BedragTekst(kopie.GetStandaardUurloon(1));
  t.matKosten = BedragTekst(kopie.GetStandaardPercMatKosten());
  t.werkUren = sessie.GetWerktijdPerWeekUren();
  t.werkMinuten = sessie.GetWerktijdPerWeekMinuten();
  int uren = 0, minuten = 0;
  // Hours per day are one fraction in the record: 7.5 becomes "7" and "30", and 8 becomes "8" and
  // "00".
  HoursToHM(double(sessie.GetUrenPerDag()), uren, minuten);
  t.dagUren = std::to_string(uren);
  t.dagMinuten = Format("%.2d", minuten);
  return t;
}

// The member initialiser saves the old separator before the body replaces it. Nested guards
// restore correctly because scopes end in reverse order.
TScheidingstekenGuard::TScheidingstekenGuard(char teken) : vorige_(DecimalSeparatorChar()) {
  SetDecimalSeparatorChar(teken);
}

TScheidingstekenGuard::~TScheidingstekenGuard() {
  SetDecimalSeparatorChar(vorige_);
}

namespace {

// The hours of an hours and a minutes text; the check's message when refused.
bool LeesUrenMinuten(const std::string& uren, const std::string& minuten, double& waarde,
                     std::string& melding) {
  // On a refusal waarde keeps its old content, so callers may use it only after true.
  if (!CheckHoursMinutesTexts(TrimText(uren), TrimText(minuten), melding)) return false;
  waarde = HoursMinutesTextToHours(TrimText(uren), TrimText(minuten));
  return true;
}

}  // namespace

std::string LeesPrijzen(TZylSettingsRecord& kopie, const TPrijzenTeksten& t, char scheidingsteken) {
  TScheidingstekenGuard guard(scheidingsteken);
  // An exception from a conversion is turned into its text, so the caller handles it like any
  // other refusal.
  try {
    std::string melding;
    // The standard wages by their rule; one the user did not change is kept
    // as it is.
    for (int soort : {0, 1}) {
      const std::string tekst = TrimText(soort == 0 ? t.loonInkoop : t.loonVerkoop);
      // The comparison holds only if the text was made with the same separator; with another one
      // an unchanged wage looks edited and goes through the check and the conversion.
      if (tekst == BedragTekst(kopie.GetStandaardUurloon(soort))) continue;
      melding = CheckStandaardUurloon(tekst);
      if (!melding.empty()) return melding;
      kopie.SetStandaardUurloon(soort, StrToMoney(tekst));
    }
    double uren = 0;
    if (!LeesUrenMinuten(t.werkUren, t.werkMinuten, uren, melding)) return melding;
    // The time is stored as a whole number of ten-thousandths of an hour: 37 hours 30 minutes
    // gives 375000. Rounding matters for minutes without an exact fraction: 37 hours 40 gives
    // 376667, where cutting off would give 376666.
    kopie.SetInt64(so::WerktijdPerWeek, TMoney(std::llround(uren * MoneyScale)));
    if (!LeesUrenMinuten(t.dagUren, t.dagMinuten, uren, melding)) return melding;
    kopie.SetSingle(so::UrenPerDag, float(uren));
    melding = CheckPercentage(t.matKosten);
    if (!melding.empty()) return melding;
    kopie.SetInt64(so::PercMatKosten, StrToMoney(TrimText(t.matKosten)));
  } catch (const std::exception& e) {
    return e.what();
  }
  return std::string();
}

std::string LeesMateriaalKosten(TZylSettingsRecord& kopie, const std::string& tekst,
                                char scheidingsteken) {
  TScheidingstekenGuard guard(scheidingsteken);
  const std::string waarde = TrimText(tekst);
  std::string melding = CheckPercentage(waarde);
  // A refused text leaves the stored percentage as it was.
  if (melding.empty()) kopie.SetInt64(so::PercMatKosten, StrToMoney(waarde));
  return melding;
}

std::string FactuurPrefixVan(const std::string& tekst, bool& teLang) {
  // Upper-casing comes before the count, so the limit applies to the text as it is stored. The
  // count is in characters, not bytes: an é counts once although it takes two bytes in UTF-8.
  const std::string hoofd = UpperCaseText(tekst);
  teLang = utf8::Length(hoofd) > size_t(kFactuurPrefixMaxTekens);
  return teLang ? std::string(utf8::Prefix(hoofd, kFactuurPrefixMaxTekens)) : hoofd;
}

void SchrijfBijOk(TZylSettingsRecord& kopie, const TOkWaarden& w, char scheidingsteken) {
  // The clamp turns "none selected" (-1) into 0 and keeps an index past the end on the last
  // moment, so only known codes are written.
  const int backup = std::clamp(w.backupMoment, 0, kBackupMomenten - 1);
  kopie.SetInt32(so::BackupCode, backupTime2Integer(TBackupTime(backup)));
  const int update = std::clamp(w.updateMoment, 0, kUpdateMomenten - 1);
  kopie.SetInt32(so::UpdateCode, updateTime2Integer(TUpdateTime(update)));
  bool teLang = false;
  const std::string prefix = FactuurPrefixVan(w.factuurPrefix, teLang);
  if (teLang) ShowMessageBeep("De startcode voor elke factuur mag maximaal 10 letters lang zijn");
  kopie.SetFactuurPrefix(prefix);
  // Item 2 stores length 6. An index outside the list is skipped instead of clamped, because -1
  // means that the stored length stays.
  if (w.factuurLengteItem >= 0 && w.factuurLengteItem <= kFactuurLengteMax - kFactuurLengteMin)
    kopie.SetByte(so::FactuurNummerLengte, uint8_t(w.factuurLengteItem + kFactuurLengteMin));
  kopie.SetByte(so::FactuurNummeringPerJaar, uint8_t(std::clamp(w.factuurNummering, 0, 1)));
  TScheidingstekenGuard guard(scheidingsteken);
  std::string melding;
  double uren = 0;
  // Each pair of texts is judged on its own: a refused week time does not keep the day time from
  // being stored.
  if (LeesUrenMinuten(w.werkUren, w.werkMinuten, uren, melding))
    kopie.SetInt64(so::WerktijdPerWeek, TMoney(std::llround(uren * MoneyScale)));
  else
    ShowMessageBeep(melding);
  if (LeesUrenMinuten(w.dagUren, w.dagMinuten, uren, melding))
    kopie.SetSingle(so::UrenPerDag, float(uren));
  else
    ShowMessageBeep(melding);
}

// The text is read with the program's current separator, which the caller must have set. On a
// refusal percentage is left unchanged.
std::string ControleerNieuweBtw(const std::string& tekst, TMoney& percentage) {
  const std::string waarde = TrimText(tekst);
  std::string melding = CheckFloatText(waarde);
  if (!melding.empty()) return melding;
  if (!IsMoneyText(waarde)) return Format("%s is geen geldige BTW-waarde", waarde);
  percentage = StrToMoney(waarde);
  return std::string();
}

void KiesStandaardBtw(TSessionRecords& sessie, TZylSettingsRecord& kopie, TBTW* btw) {
  sessie.SetStandaardBtw(btw);
  // The value must already have its id, so a new one has to be added to the session first.
  kopie.SetInt32(so::StandaardBtwId, btw->GetID());
}

TBTW* NieuweBtw(TSessionRecords& sessie, TZylSettingsRecord& kopie, TMoney percentage) {
  // The search comes before anything is created, so the exception leaves the session and the copy
  // unchanged. Percentages are compared exactly, although the message shows two decimals.
  for (int i = 0; i < sessie.BtwCount(); ++i)
    if (sessie.GetBtw(i)->GetPercentage() == percentage)
      throw EZylException(Format("De BTW-waarde %s bestaat al", MoneyToStr2(percentage)));
  auto nieuw = std::make_unique<TBTW>(-1, percentage);
  nieuw->SetOrigin(OriginGebruiker);
  // The plain pointer is taken before release() hands the object to the session, because it is
  // still needed for the default and the result.
  TBTW* btw = nieuw.get();
  sessie.AddBtw(nieuw.release());
  // A value starts with id -1 and must get its real one in AddBtw; otherwise -1 would be stored as
  // the default's id.
  ZYL_ASSERT(btw->GetID() != -1, "de nieuwe btw-waarde heeft geen id gekregen");
  KiesStandaardBtw(sessie, kopie, btw);
  return btw;
}

bool VerwijderBtw(TSessionRecords& sessie, TZylSettingsRecord& kopie, int index) {
  if (sessie.BtwCount() <= 1) {
    ShowMessageBeep(
        "Er moet minimaal één btw-waarde overblijven\r\nVoeg eerst een nieuw btw-waarde toe.");
    return false;
  }
  // With at least two values left and a valid index there is always a neighbour: of three values,
  // deleting index 0 or 2 makes the one at index 1 the default.
  if (index < 0 || index >= sessie.BtwCount()) return false;
  TBTW* weg = sessie.GetBtw(index);
  // The neighbour is chosen before the deletion changes the list.
  TBTW* volgende = sessie.GetBtw(index + 1 < sessie.BtwCount() ? index + 1 : index - 1);
  sessie.DeleteBtw(weg);
  KiesStandaardBtw(sessie, kopie, volgende);
  return true;
}

int StandaardBtwIndex(TSessionRecords& sessie) {
  TBTW* standaard = sessie.GetStandaardBtw();
  if (standaard == nullptr) return -1;
  // The match is on percentage and not on identity, so with equal percentages the first in the
  // list is answered.
  for (int i = 0; i < sessie.BtwCount(); ++i)
    if (sessie.GetBtw(i)->GetPercentage() == standaard->GetPercentage()) return i;
  return -1;
}

bool LogoTeSmal(const std::string& breedteTekst) {
  const std::string tekst = TrimText(breedteTekst);
  // A text that is no number counts as not too narrow here; LogoBreedte is the one that raises for
  // it.
  if (!CheckFloatText(tekst).empty() || !IsMoneyText(tekst)) return false;
  // The comparison is between whole numbers: 0.1 is 1000 at a scale of 10000 and still counts as
  // too narrow, while 0.11 is 1100 and does not. A floating-point 0.1 would not be exact at that
  // limit.
  return StrToMoney(tekst) <= MoneyScale / 10;
}

double LogoBreedte(const std::string& breedteTekst) {
  const std::string tekst = TrimText(breedteTekst);
  if (!CheckFloatText(tekst).empty() || !IsMoneyText(tekst))
    throw EZylException(breedteTekst + " is geen geldig getal");
  return double(StrToMoney(tekst)) / MoneyScale;
}

// The matches are added to whatever lijst already holds, and the sort then covers the whole list,
// so the caller passes an empty one to get only these.
void HerstelbareBrieven(const TBriefList& alle, bool invoerModus, TBriefList& lijst) {
  for (TBrief* brief : alle) {
    // In data-entry mode visibility plays no part; otherwise a template must be both visible and
    // of user origin.
    const bool herstelbaar = invoerModus
                                 ? brief->IsChangedProgramItem()
                                 : brief->IsVisible() && brief->GetOrigin() == OriginGebruiker;
    if (herstelbaar) lijst.Add(brief);
  }
  SortBrievenOpMenuNaam(lijst);
}

}  // namespace Instellingen
