// Documents that previews write as plain paragraphs with tab stops (the
// measurement statements, the quotation's articles) are first built as this
// model without Qt, so their texts, tab stops and styles are tested on their
// own; the preview then writes the model at its marker.
// Thread-safety: none needed (values only).
#pragma once

#include <string>
#include <vector>

enum class TAlineaTabSoort { Links, Rechts, Midden, Decimaal };

struct TAlineaTab {
  int positie = 0;  // twips from the left edge of the text area
  TAlineaTabSoort soort = TAlineaTabSoort::Links;
  bool operator==(const TAlineaTab&) const = default;
};

// A run of text and its own styles; the paragraph's font applies.
struct TAlineaStuk {
  std::string tekst;
  bool vet = false;
  bool onderstreept = false;
  bool operator==(const TAlineaStuk&) const = default;
};

struct TAlinea {
  // In the marker's font name, size and colours (not its bold or italic);
  // otherwise the document's default font.
  bool markerLettertype = false;
  int grootteExtra = 0;     // points added to the marker's size
  int grootte = 0;          // points, in place of the size otherwise taken (0: none)
  bool paginaVoor = false;  // starts a new page
  bool rand = false;        // a thin black border round the paragraph
  std::vector<TAlineaTab> tabs;
  std::vector<TAlineaStuk> stukken;

  std::string Tekst() const;
};

// The paragraphs written at a marker, in order. The first one continues the
// paragraph the marker stood in; every next one is a paragraph of its own, so
// an empty one is an empty line.
class TAlineaModel {
 public:
  // A new paragraph with default attributes (or the given ones).
  TAlinea& Nieuw(TAlinea alinea = {});
  // Ends the current paragraph: an empty one with default attributes follows.
  void Breek() { Nieuw(); }
  TAlinea& Huidig();
  // The paragraph at the index (0 the first), to be given its tab stops
  // once every row of its table is known.
  TAlinea& At(size_t index) { return alineas_.at(index); }
  // Appends a run to the current paragraph.
  void Schrijf(const std::string& tekst, bool vet = false, bool onderstreept = false);

  const std::vector<TAlinea>& Alineas() const { return alineas_; }
  bool IsLeeg() const {
    return alineas_.size() <= 1 && (alineas_.empty() || alineas_[0].stukken.empty());
  }
  // Every paragraph's text, one per line (for tests and the log).
  std::string Tekst() const;

 private:
  std::vector<TAlinea> alineas_{TAlinea{}};
};

// The texts joined with tabs.
std::string MetTabs(const std::vector<std::string>& teksten);
