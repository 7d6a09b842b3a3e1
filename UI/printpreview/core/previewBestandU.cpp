/*
 * Builds the file names from text alone.
 */
#include "UI/printpreview/core/previewBestandU.h"

#include <filesystem>

#include "All/zylText.h"

std::string DocumentFileName(const std::string& folder, const std::string& defaultName) {
  return AddTrailingBackslash(folder) + defaultName + ".rtf";
}

std::string PdfBesideDocument(const std::string& documentFile) {
  std::filesystem::path path(documentFile);
  // Only the last extension goes: brief.v2.rtf gives brief.v2.pdf.
  path.replace_extension(".pdf");
  return path.string();
}
