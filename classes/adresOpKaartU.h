// Showing an address on the web map: its search text, percent-encoded, as the
// query of the map page of the map service, opened in the desktop's browser.
// Thread-safety: the host setting belongs to the GUI thread.
#pragma once

#include <string>

#include "classes/nawObjectU.h"

// The map service's host name ("www.google.com" unless set otherwise).
const std::string& KaartDienstHost();
void SetKaartDienstHost(const std::string& host);

// The text with every byte but the unreserved ones (letters, digits, "-",
// ".", "_", "~") as "%XX".
std::string PercentEncode(const std::string& text);
// "https://<host>/maps?q=<encoded search text>"; empty when the address
// gives no search text (IsAdresZoekbaar).
std::string MaakKaartAdres(const TAdres& adres);
// Opens the map page; the name parts are not used. Answers the empty text,
// or the message of the failure (shown to the user by the caller).
std::string ShowAddressOnMap(const std::string& voorvoegsel, const std::string& naam,
                             const TAdres& adres);
