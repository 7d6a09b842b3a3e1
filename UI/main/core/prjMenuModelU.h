// The project's print menu without widgets: the tree of letter entries the
// menu shows ("Print" with "Calculatie", "Verbruik (intern)", "Uren
// (extern)", "Facturen", "Bonnen", "Weekstaten") and whether each entry is
// enabled for the selected project and row (a project or one of its
// invoices). The window mirrors the tree into its menu.
// Thread-safety: GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TBrief;
class TObject;
class TProject;

// Where a calculation letter goes below "Calculatie".
enum class TCalcPlaats { Calculatie, Offertes, Uren, Materialen };

// The letter kinds the menu tells apart (a letter may be of several: a
// quotation letter is also a calculation letter), by its class and by what
// its preview prints.
struct TBriefSoort {
  bool toon = true;  // the letter's "toon" flag
  bool calc = false;
  bool offerte = false;
  bool meetstaat = false;
  bool bon = false;  // work-order and delivery letters
  bool oplevering = false;
  bool opleveringRegie = false;
  bool verbruik = false;
  bool verbruikExtern = false;
  bool factuur = false;
  bool aanmaning = false;
  bool regieFactuur = false;  // prints a time-and-material invoice
  bool oudeFactuur = false;   // prints the whole project under a number of its own
  bool weekstaat = false;
  TCalcPlaats plaats = TCalcPlaats::Calculatie;
  // The calculation kind whose lines the letter prints (0 full, 1 quick by
  // hours, 2 quick per unit); -1 for a letter that prints what every kind
  // has (a total, a signature, remarks) or no calculation at all.
  int calcSoort = -1;
};
using TBriefClassifier = std::function<TBriefSoort(TBrief&)>;
// The kinds of a letter by its class and its preview, "toon" its visible
// flag.
TBriefSoort BriefSoortVan(TBrief& brief);

// A letter's menu caption: its menu name, in the maker's data-entry mode
// followed by its id in parentheses.
std::string BriefMenuCaption(TBrief& brief, bool invoerModus);

// The letters of the classes (or their descendants) whose "toon" flag is on,
// without those of an excluded class, in the list's order.
struct TClassInfo;
std::vector<TBrief*> ToonbareBrieven(const std::vector<TBrief*>& brieven,
                                     const std::vector<const TClassInfo*>& klassen,
                                     const std::vector<const TClassInfo*>& uitgezonderd = {});

// The folder a document menu opens for the letter, made when missing; empty
// when it cannot be made.
std::string DocumentMapVan(TBrief& brief, const std::string& overzichtenDir);

// The built-in invoice letter's id.
inline constexpr int kIngebouwdeFactuurBrief = -100;

struct TMenuEntry {
  std::string caption;
  TBrief* brief = nullptr;
  bool enabled = true;
  bool weekstaten = false;  // runs the week-statement wizard
  std::vector<std::unique_ptr<TMenuEntry>> kinderen;
  TMenuEntry* Kind(const std::string& caption) const;
};

class TPrjMenuModel {
 public:
  // invoerModus: captions end with the letter's id in parentheses.
  TPrjMenuModel(TBriefClassifier classifier, bool invoerModus);

  // The tree from the session's letters, in their order; the builder then
  // starts without a project (everything disabled).
  void Build(const std::vector<TBrief*>& brieven);
  TMenuEntry& Root() { return root_; }

  // Both re-evaluate every entry, also for the same project or row: its
  // state or calculation kind may have changed since.
  void SetProject(TProject* project);
  void SetRijObject(TObject* rij);
  TProject* Project() const { return project_; }
  TObject* RijObject() const { return rij_; }

  bool IsBriefEnabled(TBrief* brief);

 private:
  void Add(TMenuEntry& parent, TBrief* brief);
  bool Evaluate(TMenuEntry& entry);
  bool IsFactuurBriefEnabled(TBrief& brief, const TBriefSoort& soort);

  TBriefClassifier classifier_;
  bool invoerModus_;
  TMenuEntry root_;
  TProject* project_ = nullptr;
  TObject* rij_ = nullptr;
};
