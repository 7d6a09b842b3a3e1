/*
 * Turns macros into the values a merge puts in its fields, and paints tables over the markers that
 * table macros leave. MacroResolver looks a code up in one list, while PreviewMacroValue asks the
 * handler first and then the preview's own list; both hand a logo macro to LogoMergeValue.
 * ReplaceMacroMarker searches for the text a macro's GetValue gives, so the fields must be merged
 * before it runs.
 */
#include "documents/macroMerge.h"

#include <QBuffer>
#include <QImage>
#include <cmath>

#include "documents/rtfDocument.h"

namespace {

// The printed logo keeps the size the letters were designed with: 576 twips
// to the centimetre, not the geometric 567.
constexpr double kLogoTwipsPerCm = 576.0;
// A logo without a printed width is drawn at this resolution.
constexpr double kLogoDpi = 96.0;

TMergeValue LogoMergeValue(TLogoMacro& macro) {
  Tlogo* logo = macro.GetLogo();
  const std::string* graphic = logo == nullptr ? nullptr : logo->GetGraphic();
  if (graphic == nullptr) return TMergeValue::Text("");
  const QByteArray stored = QByteArray::fromStdString(*graphic);
  QImage image;
  // Bytes that Qt cannot decode count as no logo: the empty text removes the field.
  if (!image.loadFromData(stored) || image.isNull()) return TMergeValue::Text("");
  // JPEG goes in as stored; any other picture as PNG, which the document keeps.
  QByteArray bytes = stored;
  if (PictureTypeOf(stored) != TPictureType::Jpeg) {
    bytes.clear();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  }
  double width = image.width() * 1440.0 / kLogoDpi;
  double height = image.height() * 1440.0 / kLogoDpi;
  if (logo->GetBreedteCm() > 0) {
    // The height follows the pixel ratio: 200 x 100 pixels at 4 cm wide gives 2 cm high, so 2304 x
    // 1152 twips.
    const double heightCm = logo->GetBreedteCm() / image.width() * image.height();
    width = logo->GetBreedteCm() * kLogoTwipsPerCm;
    height = heightCm * kLogoTwipsPerCm;
  }
  return TMergeValue::Picture(bytes, static_cast<int>(std::lround(width)),
                              static_cast<int>(std::lround(height)));
}

}  // namespace

TMergeValue MacroMergeValue(TBaseMacro& macro) {
  // Tested first, because a logo macro's GetValue is empty and would print nothing.
  if (auto* logo = dynamic_cast<TLogoMacro*>(&macro)) return LogoMergeValue(*logo);
  if (macro.IsRtf()) return TMergeValue::RichText(macro.GetValue());
  return TMergeValue::Text(macro.GetValue());
}

TMergeResolver MacroResolver(const TMacroList& macros) {
  // The list is held by reference, so it must outlive the resolver.
  return [&macros](const QString& code) {
    TBaseMacro* macro = TMacrohandler::FindMacroIn(macros, code.toStdString());
    return macro == nullptr ? TMergeValue::Unchanged() : MacroMergeValue(*macro);
  };
}

int ReplaceMacroMarker(QTextDocument& doc, const TMacroList& macros, TClass cls,
                       const TMarkerPaint& paint) {
  for (TBaseMacro* macro : macros)
    if (macro->InheritsFrom(cls)) {
      const std::string marker = macro->GetValue();
      // The first match decides: later macros of the class are not tried when its marker is empty.
      if (marker.empty()) return 0;
      return ReplaceMarker(doc, QString::fromStdString(marker), paint);
    }
  return 0;
}

TMergeValue PreviewMacroValue(TMacrohandler& handler, const TMacroList& offered,
                              const QString& code, bool logoInDocuments) {
  const std::string key = code.toStdString();
  TBaseMacro* macro = handler.FindMacro(key);
  if (macro == nullptr) return TMergeValue::Unchanged();
  if (auto* logo = dynamic_cast<TLogoMacro*>(macro)) {
    if (!logoInDocuments) return TMergeValue::Text("");
    // A logo stored since the last letter shows at once.
    if (logo == handler.GetLogoMacro()) handler.ReloadLogo();
    return LogoMergeValue(*logo);
  }
  // The handler's macro only showed that the code exists; the value comes from the preview's list.
  TBaseMacro* own = TMacrohandler::FindMacroIn(offered, key);
  if (own == nullptr) return TMergeValue::Text("");
  if (own->IsRtf()) return TMergeValue::RichText(own->GetValue());
  return TMergeValue::Text(own->GetValue());
}
