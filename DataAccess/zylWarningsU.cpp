// The conditional warnings and their texts.
#include "DataAccess/zylWarningsU.h"

#include "All/zylText.h"
#include "classes/ports/baseSessionUIu.h"
#include "classes/zylSettingsU.h"

// Holds the explanatory texts and decides whether one reaches the user. InitCondWarnings must run
// first: it parses the text below into the list, from which GetCondWarning looks blocks up by
// number. The Show methods all end in ShowCondWarningText, the one place where the switch in the
// settings record is tested before the text goes to the session's user interface. A number
// therefore has two independent roles, as key of a text block and as key of a switch, and callers
// with their own text need only the second.
std::string CondWarningsText() {
  // Everything after the "~" is not part of the resource.
  return R"(0:
Afmetingen en losse bewerkingen
Een losse bewerking heeft eigen afmetingen en
gebruikt dus niet de afmetingen uit de meetstaat
U moet deze afmetingen daarom eerst invullen onder 'losse bewerkingen';
1:
Nieuw profiel
Een profiel wordt automatisch gevuld door dit profiel te kiezen voor een project en dan een artikel te kiezen bij een bewerking op bouwdeel.
U hoeft dus bij een profiel behalve de naam en de beschrijving niets in te vullen.
4:
Nieuw project is regiewerk!
Als u een nieuw project maakt in het tabblad 'In uitvoering', neemt het programma aan dat het om regiewerk gaat.
5:
Het default profiel is gewijzigd
Het default profiel is het standaard profiel voor het programma. Dit profiel wordt alleen gebruikt als u een nieuw project aanmaakt.Er verandert dus niks aan al aangemaakte projecten.
Wilt u een profiel voor een project wijzigen, kies dan projectinfo en wijzig daar het profiel.
6:
Gebruikt artikel gewijzigd
U heeft een ander artikel gekozen. Hierdoor is de normtijd van de bewerking gewijzigd.
De prijs wordt dus niet alleen door gewijzigd verbruik gewijzigd, maar ook doordat de bijbehorende bewerking langer of korter duurt.
7:
Toeslagen en projectdelen
Een toeslag geldt standaard voor het hele project.
Wilt u een toeslag alleen maar voor bepaalde projectdelen laten gelden, klik dan op 'hele project' en dan op de drie puntjes.
8:
Soort glas bepalen bij het zetten van een ruit
In dit scherm heeft de bewerking 'plaatsen en stellen van ruit' nog geen verbruik van een artikel. Normaal gesproken zou u verwachten dat
er bij de bewerking 'plaatsen en stellen van glas', glas verbruikt zou worden.
In deze glaswizzard wordt er pas in het volgende scherm aan de hand van de NEN-norm voor het soort glas (bijvoorbeeld glaverbel 6-12-6) gekozen.
9:
Wijzigen van klantgegevens
De wijzigingen die u heeft aangebracht bij deze klant, gelden alleen voor dit project!
Wijzigingen die u aanbrengt in het klantenscherm (hoofdmenu, archiefbestanden, klanten) worden gebruikt in alle nieuwe projecten.
10:
Soort glas bepalen bij het zetten van een ruit
Het systeem dat u gekozen heeft bevat de bewerking 'plaatsen en stellen van ruit'. In dit scherm heeft de bewerking 'plaatsen en stellen van ruit' nog geen verbruik van een artikel. Normaal gesproken zou u verwachten dat
er bij de bewerking 'plaatsen en stellen van glas', glas verbruikt zou worden.
In deze glaswizzard wordt er pas in het volgende scherm aan de hand van de NEN-norm voor het soort glas (bijvoorbeeld glaverbel 6-12-6) gekozen.
11:
Meer bewerkingen in één keer selecteren
U kunt meer bewerkingen in één keer kiezen door tijdens het klikken met de muis de controltoets ingedrukt te houden.
12:
Meer bewerkingen in één keer selecteren
U kunt meer bewerkingen in één keer voor dit systeem kiezen, door tijdens het klikken met de muis de controltoets ingedrukt te houden.
13:
Afronden van minuten
Alle minuten worden direct afgerond op hele minuten.
Hierdoor kunnen kleine verschillen ontstaan tussen meterprijzen voor een systeem toegepast op verschillende bouwdelen.
14:
Materiaalkosten
De prijs per meter of prijs per vierkante meter die u hier invult is inclusief materiaalkosten.
15:
Bewerking met eigen afmeting in systeem
Het door u gekozen systeem bevat een bewerking die eigen afmetingen heeft.
(bv. plamuren van een deur van 2 x 1m is niet hetzelfde als 2 m2 plamuren).
Vul deze afmetingen in bij het tweede grid'
16:
Nieuw project
U heeft nu een nieuwe calculatie aangemaakt.
Deze calculatie moet nog verdeeld worden in voorgevel, achtergevel met daarin bijvoorbeeld deuren, ramen enzovoorts.
Klik (na het sluiten van dit scherm) voor het maken van deze indeling op de knop 'Open'.
17:
Indeling van het project maken
Als u twijfelt over wat u moet doen, klik dan op 'standaard calculatie'.
U krijgt dan een voorbeeld van een indeling van een calculatie.
De onderdelen van de calculatie kunt u kopiëren, verwijderen of bewerken.
Als u klaar bent met de indeling van de calculatie kunt u de meetstaat invullen of een systemen toepassen.
18:
Meer dagen in één keer selectern
U kunt meer dagen selecteren door met de muis over de dagen te slepen. Met de vinkjes voor zaterdag en/of zondag geeft u aan of de zaterdagen en/of de zondagen in de geselecteerde dagen wel of niet meetellen.
19:
Projectresultaten
Voor het berekenen van de winst op een project, moet het programma zeker weten dat het project volledig afgehandeld is.
Het programma weet dat alleen zeker als het project in het tabblad 'Opgeleverd' staat of als het project in het archief zit.
In alle andere gevallen worden de resultaten niet berekend.
20:
Welke facturen worden getoond?
Alleen facturen die met Palentor versie 1.0.2.0 of hoger zijn gemaakt worden in dit overzicht getoond.
21:
Verbruik in meerwerk opnemen
Dit verbruik wordt ook als een nieuwe post in meerwerk opgenomen.
22:
Verbruik zonder factuur
Er %s nog %s waarvoor nog geen factuur gemaakt is. Niet toegekend bedrag %s
23:
Nieuwe macros in print facturen!
Door de nieuwe functies bij facturen kunt u nu gebruik maken van macro's om het bedrag, de datum en de omschrijving van een factuur te tonen.
U moet daarvoor het ontwerp aanpassen.
24:
Gaten in de factuurnummering.
Palentor kijkt alleen naar gaten in de factuurnummer in het huidige boekhoudjaar.
25:
Facturen nummeren
In het startscherm kunt u in het menu bij extra, instellingen kiezen voor doorlopend nummeren of elk jaar opnieuw nummeren.
~)";
}

TCondWarnings::TCondWarnings(TZylSettingsRecord& settings, TBaseSessionUI& ui)
    : settings_(settings), ui_(ui) {}

// Clears the list before loading, so a second call replaces the warnings instead of doubling them.
void TCondWarnings::InitCondWarnings() {
  std::string text = CondWarningsText();
  // When there is no "~", find returns npos, and erase throws for a position beyond the end.
  // Taking the minimum with the size turns that case into an erase of nothing.
  text.erase(std::min(text.find('~'), text.size()));
  TXStringList lines;
  lines.SetText(text);
  list_.Clear();
  // The class passed here is what makes the entries TCondWarning objects; GetCondWarning relies on
  // it for its unchecked cast.
  LoadResourceStrings(lines, TCondWarning::StaticClass(), list_);
}

// Searches by the number in front of the block, not by position, because the numbering has gaps: 2
// and 3 have no block, so 4 is the third entry. A failed search stays nullptr through the cast.
TCondWarning* TCondWarnings::GetCondWarning(int n) const {
  return static_cast<TCondWarning*>(list_.FindById(n));
}

// Both outputs are emptied before the lookup, so nothing of an earlier call remains when the
// number is unknown. For 14 the caption becomes "Materiaalkosten" and one line about the price per
// meter is left. Placeholders are passed on as they stand: the text of 22 still contains its three
// %s marks, which a caller has to fill in before showing it.
void TCondWarnings::GetCondWarningText(int n, TXStringList& lines, std::string& caption) const {
  caption.clear();
  lines.Clear();
  TCondWarning* warning = GetCondWarning(n);
  if (warning == nullptr) return;
  lines.SetText(warning->Text);
  // A block without any text has no first line to take, so the caption then stays empty.
  if (lines.Count() > 0) {
    caption = TrimRightText(lines[0]);
    // The caption is copied out before its line is deleted; the deletion keeps it from appearing
    // again as the first line of the body.
    lines.Delete(0);
  }
  TrimRightLines(lines);
}

// Fetches the text first and leaves the test of the switch to ShowCondWarningText, so a warning
// that is switched off costs a lookup but shows nothing.
void TCondWarnings::ShowCondWarning(int n, QWidget* owner) {
  TXStringList lines;
  std::string caption;
  GetCondWarningText(n, lines, caption);
  ShowCondWarningText(caption, lines, owner, n);
}

// Takes its text from the caller, so n need not have a block in the resource. The archive window
// uses it this way with number 3, for which only the switch is used.
void TCondWarnings::ShowCondWarningText(const std::string& caption, const TXStringList& lines,
                                        QWidget* owner, int n) {
  if (!IsCondWarningEnabled(n)) return;
  // The user interface takes a plain vector of strings, so the lines are copied over in order,
  // blank ones included.
  std::vector<std::string> shown;
  for (int i = 0; i < lines.Count(); ++i)
    shown.push_back(lines[i]);
  ui_.ShowCondWarning(owner, caption, shown, n);
}

// For callers that have their lines in a vector. They are converted to a string list and back
// again, which keeps the test of the switch in one place.
void TCondWarnings::ShowCondWarningItems(const std::string& caption,
                                         const std::vector<std::string>& texts, QWidget* owner,
                                         int n) {
  TXStringList lines;
  for (const std::string& t : texts)
    lines.Add(t);
  ShowCondWarningText(caption, lines, owner, n);
}

// Asks the settings record at each call and keeps no copy, so a change made through
// SetCondWarningEnabled counts from the next warning on.
bool TCondWarnings::IsCondWarningEnabled(int n) const {
  return settings_.IsCondWarningEnabled(n);
}

void TCondWarnings::SetCondWarningEnabled(int n, bool on) {
  settings_.SetCondWarningEnabled(n, on);
}
