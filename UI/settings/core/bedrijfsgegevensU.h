// The company's own details as the dialog "Bedrijfsgegevens" checks them
// before they are saved: the details every letter needs, then each number
// the user gave in the form a letter and a bank expect.
// Thread-safety: GUI thread only.
#pragma once

#include <string>

class TLicentieHouder;

struct TBedrijfsgegevensFout {
  std::string melding;  // empty: the details can be saved
  std::string veld;     // the key of the field in userData.ini ("plaats")
};

// The first thing wrong: the blank required field TLicentieHouder::Controleer
// names (the last blank one of name, street, postcode and place), else a
// phone, mobile or fax number, e-mail address, bank account, G account,
// VAT number or chamber-of-commerce number that is given but not valid, its
// message after the field's caption ("Telefoon: ...").
TBedrijfsgegevensFout ControleerBedrijfsgegevens(const TLicentieHouder& houder);
