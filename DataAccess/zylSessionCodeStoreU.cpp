// Stored codes searched with statement 38 (the values of a field that match
// a pattern, highest first).
#include "DataAccess/zylSessionCodeStoreU.h"

#include <algorithm>
#include <charconv>

#include "All/zylFormat.h"
#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/kluisData.h"
#include "dbengine/dataset/queryDataSet.h"

std::vector<std::string> TKluisCodeStore::CodesWithPrefix(const char* table, const char* field,
                                                          const std::string& prefix) {
  // The prefix is a letter and digits; the pattern is a parameter, so no
  // value ever becomes part of the statement.
  std::vector<std::string> codes;
  data_().ForEachPooledRow(
      38,
      {SqlName(field), SqlName(table), SqlName(field), SqlValue(prefix + "%"), SqlName(field)},
      kZyl2, [&](TKluisQuery& q) {
        std::string code = q.FieldByName(field).AsString();
        // The pattern's case rule is the engine's: the prefix is checked here.
        if (code.compare(0, prefix.size(), prefix) == 0) codes.push_back(std::move(code));
      });
  return codes;
}

int TKluisCodeStore::CodeNummer(const std::string& code) {
  if (code.size() <= 8) return -1;
  int n = -1;
  const char* first = code.data() + 7;
  const char* last = code.data() + code.size();
  const auto [end, error] = std::from_chars(first, last, n);
  return error == std::errc() && end == last && n >= 0 ? n : -1;
}

int TKluisCodeStore::MaxKlantCodeNummer(const std::string& prefix) {
  int max = -1;
  for (const auto& [table, field] : {std::pair{"klant", "code"}, {"Project", "klCode"}})
    for (const std::string& code : CodesWithPrefix(table, field, prefix))
      max = std::max(max, CodeNummer(code));
  return max;
}

int TKluisCodeStore::MaxProjectCodeNummer(const std::string& prefix) {
  int max = -1;
  for (const std::string& code : CodesWithPrefix("Project", "code", prefix))
    max = std::max(max, CodeNummer(code));
  return max;
}

int TKluisCodeStore::GetFactuurNummer() {
  return data_().GetFactuurNummer();
}

void TKluisCodeStore::UpdateFactuurNummer(int nummer) {
  data_().UpdateFactuurNummer(nummer);
}
