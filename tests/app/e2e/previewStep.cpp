/*
 * Builds dialog answers that hold their arguments by value, so a step can be queued before its
 * window exists; a wrong window fails the test and ends the step.
 */
#include "previewStep.h"

#include "UI/printpreview/printPreViewBaseFormU.h"
#include "UI/printpreview/printPreViewFormU.h"

TScriptedRunner::TStep ExportPreviewAndClose(const std::string& pdf) {
  return [pdf](QDialog& d) {
    auto* preview = dynamic_cast<TPrintPreviewBaseForm*>(&d);
    ASSERT_NE(preview, nullptr) << "no preview but " << d.windowTitle().toStdString();
    // Several rounds, so that events posted while handling earlier ones also run before the
    // export.
    for (int i = 0; i < 5; ++i)
      QApplication::processEvents();
    preview->ExportPdf(pdf);
    // Must precede the close: the walks queue no answer for a further question.
    preview->SetModified(false);
    preview->Actie("actSluit")->trigger();
  };
}

TScriptedRunner::TStep AnswerShowVat(bool showVat) {
  return [showVat](QDialog& d) {
    auto* question = dynamic_cast<TAskBTWForm*>(&d);
    ASSERT_NE(question, nullptr) << "no VAT question but " << d.windowTitle().toStdString();
    question->BtwBox()->setChecked(showVat);
    question->OkButton()->click();
  };
}
