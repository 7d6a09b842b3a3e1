// TKluisProjectStore: the data layer's TProjectStore over the shared connection.
// Projects and their calculation tree, all in zyl2 (kluisDataProject.cpp).
// Main thread only.
#pragma once

#include <string>

#include "DataAccess/kluisConnection.h"
#include "DataAccess/kluisLineStore.h"
#include "classes/ports/projectStore.h"

class TAfmeting;

class TKluisProjectStore : public TProjectStore {
 public:
  explicit TKluisProjectStore(TKluisConnection& db, TKluisLineStore& regels)
      : db_(db), regels_(regels) {}
  TKluisProjectStore(const TKluisProjectStore&) = delete;
  TKluisProjectStore& operator=(const TKluisProjectStore&) = delete;

  // All in zyl2. A project's insert and update write every column it holds.
  void LoadProjecten(TProjectList& list, bool archief) override;
  void LoadProjectenNietGeopend(int calcSoort, TIdList& list) override;
  void LoadArchiefProjectenVanProfiel(Tprofiel& profiel, TProjectList& list) override;
  std::string FindProjectCodeVanKlant(int klantId) override;
  // The current row into the project; its calculation made when missing.
  void ReadProject(TDataRij& rij, TProject& project);
  void LoadProject(TProject& project) override;
  void SaveNewProject(TProject& project) override;
  void UpdateProject(TProject& project) override;
  // The save of a project: the connection's transaction of zyl2.
  void BeginProjectOpslag(TProject& project) override { db_.BeginProjectOpslag(project); }
  void EndProjectOpslag(TProject& project, bool gelukt) override {
    db_.EndProjectOpslag(project, gelukt);
  }
  bool InProjectOpslag() const { return db_.InProjectOpslag(); }
  void UpdateProjectKlant(TProject& project) override;
  // A missing row raises "Kan project met ID: %d niet wissen".
  void DeleteProject(TProject& project) override;
  void SetLaatstGeopend(TProject& project) override;
  void LoadProjectWerkmateriaal(TProject& project) override;
  // The column of site factor i, and a stored value within its limits.
  static std::string BouwplaatsFactorVeld(int i);
  static int ClampBouwplaatsFactor(int i, int value);
  void ReadBouwplaatsFactoren(TDataRij& rij, TBaseCalc& calc);
  void LoadCalc(TBaseCalc& calc) override;
  void LoadWerkmateriaal(TBaseCalc& calc) override;
  void UpdateWerkmateriaal(TBaseCalc& calc) override;
  void SaveNewWerkmateriaal(TBaseCalc& calc) override;
  void UpdateCalc(TBaseCalc& calc) override;
  // A missing row raises "Kan offerte met ID: %d niet wissen".
  void DeleteWerkmateriaal(TBaseCalc& calc) override;
  void LoadHoofdProjectdelen(TBaseCalc& calc, TPrjCompList& list) override;
  void SaveNewHoofdProjectdeel(THoofdProjectdeel& deel) override;
  void UpdateHoofdProjectdeel(THoofdProjectdeel& deel) override;
  void DeleteHoofdProjectdeel(THoofdProjectdeel& deel) override;
  void LoadProjectdelenVanKlasse(THoofdProjectdeel& deel, TClass cls, TPrjCompList& list);
  void LoadProjectdelen(THoofdProjectdeel& deel, TPrjCompList& list) override;
  void LoadSdProjectdelen(THoofdProjectdeel& deel, TPrjCompList& list) override;
  void SaveNewProjectdeel(TBaseProjectDeel& deel) override;
  void UpdateProjectdeel(TBaseProjectDeel& deel) override;
  void DeleteProjectdeel(TBaseProjectDeel& deel) override;
  void LoadProjectdeelRegels(TBaseProjectDeel& deel, TPrjCompList& list) override;
  void SaveNewProjectdeelRegel(TProjectDeelRegel& regel) override;
  void UpdateProjectdeelRegel(TProjectDeelRegel& regel) override;
  void DeleteProjectdeelRegel(TProjectDeelRegel& regel) override;
  // "aantal" for a count, else the class name without its "T".
  static std::string DimensionColumnName(const TAfmeting& afmeting);
  void LoadConcrBouwdelen(TProjectDeelRegel& regel, TPrjCompList& list) override;
  void SaveNewConcrBouwdeel(TconcrBouwdeel& bouwdeel) override;
  // Order and line stay as stored.
  void UpdateConcrBouwdeel(TconcrBouwdeel& bouwdeel) override;
  void DeleteConcrBouwdelenVanRegel(TProjectDeelRegel& regel) override;
  void DeleteConcrBouwdeel(TPrjComp* regel, TconcrBouwdeel& bouwdeel) override;
  void LoadConcrBewerkingen(TProjectDeelRegel& regel) override;
  void SaveNewConcrBewerking(TconcrBewerking& bewerking) override;
  void UpdateConcrBewerking(TconcrBewerking& bewerking) override;
  void DeleteConcrBewerking(TconcrBewerking& bewerking) override;
  void LoadLosseBewerkingen(TProjectDeelRegel& regel) override;
  void SaveNewLosseBewerking(TConcrBewEigenAfmeting& bewerking) override;
  void UpdateLosseBewerking(TConcrBewEigenAfmeting& bewerking) override;
  void DeleteLosseBewerking(TConcrBewEigenAfmeting& bewerking) override;
  void LoadConcrArtikelen(TconcrBewerking& bewerking) override;
  void LoadConcrArtikelenVoorBewerkingen(TPrjCompList& bewerkingen) override;
  void SaveNewConcrArtikel(TConcrArtikel& artikel) override;
  void UpdateConcrArtikel(TConcrArtikel& artikel) override;
  void DeleteConcrArtikel(TConcrArtikel& artikel) override;
  void LoadSdProjectdeelRegels(TBaseProjectDeel& deel, TPrjCompList& list) override;
  void SaveNewSdUrenRegel(TCalcElt& regel) override;
  void UpdateSdUrenRegel(TCalcElt& regel) override;
  void DeleteSdProjectdeelRegel(TCalcElt& regel) override;

 private:
  TKluisConnection& db_;
  TKluisLineStore& regels_;
};
