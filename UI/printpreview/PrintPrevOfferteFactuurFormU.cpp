#include "UI/printpreview/PrintPrevOfferteFactuurFormU.h"

#include <QTextCursor>

#include "All/zylMoney.h"
#include "DataAccess/macroHandlerU.h"
#include "UI/printpreview/urenOfferteSchrijverU.h"
#include "classes/calcU.h"
#include "classes/prjComp.h"
#include "classes/projectU.h"
#include "documents/ZylhufuRich.h"
#include "documents/textFinder.h"

namespace {

constexpr int kFactuurVerkoop = 1;
constexpr int kFactuurGrootte = 10;
constexpr int kFactuurBedragTab = 6900;

// Appends a run to the cursor's paragraph in the marker's font at size 10.
void OfferteFactuurStuk(QTextCursor& at, const TCharAttr& marker, const std::string& text,
                        bool bold = false, bool underline = false) {
  QTextCharFormat f;
  if (marker.fontSize > 0) SetParColor(marker, f);
  f.setFontPointSize(kFactuurGrootte);
  SetParFontStyles(bold, underline, false, f);
  at.insertText(QString::fromStdString(text), f);
}

}  // namespace

TPrintPrevOfferteFactuurForm::TPrintPrevOfferteFactuurForm(QWidget* owner)
    : TPrintPrevBaseOfferteFactuurForm(owner) {}

void TPrintPrevOfferteFactuurForm::PrepareMacros() {
  TPrintPrevBaseOfferteFactuurForm::PrepareMacros();
  RemoveMacrosOfClasses({TRegiewerkFactuurMacro::StaticClass()});
}

void TPrintPrevOfferteFactuurForm::PaintAtMarkers() {
  TPrintPrevBaseOfferteFactuurForm::PaintAtMarkers();
  TFactuurMacro factuur;
  ReplaceMarker(*Document(), QString::fromStdString(factuur.GetValue()),
                [this](QTextCursor& at, const TCharAttr& attr) {
                  SetMarkerAttr(attr);
                  Editor()->setTextCursor(at);
                  PaintInvoiceAtMarker();
                  at = Editor()->textCursor();
                });
}

void TPrintPrevOfferteFactuurForm::PaintInvoiceAtMarker() {
  TPrintPrevBaseOfferteFactuurForm::PaintInvoiceAtMarker();
  // The invoiced project's calculation (the letter may be shown for an
  // invoice).
  TPrjComp* comp = Project();
  TProject* project = comp != nullptr ? comp->GetProjectOf() : nullptr;
  TBaseCalc* calc = project != nullptr ? project->GetCalcOf() : nullptr;
  if (calc == nullptr) return;
  calc->load();
  const TCharAttr marker = MarkerAttr();
  QTextCursor at = Editor()->textCursor();
  WriteQuoteParagraph(at, marker, QString(), false, false, kFactuurGrootte);
  WriteQuoteParagraph(
      at, marker,
      QStringLiteral("Volgens offerte\t") +
          QString::fromStdString(MoneyToStr(calc->GetTotaalExclBtw(kFactuurVerkoop))),
      false, false, kFactuurGrootte, {kFactuurBedragTab}, {TTabKind::Decimal});
  WriteQuoteParagraph(at, marker,
                      QStringLiteral("\t") + QString::fromStdString(BTWText(calc->GetBtwPerc())) +
                          QStringLiteral("\t"),
                      false, false, kFactuurGrootte, {5900, kFactuurBedragTab},
                      {TTabKind::Right, TTabKind::Decimal});
  OfferteFactuurStuk(at, marker, MoneyToStr(calc->GetBtwBedrag(kFactuurVerkoop)), false, true);
  WriteQuoteParagraph(at, marker, QStringLiteral("Totaal:\t"), false, false, kFactuurGrootte,
                      {kFactuurBedragTab}, {TTabKind::Decimal});
  OfferteFactuurStuk(at, marker,
                     WithCurrencySymbol(MoneyToStr(calc->GetTotaalInclBtw(kFactuurVerkoop))), true,
                     true);
  Editor()->setTextCursor(at);
}
