// TXmlCharConverter: the replacement table and the conversion.
#include "All/xmlCharConverterU.h"

#include "All/zylBase.h"

// The identity entries are filled in first; the five special ones then overwrite theirs.
TXmlCharConverter::TXmlCharConverter() {
  for (int c = 0; c < 256; ++c)
    table_[c] = std::string(1, static_cast<char>(c));
  table_['&'] = "&amp;";
  table_['<'] = "&lt;";
  table_['>'] = "&gt;";
  table_['"'] = "&quot;";
  table_['\''] = "&apos;";
}

// An empty text makes Convert drop that code from its output.
void TXmlCharConverter::SetEntry(unsigned char code, std::string_view text) {
  ZYL_ASSERT(text.size() <= kMaxEntryLength, "XML replacement text longer than 10 characters");
  table_[code] = std::string(text);
}

std::string TXmlCharConverter::Convert(std::string_view text) const {
  if (!active_) return std::string(text);
  std::string out;
  out.reserve(text.size());
  // char may be signed, so without the cast bytes from 0x80 up would index before the table.
  for (char c : text)
    out += table_[static_cast<unsigned char>(c)];
  return out;
}
