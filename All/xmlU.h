// Pieces of the XML text writer: elements with attributes, indentation by
// depth, CDATA sections, and XMLException (also the associative array's).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "All/stackU.h"
#include "All/xmlCharConverterU.h"
#include "All/zylBase.h"
#include "All/zylFormat.h"
#include "All/zylStream.h"

class XMLException : public Exception {
  using Exception::Exception;
};

// Writes into its user's stream; the converter, stream and stack of open
// element names belong to the user and must outlive the writer.
class TXmlWriter {
 public:
  TXmlWriter(TXmlCharConverter& converter, TMemoryStream& stream, TStringStack& openElements)
      : converter_(converter), stream_(stream), open_(openElements) {}

  void Write(std::string_view text) { stream_.WriteText(text); }
  template <class... Args>
  void WriteFmt(std::string_view format, const Args&... args) {
    Write(Format(format, args...));
  }
  // One blank per open element plus one.
  std::string Indent() const;
  // ` name = "converted value"`.
  void WriteAttribute(std::string_view name, std::string_view value);
  void OpenElementWith(std::string_view name, const std::vector<std::string>& attributeNames,
                       const std::vector<std::string>& attributeValues);
  void OpenPlainElement(std::string_view name) { OpenElementWith(name, {}, {}); }
  // Closing with no element open raises the stack's "Pop van een lege stack"
  // and writes nothing.
  void CloseElement();
  // The whole stream in a CDATA section; a "]]>" inside is split over two
  // sections so that it cannot end the first one early.
  void WriteCData(TStream& data);
  void WriteCDataText(std::string_view text);
  // The whole output; the stream's position is unchanged.
  std::string GetText() const { return stream_.DataString(); }

 private:
  TXmlCharConverter& converter_;
  TMemoryStream& stream_;
  TStringStack& open_;
};
