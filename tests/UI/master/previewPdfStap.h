// The step that keeps a print preview as PDF and closes it. Its code is in a
// file of its own: the previews' table painter and the grids both declare a
// cell type of the same name, so no file may see the two.
#pragma once

#include <string>

#include "UI/uiTestSupport.h"

// The preview with that title saved as the PDF, then closed unchanged.
TScriptedRunner::TStep PreviewAlsPdf(const std::string& titel, const std::string& pdf);
