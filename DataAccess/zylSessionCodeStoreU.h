// The stored codes as the session's code creators read them: customer codes
// (klant.code and project.klCode) and project codes (project.code) of the
// user database, searched by prefix.
// Thread-safety: the main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DataAccess/zylCodesU.h"

class TKluisData;

class TKluisCodeStore : public TCodeStore {
 public:
  // data answers the open data layer (raising when there is none).
  explicit TKluisCodeStore(std::function<TKluisData&()> data) : data_(std::move(data)) {}

  int MaxKlantCodeNummer(const std::string& prefix) override;
  int MaxProjectCodeNummer(const std::string& prefix) override;
  bool KlantCodeBestaat(const std::string& code);
  bool ProjectCodeBestaat(const std::string& code);
  // The invoice number belongs to the invoice storage of the data layer.
  int GetFactuurNummer() override;
  void UpdateFactuurNummer(int nummer) override;

  // The number after the seventh character of a code longer than eight
  // characters; -1 when that is no number.
  static int CodeNummer(const std::string& code);

 private:
  // The stored values of the field that begin with the prefix.
  std::vector<std::string> CodesWithPrefix(const char* table, const char* field,
                                           const std::string& prefix);

  std::function<TKluisData&()> data_;
};
