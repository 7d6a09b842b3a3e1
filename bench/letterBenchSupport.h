// What the letter benches share: the demo's letter files, the offscreen GUI
// application the rich-text documents need, and a macro handler whose
// licence holder is the demo painter.
#pragma once

#include <QGuiApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "classes/klantU.h"
#include "documents/macroHandlerU.h"

namespace benchsupport {

// The bytes of a letter file of the demo catalogue.
inline std::string DemoBrief(const char* naam) {
  std::ifstream in(std::filesystem::path(ZYL_SOURCE_DIR) / "resources/demo/brieven" / naam,
                   std::ios::binary);
  std::stringstream data;
  data << in.rdbuf();
  return data.str();
}

// Made once, on the offscreen platform unless another is set.
inline void StartOffscreenApp() {
  static int argc = 1;
  static char name[] = "letter_bench";
  static char* argv[] = {name, nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(argc, argv);
}

struct TDemoMacros {
  TKlant lic;
  TMacroSessie sessie;
  std::unique_ptr<TMacrohandler> handler;
  TDemoMacros() {
    lic.SetName("Schildersbedrijf De Kwast");
    sessie.licentieHouder = [this] { return &lic; };
    sessie.zylSoftware = [this] { return &lic; };
    handler = std::make_unique<TMacrohandler>(sessie);
    handler->RegisterAll();
  }
};

}  // namespace benchsupport
