// The data layer's side of projects: the project row, its calculation and
// the tree below it (main project parts, project parts, lines, concrete
// building parts, operations and articles, the lines of the quick
// calculations), the lists of projects, and a project's save as one
// transaction. Loading operations append new objects to the list given (the
// group's children list of the object read), owned by it; inserts give the
// object its new id.
#pragma once

#include <string>

#include "classes/ports/dataStores.h"

class TCalcElt;
class TProject;
class TBaseCalc;
class THoofdProjectdeel;
class TBaseProjectDeel;
class TProjectDeelRegel;
class TPrjComp;
class TPrjCompList;
class TConcrArtikel;
class TConcrBewEigenAfmeting;
class TconcrBewerking;
class TconcrBouwdeel;
class TIdList;
class TProjectList;
class Tprofiel;

class TProjectStore {
 public:
  virtual ~TProjectStore() = default;

  // The project's row, customer copy and the reference to its calculation;
  // a missing row shows "Kan project met id: %d niet vinden".
  virtual void LoadProject(TProject& project) = 0;
  // Inserts the project row (the project gets its new id).
  virtual void SaveNewProject(TProject& project) = 0;
  virtual void UpdateProject(TProject& project) = 0;
  // A project's save between Begin and End is one transaction: End with
  // gelukt commits it, without (a failure) rolls it back, so that the stored
  // project stays as it was, and gives the project's objects back what the
  // failed save took from them (new objects unstored, changes unsaved), so
  // that the next save writes it all. Pairs nest; the outermost End acts. A
  // data layer without transactions writes at once.
  virtual void BeginProjectOpslag(TProject& project) = 0;
  virtual void EndProjectOpslag(TProject& project, bool gelukt) = 0;
  // Writes the project's customer copy fields.
  virtual void UpdateProjectKlant(TProject& project) = 0;
  virtual void DeleteProject(TProject& project) = 0;
  // Writes the project's laatstGeopend at once.
  virtual void SetLaatstGeopend(TProject& project) = 0;
  // Reads the project's werkmateriaalID and the calculation row it names.
  virtual void LoadProjectWerkmateriaal(TProject& project) = 0;

  // The calculation row: its fields (extraArtMargePerc, opmerking; a missing
  // row raises "Kan ID: %d van de offerte niet vinden"), its site factors,
  // insert (the calculation gets its id), update and delete.
  virtual void LoadCalc(TBaseCalc& calc) = 0;
  virtual void LoadWerkmateriaal(TBaseCalc& calc) = 0;
  virtual void UpdateWerkmateriaal(TBaseCalc& calc) = 0;
  virtual void SaveNewWerkmateriaal(TBaseCalc& calc) = 0;
  virtual void UpdateCalc(TBaseCalc& calc) = 0;
  virtual void DeleteWerkmateriaal(TBaseCalc& calc) = 0;
  virtual void LoadHoofdProjectdelen(TBaseCalc& calc, TPrjCompList& list) = 0;

  // Main project parts: the project parts (of a full or of a quick
  // calculation), insert, update, delete ("Kan hoofdprojectdeel met ID: %d
  // niet wissen" on failure).
  virtual void LoadProjectdelen(THoofdProjectdeel& deel, TPrjCompList& list) = 0;
  virtual void LoadSdProjectdelen(THoofdProjectdeel& deel, TPrjCompList& list) = 0;
  virtual void SaveNewHoofdProjectdeel(THoofdProjectdeel& deel) = 0;
  virtual void UpdateHoofdProjectdeel(THoofdProjectdeel& deel) = 0;
  virtual void DeleteHoofdProjectdeel(THoofdProjectdeel& deel) = 0;

  // Project parts: their lines, insert, update, delete.
  virtual void LoadProjectdeelRegels(TBaseProjectDeel& deel, TPrjCompList& list) = 0;
  virtual void SaveNewProjectdeel(TBaseProjectDeel& deel) = 0;
  virtual void UpdateProjectdeel(TBaseProjectDeel& deel) = 0;
  virtual void DeleteProjectdeel(TBaseProjectDeel& deel) = 0;

  // Lines of the full calculation: insert, update, delete, and the reading of
  // their concrete building parts (group 0), operations from systems (group
  // 1) and loose operations (group 2).
  virtual void SaveNewProjectdeelRegel(TProjectDeelRegel& regel) = 0;
  virtual void UpdateProjectdeelRegel(TProjectDeelRegel& regel) = 0;
  virtual void DeleteProjectdeelRegel(TProjectDeelRegel& regel) = 0;
  virtual void LoadConcrBouwdelen(TProjectDeelRegel& regel, TPrjCompList& list) = 0;
  virtual void LoadConcrBewerkingen(TProjectDeelRegel& regel) = 0;
  virtual void LoadLosseBewerkingen(TProjectDeelRegel& regel) = 0;
  virtual void DeleteConcrBouwdelenVanRegel(TProjectDeelRegel& regel) = 0;
  // The concrete articles of the operations, attached to their operations.
  virtual void LoadConcrArtikelenVoorBewerkingen(TPrjCompList& bewerkingen) = 0;

  // Lines of the quick calculations (table sdProjectdeelRegel).
  virtual void LoadSdProjectdeelRegels(TBaseProjectDeel& deel, TPrjCompList& list) = 0;
  virtual void SaveNewSdUrenRegel(TCalcElt& regel) = 0;
  virtual void UpdateSdUrenRegel(TCalcElt& regel) = 0;
  virtual void DeleteSdProjectdeelRegel(TCalcElt& regel) = 0;

  // The operations, loose operations, building parts and articles of a line.
  virtual void SaveNewConcrBewerking(TconcrBewerking& bewerking) = 0;
  virtual void UpdateConcrBewerking(TconcrBewerking& bewerking) = 0;
  virtual void DeleteConcrBewerking(TconcrBewerking& bewerking) = 0;
  // Reads the operation's article into its group 0.
  virtual void LoadConcrArtikelen(TconcrBewerking& bewerking) = 0;
  virtual void SaveNewLosseBewerking(TConcrBewEigenAfmeting& bewerking) = 0;
  virtual void UpdateLosseBewerking(TConcrBewEigenAfmeting& bewerking) = 0;
  virtual void DeleteLosseBewerking(TConcrBewEigenAfmeting& bewerking) = 0;
  virtual void SaveNewConcrBouwdeel(TconcrBouwdeel& bouwdeel) = 0;
  virtual void UpdateConcrBouwdeel(TconcrBouwdeel& bouwdeel) = 0;
  // The row of the building part within its line.
  virtual void DeleteConcrBouwdeel(TPrjComp* regel, TconcrBouwdeel& bouwdeel) = 0;
  virtual void SaveNewConcrArtikel(TConcrArtikel& artikel) = 0;
  virtual void UpdateConcrArtikel(TConcrArtikel& artikel) = 0;
  virtual void DeleteConcrArtikel(TConcrArtikel& artikel) = 0;

  // Appends (new, owned by the list) every project, archived or current.
  virtual void LoadProjecten(TProjectList& list, bool archief) = 0;
  // Appends a summary (TprojectNotOpen) of every project with a calculation
  // of the kind (0 full, 1 hours, 2 price per unit).
  virtual void LoadProjectenNietGeopend(int calcSoort, TIdList& list) = 0;
  // Appends (new, owned by the list) the archived projects that refer to the
  // profile.
  virtual void LoadArchiefProjectenVanProfiel(Tprofiel& profiel, TProjectList& list) = 0;
  // The code of a stored project (open or archived) of the customer; empty
  // when there is none.
  virtual std::string FindProjectCodeVanKlant(int klantId) = 0;
};

inline TProjectStore& ProjectStore() { return DataStore(gDataStores.projects); }

// One project save: Klaar commits it; leaving the scope otherwise (a
// failure) rolls it back, and the failure that ends the scope is the one
// reported.
class TProjectOpslag {
 public:
  TProjectOpslag(TProjectStore& data, TProject& project) : data_(&data), project_(project) {
    data.BeginProjectOpslag(project);
  }
  ~TProjectOpslag() {
    if (data_ == nullptr) return;
    try {
      data_->EndProjectOpslag(project_, false);
    } catch (...) {  // the failure that ends the scope is the one to report
    }
  }
  void Klaar() {
    TProjectStore* data = data_;
    data_ = nullptr;
    data->EndProjectOpslag(project_, true);
  }
  TProjectOpslag(const TProjectOpslag&) = delete;
  TProjectOpslag& operator=(const TProjectOpslag&) = delete;

 private:
  TProjectStore* data_;
  TProject& project_;
};
