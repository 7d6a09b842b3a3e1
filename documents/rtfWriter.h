// Our RTF writer: a document of the model in rtfDocument.h as RTF that the
// reader gives back unchanged and that other word processors show alike.
//
// Every run is written with all its character properties in a group of its
// own; every paragraph starts with \pard and its properties, and ends with
// its mark's character properties and \par (the document's last paragraph
// has no \par). A page break after a paragraph is \page before its \par.
// Merge and page fields are {\field{\*\fldinst ...}{\fldrslt ...}}; the next
// and previous page fields use the instructions NEXTPAGE and PREVPAGE of our
// own, which other programs show by their last result. Non-ASCII text is
// cp1252 \'xx where the code page has it, \uN? otherwise (\uc1).
#pragma once

#include <QTextDocument>
#include <string>

std::string WriteRtf(const QTextDocument& doc);
