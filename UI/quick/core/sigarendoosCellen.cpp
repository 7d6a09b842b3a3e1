/*
 * Decides for the hours and price editors what a cell shows, whether it can be edited, what an
 * edit does to the element and how elements are copied. The public functions find out the kind of
 * element by its dynamic type and pass it to a helper for that kind and editor. An edit runs
 * through ValideerSdCel, which first asks SdCelBewerkbaar, then writes an accepted value into the
 * element and returns the text to show, or the old text on refusal. Columns 0, 1 and 2 are name,
 * description and quantity in both editors; the meaning of columns 3 to 6 depends on the editor.
 * Units and copy data come from gSessionRoles, whose parts may be null.
 */
#include "UI/quick/core/sigarendoosCellen.h"

#include <memory>

#include "All/zylDates.h"
#include "All/zylFormat.h"
#include "All/zylMoney.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
#include "DataAccess/programSessionU.h"
#include "classes/calcEditor/calcBoom.h"
#include "classes/calcU.h"
#include "classes/copyDataU.h"
#include "classes/eenheidU.h"
#include "classes/ports/baseSessionDataU.h"
#include "classes/projectdeelU.h"
#include "classes/sdCalcU.h"
#include "classes/toeslagU.h"
#include "classes/toeslagenHandlerU.h"
#include "classes/veldRegels.h"

namespace {

using U = TCalcUitlijning;

// Whole hours and remaining minutes of a time in minutes × 10000.
std::string SdUrenVanTotaal(int64_t tijd) {
  // The division brings the stored value back to minutes: 900000 becomes 90, one whole hour with
  // 30 minutes left for the function below.
  return HoursPartText(static_cast<double>(tijd) / 10000.0);
}
std::string SdMinutenVanTotaal(int64_t tijd) {
  return MinutesPartText(static_cast<double>(tijd) / 10000.0);
}

// ---- The hours editor ----

std::string SdUrenCalcTekst(TBaseCalc& c, int kolom) {
  switch (kolom) {
    case skuNaam:
      return c.GetName();
    case skuOpmerking:
      return c.GetBeschrijving();
    case skuUren:
      return HoursPartText(c.GetTijd(DoorberekendeToeslagen));
    case skuMinuten:
      return MinutesPartText(c.GetTijd(DoorberekendeToeslagen));
    case skuLoonkosten:
      return c.ArbeidsKostenAsString(VerkoopPrijs, DoorberekendeToeslagen);
    // The hours editor has no column for material costs, so at calculation level they are added to
    // the surcharges.
    case skuToeslagen:
      return MoneyToStrOrEmpty(c.ToeslagBedrag(VerkoopPrijs) + c.GetMatKosten(VerkoopPrijs));
    case skuTotaal:
      return c.TotaalExclBtwAsString(VerkoopPrijs);
    default:
      return "";
  }
}

// hoofd tells a main part from a part below it. A main part shows its labour costs without
// surcharges and its surcharges as a total, while a part shows its labour costs with all of them
// included.
std::string SdUrenDeelTekst(TCalcElt& d, int kolom, bool hoofd) {
  switch (kolom) {
    case skuNaam:
      return d.GetName();
    case skuOpmerking:
      return d.GetBeschrijving();
    case skuAantal:
      return d.AantalAsString();
    case skuUren:
      return SdUrenVanTotaal(d.GetTotaalTijd(DoorberekendeToeslagen));
    case skuMinuten:
      return SdMinutenVanTotaal(d.GetTotaalTijd(DoorberekendeToeslagen));
    case skuLoonkosten:
      return d.ArbeidsKostenTotaalAsString(VerkoopPrijs, hoofd ? GeenToeslagen : AlleToeslagen);
    case skuToeslagen:
      return hoofd ? d.ToeslagBedragTotaalAsString(VerkoopPrijs)
                   : MoneyToStrOrEmpty(d.ToeslagBedrag(VerkoopPrijs));
    case skuTotaal:
      return d.TotaalKostenTotaalAsString(VerkoopPrijs, hoofd ? BedragToeslagen : AlleToeslagen);
    default:
      return "";
  }
}

// A line has no surcharge text of its own, so that column falls through to the empty default.
std::string SdUrenRegelTekst(TsdUrenRegel& r, int kolom) {
  switch (kolom) {
    case skuNaam:
      return r.GetName();
    case skuOpmerking:
      return r.GetBeschrijving();
    case skuAantal:
      return r.AantalAsString();
    case skuUren:
      return r.UrenDeelAsString();
    case skuMinuten:
      return r.MinutenDeelAsString();
    case skuBewerking:
      return r.GetBewerking();
    case skuLoonkosten:
      return r.ArbeidsKostenTotaalAsString(VerkoopPrijs, DoorberekendeToeslagen);
    case skuTotaal:
      return r.TotaalKostenTotaalAsString(VerkoopPrijs, DoorberekendeToeslagen);
    default:
      return "";
  }
}

// ---- The price editor ----

std::string SdPrijsCalcTekst(TBaseCalc& c, int kolom) {
  switch (kolom) {
    case skpNaam:
      return c.GetName();
    case skpOmschrijving:
      return c.GetBeschrijving();
    case skpToeslagen:
      return MoneyToStrOrEmpty(c.ToeslagBedrag(VerkoopPrijs));
    case skpPrijs:
      return c.TotaalExclBtwAsString(VerkoopPrijs);
    default:
      return "";
  }
}

// A part's description is not shown in this editor; SdCelBewerkbaar accordingly refuses column 1
// for parts here.
std::string SdPrijsDeelTekst(TCalcElt& d, int kolom, bool hoofd) {
  switch (kolom) {
    case skpNaam:
      return d.GetName();
    case skpAantal:
      return d.AantalAsString();
    case skpToeslagen:
      return hoofd ? MoneyToStrOrEmpty(d.ToeslagBedrag(VerkoopPrijs))
                   : d.ToeslagBedragTotaalAsString(VerkoopPrijs);
    case skpPrijs:
      return d.TotaalKostenAsString(VerkoopPrijs, BedragToeslagen);
    default:
      return "";
  }
}

std::string SdPrijsRegelTekst(TsdPrijsPerEenhRegel& r, int kolom) {
  switch (kolom) {
    case skpNaam:
      return r.GetName();
    case skpOmschrijving:
      return r.GetBeschrijving();
    case skpAantal:
      return r.AantalAsString();
    case skpAfmeting:
      return r.AfmetingAsString();
    case skpEenheid:
      // A line without a unit shows the text that asks for one, and the unit is not read.
      return r.GetAfmetingEenheid() != nullptr ? r.EenheidAsString() : SdKiesEenheidTekst;
    case skpPrijsPerEenheid:
      return MoneyToStr(r.GetPrijsPerEenheid(VerkoopPrijs));
    case skpBewerking:
      return r.GetBewerking();
    case skpPrijs:
      return r.TotaalKostenAsString(VerkoopPrijs, BedragToeslagen);
    default:
      return "";
  }
}

// Surcharge rows fill just three columns: name, description and, in column 7, the amount. In the
// price editor a surcharge with GetDoorberekenen set shows "0" in place of its amount.
std::string SdToeslagTekst(TSdEditor editor, TToeslag& t, int kolom) {
  if (kolom == 0) return t.GetName();
  if (kolom == 1) return t.GetBeschrijving();
  if (kolom != 7) return "";
  if (editor == TSdEditor::Uren) return t.BedragAsString(VerkoopPrijs);
  return t.GetDoorberekenen() ? "0" : MoneyToStr(t.GetBedrag(VerkoopPrijs));
}

// ---- Edits ----

void SdWeiger(TCalcCelEdit& edit, const std::string& oud, const std::string& melding) {
  // A refusal puts the old text back in the cell. With an empty melding the edit is refused
  // without an explanation.
  edit.Geldig = false;
  edit.Melding = melding;
  edit.CelTekst = oud;
}

// A whole number that is not negative; a negative quantity would price the
// element below nothing.
bool SdAantalTekst(const std::string& nieuw, const std::string& oud, TCalcCelEdit& edit) {
  // CheckAantal answers with a message, and an empty one means the quantity is accepted.
  const std::string melding = CheckAantal(nieuw);
  if (melding.empty()) return true;
  SdWeiger(edit, oud, melding);
  return false;
}

void SdZetAantal(TSdEditor editor, TCalcElt& element, const std::string& nieuw,
                 const std::string& oud, TCalcCelEdit& edit) {
  if (!SdAantalTekst(nieuw, oud, edit)) return;
  // Main parts and parts take their quantity as text in the hours editor; lines, and all elements
  // in the price editor, take it as a whole number.
  const bool deel = Is<THoofdProjectdeel>(&element) || Is<TBaseProjectDeel>(&element);
  if (deel && editor == TSdEditor::Uren) {
    try {
      element.SetAantalAsString(TrimText(nieuw));
    } catch (const std::exception& e) {
      // SetAantalAsString can still reject a text that passed the check; its exception becomes an
      // ordinary refusal and does not leave the edit.
      SdWeiger(edit, oud, e.what());
      return;
    }
  } else {
    element.SetAantal(StrToInt(TrimText(nieuw)));
  }
  // The text is read back from the element, so the cell shows what was stored and not what was
  // typed, for example without surrounding spaces.
  edit.CelTekst = element.AantalAsString();
}

// Hours and minutes are checked before the setter runs, so a refused text leaves the line
// untouched. After the setter the cell text is read back from the line.
void SdUrenRegelEdit(TsdUrenRegel& regel, int kolom, const std::string& nieuw,
                     const std::string& oud, TCalcCelEdit& edit) {
  std::string melding;
  const std::string tekst = TrimText(nieuw);
  if (kolom == skuUren) {
    if (!CheckHoursText(tekst, melding)) return SdWeiger(edit, oud, melding);
    regel.SetUrenDeelAsString(tekst);
    edit.CelTekst = regel.UrenDeelAsString();
  } else if (kolom == skuMinuten) {
    if (!CheckMinutesText(tekst, melding)) return SdWeiger(edit, oud, melding);
    regel.SetMinutenDeelAsString(tekst);
    edit.CelTekst = regel.MinutenDeelAsString();
  } else if (kolom == skuBewerking) {
    // Stored as typed, without trimming or a check; the cell keeps the text that ValideerSdCel put
    // in at the start.
    regel.SetBewerking(nieuw);
  }
}

void SdPrijsRegelEdit(TsdPrijsPerEenhRegel& regel, int kolom, const std::string& nieuw,
                      const std::string& oud, TCalcCelEdit& edit) {
  const std::string tekst = TrimText(nieuw);
  if (kolom == skpAfmeting || kolom == skpPrijsPerEenheid) {
    // A price and a size follow different rules, so the column picks the check; the line is
    // changed only after it has passed.
    const std::string melding =
        kolom == skpPrijsPerEenheid ? CheckPrijs(tekst) : CheckFloatText(tekst);
    if (!melding.empty()) return SdWeiger(edit, oud, melding);
    if (kolom == skpAfmeting) {
      // The line keeps four decimals: a longer size typed is rounded, and
      // said so, since the line prices and the quote prints what it keeps.
      if (regel.SetAfmetingAsString(tekst))
        edit.Melding = Format("De afmeting %s is afgerond op %s.", tekst, regel.AfmetingAsString());
      edit.CelTekst = regel.AfmetingAsString();
    } else {
      regel.SetPrijsPerEenheidAsString(VerkoopPrijs, tekst);
      edit.CelTekst = MoneyToStr(regel.GetPrijsPerEenheid(VerkoopPrijs));
    }
  } else if (kolom == skpEenheid) {
    auto* sessie = gSessionRoles.records;
    // The typed name has to match a known unit. An unknown name, or a session without records, is
    // refused without a message and the line keeps its unit.
    TUnit* unit = sessie != nullptr ? sessie->FindEenheidByName(tekst) : nullptr;
    if (unit == nullptr) return SdWeiger(edit, oud, "");
    regel.SetAfmetingEenheid(unit);
    edit.CelTekst = regel.EenheidAsString();
  } else if (kolom == skpBewerking) {
    regel.SetBewerking(nieuw);
  }
}

// Clones an element and returns the copy as the type the caller needs, with ownership.
template <class T>
std::unique_ptr<T> SdKloon(const TCalcElt& element) {
  std::unique_ptr<TIDObject> clone = element.Clone();
  auto* typed = dynamic_cast<T*>(clone.get());
  // The first pointer keeps owning the clone until the type has been verified, and only then is it
  // released to the typed one; releasing earlier would leak the clone if the assertion throws.
  ZYL_ASSERT(typed != nullptr, "UI/quick: kopie van " + element.ClassName());
  clone.release();
  return std::unique_ptr<T>(typed);
}

// A cloned part holds no lines: the copy gets clones of the original's
// lines when they are asked for.
void SdNeemRegels(TBaseProjectDeel& bron, TBaseProjectDeel& kopie, bool metRegels) {
  // Starts from an empty copy in both cases, so no line can come in twice. Without metRegels it
  // stays empty; with it, only a TSdProjectDeel has lines to hand over.
  kopie.RemoveAllRegels();
  if (!metRegels) return;
  if (auto* sd = dynamic_cast<TSdProjectDeel*>(&bron)) sd->CopyRegelsNaar(&kopie);
}

TCopyData* SdKopieData() {
  // Gives null when there is no catalogue; callers then skip the steps that need copy data.
  return gSessionRoles.catalogue != nullptr ? gSessionRoles.catalogue->GetCopyData() : nullptr;
}

}  // namespace

// The position in the array is the column number the texts, the edits and the editability rules
// work with, so moving an entry means changing those too. The arrays are static, so the returned
// reference stays valid.
const std::array<TSdKolomDef, SdKolomCount>& SdKolomDefinities(TSdEditor editor) {
  static const std::array<TSdKolomDef, SdKolomCount> uren{{
      {"Bouwdeel", 0.26f, U::Links},
      {"opmerking\n(intern)", 0.203f, U::Links},
      {"aantal", 0.05f, U::Midden},
      {"uren", 0.068f, U::Rechts},
      {"minuten", 0.054f, U::Rechts},
      {"bewerking\nsysteem", 0.13f, U::Links},
      {"loonkosten", 0.07f, U::Rechts},
      {"toeslagen", 0.062f, U::Rechts},
      {"tot. kosten", 0.065f, U::Rechts},
  }};
  static const std::array<TSdKolomDef, SdKolomCount> prijs{{
      {"Bouwdeel", 0.26f, U::Links},
      {"omschrijving", 0.23f, U::Links},
      {"aantal", 0.05f, U::Midden},
      {"afmeting", 0.12f, U::Rechts},
      {"eenheid", 0.06f, U::Links},
      {"prijs per eenheid", 0.06f, U::Rechts},
      {"systeem bewerkingen", 0.08f, U::Links},
      {"toeslagen", 0.06f, U::Rechts},
      {"prijs", 0.062f, U::Rechts},
  }};
  return editor == TSdEditor::Uren ? uren : prijs;
}

std::string SdCelTekst(TSdEditor editor, TCalcElt* element, int kolom) {
  if (element == nullptr) return "";
  const bool uren = editor == TSdEditor::Uren;
  if (auto* t = dynamic_cast<TToeslag*>(element)) return SdToeslagTekst(editor, *t, kolom);
  if (auto* c = dynamic_cast<TBaseCalc*>(element))
    return uren ? SdUrenCalcTekst(*c, kolom) : SdPrijsCalcTekst(*c, kolom);
  if (Is<THoofdProjectdeel>(element) || Is<TBaseProjectDeel>(element)) {
    const bool hoofd = Is<THoofdProjectdeel>(element);
    return uren ? SdUrenDeelTekst(*element, kolom, hoofd)
                : SdPrijsDeelTekst(*element, kolom, hoofd);
  }
  // Each editor has its own kind of line: an hours line is blank in the price editor and a price
  // line is blank in the hours editor.
  if (auto* r = dynamic_cast<TsdUrenRegel*>(element))
    return uren ? SdUrenRegelTekst(*r, kolom) : "";
  if (auto* r = dynamic_cast<TsdPrijsPerEenhRegel*>(element))
    return uren ? "" : SdPrijsRegelTekst(*r, kolom);
  return "";
}

// The editable columns stop before the calculated amounts: a line is open up to and including its
// bewerking column, and a calculation only in column 1. A part in the price editor allows columns
// 0 and 2 but not 1, which shows nothing there. ValideerSdCel relies on this test, so a column
// opened here also needs a branch there.
bool SdCelBewerkbaar(TSdEditor editor, TCalcElt* element, int kolom) {
  if (element == nullptr || kolom < 0 || kolom >= SdKolomCount) return false;
  const bool uren = editor == TSdEditor::Uren;
  if (Is<TToeslag>(element)) return uren && kolom == 1;
  if (Is<TBaseCalc>(element)) return kolom == 1;
  if (Is<THoofdProjectdeel>(element) || Is<TBaseProjectDeel>(element))
    return uren ? kolom <= 2 : kolom == 0 || kolom == 2;
  if (Is<TsdUrenRegel>(element)) return uren && kolom <= skuBewerking;
  if (Is<TsdPrijsPerEenhRegel>(element)) return !uren && kolom <= skpBewerking;
  return false;
}

bool SdIsEenheidCel(TSdEditor editor, TCalcElt* element, int kolom) {
  return editor == TSdEditor::PrijsPerEenheid && kolom == skpEenheid &&
         Is<TsdPrijsPerEenhRegel>(element);
}

// Gives the message of a price line that fails CheckRegel. Any other element, null included, and a
// line that passes give an empty text.
std::string SdOntbrekendeEenheid(TCalcElt* element) {
  auto* regel = dynamic_cast<TsdPrijsPerEenhRegel*>(element);
  std::string melding;
  if (regel == nullptr || regel->CheckRegel(melding)) return "";
  return melding;
}

// Applies a typed text to an element and reports what the cell should show. The element is left
// alone when the cell is not editable or when a check refuses the text.
TCalcCelEdit ValideerSdCel(TSdEditor editor, TCalcElt* element, int kolom, const std::string& nieuw,
                           const std::string& oud) {
  TCalcCelEdit edit;
  // The typed text is the default answer; the branches below overwrite it where the stored form
  // can differ.
  edit.CelTekst = nieuw;
  if (!SdCelBewerkbaar(editor, element, kolom)) {
    SdWeiger(edit, oud, "");
    return edit;
  }
  if (kolom == 0) {
    element->SetName(nieuw);
  } else if (kolom == 1) {
    if (Is<TToeslag>(element)) {
      // A surcharge's description is stored as typed, while other elements go through the remark
      // check in the next branch.
      element->SetBeschrijving(nieuw);
    } else {
      // The check returns the text to keep and can fill in a message. Cell and element both get
      // that returned text, so they stay equal.
      edit.CelTekst = GecontroleerdeOpmerking(nieuw, edit.Melding);
      element->SetBeschrijving(edit.CelTekst);
    }
  } else if (kolom == 2) {
    // Handles the quantity for parts and lines alike, so the two line helpers below only ever see
    // columns from 3 on.
    SdZetAantal(editor, *element, nieuw, oud, edit);
  } else if (auto* uren = dynamic_cast<TsdUrenRegel*>(element)) {
    SdUrenRegelEdit(*uren, kolom, nieuw, oud, edit);
  } else if (auto* prijs = dynamic_cast<TsdPrijsPerEenhRegel*>(element)) {
    SdPrijsRegelEdit(*prijs, kolom, nieuw, oud, edit);
  }
  return edit;
}

std::string SdCelHint(TCalcElt* element, int kolom) {
  // The editor is not known here. In the hours editor this column number is the minutes column,
  // but no hint appears there because SdOntbrekendeEenheid answers only for price lines.
  if (kolom == skpEenheid) return SdOntbrekendeEenheid(element);
  if (kolom != 8 || element == nullptr) return "";
  // Column 8 is the total in both editors. The calculation gets its own total hint, other elements
  // a hint per piece.
  if (Is<TBaseCalc>(element)) return CalcTotaalHint(element);
  return PerStukHint(element, ckTotaleKosten);
}

std::vector<std::string> SdEenheidNamen() {
  std::vector<std::string> namen;
  if (gSessionRoles.catalogue == nullptr) return namen;
  // The names come in this fixed order. A unit the catalogue does not have is skipped, so the list
  // can be shorter than three.
  for (int id : {1, 2, 4})
    if (TUnit* unit = gSessionRoles.catalogue->GetEenheidById(id)) namen.push_back(unit->GetName());
  return namen;
}

// ---- Closing the price editor ----

namespace {

// Visits the price lines in tree order: main parts, their parts, then the lines of each part. f
// returns true to go on; false ends the whole walk and not just the innermost loop. Lines of
// another kind are passed over.
template <class F>
void VoorElkePrijsRegel(TBaseCalc& calc, F&& f) {
  for (int h = 0; h < calc.HoofdProjectdeelCount(); ++h) {
    THoofdProjectdeel* hoofd = calc.GetHoofdProjectdeel(h);
    for (int d = 0; d < hoofd->ProjectdeelCount(); ++d) {
      TBaseProjectDeel* deel = hoofd->GetProjectdeel(d);
      for (int r = 0; r < deel->RegelCount(); ++r)
        if (auto* regel = dynamic_cast<TsdPrijsPerEenhRegel*>(deel->GetRegelElt(r)))
          if (!f(*regel)) return;
    }
  }
}

}  // namespace

// Stops at the first line that fails its check and leaves that line's message in melding. Null
// means no price line failed; read melding only with a line returned. The line still belongs to
// its part.
TsdPrijsPerEenhRegel* EersteOngeldigeRegel(TBaseCalc& calc, std::string& melding) {
  TsdPrijsPerEenhRegel* fout = nullptr;
  melding.clear();
  VoorElkePrijsRegel(calc, [&](TsdPrijsPerEenhRegel& regel) {
    if (regel.CheckRegel(melding)) return true;
    fout = &regel;
    return false;
  });
  return fout;
}

// A typed, priced line is never thrown away to let the window close: it is
// kept as typed (the project check reports it until it is mended).
std::string FoutenInRegelsTekst(const std::string& regel, const std::string& melding) {
  return Format(
      "De regel %s is niet volledig ingevuld of bevat een fout.\rFoutmelding: %s. Wilt u het "
      "scherm toch sluiten (de regel blijft bewaard zoals hij is ingevuld)?",
      regel, melding);
}

// ---- Copying ----

TCalcElt* KopieerSdElement(TBaseCalc& calc, TCalcElt* element, int opties, TCalcElt* doel) {
  // The returned pointer is for reference: the parent that receives the copy owns it. Null means
  // the element cannot be copied or the target does not fit, and then nothing has been added.
  TCalcElt* kopie = nullptr;
  const bool metRegels = (opties & koProjectdeelRegel) != 0;
  if (auto* regel = dynamic_cast<TSdProjectdeelRegel*>(element)) {
    auto* deel = dynamic_cast<TSdProjectDeel*>(doel);
    // The target is either a part, with -1 for no particular place, or an element inside a part,
    // whose index then decides where the copied line goes.
    int index = -1;
    if (deel == nullptr && doel != nullptr) {
      deel = dynamic_cast<TSdProjectDeel*>(doel->GetProjectdeel());
      index = deel != nullptr ? deel->IndexOfRegel(doel) : -1;
    }
    if (deel == nullptr) return nullptr;
    auto clone = SdKloon<TSdProjectdeelRegel>(*regel);
    // The plain pointer is taken before release, after which the smart pointer is empty. The same
    // order is kept in the branches below.
    kopie = clone.get();
    deel->AddRegel(clone.release(), index, true);
  } else if (auto* deel = dynamic_cast<TSdProjectDeel*>(element)) {
    auto* hoofd = dynamic_cast<THoofdProjectdeel*>(doel);
    if (hoofd == nullptr) return nullptr;
    auto clone = SdKloon<TSdProjectDeel>(*deel);
    // The lines are settled before the part is added, so the main part receives it complete.
    SdNeemRegels(*deel, *clone, metRegels);
    kopie = clone.get();
    hoofd->AddProjectdeel(clone.release(), true);
  } else if (auto* hoofd = dynamic_cast<THoofdProjectdeel*>(element)) {
    auto clone = SdKloon<THoofdProjectdeel>(*hoofd);
    // The clone's children are dropped and built up again below, so that the options decide what
    // comes along.
    clone->RemoveAllChildren(false);
    // Links the original to its copy in the copy data, the kind of object CopyToeslagen is given
    // at the end.
    if (TCopyData* copyData = SdKopieData()) copyData->AddKopie(hoofd, clone.get());
    // Lines travel with their parts: koProjectdeelRegel without koProjectdeel still gives a main
    // part without any parts.
    if ((opties & koProjectdeel) != 0) {
      for (int i = 0; i < hoofd->ProjectdeelCount(); ++i) {
        TBaseProjectDeel* bron = hoofd->GetProjectdeel(i);
        auto deelKopie = SdKloon<TBaseProjectDeel>(*bron);
        SdNeemRegels(*bron, *deelKopie, metRegels);
        clone->AddProjectdeel(deelKopie.release(), true);
      }
    }
    kopie = clone.get();
    calc.AddHoofdProjectdeel(clone.release(), true);
    calc.update();
  } else {
    return nullptr;
  }
  // Surcharges come last, when the copy already has its place in the calculation. Without copy
  // data they are skipped and the copy is still returned.
  if ((opties & koToeslagen) != 0)
    if (TCopyData* copyData = SdKopieData())
      calc.ProjectToeslagenHandler().CopyToeslagen(element, *copyData);
  return kopie;
}

// Spaces around the text do not count: " 5 " is judged as "5". Nothing is stored here; the caller
// gets the check's message.
std::string PercMatKostenMelding(const std::string& tekst) {
  return CheckPercentageText(TrimText(tekst), false);
}
