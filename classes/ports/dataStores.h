// The data layer as the model reaches it: one interface per role (projects,
// catalogue, norms, invoices, ...), each declared in its own header of this
// folder, and one pointer per role to the object that plays it. The start-up
// points every role at the one data layer; a test points the roles it needs
// at its fakes. The model links without the data layer.
#pragma once

#include <type_traits>

#include "All/zylBase.h"

class TObjectStore;
class TProjectStore;
class TLineStore;
class TSurchargeStore;
class TCatalogueStore;
class TNormStore;
class TProfileStore;
class TRelationStore;
class TInvoiceStore;
class TConsumptionStore;
class TGlassStore;
class TLetterStore;
class TPhotoStore;
class TMaintenanceStore;
class TCodeNumberStore;
class TCatalogueUseStore;
class TOverviewStore;
class TLetterTextStore;
class TDatabaseAdminStore;

// Who plays each role; nullptr: nobody (a call is a programming error).
struct TDataStores {
  TObjectStore* objects = nullptr;
  TProjectStore* projects = nullptr;
  TLineStore* lines = nullptr;
  TSurchargeStore* surcharges = nullptr;
  TCatalogueStore* catalogue = nullptr;
  TNormStore* norms = nullptr;
  TProfileStore* profiles = nullptr;
  TRelationStore* relations = nullptr;
  TInvoiceStore* invoices = nullptr;
  TConsumptionStore* consumption = nullptr;
  TGlassStore* glass = nullptr;
  TLetterStore* letters = nullptr;
  TPhotoStore* photos = nullptr;
  TMaintenanceStore* maintenance = nullptr;
  TCodeNumberStore* codeNumbers = nullptr;
  TCatalogueUseStore* catalogueUse = nullptr;
  TOverviewStore* overviews = nullptr;
  TLetterTextStore* letterTexts = nullptr;
  TDatabaseAdminStore* admin = nullptr;

  bool operator==(const TDataStores&) const = default;
};

// The program's data layer by role; set by the start-up (or a test).
inline TDataStores gDataStores;

// The role's player; the role must have one.
template <class R>
R& DataStore(R* role) {
  ZYL_ASSERT(role != nullptr, "de datalaag is niet aangemaakt");
  return *role;
}
