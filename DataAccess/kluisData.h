// TKluisData: the data layer as the program builds it. It owns the one
// connection (TKluisConnection: the engine session, the catalogues, the
// statements, pooled queries, writers, id draws and the project save's
// transaction) and builds over it one store per role of classes/ports, each
// a class of its own that knows only the connection and the few stores it
// reads through. The stores are its bases, so the session and the loaders
// that use the whole data layer reach each operation by its name; the model
// reaches only the roles, which Stores() hands out. It adds no operation of
// its own. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "DataAccess/kluisCatalogueStore.h"
#include "DataAccess/kluisCatalogueUseStore.h"
#include "DataAccess/kluisCodeNumberStore.h"
#include "DataAccess/kluisConnection.h"
#include "DataAccess/kluisConsumptionStore.h"
#include "DataAccess/kluisDatabaseAdminStore.h"
#include "DataAccess/kluisGlassStore.h"
#include "DataAccess/kluisInvoiceStore.h"
#include "DataAccess/kluisLetterStore.h"
#include "DataAccess/kluisLetterTextStore.h"
#include "DataAccess/kluisLineStore.h"
#include "DataAccess/kluisMaintenanceStore.h"
#include "DataAccess/kluisNormStore.h"
#include "DataAccess/kluisObjectStore.h"
#include "DataAccess/kluisOverviewStore.h"
#include "DataAccess/kluisPhotoStore.h"
#include "DataAccess/kluisProfileStore.h"
#include "DataAccess/kluisProjectStore.h"
#include "DataAccess/kluisRelationStore.h"
#include "DataAccess/kluisSurchargeStore.h"
#include "classes/ports/allStores.h"

// The bases are built in this order: the connection first, then each store
// after the stores it reads through.
class TKluisData : public TObject,
                   public TKluisConnection,
                   public TKluisLineStore,
                   public TKluisProjectStore,
                   public TKluisCatalogueStore,
                   public TKluisObjectStore,
                   public TKluisRelationStore,
                   public TKluisNormStore,
                   public TKluisProfileStore,
                   public TKluisSurchargeStore,
                   public TKluisInvoiceStore,
                   public TKluisConsumptionStore,
                   public TKluisGlassStore,
                   public TKluisLetterTextStore,
                   public TKluisLetterStore,
                   public TKluisPhotoStore,
                   public TKluisMaintenanceStore,
                   public TKluisCodeNumberStore,
                   public TKluisCatalogueUseStore,
                   public TKluisOverviewStore,
                   public TKluisDatabaseAdminStore {
  ZYL_CLASS(TKluisData, TObject)
 public:
  explicit TKluisData(TKluisDataOptions options = {});
  ~TKluisData() override;
  TKluisData(const TKluisData&) = delete;
  TKluisData& operator=(const TKluisData&) = delete;

  TKluisConnection& Connection() { return *this; }
  // Each role set to the store that plays it.
  TDataStores Stores() { return StoresOf(*this); }

  // Names both the connection and a store offer, one of them chosen; the
  // store's forwards to the connection, so both do the same.
  using TKluisConnection::ProjectSloten;
  using TKluisConnection::Query;
  using TKluisConnection::Table;
  using TKluisLineStore::RecreateMemTablePool;
  using TKluisObjectStore::BeginUpdateBatch;
  using TKluisObjectStore::EndUpdateBatch;
  using TKluisObjectStore::GetTableName;
  using TKluisProjectStore::BeginProjectOpslag;
  using TKluisProjectStore::EndProjectOpslag;
  using TKluisProjectStore::InProjectOpslag;
};

// Checks that both folders exist ("Kan %s niet vinden" in errorText for the
// first missing one: then nothing is made), then makes the data layer, sets
// gDataStores to it and opens it. The caller (the session) owns the answer.
std::unique_ptr<TKluisData> OpenDatabase(const std::string& zyl1Folder,
                                         const std::string& zyl2Folder, std::string& errorText,
                                         TKluisDataOptions options = {});
