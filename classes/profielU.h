// Work profiles: the contractor's named preferences. A profile line names the
// article to use for a pair of catalogue operation and building part (the
// norm calculator takes it); the profile's glass profile remembers the glass
// pane chosen per wind-pressure class and kind of glass. The session holds
// every profile in one handler, which also keeps the active profile (the one
// new projects get). Lines are read on first use and dropped again when a
// profile stops being active.
#pragma once

#include <memory>
#include <string>

#include "classes/IDObject.h"
#include "classes/opslagLijstenU.h"

class TArtikel;
class TBewerking;
class TBouwdeel;
class TGlasProfiel;
class TRuit;
class Tprofiel;
class TprofielHandler;

class TProfielRegel : public TIDObject {
  ZYL_CLASS(TProfielRegel, TIDObject)
 public:
  TProfielRegel() = default;
  TProfielRegel(int id, bool visible) : TIDObject(id, visible) {}
  TProfielRegel(TBewerking* bewerking, TBouwdeel* bouwdeel, TArtikel* artikel)
      : artikel_(artikel), bewerking_(bewerking), bouwdeel_(bouwdeel) {}

  TArtikel* GetArtikel() const { return artikel_; }
  // Needs-saving on a change.
  void SetArtikel(TArtikel* artikel);
  Tprofiel* GetProfiel() const { return profiel_; }
  void SetProfiel(Tprofiel* profiel) { profiel_ = profiel; }
  TBewerking* GetBewerking() const { return bewerking_; }
  void SetBewerking(TBewerking* bewerking) { bewerking_ = bewerking; }
  TBouwdeel* GetBouwdeel() const { return bouwdeel_; }
  void SetBouwdeel(TBouwdeel* bouwdeel) { bouwdeel_ = bouwdeel; }
  // Operation, building part and article; needs-saving.
  void Assign(const TIDObject* other) override;

  void savenew() override;
  // An article not stored yet is inserted first.
  void update() override;

 private:
  TArtikel* artikel_ = nullptr;
  Tprofiel* profiel_ = nullptr;
  TBewerking* bewerking_ = nullptr;
  TBouwdeel* bouwdeel_ = nullptr;
};

class TProfielRegelList : public TTypedListOf<TProfielRegel, TIdList> {
  ZYL_CLASS(TProfielRegelList, TIdList)
 public:
  // The first line of the pair; none when either is missing.
  TProfielRegel* FindRegel(const TBewerking* bewerking, const TBouwdeel* bouwdeel) const;
};
ZYL_DECLARE_LISTO(TProfielRegel)
using TProfielRegels = TOpslagLijsten<TProfielRegel, TProfielRegelList, TProfielRegelListO>;

class Tprofiel : public TNamedIdObject {
  ZYL_CLASS(Tprofiel, TNamedIdObject)
 public:
  Tprofiel() : Tprofiel(-1, true) {}
  // No lines; a new glass profile owned by the profile.
  Tprofiel(int id, bool visible);
  ~Tprofiel() override;

  const std::string& GetOmschrijving() const { return omschrijving_; }
  void SetOmschrijving(const std::string& text);
  TGlasProfiel* GetGlasProfiel() const { return glasprofiel_.get(); }

  // ---- Lines ----

  // A stored profile reads its lines once.
  void LaadRegels();
  bool RegelsGeladen() const { return regelsGeladen_; }
  // Takes the line: one without operation, building part or article, or
  // (with controleer) one whose pair the profile already has, is freed and
  // none answered. New lines are inserted at the next save.
  TProfielRegel* AddRegel(std::unique_ptr<TProfielRegel> regel, bool nieuw, bool controleer);
  TProfielRegel* AddProfielRegel(int id, TBewerking* bewerking, bool controleer, bool nieuw,
                                 TArtikel* artikel, TBouwdeel* bouwdeel);
  TProfielRegel* FindRegel(const TBewerking* bewerking, const TBouwdeel* bouwdeel);
  TProfielRegel* GetRegel(int i);
  int AantalRegels();
  // With bewaar the line waits for deletion at the next save, else it is
  // freed at once.
  void VerwijderRegel(TProfielRegel* regel, bool bewaar);
  // Every line waits for deletion.
  void WisRegels();
  // Every line of the article waits for deletion.
  void VerwijderArtikel(const TArtikel* artikel);
  void VerwijderGlasRuit(const TRuit* ruit);
  // Drops every line from memory; they are read again when asked.
  void Ontladen();
  // When the lines were read: saved first when asked, then dropped.
  void OntladenAlsGeladen(bool opslaan);

  // ---- Overrides ----

  // Only when the lines were read: a changed row, lines to insert or delete,
  // a changed line or glass choice.
  bool NeedsSaving() const override;
  // Name and description.
  void Assign(const TIDObject* other) override;
  // Assign, then a copy of every line as a new line.
  void AssignDynamic(const TIDObject* other) override;
  bool IsDeletable() const override { return true; }
  // Not the last profile, not used by an open or an archived project.
  bool CanDelete(std::string& message) const override;

  void savenew() override;
  void update() override;

 private:
  void SaveRegels();

  std::string omschrijving_;
  TProfielRegels regels_;
  bool regelsGeladen_ = false;
  std::unique_ptr<TGlasProfiel> glasprofiel_;
};

class TprofielList : public TTypedListOf<Tprofiel, TNamedIDlist> {
  ZYL_CLASS(TprofielList, TNamedIDlist)
};
ZYL_DECLARE_LISTO(Tprofiel)

class TprofielHandler : public TIDObject {
  ZYL_CLASS(TprofielHandler, TIDObject)
 public:
  TprofielHandler() = default;
  TprofielHandler(int id, bool visible) : TIDObject(id, visible) {}

  // Takes the profile.
  void AddProfiel(std::unique_ptr<Tprofiel> profiel);
  Tprofiel* GetProfiel(int i) const { return profielen_.Get(i); }
  int AantalProfielen() const { return profielen_.Count(); }
  Tprofiel* FindById(int id) const;
  Tprofiel* FindByName(const std::string& naam) const;
  // Reads the profiles at start-up and makes the session's active profile
  // active (the first one when that id names none).
  void Laad();
  Tprofiel* GetActiefProfiel() const { return actief_; }
  // The profile active before is saved and unloaded; the session remembers
  // the new one's id (-1 for none).
  void SetActiefProfiel(Tprofiel* profiel);
  // The profile waits for deletion at the next save; when it was active, the
  // profile now at its place (or the last) becomes active.
  void VerwijderProfiel(Tprofiel* profiel);
  // Drops the article's lines (of a pane: the glass choices) from every
  // profile.
  void VerwijderArtikelUitProfielen(const TArtikel* artikel);
  // One profile "Standaard" without lines remains.
  void HerstelStandaard();
  // The profile named exactly "Standaard", made and stored when missing.
  Tprofiel* GetStandaardProfiel();
  // Saved first when asked; every profile drops its lines.
  void OntlaadAlle(bool opslaan);

  bool NeedsSaving() const override;
  void update() override;

 private:
  void MaakActief(Tprofiel* profiel);

  TprofielListO profielen_;
  TprofielListO verwijderd_;
  Tprofiel* actief_ = nullptr;
};
