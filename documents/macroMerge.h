// Letters filled from the macro registry: the resolver that a merge asks for
// each field, and the replacement of a table macro's marker by a painted
// table, as every preview fills its letter.
#pragma once

#include <QTextDocument>

#include "documents/macroHandlerU.h"
#include "documents/mailMerge.h"
#include "documents/textFinder.h"

// A field whose code names no macro of the list stays as it is; rich-text
// macros give rich text; the logo macro gives the company logo (nothing when
// there is none); any other macro its text.
TMergeResolver MacroResolver(const TMacroList& macros);
// The merge value of one macro.
TMergeValue MacroMergeValue(TBaseMacro& macro);

// What a preview puts in a field: a code the handler does not know leaves
// the field as it is; the logo macro gives the company logo (576 twips per
// centimetre) while the documents show it, else nothing; any other macro
// gives the value of the preview's own macro of that code (rich text when
// it is rich text), and nothing when the preview does not offer it.
TMergeValue PreviewMacroValue(TMacrohandler& handler, const TMacroList& offered,
                              const QString& code, bool logoInDocuments);

// The marker of the first macro of the class (or a descendant) in the list
// is replaced, each occurrence once, by what paint writes in its place in
// the marker's font; answers how many were painted. No such macro, or one
// without a marker, paints nothing.
int ReplaceMacroMarker(QTextDocument& doc, const TMacroList& macros, TClass cls,
                       const TMarkerPaint& paint);
