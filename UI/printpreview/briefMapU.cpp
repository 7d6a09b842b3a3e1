/*
 * Asks the letter for its folder, with an empty base folder when gSessionData is no TZylSession.
 */
#include "UI/printpreview/briefMapU.h"

#include "DataAccess/zylSessionU.h"
#include "classes/briefU.h"

std::string BriefDocumentFolder(const TBrief* brief) {
  if (brief == nullptr) return "";
  auto* sessie = dynamic_cast<TZylSession*>(gSessionData);
  return brief->GetDocumentFolder(sessie != nullptr ? sessie->GetOverzichtenDir() : "");
}
