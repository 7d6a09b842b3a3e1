// The maker's data-entry mode, switched on by its marker file for the life
// of the object and off again afterwards.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "All/invoerU.h"
#include "common/tempFolder.h"

class TInvoerModusAan {
 public:
  explicit TInvoerModusAan(const std::string& toegang = "toegang") {
    std::filesystem::create_directories(dir_ / "invoer");
    std::ofstream(dir_ / "invoer" / "invoer.dat") << toegang << "\n";
    InitInvoerModus(dir_, toegang);
  }
  ~TInvoerModusAan() { InitInvoerModus(dir_, ""); }
  TInvoerModusAan(const TInvoerModusAan&) = delete;
  TInvoerModusAan& operator=(const TInvoerModusAan&) = delete;

 private:
  TTempFolder tmp_;
  std::filesystem::path dir_{tmp_.Path()};
};
