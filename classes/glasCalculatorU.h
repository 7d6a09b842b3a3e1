// The glass calculator of a full calculation: offers the catalogue's glass
// panes, filters them by glass properties and judges them against the NEN
// wind-pressure table for the project's wind region, surroundings and
// building height. The location is set by the glass-information dialog and
// stored with the calculation row; it starts unknown (-1).
#pragma once

#include <string>

#include "classes/Glas/glasNenTableU.h"

class TCalc;
class TNamedIDlist;

class TGlasCalculator : public TObject {
  ZYL_CLASS(TGlasCalculator, TObject)
 public:
  TGlasCalculator() = default;

  // Binds to the calculation and reads the panes, once.
  void Bind(TCalc* calc);
  TCalc* GetCalc() const { return calc_; }
  // Every glass pane of the catalogue, in catalogue order.
  void LoadRuiten();
  void CopyRuiten(TRuitList& list) const;
  const TRuitList& GetRuiten() const { return ruiten_; }

  // ---- Location ----

  const TGlasLocatie& GetLocatie() const { return locatie_; }
  void SetLocatie(const TGlasLocatie& locatie) { locatie_ = locatie; }
  int GetHoogte() const { return locatie_.hoogte; }
  void SetHoogte(int hoogte) { locatie_.hoogte = hoogte; }
  int GetWindGebied() const { return locatie_.regio; }
  void SetWindGebied(int regio) { locatie_.regio = regio; }
  bool IsBebouwd() const { return locatie_.bebouwd; }
  void SetBebouwd(bool bebouwd) { locatie_.bebouwd = bebouwd; }
  // 1 "Noordkant NH en waddeneilanden", 2 "Zuidkant NH, Gr,Fr,FLevo,ZH en
  // Zeeland", 3 "ZO-Nederland", otherwise "Onbekend".
  static std::string WindGebiedNaam(int regio);
  std::string WindGebiedAsString() const { return WindGebiedNaam(locatie_.regio); }
  // Height at least 1 and wind region 1, 2 or 3.
  bool IsCompleet() const;
  // 1 when complete; otherwise the answer of the glass-information dialog
  // (1 when confirmed).
  int ControleerGegevens();

  // ---- Filters: each removes, from the last to the first, the panes that
  // do not match ----

  static void FilterGlasSoort(TRuitList& list, uint8_t soort);
  static void FilterGelaagd(TRuitList& list, bool gelaagd);
  static void FilterDubbelGlas(TRuitList& list, bool dubbelglas);
  static void FilterGefigureerd(TRuitList& list, bool gefigureerd);
  // Nothing when not active.
  static void FilterProducent(TRuitList& list, bool actief, const TNamedIdObject* producent);
  // Keeps the panes judged 1 for the area; nothing when not active.
  void FilterNEN(TRuitList& list, bool actief, float oppervlakte) const;
  // Appends the supplier of every pane once, in pane order.
  void Producenten(TNamedIDlist& list) const;

  // ---- Judgement ----

  // 0 no pane, no standard pane or no row for the location; 1 the row allows
  // the area (m²); 2 it does not.
  int NENOordeel(const TRuit* ruit, float oppervlakte) const;
  // The standard pane the pane fits; none when it fits none.
  TNENRuit* NENRuit(const TRuit* ruit) const;
  // The row's largest area for the pane into the selection's area; false
  // without pane, standard pane or row.
  bool MaxOppervlak(const TRuit* ruit, TGlasKeuze& keuze) const;
  // A lighter standard pane of the same build would also do.
  bool KanLichter(const TRuit* ruit, float oppervlakte) const;

 private:
  TGlasNenTable* Tabel() const;

  TGlasLocatie locatie_;
  TRuitList ruiten_;
  TCalc* calc_ = nullptr;
};
