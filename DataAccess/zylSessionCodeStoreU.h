// The stored codes as the session's code creators read them: customer codes
// (klant.code and project.klCode) and project codes (project.code) of the
// user database, searched by prefix.
// Thread-safety: the main thread only.
#pragma once

#include <functional>
#include <string>

#include "DataAccess/zylCodesU.h"

class TKluisData;

class TKluisCodeStore : public TCodeStore {
 public:
  // data answers the open data layer (raising when there is none).
  explicit TKluisCodeStore(std::function<TKluisData&()> data) : data_(std::move(data)) {}

  int MaxKlantCodeNummer(const std::string& prefix) override;
  int MaxProjectCodeNummer(const std::string& prefix) override;
  // The factuurNummer row of the invoice storage.
  int GetFactuurNummer() override;
  void UpdateFactuurNummer(int nummer) override;

 private:
  std::function<TKluisData&()> data_;
};
