// The old-projects dialogs' rules; see the header.
#include "UI/settings/core/oudeProjectenKeuzeU.h"

#include <algorithm>

#include "All/zylFormat.h"
#include "classes/klantU.h"

namespace OudeProjecten {

const std::vector<std::string>& KolomKoppen() {
  // The order follows TKolom, so the enum value works as an index: kolKlant is 4 and koppen[4] is
  // "klant". A new column has to go into both lists, the enum and kKolomCount alike.
  static const std::vector<std::string> koppen{
      "Naar archief", "Code", "aanmaakdatum", "omschrijving", "klant", "regiewerk", "melding"};
  return koppen;
}

const std::vector<int>& KolomAandelen() {
  // The seven shares add up to 100.
  static const std::vector<int> aandelen{10, 10, 10, 20, 20, 10, 20};
  return aandelen;
}

std::string Kop(int dagen) {
  return Format("Welke projecten ouder dan %d dagen wilt u opslaan in het archief?", dagen);
}

// IsRegiewerk is asked only when there is an unsent invoice.
bool VoorafGekozen(TProject& project) {
  return !project.HeeftOnverstuurdeFacturen(0) || project.IsRegiewerk();
}

std::string Cel(TProject& project, int kolom) {
  switch (kolom) {
    case kolCode:
      return project.GetCode();
    case kolAanmaakdatum:
      return DateToDMYText(project.GetStartDatum());
    case kolOmschrijving:
      return project.GetOmschrijving();
    case kolKlant:
      return project.GetKlant() != nullptr ? project.GetKlant()->GetName() : std::string();
    case kolRegiewerk:
      return project.IsRegiewerk() ? "Ja" : "Nee";
    case kolMelding:
      return project.HeeftOnverstuurdeFacturen(0) ? "Er zijn nog niet verstuurde facturen"
                                                  : std::string();
    // kolNaarArchief ends here too.
    default:
      return std::string();
  }
}

void TKeuze::Vul(TProjectList& kandidaten) {
  gekozen_.Clear();
  for (TProject* p : kandidaten)
    if (VoorafGekozen(*p)) gekozen_.Add(p);
}

void TKeuze::Zet(TProject* project, bool gekozen) {
  // This return stops a project from entering the list twice and lets a ticked one keep its place;
  // unticking and ticking again moves it to the end.
  if (gekozen == IsGekozen(project)) return;
  if (gekozen)
    gekozen_.Add(project);
  else
    gekozen_.Remove(project);
}

int TKeuze::Vergelijk(TProject* a, TProject* b) const {
  // An unchosen project has a negative index, so it comes before position 0, and two unchosen ones
  // compare as equal.
  const int pa = gekozen_.IndexOf(a), pb = gekozen_.IndexOf(b);
  return pa < pb ? -1 : (pa > pb ? 1 : 0);
}

int VergelijkAanmaakdatum(TProject* a, TProject* b) {
  const TDateTime da = a->GetStartDatum(), db = b->GetStartDatum();
  return da < db ? -1 : (da > db ? 1 : 0);
}

TOudeProjectenSettings InstellingenBijOpenen(const TOldPrjsBlock& block, TDateTime now) {
  TOudeProjectenSettings s = TOudeProjectenSettings::Read(block);
  if (!TOldPrjsInFacturenHandler::IsValid(s, now)) s = TOldPrjsInFacturenHandler::GetDefaults();
  return s;
}

void SchrijfTerug(TOldPrjsBlock& block, const TOudeProjectenSettings& werk, bool aan, int leeftijd,
                  int interval) {
  // Starting from werk carries over the fields that are not set below. An age of 5 becomes 14, and
  // an interval of 250 becomes 100.
  TOudeProjectenSettings s = werk;
  s.initialised = true;
  s.aan = aan;
  s.minimumLeeftijd = std::clamp(leeftijd, kLeeftijdMin, kLeeftijdMax);
  s.interval = std::clamp(interval, kIntervalMin, kIntervalMax);
  s.Write(block);
}

}  // namespace OudeProjecten
