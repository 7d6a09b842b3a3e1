// Where a preview's document is saved and mailed from: the .rtf file name
// in the document folder and the PDF made beside it for the mail.
// Thread-safety: any thread (no shared state).
#pragma once

#include <string>

// The folder with a separator, the letter's default file name and ".rtf";
// without a folder only the name and ".rtf" (no file of its own yet: it is
// saved where the user chooses).
std::string DocumentFileName(const std::string& folder, const std::string& defaultName);
// The PDF beside a document: its extension (any case) replaced by ".pdf",
// or ".pdf" appended when it has none.
std::string PdfBesideDocument(const std::string& documentFile);
