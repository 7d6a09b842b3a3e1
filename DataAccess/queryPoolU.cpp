// The query pool's elements and their preparation.
#include "DataAccess/queryPoolU.h"

#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "dbengine/dataset/queryDataSet.h"

// One pooled query, tied for life to the catalogue it was made for; inUse alone decides whether
// AcquireQuery may hand it out again.
struct TQueryPool::TElt {
  int catalogue = 0;
  std::unique_ptr<TKluisQuery> query;
  bool inUse = false;

  void SetInUse(bool on) {
    ZYL_ASSERT(query != nullptr, "element van de querypool zonder query");
    // Closed before the flag changes, so if Close throws the element still counts as in use.
    if (!on) query->Close();
    inUse = on;
  }
};

TQueryPool::TQueryPool(std::string sessionName, std::function<std::string(int)> statementText)
    : sessionName_(std::move(sessionName)), statementText_(std::move(statementText)) {}

// Defined where TElt is complete, because the unique_ptrs in elts_ need the full type to delete
// their elements.
TQueryPool::~TQueryPool() = default;

// PrepareElt reads the folders at each acquire, so a query already handed out keeps its old folder
// until it is acquired again.
void TQueryPool::SetDatabaseDirs(const std::string& folder0, const std::string& folder1) {
  folders_[0] = folder0;
  folders_[1] = folder1;
}

TKluisQuery& TQueryPool::AcquireQuery(int catalogue, int n, const TSqlArgs& args) {
  TElt* found = nullptr;
  for (auto& elt : elts_)
    if (!elt->inUse && elt->catalogue == catalogue) {
      found = elt.get();
      break;
    }
  if (found == nullptr) {
    auto elt = std::make_unique<TElt>();
    elt->catalogue = catalogue;
    elt->query = std::make_unique<TKluisQuery>();
    elt->query->SetSessionName(sessionName_);
    // Taken before the move, which leaves elt null. The element lives on the heap, so references
    // handed out earlier stay valid when elts_ grows.
    found = elt.get();
    elts_.push_back(std::move(elt));
  }
  PrepareElt(*found, n, args);
  ZYL_ASSERT(found->catalogue == catalogue, "querypool: verkeerde catalogus");
  return *found->query;
}

void TQueryPool::PrepareElt(TElt& elt, int n, const TSqlArgs& args) {
  TKluisQuery& q = *elt.query;
  q.Close();
  // The catalogue number is the index into folders_, so it must be 0 or 1.
  q.SetDatabaseName(folders_[elt.catalogue]);
  q.RequestLive = true;
  // A run on a file that could only be read leaves the query read-only until
  // its caller says otherwise: each statement starts writable again, so a
  // file made writable meanwhile takes the next save.
  q.SetReadOnly(false);
  const std::string text = statementText_(n);
  if (text.empty()) throw EZylException(Format("Fout (1) met het laden van commando %d", n));
  q.SetSQL(FormatStatement(n, text, args));
  BindStatementParams(q, StatementParams(args), n);
  // Marked last: if loading the text, formatting or binding throws, the element stays free and a
  // later acquire reuses it.
  elt.SetInUse(true);
}

void TQueryPool::ReleaseQuery(TKluisQuery* query) {
  ZYL_ASSERT(query != nullptr, "querypool: geen query om vrij te geven");
  // The query is matched by address, so callers must pass back the same object AcquireQuery
  // returned.
  for (auto& elt : elts_)
    if (elt->query.get() == query) {
      elt->SetInUse(false);
      return;
    }
  ZYL_ASSERT(false, "querypool: de query hoort niet bij de pool");
}

void BindStatementParams(TKluisQuery& query, const std::vector<TFieldValue>& values, int n) {
  // Values go by position, so the counts must match: three values for two parameters fail here,
  // before one is set.
  ZYL_ASSERT(values.size() == query.Params().Count(),
             Format("commando %d vraagt %d waarden en kreeg er %d", n,
                    static_cast<int>(query.Params().Count()), static_cast<int>(values.size())));
  for (size_t i = 0; i < values.size(); ++i)
    query.Params().Items(i).SetValue(values[i]);
}
