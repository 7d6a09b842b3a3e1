// The web map of an address.
#include "classes/adresOpKaartU.h"

#include "All/zylShell.h"

namespace {

// The string is built on the first call, so the order in which other files initialise their
// statics does not matter. KaartDienstHost hands out a reference to it, so a later set shows
// through that reference.
std::string& KaartHostSetting() {
  static std::string host = "www.google.com";
  return host;
}

}  // namespace

const std::string& KaartDienstHost() {
  return KaartHostSetting();
}

void SetKaartDienstHost(const std::string& host) {
  KaartHostSetting() = host;
}

std::string PercentEncode(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  // The byte must be unsigned: a signed one above 0x7F would give a negative index into kHex.
  // Multi-byte characters are encoded byte by byte, so a UTF-8 "é" becomes "%C3%A9" and a space
  // "%20".
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string MaakKaartAdres(const TAdres& adres) {
  const std::string zoektekst = MaakAdresZoektekst(adres);
  if (!IsAdresZoekbaar(adres)) return std::string();
  return "https://" + KaartDienstHost() + "/maps?q=" + PercentEncode(zoektekst);
}

std::string ShowAddressOnMap(const std::string& voorvoegsel, const std::string& naam,
                             const TAdres& adres) {
  (void)voorvoegsel, (void)naam;
  const std::string url = MaakKaartAdres(adres);
  if (url.empty()) return std::string();
  return OpenUrl(url);
}
