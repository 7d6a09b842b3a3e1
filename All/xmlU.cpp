// TXmlWriter: element, attribute and CDATA writing.
#include "All/xmlU.h"

namespace {
const char* const kLineBreak = "\r\n";
}

// OpenElementWith calls this before its push and CloseElement after its pop, so both tags of an
// element get the same indent: with two elements open, a third is written with 3 blanks both
// times.
std::string TXmlWriter::Indent() const {
  return std::string(open_.Count() + 1, ' ');
}

// Only the value is converted; the name goes out as given.
void TXmlWriter::WriteAttribute(std::string_view name, std::string_view value) {
  WriteFmt(" %s = ", name);
  Write("\"" + converter_.Convert(value) + "\"");
}

void TXmlWriter::OpenElementWith(std::string_view name,
                                 const std::vector<std::string>& attributeNames,
                                 const std::vector<std::string>& attributeValues) {
  ZYL_ASSERT(attributeNames.size() == attributeValues.size(),
             "XML element needs as many attribute values as names");
  Write(Indent() + "<" + std::string(name));
  for (size_t i = 0; i < attributeNames.size(); ++i)
    WriteAttribute(attributeNames[i], attributeValues[i]);
  Write(std::string(">") + kLineBreak);
  open_.Push(std::string(name));
}

void TXmlWriter::CloseElement() {
  const std::string name = open_.Pop();
  Write(Indent() + "</" + name + ">" + kLineBreak);
}

// Rewinds first, so the position the caller left does not matter. Each "]]>" is cut after its
// brackets: "a]]>b" becomes "a]]" in one section and ">b" in the next. The search resumes at the
// ">", so no character is lost or doubled.
void TXmlWriter::WriteCData(TStream& data) {
  data.SetPosition(0);
  // Text is UTF-8 throughout the program, so the contents go in as they are.
  std::string text = data.ReadChars(data.Size());
  std::string escaped;
  size_t start = 0;
  for (size_t at; (at = text.find("]]>", start)) != std::string::npos; start = at + 2)
    escaped.append(text, start, at + 2 - start).append("]]><![CDATA[");
  escaped.append(text, start, std::string::npos);
  Write("<![CDATA[" + escaped + "]]>" + kLineBreak);
}

void TXmlWriter::WriteCDataText(std::string_view text) {
  TMemoryStream data(text);
  WriteCData(data);
}
