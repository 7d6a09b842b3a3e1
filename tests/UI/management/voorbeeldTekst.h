// The text of a print preview's document, read through its editor: the
// previews' headers cannot share a unit with the windows' grids.
#pragma once

#include <QDialog>
#include <QTextEdit>
#include <string>

#include "UI/baseForms/baseFrm.h"

inline std::string VoorbeeldTekst(QDialog& voorbeeld) {
  auto* editor = voorbeeld.findChild<QTextEdit*>(QStringLiteral("printPreviewRT"));
  return editor != nullptr ? editor->toPlainText().toStdString() : "";
}

// Closes the preview without the question to save its document.
inline void SluitVoorbeeld(QDialog& voorbeeld) {
  auto& form = dynamic_cast<TZylBaseForm&>(voorbeeld);
  form.SetModified(false);
  form.SetModalResult(mrCancel);
}
