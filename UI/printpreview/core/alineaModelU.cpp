/*
 * Builds up paragraphs of styled runs and flattens them to plain text. Runs go to the last
 * paragraph, so Nieuw decides where later Schrijf calls land.
 */
#include "UI/printpreview/core/alineaModelU.h"

std::string TAlinea::Tekst() const {
  std::string tekst;
  for (const TAlineaStuk& stuk : stukken)
    tekst += stuk.tekst;
  return tekst;
}

// The reference points into the vector: another Nieuw or Breek may move the paragraphs and leave
// it dangling.
TAlinea& TAlineaModel::Nieuw(TAlinea alinea) {
  alineas_.push_back(std::move(alinea));
  return alineas_.back();
}

TAlinea& TAlineaModel::Huidig() {
  return alineas_.back();
}

void TAlineaModel::Schrijf(const std::string& tekst, bool vet, bool onderstreept) {
  if (tekst.empty()) return;
  Huidig().stukken.push_back({tekst, vet, onderstreept});
}

std::string TAlineaModel::Tekst() const {
  std::string tekst;
  for (size_t i = 0; i < alineas_.size(); ++i) {
    if (i > 0) tekst += '\n';
    tekst += alineas_[i].Tekst();
  }
  return tekst;
}

std::string MetTabs(const std::vector<std::string>& teksten) {
  std::string tekst;
  for (size_t i = 0; i < teksten.size(); ++i) {
    if (i > 0) tekst += '\t';
    tekst += teksten[i];
  }
  return tekst;
}
