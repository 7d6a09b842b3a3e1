// The data layer's side of consumption: the bookings of staff hours,
// articles and general costs on a project, and the hours worked. Every value
// a statement needs comes as a typed value (dates as TDateTime, kinds and
// numbers as integers), for the data layer to bind as a parameter.
#pragma once

#include "All/zylDates.h"
#include "classes/ports/dataStores.h"

class TArtikel;
class TBaseVerbruik;
class TBaseVerbruikHandler;
class TGewerktListO;
class TIdList;
class TProject;
class TProjectListO;
class Tpersoneel;

class TConsumptionStore {
 public:
  virtual ~TConsumptionStore() = default;

  // Inserts the booking's row in the table of its class with the project id,
  // the handler kind ("V" work order, "M" extra work) and the invoice id (-1
  // for none); the booking gets its new id. Writes the stored row; deletes it.
  virtual void SaveNewVerbruik(TBaseVerbruik& verbruik) = 0;
  virtual void UpdateVerbruik(TBaseVerbruik& verbruik) = 0;
  virtual void DeleteVerbruik(TBaseVerbruik& verbruik) = 0;
  // The stored rows of the handler's project and kind of one booking class,
  // each added to the handler (AddVerbruik, not queued) with its invoice
  // found among the project's invoices; needs-saving cleared. A general row
  // sets each cost per unit to its total divided by the quantity (four
  // decimals); a row with quantity 0 keeps its totals and costs 0 per unit.
  virtual void LoadVerbruikPersoneel(TBaseVerbruikHandler& handler) = 0;
  virtual void LoadVerbruikArtikelen(TBaseVerbruikHandler& handler) = 0;
  virtual void LoadVerbruikAlgemeen(TBaseVerbruikHandler& handler) = 0;
  // Deletes the project's rows of the three consumption tables that belong
  // to one handler kind (1 work order, 2 extra work); the other handler's
  // rows stay.
  virtual void DeleteVerbruikVanHandler(TProject& project, int handlerSoort) = 0;
  // Every project, archived and current, of both kinds, for the hour lists.
  virtual void LoadUrenProjecten(TProjectListO& list) = 0;
  // Appends the staff-hour rows dated from `van` to `tot` inclusive whose
  // staff member is in the list and whose project the hour list knows.
  virtual void LoadGewerkteUren(const TIdList& personeel, TGewerktListO& list, TDateTime van,
                                TDateTime tot) = 0;
  // Some consumption row refers to the staff member, or to the article.
  virtual bool PersoneelHeeftUren(const Tpersoneel& personeel) = 0;
  virtual bool CountVerbruikVanArtikel(const TArtikel& artikel) = 0;
};

inline TConsumptionStore& ConsumptionStore() { return DataStore(gDataStores.consumption); }
