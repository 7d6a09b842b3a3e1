// A lease of a pooled query of the data layer: the query holding statement n
// for the scope of the lease, closed and given back to the pool when the
// scope is left, also when it is left by an exception.
//
//   TPooledQuery q(data, 71, {project.GetID()}, kZyl2);
//   q->ExecSQL();
#pragma once

#include "DataAccess/kluisConnection.h"
#include "platform/scopeGuard.h"

class TPooledQuery {
 public:
  TPooledQuery(TKluisConnection& data, int n, const TSqlArgs& args, int catalogue)
      : query_(data.GetPooledQuery(n, args, catalogue)), release_(TRelease{&data, &query_}) {}
  TPooledQuery(const TPooledQuery&) = delete;
  TPooledQuery& operator=(const TPooledQuery&) = delete;

  TKluisQuery& operator*() const { return query_; }
  TKluisQuery* operator->() const { return &query_; }

 private:
  struct TRelease {
    TKluisConnection* data;
    TKluisQuery* query;
    void operator()() const { data->ReleasePooledQuery(*query); }
  };
  TKluisQuery& query_;
  platform::TScopeGuard<platform::TGuardWhen::Always, TRelease> release_;
};
