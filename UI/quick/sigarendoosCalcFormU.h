// The quick ("cigar-box") calculation editors: the calculation editor's
// grid, actions, info panel and totals with nine fixed columns and lines
// that carry their own hours (TsdCalcUrenForm) or their own dimension, unit
// and price (TsdCalcPrijsPerEenheidForm). No column menu, measurements,
// operations, systems or glass wizard. The cells' rules are in
// UI/quick/core.
// Thread-safety: GUI thread only.
#pragma once

#include "UI/calc/calcFormU.h"
#include "UI/quick/core/sigarendoosCellen.h"

class TbaseSigarendoosCalcForm : public TbaseCalcForm {
  ZYL_FORM(TbaseSigarendoosCalcForm, TbaseCalcForm, -1)
 public:
  TbaseSigarendoosCalcForm(TSdEditor editor, int gridTag, QWidget* owner);
  TSdEditor Editor() const { return editor_; }
  // The default widths (grid width × each column's share) and the header row.
  void ApplyDefaultWidths(int breedte);
  // Building parts of the glass substrate make no quick lines.
  void AddChosenBouwdelen(bool geannuleerd, const std::vector<int>& ids) override;

 protected:
  void Initialise() override;
  void SaveSettings() override;
  std::string CelTekst(TCalcElt* element, int kolom) override;
  bool Bewerkbaar(TCalcElt* element, int kolom) override;
  int KolomVanGrid(int col) const override { return col; }
  void ZetKolommenOp(int breedte) override;
  void StandaardKolommen(int breedte) override;
  void CelOpmaak(TCalcElt* element, int kolom, TFormatOptions& format, TEditorKind& kind) override;
  TCalcCelEdit ValideerEdit(TCalcElt* element, int kolom, const std::string& nieuw,
                            const std::string& oud) override;
  std::string CelHintTekst(TCalcElt* element, int kolom) const override;
  bool GeselecteerdWit() const override { return true; }
  TFormClass InfoPanelKlasse(TCalcElt* element) const override;
  TCalcElt* KopieerNaar(TCalcElt* element, int opties, TCalcElt* doel) override;

 private:
  void ZetKoppen();
  TSdEditor editor_;
};

class TsdCalcUrenForm : public TbaseSigarendoosCalcForm {
  ZYL_FORM(TsdCalcUrenForm, TbaseSigarendoosCalcForm, 1073)
 public:
  explicit TsdCalcUrenForm(QWidget* owner = nullptr);
};

class TsdCalcPrijsPerEenheidForm : public TbaseSigarendoosCalcForm {
  ZYL_FORM(TsdCalcPrijsPerEenheidForm, TbaseSigarendoosCalcForm, 1075)
 public:
  explicit TsdCalcPrijsPerEenheidForm(QWidget* owner = nullptr);
  // A price line without unit is put to the user first: Ja closes and keeps
  // the line as typed, Nee keeps the editor open on the line's unit with its
  // choices, and nothing is saved.
  void done(int result) override;
  // The unit list of a line's unit cell and a choice from it.
  std::vector<std::string> EenheidKeuzes(int row, int& gekozen) const;
  void KiesEenheid(int row, const std::string& naam);
  // Opens the unit list when the current cell is the unit of a line that
  // has none.
  void BiedEenheidAan();

 protected:
  void Initialise() override;

 private:
  bool regelsGecontroleerd_ = false;
};
