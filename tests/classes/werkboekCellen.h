// The cells of a workbook's first sheet, read straight from its zip entries:
// enough of the sheet and the shared strings to check what an export wrote.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/resources.h"

// The text between the first "open" after pos and the next "close"; empty
// (and pos at the end) when there is none.
inline std::string Tussen(const std::string& xml, size_t& pos, const std::string& open,
                   const std::string& close) {
  const size_t begin = xml.find(open, pos);
  if (begin == std::string::npos) {
    pos = std::string::npos;
    return "";
  }
  const size_t start = begin + open.size();
  const size_t end = xml.find(close, start);
  pos = end == std::string::npos ? end : end + close.size();
  return xml.substr(start, end - start);
}

// The text of an element's <t> child, whatever attributes <t> has.
inline std::string TekstVan(const std::string& element) {
  const size_t t = element.find("<t");
  if (t == std::string::npos) return "";
  const size_t start = element.find('>', t) + 1;
  return element.substr(start, element.find("</t>", start) - start);
}

// The cells of the first sheet, by reference ("A1"), with shared strings
// resolved.
inline std::map<std::string, std::string> Cellen(const std::string& xlsx) {
  std::string sheet, strings, error;
  EXPECT_EQ(platform::ReadZipEntry(xlsx, "xl/worksheets/sheet1.xml", sheet, error),
            platform::ZipEntryResult::Found)
      << error;
  std::vector<std::string> shared;
  if (platform::ReadZipEntry(xlsx, "xl/sharedStrings.xml", strings, error) ==
      platform::ZipEntryResult::Found)
    for (size_t pos = 0; pos != std::string::npos;) {
      const std::string si = Tussen(strings, pos, "<si>", "</si>");
      if (pos != std::string::npos) shared.push_back(TekstVan(si));
    }
  std::map<std::string, std::string> cellen;
  for (size_t pos = 0; pos != std::string::npos;) {
    const std::string cel = Tussen(sheet, pos, "<c r=\"", "</c>");
    if (pos == std::string::npos) break;
    const std::string ref = cel.substr(0, cel.find('"'));
    if (cel.find("t=\"s\"") != std::string::npos) {
      size_t v = 0;
      cellen[ref] = shared.at(std::stoul(Tussen(cel, v, "<v>", "</v>")));
    } else {
      cellen[ref] = TekstVan(cel);
    }
  }
  return cellen;
}
