// The one-list chooser of id objects on which the pick-one and pick-several
// dialogs are built: fill, restore the remembered selection and bounds, show
// modally, remember them again. The article chooser and its description
// viewer are built on it here.
// Thread-safety: GUI thread only.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "UI/baseForms/baseFrm.h"
#include "UI/zylSessionUIu.h"
#include "classes/IDObject.h"
#include "classes/artikelU.h"

class TKiesIDObjectForm : public TZylBaseForm {
  ZYL_FORM(TKiesIDObjectForm, TZylBaseForm, -1)
 public:
  explicit TKiesIDObjectForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }

  virtual void RestoreSelection();
  virtual void StoreSelection();
  // Empties the list; descendants refill it (and select preset objects).
  virtual void ClearItems();
  // objects nullptr: no preset objects. Answers the modal result.
  virtual int ExecuteWithList(const TIdList* objects, bool multiSelect);
  virtual int ExecuteWithObject(TIDObject* object, bool multiSelect);

  // nullptr when nothing is selected; single-select lists only.
  TObject* SelectedObject() const;
  void GetSelectedObjects(TIdList& list) const;

  QListWidget* lbIDObjecten;
  QWidget* pnlBottom;
  TZylBitButton* btnKies;
  TZylBitButton* btnAfbreken;

 protected:
  // The preset objects; nullptr when the caller gave none.
  const TIdList* Preset() const { return presetGiven_ ? &preset_ : nullptr; }
  virtual void OkExecute() { SetModalResult(mrOk); }
  virtual void AfbrekenExecute() { SetModalResult(mrCancel); }
  virtual void CenterButtons();
  void done(int result) override;
  void resizeEvent(QResizeEvent* event) override;
  bool event(QEvent* event) override;

 private:
  TIdList preset_;
  bool presetGiven_ = false;
};

// The description of one article, read-only or not; the text is not written
// back to the article.
class TartOmsForm : public TZylBaseForm {
  ZYL_FORM(TartOmsForm, TZylBaseForm, 1070)
 public:
  explicit TartOmsForm(QWidget* owner = nullptr);
  bool FillsWorkArea() override { return false; }
  int Execute(TArtikel& artikel, bool readOnly);

  QLabel* lblArtName;
  QPlainTextEdit* memoArtOms;
  TZylBitButton* btnSluit;

 protected:
  void resizeEvent(QResizeEvent* event) override;
};

class TKiesArtikelForm2 : public TKiesIDObjectForm, public IKiesArtikelKeuze {
  ZYL_FORM(TKiesArtikelForm2, TKiesIDObjectForm, 1014)
 public:
  explicit TKiesArtikelForm2(QWidget* owner = nullptr);

  // kind: a profile or the norm book, for the tick box's caption.
  int Execute(TObject* kind, const std::string& bewerking, bool saveAllowed, const TIdList& groepen,
              const std::string& ondergrond);
  int ExecuteKeuze(TObject* kind, const std::string& bewerking, bool saveAllowed,
                   const TIdList& groepen, const std::string& ondergrond) override {
    return Execute(kind, bewerking, saveAllowed, groepen, ondergrond);
  }
  TArtikel* SelectedArtikel() override;
  // False when saving was not allowed, whatever the tick box shows.
  bool SaveChoice() override;

  void ClearItems() override;
  void LoadSettings() override;
  void SaveSettings() override;
  void RestoreSelection() override { LoadSettings(); }
  void StoreSelection() override { SaveSettings(); }
  void GetRightControl(QWidget*& control, int& margin) override {
    control = cmbProducent;
    margin = 20;
  }
  void Initialise() override;
  void ApplyFilter();
  const TArtikelList& Aanbod() const { return aanbod_; }

  QWidget* pnlTop;
  QCheckBox* cbSave;
  QCheckBox* cbFilterProducent;
  QComboBox* cmbProducent;
  TZylBitButton* btnOmschrijving;
  QAction* actToonArtikelOmschrijving;

 protected:
  void OkExecute() override;
  void AfbrekenExecute() override;
  void CenterButtons() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateOmschrijvingAction();
  void ProducentChosen();

  TIdList groepen_;
  TArtikelList aanbod_;
  Tproducent* producent_ = nullptr;
  bool cancelled_ = false;
};
