/*
 * Builds a step that exports and closes a preview; a wrong dialog type ends it early, a wrong
 * title does not.
 */
#include "previewPdfStap.h"

#include <gtest/gtest.h>

#include "UI/printpreview/printPreViewBaseFormU.h"

TScriptedRunner::TStep PreviewAlsPdf(const std::string& titel, const std::string& pdf) {
  // Captured by value, since the step runs after this function has returned.
  return [titel, pdf](QDialog& d) {
    auto* preview = dynamic_cast<TPrintPreviewBaseForm*>(&d);
    ASSERT_NE(preview, nullptr) << d.windowTitle().toStdString();
    EXPECT_EQ(preview->windowTitle().toStdString(), titel);
    preview->ExportPdf(pdf);
    preview->SetModified(false);
    preview->Actie("actSluit")->trigger();
  };
}
