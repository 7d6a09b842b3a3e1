// The glass choices of a work profile: for a wind-pressure class and a kind
// of glass, the catalogue pane the user chose. Lines are read on first use.
#pragma once

#include <memory>
#include <string>

#include "classes/Glas/glasNenTableU.h"
#include "classes/opslagLijstenU.h"

class Tprofiel;
class TGlasProfiel;

class TGlasProfielregel : public TIDObject {
  ZYL_CLASS(TGlasProfielregel, TIDObject)
 public:
  TGlasProfielregel() = default;
  TGlasProfielregel(int id, bool visible) : TIDObject(id, visible) {}

  TRuit* GetRuit() const { return ruit_; }
  TGlasNenRow* GetWinddruk() const { return winddruk_; }
  const std::string& GetNormglasCode() const { return normglasCode_; }
  // Each changes its field only when it differs, then marks needs-saving.
  void SetRuit(TRuit* ruit);
  void SetWinddruk(TGlasNenRow* rij);
  void SetNormglasCode(const std::string& code);
  TGlasProfiel* GetGlasProfiel() const { return glasprofiel_; }
  void SetGlasProfiel(TGlasProfiel* profiel) { glasprofiel_ = profiel; }
  // The work profile of its glass profile; none without.
  Tprofiel* GetProfiel() const;
  // Row, standard code and pane through the setters.
  void Assign(const TIDObject* other) override;

  void savenew() override;
  void update() override;

 private:
  TRuit* ruit_ = nullptr;
  TGlasNenRow* winddruk_ = nullptr;
  std::string normglasCode_;
  TGlasProfiel* glasprofiel_ = nullptr;
};
ZYL_DECLARE_LISTS_FROM(TGlasProfielregel, TIdList)
using TGlasProfielRglList = TGlasProfielregelList;
using TGlasProfielRglListO = TGlasProfielregelListO;

class TGlasProfiel : public TNamedIdObject {
  ZYL_CLASS(TGlasProfiel, TNamedIdObject)
 public:
  TGlasProfiel() = default;
  TGlasProfiel(int id, bool visible) : TNamedIdObject(id, visible) {}

  Tprofiel* GetProfiel() const { return profiel_; }
  void SetProfiel(Tprofiel* profiel);

  // Reads the stored lines once (a stored work profile only); answers
  // whether it read. A line whose pane or wind-pressure row is unknown is
  // reported and skipped; the others are read.
  bool LaadRegels();
  // The line belongs to this profile; a new one is inserted at the next save.
  TGlasProfielregel* AddRegel(std::unique_ptr<TGlasProfielregel> regel, bool nieuw);
  TGlasProfielregel* GetRegel(int i);
  int AantalRegels();
  // The first line of the row whose pane has the hardening, laminated,
  // double-glazing and figured flags given; none when absent.
  TGlasProfielregel* FindRegel(TGlasNenRow* rij, bool dubbelglas, uint8_t glassoort,
                               bool figuratief, bool gelaagd);
  // With bewaar the line waits for deletion at the next save, else it is
  // freed.
  void VerwijderRegel(TGlasProfielregel* regel, bool bewaar);
  // Every line of the pane waits for deletion.
  void VerwijderRuit(const TRuit* ruit);
  // The code of the standard pane the pane fits; empty when none.
  std::string NENCodeVoor(const TRuit* ruit) const;
  // Remembers the concrete pane's chosen pane for the selection's row and
  // kind of glass; nothing without a chosen pane or without a row.
  void ZetKeuze(const TGlasKeuze& keuze, const TconcrRuit& ruit);
  // The line for the selection; none when the table has no row for it.
  TGlasProfielregel* GetRegelVoor(const TGlasKeuze& keuze);
  // Lines to insert or delete, or a changed line.
  bool NeedsSaving() const override;
  // The name.
  void Assign(const TIDObject* other) override;
  void update() override;

 private:
  TOpslagLijsten<TGlasProfielregel, TGlasProfielRglList, TGlasProfielRglListO> regels_;
  Tprofiel* profiel_ = nullptr;
};
