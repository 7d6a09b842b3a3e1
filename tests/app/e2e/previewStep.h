// The painter's answers to a print preview and its question, kept apart from the windows with
// grids: the preview's table painter and the grids name their font styles
// alike, so the two cannot meet in one file.
#pragma once

#include <string>

#include "UI/uiTestSupport.h"

// "BTW tonen?" answered with the box set as given and "Ok".
TScriptedRunner::TStep AnswerShowVat(bool showVat);

// The preview's document exported as PDF to the file, then the preview
// closed with "Sluit".
TScriptedRunner::TStep ExportPreviewAndClose(const std::string& pdf);
