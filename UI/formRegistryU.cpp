// The form registry and the placeholders of the forms of later versions.
#include "UI/formRegistryU.h"

#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <map>
#include <utility>

#include "All/zylFormat.h"
#include "DataAccess/baseSessionUIu.h"
#include "classes/classIdU.h"

namespace {

// A form this version stands in for: its class id (-1: known by name
// only), class name and caption (empty: the class name without its "T").
struct TPlaceholderSpec {
  int id;
  const char* name;
  const char* caption;
};

constexpr TPlaceholderSpec kPlaceholders[] = {
    // Calculation editor.
    {1004, "TkopieerSysteemForm", "Systeem kopiëren"},
    {-1, "TcalcForm", "Calculatie"},
    {-1, "TsdCalcUrenForm", "Calculatie op uren"},
    {-1, "TsdCalcPrijsPerEenheidForm", "Calculatie op prijs per eenheid"},
    {-1, "TAskBewerkingenCopyForm", "Systeem overschrijven?"},
    {-1, "TGlasInfoForm", "Glasinfo"},
    {-1, "TKiesBewerkingForm", "Kies bewerking"},
    {-1, "TKiesConcrBewerkingenForm", "Gewijzigde norm"},
    {-1, "TKiesSysteemForm", "Kies systeem"},
    {-1, "TOngeldigeBewerkingenForm", "Ongeldige bewerkingen"},
    {-1, "TprojectPartErrorForm", "Fouten in het project"},
    {-1, "TsdProjectInfoForm", "Informatie over project"},
    {-1, "TsystemenForm", "Systemen"},
    // Print previews.
    {2000, "TprintPrevOfferteSystemenForm", "Afdrukvoorbeeld offerte (systemen)"},
    {2001, "TprintPrevOfferteTotaalForm", "Afdrukvoorbeeld offerte (totaal)"},
    {2002, "TprintPrevOfferteSimpleForm", "Afdrukvoorbeeld offerte (eenvoudig)"},
    {2003, "TPrintPrevFactRegieWerkForm", "Afdrukvoorbeeld factuur regiewerk"},
    {2004, "TPrintPrevOfferteFactuurForm", "Afdrukvoorbeeld factuur offerte"},
    {2005, "TprintPrevAanmaningForm", "Afdrukvoorbeeld aanmaning"},
    {2006, "TprintPrevWeekstaatNoneForm", "Afdrukvoorbeeld weekstaat"},
    {2007, "TprintPrevWeekstaatWeekForm", "Afdrukvoorbeeld weekstaat per week"},
    {2008, "TprintPrevWeekstaatMonthForm", "Afdrukvoorbeeld weekstaat per maand"},
    {2009, "TprintPrevWerkbonForm", "Afdrukvoorbeeld werkbon"},
    {2010, "TprintPrevMeerMinderWerkForm", "Afdrukvoorbeeld meer- en minderwerk"},
    {2011, "TprintPrevOpleveringBonForm", "Afdrukvoorbeeld opleveringsbon"},
    {2012, "TPrintPrevProjVerbruikForm", "Afdrukvoorbeeld verbruik"},
    {2013, "TprintPrevOffArtikelenForm", "Afdrukvoorbeeld artikelen"},
    {2014, "TPrintPreviewKlantenForm", "Afdrukvoorbeeld klanten"},
    {2015, "TPrintPrevProjVerbruikGBWeekForm", "Afdrukvoorbeeld verbruik per week"},
    {2016, "TPrintPrevProjVerbruikGBMaandForm", "Afdrukvoorbeeld verbruik per maand"},
    {2017, "TPrintPrevMeetStaatForm", "Afdrukvoorbeeld meetstaat"},
    {2018, "TPrintPrevMeetStaatForm2", "Afdrukvoorbeeld meetstaat 2"},
    {2019, "TprintPrevOfferteAanbiedingForm", "Afdrukvoorbeeld aanbieding"},
    {2020, "TprintPrevOfferteUrenForm", "Afdrukvoorbeeld offerte uren"},
    {2021, "TprintPrevWinterschilderForm", "Afdrukvoorbeeld winterschilder"},
    {2022, "TprintPrevSdUrenOfferteForm", "Afdrukvoorbeeld offerte op uren"},
    {2023, "TprintPrevSdPrijsPerEenhOfferteForm", "Afdrukvoorbeeld offerte prijs per eenheid"},
    {2024, "TprintPrevPersoneelForm", "Afdrukvoorbeeld personeel"},
    {2025, "TprintPrevOpleveringBonRegiewerkForm", "Afdrukvoorbeeld opleveringsbon regiewerk"},
    {2026, "TprintPrevPrijsPerPrjdeelForm", "Afdrukvoorbeeld prijs per projectdeel"},
    {2027, "TprintPrevFactRegieWerkUitgebreidForm",
     "Afdrukvoorbeeld factuur regiewerk (uitgebreid)"},
    {2028, "TprintPrevWerkbonUitgebreidForm", "Afdrukvoorbeeld werkbon (uitgebreid)"},
    {2029, "TprintPrevPrijsPerEenheidForm", "Afdrukvoorbeeld prijs per eenheid"},
    {2030, "TprintPrevPrijsForm", "Afdrukvoorbeeld prijs"},
    {2031, "TprintPrevOfferteUrenTotalenForm", "Afdrukvoorbeeld uren (totalen)"},
    {2032, "TprintPrevOfferteAkkoordForm", "Afdrukvoorbeeld akkoordverklaring"},
    {2033, "TprintPrevOverzUrenTedoenForm", "Afdrukvoorbeeld uren nog te doen"},
    {2034, "TprintPrevOfferteUrenPerPrjdeelForm", "Afdrukvoorbeeld uren per projectdeel"},
    {2035, "TprintPrevProjectenResultatenForm", "Afdrukvoorbeeld resultaten"},
    {2036, "TprintPrevProjectenResultatenGroupByKlantForm", "Afdrukvoorbeeld resultaten per klant"},
    {2037, "TprintPrevHoofdFactuurForm", "Afdrukvoorbeeld hoofdfactuur"},
    {2038, "TprintPrevDeelFactuurForm", "Afdrukvoorbeeld deelfactuur"},
    {2039, "TprintPrevOngedeeldeFactuurForm", "Afdrukvoorbeeld factuur"},
    {2040, "TPrintPrevMeerwerkFactuurForm", "Afdrukvoorbeeld factuur meerwerk"},
    {2041, "TprintPrevProjUrenExternForm", "Afdrukvoorbeeld uren extern"},
    {2042, "TprintPrevProjUrenWeekExternForm", "Afdrukvoorbeeld uren extern per week"},
    {2043, "TprintPrevProjUrenMaandExternForm", "Afdrukvoorbeeld uren extern per maand"},
    {2044, "TprintPrevProjectOpmerkingenForm", "Afdrukvoorbeeld opmerkingen"},
    // Template editors and the document editor.
    {6001, "TeditMacroMeetstaatform", "Sjabloon meetstaat"},
    {6002, "TeditMacroWerkbonForm", "Sjabloon werkbon"},
    {6003, "TeditMacroOpleveringbonForm", "Sjabloon opleveringsbon"},
    {6004, "TeditMacroMinderMeerWerkbonForm", "Sjabloon meer- en minderwerkbon"},
    {6005, "TeditMacroRegiewerkFactuurForm", "Sjabloon factuur regiewerk"},
    {6006, "TeditMacroOfferteFactuurForm", "Sjabloon factuur offerte"},
    {6007, "TeditMacroAanmaningForm", "Sjabloon aanmaning"},
    {6008, "TEditMacroBasePrjForm", "Sjabloon projectbrief"},
    {6009, "TEditMacroKlantenForm", "Sjabloon klanten"},
    {6010, "TeditMacroPersoneelForm", "Sjabloon personeel"},
    {6011, "TeditMacroWeekstaatForm", "Sjabloon weekstaat"},
    {6097, "TeditMacroOfferteForm", "Sjabloon offerte"},
    {-1, "TOpenRTFForm", "Document"},
    // Master data.
    {-1, "TKlantenForm", "Klanten"},
    {-1, "TExtraInfoForm", "Extra info"},
    {-1, "TKiesArtikelForm2", "Kies een artikel"},
    {-1, "TNieuwOfKiesKlantForm", "Nieuwe of bestaande klant"},
    {-1, "TpersoneelForm", "Personeel"},
    {-1, "TArtikelenForm", "Artikelen"},
    {-1, "TProducentenForm", "Fabrikanten"},
    {-1, "TnormBookForm", "Normen"},
    {-1, "TprofielenForm", "Profielen"},
    {-1, "TWeekstatenwizard", "Weekstaten"},
    // Consumption, invoicing and results.
    {-1, "TverbruikForm", "Verbruik"},
    {-1, "TRegieWerkFactuurForm", "Facturen voor regiewerk"},
    {-1, "TdeelFacturenForm", "(Deel) facturen"},
    {-1, "TprjOverzUrenTeDoenForm", "Uren nog te doen"},
    {-1, "TProjectResultatenForm", "Resultaten van projecten"},
    {-1, "TProjectResultatenGroupByKlantForm", "Resultaten per klant"},
    {-1, "TResultatenOrdOrdForm", "Resultaten regiewerk"},
    {-1, "TResultatenOffOrdForm", "Resultaten"},
    {-1, "TresultatenPPEenheidForm", "Resultaten prijs per eenheid"},
    {-1, "TResultatenPPEenheidAangenomenMeerwerkForm", "Resultaten met aangenomen meerwerk"},
    {-1, "TResultatenPPEenheidMeerwerkForm", "Resultaten met meerwerk"},
    {-1, "TresultatenOffOrdAangenomenMwForm", "Resultaten met aangenomen meerwerk"},
    {-1, "TResultatenOffOrdMeerwerkForm", "Resultaten met meerwerk"},
    {-1, "TStartFactuurNumbering", "Start factuurnummering"},
    {-1, "TStartFactuurNumberingWithOldStyleForm", "Start factuurnummering"},
    // The shell's own dialogs of the next version.
    {1015, "TArchiefForm", "Projectenarchief"},
    {1148, "TreactivateForm", "Wat doen na terugzetten van project?"},
    {1049, "TInstellingenForm", "Instellingen"},
    {-1, "TnieuweBTWForm", "Nieuw BTW-percentage"},
    {-1, "TNieuwProjectwizard", "Nieuw project"},
    {1017, "TprojectInfoForm", "Informatie over project"},
    {1084, "TextraInfoProjectForm", "Extra info"},
    {1147, "TFileOpenForm", "Projectdocumenten"},
    {1133, "TchoseOldPrjsForm", "Verplaatsen oude projecten naar archief"},
    {-1, "TEditSettingsRemoveOldPrjsForm",
     "Instellingen 'oude projecten verplaatsen naar archief'"},
    {-1, "TwarnNoChoiceForm", "Waarschuwing"},
    {1025, "TklantForm", "klantgegevens"},
    {1071, "TkiesPrjsForKlantForm", "Welke projecten bijwerken met nieuwe klantgegevens?"},
};
constexpr size_t kPlaceholderCount = std::size(kPlaceholders);

const std::array<TFormClassInfo, kPlaceholderCount>& PlaceholderInfos();

template <size_t I>
TZylBaseForm* CreatePlaceholderAt(QWidget* owner) {
  return new TPlaceholderForm(&PlaceholderInfos()[I], kPlaceholders[I].caption, owner);
}

template <size_t... I>
std::array<TFormClassInfo, kPlaceholderCount> MakePlaceholderInfos(std::index_sequence<I...>) {
  return {TFormClassInfo{kPlaceholders[I].name, TPlaceholderForm::StaticFormClass(),
                         kPlaceholders[I].id, &CreatePlaceholderAt<I>}...};
}

const std::array<TFormClassInfo, kPlaceholderCount>& PlaceholderInfos() {
  static const auto infos = MakePlaceholderInfos(std::make_index_sequence<kPlaceholderCount>());
  return infos;
}

struct TFormRegistry {
  std::map<int, TFormClass> byId;
  std::map<std::string, TFormClass, std::less<>> byName;
  // The non-visual classes answered as form classes without a factory.
  std::map<int, std::unique_ptr<TFormClassInfo>> noUI;

  void Add(TFormClass cls) {
    if (cls->ClassId != -1) byId[cls->ClassId] = cls;
    byName[cls->Name] = cls;
  }
};

TFormRegistry& Registry() {
  static TFormRegistry* registry = [] {
    auto* r = new TFormRegistry;
    for (const TFormClassInfo& info : PlaceholderInfos())
      r->Add(&info);
    return r;
  }();
  return *registry;
}

}  // namespace

TFormClass TPlaceholderForm::StaticFormClass() {
  static const TFormClassInfo info{"TPlaceholderForm",
                                   TZylbaseDialogCancelOkForm::StaticFormClass(), -1, nullptr};
  return &info;
}

TPlaceholderForm::TPlaceholderForm(TFormClass standsFor, const char* caption, QWidget* owner)
    : TZylbaseDialogCancelOkForm(owner),
      standsFor_(standsFor),
      explanation_(new QLabel(topPanel_)) {
  setWindowTitle(QString::fromUtf8(caption));
  std::string text = caption;
  text += "\n\n";
  text += standsFor->ClassId != -1 ? Format("Class id %d (%s)", standsFor->ClassId, standsFor->Name)
                                   : std::string(standsFor->Name);
  text += "\n\nDit venster komt in een latere versie van Palentor.";
  explanation_->setObjectName(QStringLiteral("lblUitleg"));
  explanation_->setTextFormat(Qt::PlainText);
  explanation_->setWordWrap(true);
  explanation_->setText(QString::fromStdString(text));
  auto* layout = new QVBoxLayout(topPanel_);
  layout->setContentsMargins(16, 16, 16, 16);
  layout->addWidget(explanation_);
  SetDesign(440, 220, 46);
}

void RegisterFormClass(TFormClass cls) {
  ZYL_ASSERT(cls != nullptr, "geen formulierklasse om te registreren");
  Registry().Add(cls);
}

TFormClass FindFormClass(int classId) {
  TFormRegistry& r = Registry();
  if (TClass cls = classIdToClassNoUI(classId, false); cls != nullptr) {
    auto& info = r.noUI[classId];
    if (info == nullptr)
      info = std::make_unique<TFormClassInfo>(TFormClassInfo{cls->name, nullptr, classId, nullptr});
    return info.get();
  }
  // The classes behind these ids are no TObjects here (a grid widget, Qt's
  // images): they are answered by name, without a factory.
  static const TFormClassInfo kSortGrid{"TSortGrid", nullptr, 1001, nullptr},
      kJpeg{"TJPEGImage", nullptr, 1055, nullptr}, kBitmap{"TBitmap", nullptr, 1056, nullptr};
  for (const TFormClassInfo* known : {&kSortGrid, &kJpeg, &kBitmap})
    if (known->ClassId == classId) return known;
  auto it = r.byId.find(classId);
  return it == r.byId.end() ? nullptr : it->second;
}

TFormClass ClassIdToFormClass(int classId) {
  TFormClass cls = FindFormClass(classId);
  if (cls == nullptr) ShowMessageFmtBeep("Kan class niet vinden voor classId: %d", classId);
  return cls;
}

TFormClass FindFormClassByName(std::string_view name) {
  TFormRegistry& r = Registry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

std::vector<TFormClass> RegisteredFormClasses() {
  std::vector<TFormClass> classes;
  for (const auto& [name, cls] : Registry().byName)
    if (std::find(classes.begin(), classes.end(), cls) == classes.end()) classes.push_back(cls);
  return classes;
}

std::unique_ptr<TZylBaseForm> CreateFormOfClass(TFormClass cls, QWidget* owner) {
  if (cls == nullptr || cls->Create == nullptr) return nullptr;
  return std::unique_ptr<TZylBaseForm>(cls->Create(owner));
}

int ExecuteFormByName(std::string_view name, QWidget* owner) {
  TFormClass cls = FindFormClassByName(name);
  ZYL_ASSERT(cls != nullptr, "geen formulier geregistreerd als " + std::string(name));
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(cls, owner);
  ZYL_ASSERT(form != nullptr, "formulier " + std::string(name) + " kan niet gemaakt worden");
  return form->ShowModal();
}

bool IsPlaceholderFormClass(TFormClass cls) {
  return cls != nullptr && cls->Parent == TPlaceholderForm::StaticFormClass();
}

std::vector<TFormClass> PlaceholderFormClasses() {
  std::vector<TFormClass> classes;
  for (const TFormClassInfo& info : PlaceholderInfos())
    classes.push_back(&info);
  return classes;
}
