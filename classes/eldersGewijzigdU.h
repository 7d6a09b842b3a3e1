// A store refused because another workstation stored the same record since
// this one read it, and the text the user is shown for it (one place).
#pragma once

#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "All/zylBase.h"

// A column the other workstation changed and its value as stored now.
struct TEldersGewijzigdeKolom {
  std::string kolom;
  std::string waarde;
};

// Raised by a store instead of writing. The object holds the other
// workstation's values now, with the changes of this one put back on top,
// and still needs saving: storing it again applies them.
class EEldersGewijzigd : public EZylException {
 public:
  // soort is the kind of record as the user calls it ("klant"), naam its
  // name as shown.
  EEldersGewijzigd(std::string soort, std::string naam,
                   std::vector<TEldersGewijzigdeKolom> kolommen);

  const std::string& Soort() const { return soort_; }
  const std::string& Naam() const { return naam_; }
  const std::vector<TEldersGewijzigdeKolom>& Kolommen() const { return kolommen_; }

  // The message: what was refused, what the other workstation changed,
  // and what to do.
  static std::string Melding(const std::string& soort, const std::string& naam,
                             const std::vector<TEldersGewijzigdeKolom>& kolommen);

 private:
  std::string soort_;
  std::string naam_;
  std::vector<TEldersGewijzigdeKolom> kolommen_;
};

// A stored column as the windows name the field ("meerwerkInk": "Meerwerk
// inkoop"); a column no window names reads as its words.
std::string VeldNaam(const std::string& kolom);

// Stores every item of the list that needs saving; a store refused because
// another workstation stored the item meanwhile does not stop the others.
// Answers the first item refused (none when every store went through), with
// the messages of all refused stores in meldingen, one paragraph each, and
// the first refusal in eerste (to raise it again).
template <class TList>
auto BewaarGewijzigde(TList& lijst, std::string& meldingen, std::exception_ptr& eerste) {
  decltype(lijst.Get(0)) geweigerd = nullptr;
  // A copy: a store may change the list's order.
  std::vector<decltype(lijst.Get(0))> teBewaren;
  for (auto* item : lijst)
    if (item->NeedsSaving()) teBewaren.push_back(item);
  for (auto* item : teBewaren) {
    try {
      item->update();
    } catch (const EEldersGewijzigd& e) {
      if (geweigerd == nullptr) {
        geweigerd = item;
        eerste = std::current_exception();
      }
      if (!meldingen.empty()) meldingen += "\n\n";
      meldingen += e.what();
    }
  }
  return geweigerd;
}
