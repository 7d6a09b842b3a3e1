// The twelve letter-template editors differ only in their texts and in where
// a customer's or staff member's macro may be placed. These tables decide
// both without a window.
// Thread-safety: pure functions on constant tables.
#pragma once

#include <string>
#include <vector>

struct TEditorSoort {
  int classId;
  const char* className;
};

// The editors in class-id order.
const std::vector<TEditorSoort>& EditorSoorten();

struct TEditorTeksten {
  std::string caption;
  std::string totalLabel;
  std::string lineLabel;
  bool singlePart = true;
};

// The texts an editor opens a letter with; the letter's name fills the
// captions that carry it. The customer editor shows only the total design
// for a letter without selection. An unknown id is a programming error.
TEditorTeksten EditorTekstenVoor(int classId, const std::string& briefNaam, bool voorIeder);

// What a macro of a customer or a staff member is refused with in the total
// design of the customer and staff editors (empty: accepted there).
enum class TMacroBronSoort { Overig, Klant, Personeel };
std::vector<std::string> MacroInTotaalGeweigerd(int classId, TMacroBronSoort bron);
