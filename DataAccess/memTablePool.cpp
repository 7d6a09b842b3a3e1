// The memory tables: made on first use in the engine's in-memory database.
#include "DataAccess/memTablePool.h"

#include "All/zylBase.h"
#include "dbengine/dataset/tableDataSet.h"

struct TMemTablePool::TMemTable {
  std::unique_ptr<TKluisTable> table;
  bool free = true;

  ~TMemTable() {
    try {
      table->Close();
      table->DeleteTable();
    } catch (const std::exception&) {
      // The session may be gone with its in-memory database already.
    }
  }
  // Closes the table before emptying it, so a table waiting in the pool is closed and holds no
  // ids; AcquireTable opens it again.
  void Empty() {
    table->Close();
    table->EmptyTable();
  }
};

TMemTablePool::TMemTablePool(std::string sessionName) : sessionName_(std::move(sessionName)) {}

TMemTablePool::~TMemTablePool() = default;

TKluisTable& TMemTablePool::AcquireTable() {
  for (auto& t : tables_)
    if (t->free) {
      t->free = false;
      t->table->Open();
      return *t->table;
    }
  auto t = std::make_unique<TMemTable>();
  t->table = std::make_unique<TKluisTable>();
  TKluisTable& table = *t->table;
  table.SetSessionName(sessionName_);
  table.SetDatabaseName("Memory");
  // The counter only goes up, so the names memIDs_0, memIDs_1 and so on stay unique within the
  // pool.
  table.SetTableName("memIDs_" + std::to_string(counter_++));
  table.FieldDefs().Add("memID", ftInteger);
  table.IndexDefs().Add("idxMdx", "memId", ixPrimary);
  table.CreateTable();
  table.Open();
  t->free = false;
  // Joins the pool only once created and opened; if either raises, t's destructor drops the table.
  // The move leaves the TKluisTable where it is, so the reference returned stays valid.
  tables_.push_back(std::move(t));
  return table;
}

void TMemTablePool::ReleaseTable(TKluisTable& table) {
  for (auto& t : tables_)
    if (t->table.get() == &table) {
      // Emptied before it is marked free: if this raises, the table stays in use and is not handed
      // out with old ids.
      t->Empty();
      t->free = true;
      return;
    }
  ZYL_ASSERT(false, "memorytabelpool: de tabel hoort niet bij de pool");
}
