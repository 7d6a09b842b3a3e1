// Joins and the WHERE condition: comparisons of two tables become joins, the
// order of the tables follows them, single-table conditions are pushed down to
// the tables' cursors as filters (or tested per joined row where a filter
// would remove rows an outer join must keep), and the smallest filtered table
// of an inner-join chain drives the nested loops.
#include <algorithm>

#include "dbengine/sql/exprEval.h"
#include "dbengine/sql/exprText.h"
#include "dbengine/sql/exprTypes.h"
#include "dbengine/sql/sqlQuery.h"
#include "dbengine/sql/sqlSource.h"
#include "dbengine/sql/sqlStatement.h"
#include "kluis/kluisBytes.h"
#include "kluis/kluisCursor.h"
#include "kluis/kluisError.h"
#include "platform/scopeGuard.h"

namespace {

enum TRefers : uint8_t { rfNone = 0, rfOne = 1, rfSeveral = 2 };

bool IsComparisonNode(const TExpToken* t) {
  return t != nullptr && t->Kind == ekBinaryOperator && IsComparisonOperator(t->OpCode);
}

bool IsAndOr(const TExpToken* t) {
  return t != nullptr && t->Kind == ekBinaryOperator && (t->OpCode == eoAnd || t->OpCode == eoOr);
}

bool IsNot(const TExpToken* t) {
  return t != nullptr && t->Kind == ekUnaryOperator && t->OpCode == eoNot;
}

void Swap(TExpToken* t) {
  std::swap(t->Left, t->Right);
  t->OpCode = MirroredComparison(t->OpCode);
}

TRefers Merge(TRefers a, const std::string& an, TRefers b, const std::string& bn,
              std::string& name) {
  if (a == rfSeveral || b == rfSeveral) return rfSeveral;
  if (a == rfNone) {
    name = bn;
    return b;
  }
  if (b == rfNone || ExprSameName(an, bn)) {
    name = an;
    return a;
  }
  return rfSeveral;
}

bool HasOuterJoinComparison(const TExpToken* t) {
  if (t == nullptr) return false;
  if (IsNot(t)) return HasOuterJoinComparison(t->Left);
  if (IsAndOr(t)) return HasOuterJoinComparison(t->Left) || HasOuterJoinComparison(t->Right);
  return IsComparisonNode(t) && (t->JoinRole == 2 || t->JoinRole == 3);
}

}  // namespace

// Which tables an expression refers to: none, one (its correlation name) or
// several. Column tokens are bound to their table on the way. Before the type
// check a text constant that names a column refers to that column's table;
// after it, a text constant is text ('naam' beside a column compares with
// the text), and one that stands for a column is a column token.
uint8_t TDataQuery::ConditionTables(const TExpToken* token, std::string& table) {
  table.clear();
  if (token == nullptr) return rfNone;
  TExpToken* t = const_cast<TExpToken*>(token);
  switch (t->Kind) {
    case ekColumn: {
      uint16_t number = 0;
      TSourceTable* s = ResolveColumnReference(t->TableName, t->ColumnName, number);
      if (s == nullptr) {
        table = t->TableName;
        return table.empty() ? rfNone : rfOne;
      }
      t->SourceTable = s;
      t->TableName = s->CorrelationName;
      t->FieldNumber = number;
      table = s->CorrelationName;
      return rfOne;
    }
    case ekConstant: {
      if (conditionsTyped_ || t->DataType != kdtString || t->IsParameter || t->IsNull)
        return rfNone;
      TFieldDesc f;
      const std::string text = t->ValueText();
      for (const auto& s : SourceTables)
        if (s->FindField(text, f)) {
          table = s->CorrelationName;
          return rfOne;
        }
      return rfNone;
    }
    case ekUnaryOperator:
      return ConditionTables(t->Left, table);
    case ekBinaryOperator:
    case ekCompareWithOptions: {
      std::string l, r;
      const TRefers a = static_cast<TRefers>(ConditionTables(t->Left, l));
      const TRefers b = static_cast<TRefers>(ConditionTables(t->Right, r));
      return Merge(a, l, b, r, table);
    }
    case ekFunction:
    case ekPredicate: {
      TRefers all = rfNone;
      std::string name;
      for (const TExpToken* a : t->Arguments) {
        std::string n;
        const TRefers r = static_cast<TRefers>(ConditionTables(a, n));
        std::string merged;
        all = Merge(all, name, r, n, merged);
        name = merged;
      }
      table = name;
      return all;
    }
    default:
      return rfNone;
  }
}

namespace {
// A comparison of two column sides that refers to two tables, found through
// NOT, AND and OR.
bool HasJoinComparison(TDataQuery& q, const TExpToken* t) {
  if (t == nullptr) return false;
  if (IsNot(t)) return HasJoinComparison(q, t->Left);
  if (IsAndOr(t)) return HasJoinComparison(q, t->Left) || HasJoinComparison(q, t->Right);
  if (!IsComparisonNode(t) || !HasColumnReference(t->Left) || !HasColumnReference(t->Right))
    return false;
  std::string name;
  return q.ConditionTables(t, name) == rfSeveral;
}
}  // namespace

void TDataQuery::AddRowCondition(TExpToken* node) {
  node->Parent = nullptr;
  AddAndCondition(RowCondition, node);
  HasRowCondition = true;
}

void TDataQuery::AddDefaultJoins() {
  for (size_t i = 0; i + 1 < SourceTables.size(); ++i)
    SourceTables[i]->Joins.push_back(std::make_unique<TTableJoin>(
        SourceTables[i].get(), SourceTables[i + 1].get(), nullptr, jkPlain));
}

namespace {

bool IsTargetOf(const TDataQuery& q, const TSourceTable* table, uint8_t kind) {
  for (const auto& s : q.SourceTables)
    for (const auto& j : s->Joins)
      if (j->Target == table && (kind == 0 ? j->Kind != jkPlain : j->Kind == kind)) return true;
  return false;
}

[[noreturn]] void RaiseMultipleJoinTargets(const TSourceTable& target) {
  RaiseSqlError("Internal join error - table correlation name \"" + target.CorrelationName + "\"" +
                " is target of multiple " + "join conditions in WHERE or JOIN clause");
}

// Whether joins with a condition lead from one table to the other.
bool JoinsLeadTo(const TSourceTable* from, const TSourceTable* to) {
  if (from == to) return true;
  for (const auto& j : from->Joins)
    if (j->Kind != jkPlain && JoinsLeadTo(j->Target, to)) return true;
  return false;
}

// The nested loops reach every source table exactly once from the driving
// table. When they do not (a table reached by no join, or a plain join into a
// table that a condition joins already), the plain joins are laid again: one
// chain, in source table order, through every table that no condition joins
// to another, so each table reached through conditions follows its own.
void ConnectSourceTables(TDataQuery& q) {
  std::vector<const TSourceTable*> seen;
  bool tree = true;
  const auto walk = [&](const auto& self, const TSourceTable* t) -> void {
    if (std::find(seen.begin(), seen.end(), t) != seen.end()) {
      tree = false;
      return;
    }
    seen.push_back(t);
    for (const auto& j : t->Joins)
      self(self, j->Target);
  };
  if (q.DrivingTable != nullptr) walk(walk, q.DrivingTable);
  if (tree && seen.size() == q.SourceTables.size()) return;
  for (const auto& s : q.SourceTables)
    std::erase_if(s->Joins, [](const auto& j) { return j->Kind == jkPlain; });
  // The driving table is the first that no condition joins to another (a tie
  // of join levels may have put a joined table first).
  auto& list = q.SourceTables;
  const auto first = std::find_if(list.begin(), list.end(),
                                  [&](const auto& s) { return !IsTargetOf(q, s.get(), 0); });
  if (first == list.end()) RaiseSqlError("Internal join optimization error");
  std::rotate(list.begin(), first, first + 1);
  for (size_t i = 0; i < list.size(); ++i)
    list[i]->JoinLevel = static_cast<uint16_t>(i + 1);
  q.DrivingTable = list.front().get();
  TSourceTable* previous = nullptr;
  for (const auto& s : list) {
    if (IsTargetOf(q, s.get(), 0)) continue;
    if (previous != nullptr)
      previous->Joins.push_back(std::make_unique<TTableJoin>(previous, s.get(), nullptr, jkPlain));
    previous = s.get();
  }
}

// Whether a table's rows may stand NULL for an outer join: it is the target
// of a left outer join, or its joins lead from such a target.
bool BelowOuterJoin(const TDataQuery& q, const TSourceTable* table) {
  for (const auto& s : q.SourceTables)
    for (const auto& j : s->Joins)
      if (j->Target == table && (j->Kind == jkLeftOuter || BelowOuterJoin(q, s.get()))) return true;
  return false;
}

TSourceTable* InnerJoinSource(const TDataQuery& q, const TSourceTable* table) {
  for (const auto& s : q.SourceTables)
    for (const auto& j : s->Joins)
      if (j->Target == table && j->Kind == jkInner) return s.get();
  return nullptr;
}

// Takes a node out of the condition: AND and OR nodes whose operand went are
// replaced by the other operand. Answers whether the node itself went.
struct TAnalyzer {
  TDataQuery& q;

  void Move(TExpToken*& slot) {
    TExpToken* node = slot;
    slot = nullptr;
    q.AddRowCondition(node);
  }

  bool RefersToSeveral(const TExpToken* t) {
    std::string name;
    return q.ConditionTables(t, name) == rfSeveral;
  }

  bool Analyze(TExpToken*& slot, bool underNot) {
    TExpToken* t = slot;
    if (t == nullptr) return false;
    if (IsAndOr(t)) {
      if (!HasOuterJoinComparison(t) && t->OpCode == eoOr && RefersToSeveral(t)) {
        Move(slot);
        return true;
      }
      const bool leftOut = Analyze(t->Left, underNot);
      const bool rightOut = Analyze(t->Right, underNot);
      if (leftOut && rightOut) {
        slot = nullptr;
        PushExpToken(t);
        return true;
      }
      if (leftOut || rightOut) {
        TExpToken*& kept = leftOut ? t->Right : t->Left;
        slot = kept;
        kept = nullptr;
        slot->Parent = t->Parent;
        PushExpToken(t);
      }
      return false;
    }
    if (IsNot(t)) {
      if (!HasOuterJoinComparison(t) && RefersToSeveral(t) &&
          (IsOrCondition(t->Left) || !underNot)) {
        Move(slot);
        return true;
      }
      if (Analyze(t->Left, true)) {
        slot = nullptr;
        PushExpToken(t);
        return true;
      }
      return false;
    }
    if (IsComparisonNode(t)) {
      const bool leftColumns = HasColumnReference(t->Left);
      const bool rightColumns = HasColumnReference(t->Right);
      if (leftColumns && rightColumns && q.MultiTable) return Join(slot);
      if (rightColumns && !leftColumns) Swap(t);
      return false;
    }
    if (t->Kind == ekFunction || t->Kind == ekPredicate) {
      if (RefersToSeveral(t)) {
        Move(slot);
        return true;
      }
    }
    return false;
  }

  bool Join(TExpToken*& slot) {
    TExpToken* t = slot;
    std::string ln, rn;
    const uint8_t lt = q.ConditionTables(t->Left, ln);
    const uint8_t rt = q.ConditionTables(t->Right, rn);
    if (lt == rfSeveral || rt == rfSeveral)
      RaiseSqlError(
          "The join condition cannot contain multiple table correlation names in either the left "
          "or right operand in WHERE or JOIN clause");
    if (ExprSameName(ln, rn)) return false;
    TSourceTable* l = q.FindSourceTable(ln);
    TSourceTable* r = q.FindSourceTable(rn);
    if (l == nullptr || r == nullptr)
      RaiseSqlError(
          "Internal join error attempting to validate table correlation names involved in join");
    uint8_t role = t->JoinRole;
    if (role == 0) role = jkInner;
    if (role == jkRightOuter) role = jkLeftOuter;
    // The orientation first; the level that moves (below its source's) after.
    bool swap = false;
    TSourceTable* lowered = nullptr;
    if (l->HasJoinTo(r)) {
      if (l->JoinLevel > r->JoinLevel) lowered = r;
    } else if (r->HasJoinTo(l)) {
      swap = true;
      if (r->JoinLevel > l->JoinLevel) lowered = l;
    } else if (l->JoinLevel > r->JoinLevel) {
      if (role == jkInner && IsTargetOf(q, l, 0)) {
        lowered = r;
      } else {
        swap = true;
      }
    } else if (IsTargetOf(q, r, 0) && role == jkInner && !IsTargetOf(q, l, 0)) {
      swap = true;
      lowered = l;
    }
    TSourceTable* source = swap ? r : l;
    TSourceTable* target = swap ? l : r;
    // A join whose target's joins already lead back to its source would close
    // a ring that the nested loops never leave: an inner comparison is tested
    // on each joined row instead; an outer one has no such place.
    if (!source->HasJoinTo(target) && JoinsLeadTo(target, source)) {
      if (role != jkInner) RaiseMultipleJoinTargets(*target);
      Move(slot);
      return true;
    }
    if (lowered != nullptr) {
      TSourceTable* above = lowered == r ? l : r;
      lowered->JoinLevel = static_cast<uint16_t>(above->JoinLevel + 1);
      lowered->SetJoinLevels();
    }
    if (swap) Swap(t);
    slot = nullptr;
    source->AddJoin(role, t, target);
    return true;
  }
};

}  // namespace

void TDataQuery::AnalyzeWhere() {
  TExpToken* root = Condition.release();
  TAnalyzer analyzer{*this};
  auto putBack = platform::OnExit([&] { Condition.reset(root); });
  analyzer.Analyze(root, false);
}

void TDataQuery::SortSourceTables() {
  std::stable_sort(SourceTables.begin(), SourceTables.end(),
                   [](const auto& a, const auto& b) { return a->JoinLevel < b->JoinLevel; });
  for (size_t i = 0; i < SourceTables.size(); ++i)
    SourceTables[i]->JoinLevel = static_cast<uint16_t>(i + 1);
  DrivingTable = SourceTables.empty() ? nullptr : SourceTables.front().get();
}

void TDataQuery::CheckJoins() {
  for (const auto& s : SourceTables) {
    for (size_t i = s->Joins.size(); i-- > 0;) {
      TTableJoin& j = *s->Joins[i];
      bool elsewhere = false;
      for (const auto& o : SourceTables)
        for (const auto& k : o->Joins)
          if (k.get() != &j && k->Target == j.Target && k->Kind != jkPlain) elsewhere = true;
      if (elsewhere) {
        if (j.Kind != jkPlain) RaiseMultipleJoinTargets(*j.Target);
        s->Joins.erase(s->Joins.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      if (j.Kind == jkPlain && j.Target->JoinLevel == 1)
        s->Joins.erase(s->Joins.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  ConnectSourceTables(*this);
}

void TDataQuery::CheckConditions() {
  TTypeCheckSettings settings;
  settings.ErrorCode = KLUIS_SQLPARSE;
  settings.ContextName = "WHERE or JOIN clause";
  settings.QuotedNames = true;
  settings.WrapBooleans = true;
  settings.Resolver = [this](TExpToken* t) { return ResolveSourceColumn(t); };
  settings.AttachAuxTable = [this](const std::string& name) { return AttachIdentityTable(name); };
  const auto check = [&](TExpToken* tree) {
    if (tree == nullptr) return;
    CheckExpressionTypes(settings, nullptr, tree);
    if (tree->DataType != kdtBoolean)
      RaiseSqlError("WHERE or JOIN clause must be a boolean expression");
  };
  check(Condition.get());
  conditionsTyped_ = true;
  if (HasRowCondition) check(RowCondition.get());
  if (MultiTable)
    for (const auto& s : SourceTables)
      for (const auto& j : s->Joins)
        if (j->Kind != jkPlain) check(j->Condition.get());
}

// ---- push-down ---------------------------------------------------------------------------------

void TDataQuery::OptimizeWhere(int pass, bool bothPasses) {
  struct TWalk {
    TDataQuery& q;
    int pass;
    bool both;
    void Walk(const TExpToken* t) {
      if (t == nullptr) return;
      std::string name, other;
      if (IsNot(t)) {
        if (q.ConditionTables(t->Left, name) != rfSeveral && !HasJoinComparison(q, t->Left)) {
          q.PushDownCondition(pass, both, t, q.FindSourceTableOrRaise(name));
        } else {
          Walk(t->Left);
        }
        return;
      }
      if (IsAndOr(t)) {
        const uint8_t a = q.ConditionTables(t->Left, name);
        const uint8_t b = q.ConditionTables(t->Right, other);
        if (a != rfSeveral && b != rfSeveral && !HasJoinComparison(q, t->Left) &&
            !HasJoinComparison(q, t->Right) &&
            (ExprSameName(name, other) || name.empty() || other.empty())) {
          q.PushDownCondition(pass, both, t, q.FindSourceTableOrRaise(name.empty() ? other : name));
        } else {
          Walk(t->Left);
          Walk(t->Right);
        }
        return;
      }
      if (IsComparisonNode(t) || t->Kind == ekCompareWithOptions) {
        const bool lc = HasColumnReference(t->Left);
        const bool rc = HasColumnReference(t->Right);
        if (lc || rc) {
          if (q.ConditionTables(t, name) != rfOne) RaiseSqlError("Internal table filter error");
        }
        q.PushDownCondition(pass, both, t, q.FindSourceTableOrRaise(name));
        return;
      }
      if (t->Kind == ekPredicate) {
        if (q.ConditionTables(t->GetArgument(0), name) == rfSeveral)
          RaiseSqlError("Internal table filter error");
        q.PushDownCondition(pass, both, t, q.FindSourceTableOrRaise(name));
      }
    }
  } walk{*this, pass, bothPasses};
  if (pass == 1) indexedInFirstPass_.clear();
  walk.Walk(Condition.get());
}

TSourceTable* TDataQuery::FindSourceTableOrRaise(const std::string& name) const {
  TSourceTable* t = FindSourceTable(name);
  if (t == nullptr)
    RaiseSqlError("Table correlation name '" + name + "'" +
                  " referenced in WHERE clause is not defined in the FROM clause");
  return t;
}

void TDataQuery::AddPostFilterCondition(TExpToken* condition) {
  AddAndCondition(PostFilterCondition, condition);
  HasPostFilter = true;
}

namespace {

// A constant of a whole-number type.
TExpToken* WholeNumberConstant(uint8_t type, int64_t v) {
  TExpToken* t = PopExpToken();
  t->Kind = ekConstant;
  t->Text = std::to_string(v);
  t->DataType = type;
  switch (type) {
    case kdtSmallInt:
      t->SetDataSize(2);
      t->PutI16(int16_t(v));
      break;
    case kdtWord:
      t->SetDataSize(2);
      t->PutU16(uint16_t(v));
      break;
    case kdtLargeInt:
      t->SetDataSize(8);
      t->PutI64(v);
      break;
    default:
      t->SetDataSize(4);
      t->PutI32(int32_t(v));
      break;
  }
  return t;
}

}  // namespace

void TDataQuery::ExpandInSelects(TExpToken* t, TDataCursor& cursor) {
  if (t == nullptr) return;
  if (t->Kind != ekPredicate || t->OpCode != eoInSelect) {
    ExpandInSelects(t->Left, cursor);
    ExpandInSelects(t->Right, cursor);
    for (TExpToken* a : t->Arguments)
      ExpandInSelects(a, cursor);
    return;
  }
  TExpToken* operand = t->GetArgument(0);
  TExpToken* sub = t->GetArgument(1);
  auto* query = sub != nullptr ? dynamic_cast<TDataQuery*>(sub->SubQuery) : nullptr;
  if (t->ArgumentCount() != 2 || operand == nullptr || operand->Kind != ekColumn ||
      query == nullptr)
    return;
  const std::vector<int64_t>* values = query->InValues(operand, sub);
  if (values == nullptr || values->empty()) return;
  t->Arguments.resize(1);
  for (int64_t v : *values) {
    TExpToken* c = WholeNumberConstant(sub->DataType, v);
    c->Parent = t;
    t->Arguments.push_back(c);
  }
  t->OpCode = eoIn;
  // Without an index the set tests a row faster than the list would.
  if (cursor.PlanFilterNode(t, false, false) != 0) {
    FreeExpTokenTree(sub);
    return;
  }
  for (size_t i = 1; i < t->Arguments.size(); ++i)
    FreeExpTokenTree(t->Arguments[i]);
  t->Arguments.resize(1);
  t->Arguments.push_back(sub);
  t->OpCode = eoInSelect;
}

void TDataQuery::PushDownCondition(int pass, bool bothPasses, const TExpToken* condition,
                                   TSourceTable* table) {
  const bool filterAlways = LiveResult || CountStarOnly || condition->JoinChecked != 0;
  const auto prepared = [&] {
    TExpToken* tree =
        PrepareFilterTree(condition, this, SourceColumnValue, true, false, SortId, LanguageId);
    ExpandInSelects(tree, *table->Cursor);
    return tree;
  };
  const auto addFilter = [&](TExpToken* expression, bool planned) {
    TDataCursor& cursor = *table->Cursor;
    TFilterOptions options;
    options.expression = expression;
    options.planned = planned;
    TFilter* filter = cursor.SetFilter(nullptr, options);
    PushDownFilters.push_back(filter);
    cursor.ActivateFilter(filter);
  };
  if (filterAlways) {
    if (pass == 1 || !bothPasses) addFilter(prepared(), false);
    return;
  }
  // The first pass gave a condition an index answers its filter; the plan
  // depends on the table's indexes and size, which the passes leave alone.
  if (pass != 1 && bothPasses &&
      std::find(indexedInFirstPass_.begin(), indexedInFirstPass_.end(), condition) !=
          indexedInFirstPass_.end())
    return;
  // The planner's answer on the copy the filter gets, which keeps the plan.
  TExpTreePtr copy(prepared());
  const bool optimisable = table->Cursor->PlanFilterNode(copy.get(), true, true) != 0;
  const bool outerTarget = IsTargetOf(*this, table, jkLeftOuter);
  const bool innerTarget = IsTargetOf(*this, table, jkInner);
  if (optimisable) {
    if (pass != 1 && bothPasses) return;
    if (bothPasses) indexedInFirstPass_.push_back(condition);
    // A table that an outer join may leave NULL is tested on the joined row,
    // as without the index: a filter of its cursor would keep that row.
    if (MultiTable && (outerTarget || (innerTarget && BelowOuterJoin(*this, table)))) {
      AddPostFilterCondition(copy.release());
    } else {
      addFilter(copy.release(), true);
    }
    return;
  }
  if (pass == 1 && bothPasses) return;
  if (!MultiTable || innerTarget || outerTarget) {
    AddPostFilterCondition(copy.release());
  } else {
    addFilter(copy.release(), true);
  }
}

// ---- join order --------------------------------------------------------------------------------

bool TDataQuery::ShouldReorderJoins() {
  reorderCandidate_ = nullptr;
  if (NoJoinOptimize || DrivingTable == nullptr) return false;
  int32_t best = 0;
  for (const auto& s : SourceTables) {
    TSourceTable* t = s.get();
    TSourceTable* source = InnerJoinSource(*this, t);
    if (source == nullptr || IsTargetOf(*this, source, jkLeftOuter)) continue;
    if (Kind != qkSelect) {
      if (t == DrivingTable) continue;
      TSourceTable* root = t;
      while (TSourceTable* up = InnerJoinSource(*this, root))
        root = up;
      if (root == DrivingTable) continue;
    }
    const int32_t count = t->Cursor->GetRecordCount();
    if (reorderCandidate_ == nullptr || count < best) {
      reorderCandidate_ = t;
      best = count;
    }
  }
  return reorderCandidate_ != nullptr && best < DrivingTable->Cursor->GetRecordCount();
}

void TDataQuery::ReorderJoins() {
  struct TReverse {
    TDataQuery& q;
    void Chain(TSourceTable* candidate) {
      TSourceTable* s = InnerJoinSource(q, candidate);
      if (s == nullptr) return;
      Chain(s);
      const size_t joinsBefore = s->Joins.size();
      auto it = std::find_if(s->Joins.begin(), s->Joins.end(), [&](const auto& j) {
        return j->Target == candidate && j->Kind == jkInner;
      });
      if (it == s->Joins.end()) RaiseSqlError("Internal join optimization error");
      std::unique_ptr<TTableJoin> join = std::move(*it);
      s->Joins.erase(it);
      join->DropFilter();
      join->Source = candidate;
      join->Target = s;
      join->ReverseCondition();
      candidate->Joins.push_back(std::move(join));
      Move(s, candidate, joinsBefore > 1);
    }
    void Move(TSourceTable* s, TSourceTable* candidate, bool insert) {
      auto& list = q.SourceTables;
      auto find = [&](TSourceTable* t) {
        return std::find_if(list.begin(), list.end(), [t](const auto& p) { return p.get() == t; });
      };
      auto si = find(s);
      auto ci = find(candidate);
      if (si == list.end() || ci == list.end()) RaiseSqlError("Internal join optimization error");
      if (insert) {
        std::unique_ptr<TSourceTable> moved = std::move(*ci);
        list.erase(ci);
        list.insert(find(s), std::move(moved));
      } else {
        std::iter_swap(si, ci);
      }
    }
  } reverse{*this};
  reverse.Chain(reorderCandidate_);
  for (size_t i = 0; i < SourceTables.size(); ++i)
    SourceTables[i]->JoinLevel = static_cast<uint16_t>(i + 1);
  DrivingTable = SourceTables.front().get();
  // A chain whose first table a plain join reached is now reached from its
  // other end.
  ConnectSourceTables(*this);
}

bool TDataQuery::FindFirstRow() {
  return DrivingTable->FindFirst(jkInner);
}

bool TDataQuery::FindNextRow() {
  return DrivingTable->FindNext();
}

void TDataQuery::TQuickCondition::Compile(const TExpToken* condition) {
  comparisons.clear();
  struct TWalk {
    std::vector<TComparison>& out;
    bool Add(const TExpToken* t) {
      if (t == nullptr || t->Kind != ekBinaryOperator) return false;
      if (t->OpCode == eoAnd) return Add(t->Left) && Add(t->Right);
      if (!IsComparisonOperator(t->OpCode)) return false;
      const TExpToken* column = t->Left;
      const TExpToken* constant = t->Right;
      if (column == nullptr || column->Kind != ekColumn || column->SourceTable == nullptr ||
          constant == nullptr || constant->Kind != ekConstant || constant->IsNull ||
          !IsWholeNumberType(constant->DataType) || !IsWholeNumberType(column->DataType))
        return false;
      const auto* table = static_cast<const TSourceTable*>(column->SourceTable);
      const TFieldDesc* f = table->FieldOfNumber(column->FieldNumber);
      if (f == nullptr || f->IsAutoInc() || f->Type() != column->DataType) return false;
      out.push_back({table, f, t->OpCode, WholeNumberAt(constant->DataType, constant->Value())});
      return true;
    }
  } walk{comparisons};
  usable = condition != nullptr && walk.Add(condition);
}

bool TDataQuery::TQuickCondition::Test() const {
  for (const TComparison& c : comparisons) {
    const uint8_t* at = c.table->RecordBuffer.data() + c.field->Offset();
    // As the evaluator compares: a NULL equals no number, differs from all,
    // and orders against none.
    if (at[0] == 0) {
      if (c.op != eoNotEqual) return false;
      continue;
    }
    const int64_t v = WholeNumberAt(c.field->Type(), at + 1);
    bool pass;
    switch (c.op) {
      case eoEqual:
        pass = v == c.value;
        break;
      case eoNotEqual:
        pass = v != c.value;
        break;
      case eoGreater:
        pass = v > c.value;
        break;
      case eoLess:
        pass = v < c.value;
        break;
      case eoGreaterOrEqual:
        pass = v >= c.value;
        break;
      default:
        pass = v <= c.value;
        break;
    }
    if (!pass) return false;
  }
  return true;
}

bool TDataQuery::RowAccepted() {
  if (HasRowCondition && !(quickRow_.usable ? quickRow_.Test() : TestOnSources(RowCondition.get())))
    return false;
  return !HasPostFilter ||
         (quickPost_.usable ? quickPost_.Test() : TestOnSources(PostFilterCondition.get()));
}
