/*
 * Keeps the shown state and pixel width of the calculation grid's columns and converts them to and
 * from a memento. The definitions table supplies the defaults for the column object as well as the
 * fallback fractions when a layout is stored. Widths are pixels in the object but fractions of the
 * grid width in the memento, so reading and writing both need the current grid width. The same
 * shape check decides whether a stored layout is read at all and whether its fractions may be
 * reused on writing.
 */
#include "classes/calcEditor/calcKolommen.h"

#include <cmath>

#include "All/Intlist.h"
#include "All/boolList.h"
#include "All/floatList.h"
#include "All/zylText.h"
#include "classes/memento/memento.h"

const std::array<TCalcKolomDef, CalcKolomCount>& CalcKolomDefinities() {
  using U = TCalcUitlijning;
  // The rows must stay in the order of TCalcKolom, because they are looked up by entry number. The
  // fractions shown by default add up to 0.9804, just inside the grid; showing the remark column
  // as well brings them to 1.0991.
  static const std::array<TCalcKolomDef, CalcKolomCount> defs{{
      {"bouwdeelsoort", 0.225f, true, U::Links},
      {"opmerking\n(intern)", 0.1187f, false, U::Links},
      {"factor", 0.045f, true, U::Midden},
      {"afmetingen", 0.069f, true, U::Rechts},
      {"systeem", 0.0575f, true, U::Rechts},
      {"arbeid\ntijd", 0.0477f, true, U::Rechts},
      {"arbeid/\neenheid", 0.0771f, true, U::Rechts},
      {"arbeid\nkosten", 0.0673f, true, U::Rechts},
      {"arbeid\nkosten/\neenheid", 0.0722f, true, U::Rechts},
      {"materiaal\nkosten", 0.0636f, true, U::Rechts},
      {"materiaal\nkosten/\neenheid", 0.07f, true, U::Rechts},
      {"kosten/\neenheid", 0.0636f, true, U::Rechts},
      {"toeslag\nkosten", 0.06f, true, U::Rechts},
      {"totale\nkosten", 0.0624f, true, U::Rechts},
  }};
  return defs;
}

std::string KolomMenuTekst(const std::string& kop) {
  std::string result;
  size_t start = 0;
  // With <= an empty header still gets one pass; the last line sets start to size + 1, which ends
  // the loop.
  while (start <= kop.size()) {
    size_t end = kop.find('\n', start);
    if (end == std::string::npos) end = kop.size();
    std::string regel = TrimText(kop.substr(start, end - start));
    while (!regel.empty() && regel.back() == '-')
      regel.pop_back();
    result += regel;
    start = end + 1;
  }
  return result;
}

void TCalcKolommen::ZetStandaard(int gridBreedte, int scrollBalkBreedte) {
  // A grid of 1000 with a bar of 40 gives 0.96, so the first column becomes 225 * 0.96 = 216. A
  // width of 0 or less skips the division.
  const double schaal =
      gridBreedte > 0 ? static_cast<double>(gridBreedte - scrollBalkBreedte) / gridBreedte : 1.0;
  for (int i = 0; i < CalcKolomCount; ++i) {
    const TCalcKolomDef& def = CalcKolomDefinities()[i];
    zichtbaar_[i] = def.Zichtbaar;
    breedte_[i] = static_cast<int>(std::lround(gridBreedte * def.Breedte * schaal));
  }
}

int TCalcKolommen::ZichtbaarCount() const {
  int n = 0;
  for (bool z : zichtbaar_)
    n += z ? 1 : 0;
  return n;
}

int TCalcKolommen::GridKolom(int kolom) const {
  // With the defaults entry 2 is grid column 1, since hidden entry 1 is not counted;
  // KolomVanGrid(1) leads back to 2.
  if (kolom < 0 || kolom >= CalcKolomCount || !zichtbaar_[kolom]) return -1;
  int col = 0;
  for (int i = 0; i < kolom; ++i)
    col += zichtbaar_[i] ? 1 : 0;
  return col;
}

int TCalcKolommen::KolomVanGrid(int gridKolom) const {
  if (gridKolom < 0) return -1;
  int col = 0;
  for (int i = 0; i < CalcKolomCount; ++i) {
    if (!zichtbaar_[i]) continue;
    if (col == gridKolom) return i;
    ++col;
  }
  return -1;
}

std::vector<int> TCalcKolommen::ZichtbareKolommen() const {
  std::vector<int> result;
  for (int i = 0; i < CalcKolomCount; ++i)
    if (zichtbaar_[i]) result.push_back(i);
  return result;
}

namespace {

bool CalcLayoutVorm(const TMemento& memento) {
  // The counts are tested before any list is opened, so the later index reads stay within range.
  if (memento.FloatListCount() != 2 || memento.BoolListCount() != 1) return false;
  if (memento.FloatList(0)->Count() != 4 || memento.FloatList(1)->Count() != CalcKolomCount)
    return false;
  if (memento.BoolList(0)->Count() != CalcKolomCount) return false;
  for (int i = 0; i < CalcKolomCount; ++i) {
    const float f = memento.FloatList(1)->Get(i);
    // A fraction above 1 is refused too, and one bad value rejects the whole layout.
    if (!std::isfinite(f) || f <= 0 || f > 1) return false;
  }
  return true;
}

}  // namespace

bool LeesCalcLayout(const TMemento& memento, int gridBreedte, TCalcKolommen& kolommen) {
  kolommen.ZetStandaard(gridBreedte, 0);
  if (!CalcLayoutVorm(memento)) return false;
  for (int i = 0; i < CalcKolomCount; ++i) {
    kolommen.ZetZichtbaar(i, memento.BoolList(0)->Get(i));
    // Hidden entries get their stored width as well, so showing one later needs no new
    // calculation. On a grid of 800, 0.225 becomes 180.
    kolommen.ZetBreedte(i,
                        static_cast<int>(std::lround(gridBreedte * memento.FloatList(1)->Get(i))));
  }
  return true;
}

void SchrijfCalcLayout(TMemento& memento, const TCalcKolommen& kolommen, int gridBreedte,
                       int sorteerKolom, int sorteerRichting, int bovensteRij) {
  // Must be decided before the lists are cleared below, as the loop still reads the old fractions.
  const bool hadVorm = CalcLayoutVorm(memento);
  std::vector<float> fracties(CalcKolomCount);
  std::vector<bool> zichtbaar(CalcKolomCount);
  for (int i = 0; i < CalcKolomCount; ++i) {
    zichtbaar[i] = kolommen.Zichtbaar(i);
    float fractie = hadVorm ? memento.FloatList(1)->Get(i) : CalcKolomDefinities()[i].Breedte;
    if (kolommen.Zichtbaar(i) && gridBreedte > 0)
      fractie = static_cast<float>(kolommen.Breedte(i)) / static_cast<float>(gridBreedte);
    // Replaces a shown column of width 0 or wider than the grid by its default, so that
    // CalcLayoutVorm accepts the fractions when they are read back.
    if (!(fractie > 0 && fractie <= 1)) fractie = CalcKolomDefinities()[i].Breedte;
    fracties[i] = fractie;
  }
  // Copied out before the float lists are reset, and added first because the bounds must be list
  // 0.
  std::vector<float> bounds{0, 0, 0, 0};
  if (memento.FloatListCount() > 0 && memento.FloatList(0)->Count() == 4)
    bounds = memento.FloatList(0)->Values();
  memento.SetFloatListCount(0);
  memento.AddFloatArray(bounds);
  memento.AddFloatArray(fracties);
  memento.SetBoolListCount(0);
  memento.AddBoolArray(zichtbaar);
  memento.SetIntListCount(0);
  memento.AddIntArray({sorteerKolom, sorteerRichting, bovensteRij});
}
