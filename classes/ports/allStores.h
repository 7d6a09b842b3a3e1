// Every role of the data layer, and the roles an object plays: what the
// start-up hands to gDataStores for the data layer, and a test for its fakes.
#pragma once

#include "classes/ports/catalogueStore.h"
#include "classes/ports/catalogueUseStore.h"
#include "classes/ports/codeNumberStore.h"
#include "classes/ports/consumptionStore.h"
#include "classes/ports/dataStores.h"
#include "classes/ports/databaseAdminStore.h"
#include "classes/ports/glassStore.h"
#include "classes/ports/invoiceStore.h"
#include "classes/ports/letterStore.h"
#include "classes/ports/letterTextStore.h"
#include "classes/ports/lineStore.h"
#include "classes/ports/maintenanceStore.h"
#include "classes/ports/normStore.h"
#include "classes/ports/objectStore.h"
#include "classes/ports/overviewStore.h"
#include "classes/ports/photoStore.h"
#include "classes/ports/profileStore.h"
#include "classes/ports/projectStore.h"
#include "classes/ports/relationStore.h"
#include "classes/ports/roleOf.h"
#include "classes/ports/surchargeStore.h"

// Each role that `data` plays set to it, the others to nobody.
template <class T>
TDataStores StoresOf(T& data) {
  using zyl_detail::RoleOf;
  return TDataStores{
      .objects = RoleOf<TObjectStore>(data),
      .projects = RoleOf<TProjectStore>(data),
      .lines = RoleOf<TLineStore>(data),
      .surcharges = RoleOf<TSurchargeStore>(data),
      .catalogue = RoleOf<TCatalogueStore>(data),
      .norms = RoleOf<TNormStore>(data),
      .profiles = RoleOf<TProfileStore>(data),
      .relations = RoleOf<TRelationStore>(data),
      .invoices = RoleOf<TInvoiceStore>(data),
      .consumption = RoleOf<TConsumptionStore>(data),
      .glass = RoleOf<TGlassStore>(data),
      .letters = RoleOf<TLetterStore>(data),
      .photos = RoleOf<TPhotoStore>(data),
      .maintenance = RoleOf<TMaintenanceStore>(data),
      .codeNumbers = RoleOf<TCodeNumberStore>(data),
      .catalogueUse = RoleOf<TCatalogueUseStore>(data),
      .overviews = RoleOf<TOverviewStore>(data),
      .letterTexts = RoleOf<TLetterTextStore>(data),
      .admin = RoleOf<TDatabaseAdminStore>(data),
  };
}
