// Letters filled from the macro registry: the resolver that a merge asks for
// each field, and the replacement of a table macro's marker by a painted
// table, as every preview fills its letter.
#pragma once

#include <QTextDocument>

#include "DataAccess/macroHandlerU.h"
#include "documents/mailMerge.h"
#include "documents/textFinder.h"

// A field whose code names no macro of the list stays as it is; rich-text
// macros give rich text; the logo macro gives the company logo (nothing when
// there is none); any other macro its text.
TMergeResolver MacroResolver(const TMacroList& macros);
// The merge value of one macro.
TMergeValue MacroMergeValue(TBaseMacro& macro);

// The marker of the first macro of the class (or a descendant) in the list
// is replaced, each occurrence once, by what paint writes in its place in
// the marker's font; answers how many were painted. No such macro, or one
// without a marker, paints nothing.
int ReplaceMacroMarker(QTextDocument& doc, const TMacroList& macros, TClass cls,
                       const TMarkerPaint& paint);
