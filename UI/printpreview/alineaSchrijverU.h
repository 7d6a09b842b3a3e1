// Writes the paragraphs of a model (UI/printpreview/core/alineaModelU.h) into
// a document at a marker: tab stops in twips (decimal ones on the program's
// decimal separator), the marker's font where a paragraph asks for it, bold
// and underlined runs.
// Thread-safety: GUI thread only.
#pragma once

#include <QTextCursor>

#include "UI/printpreview/core/alineaModelU.h"
#include "UI/printpreview/core/meetstaatOpbouwU.h"
#include "documents/ZylhufuRich.h"

// The first paragraph continues the cursor's; the cursor ends after the last.
void SchrijfAlineas(QTextCursor& at, const TCharAttr& marker, const TAlineaModel& model);
// Texts shortened to a width in the marker's font.
TPasTekst PasInLettertype(const TCharAttr& marker);
// Texts measured in the marker's font.
TTekstBreedte BreedteInLettertype(const TCharAttr& marker);
