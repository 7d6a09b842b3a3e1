/*
 * Merges one letter for a series of chosen customers and shows the results as a single document.
 * Fill keeps the loaded letter as RTF in sjabloon_; PaintKlanten puts that text back into the
 * editor for each customer, merges it and appends it to the result lines. The macros find their
 * customer through HuidigeKlant, which reads index_ and bezig_, so both must be set before a merge
 * starts. After the loop the joined text replaces the editor's content and the preview opens.
 */
#include "UI/printpreview/printPrevWinterschilderFormU.h"

#include <QTextBlock>

#include "UI/baseForms/ZylhufuRichEdit.h"
#include "classes/briefU.h"
#include "documents/macroMerge.h"
#include "documents/mailMerge.h"
#include "documents/rtfWriter.h"

TKlant* TprintPrevWinterschilderForm::HuidigeKlant() const {
  auto& klanten = const_cast<TprintPrevWinterschilderForm*>(this)->Klanten();
  // Outside a merge run there is no current customer, even though index_ rests at 0, which may be
  // a valid index.
  return bezig_ && index_ >= 0 && index_ < klanten.Count() ? klanten.Get(index_) : nullptr;
}

void TprintPrevWinterschilderForm::Voortgang(const TVoortgangStap& stap) {
  StepProgress(stap.tekst, static_cast<float>(stap.procent));
}

void TprintPrevWinterschilderForm::Fill() {
  TPrintPrevBaseKlantForm::Fill();
  Handler().SetKlantSource([this]() -> TObject* { return HuidigeKlant(); });
  // Taken before any merging, because the merge fills in the macros in this same document.
  sjabloon_ = WriteRtf(*Document());
  SetModified(true);
}

int TprintPrevWinterschilderForm::PaintKlanten(TKlant*, TBrief* brief) {
  ZYL_ASSERT(brief != nullptr, "winterschilderbrieven zonder brief");
  SetBrief(brief);
  SetCaptionAndLayout(brief->GetMenuNaam());
  PrepareMacros();
  Fill();
  if (ChooseKlanten() != mrOk) {
    Handler().ResetKlantSource();
    return mrCancel;
  }
  ShowProgress(kWinterschilderVoortgang, 60);
  {
    QTextEdit* editors[] = {Editor(), ResultaatRegels(), SecondEditor()};
    for (QTextEdit* e : editors)
      e->setUpdatesEnabled(false);
    // Turns repainting on again at the end of the block, also when a merge throws.
    struct TUpdates {
      QTextEdit* const (&editors)[3];
      ~TUpdates() {
        for (QTextEdit* e : editors)
          e->setUpdatesEnabled(true);
      }
    } updates{editors};
    ResultaatRegels()->clear();
    QTextDocument* resultaat = ResultaatRegels()->document();
    bezig_ = true;
    const int n = Klanten().Count();
    for (index_ = 0; index_ < n; ++index_) {
      Voortgang(WinterschilderKlantStap(Klanten().Get(index_)->GetVolledigeNaam(), index_, n));
      SetRtfTextQuiet(Editor(), sjabloon_);
      MergeFields(*Document(), [this](const QString& code) { return MailMergeGetText(code); });
      ReleaseMergeMarks(*Document(), nullptr);
      const bool eerste = resultaat->isEmpty();
      // Read before the append: with 12 blocks, numbered 0 to 11, block 12 is the first one of the
      // added letter.
      const int vorigeBlokken = resultaat->blockCount();
      AppendToResultLines(Editor(), true);
      // Every customer's letter after the first starts on a page of its own.
      if (!eerste) {
        QTextCursor begin(resultaat->findBlockByNumber(vorigeBlokken));
        QTextBlockFormat pagina;
        pagina.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        begin.mergeBlockFormat(pagina);
      }
    }
    const std::vector<TVoortgangStap> slot = WinterschilderSlotStappen();
    Voortgang(slot[0]);
    const std::string alles = WriteRtf(*resultaat);
    Editor()->clear();
    SetRtfTextQuiet(Editor(), alles);
    Voortgang(slot[1]);
  }
  bezig_ = false;
  index_ = 0;
  Handler().ResetKlantSource();
  ShowFilledDocument();
  SetModified(true);
  const int result = ShowModal();
  // Also when the form was never activated.
  CloseProgress();
  return result;
}

void TprintPrevWinterschilderForm::Initialise() {
  TPrintPrevBaseKlantForm::Initialise();
  CloseProgress();
}
