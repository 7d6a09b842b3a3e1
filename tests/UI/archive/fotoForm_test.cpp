// The photo form offscreen on a stored demo project: paging at both ends,
// captions kept with their photo, removal, a component without photos while
// others have some, adding through the dialog and the remembered folder.
#include "UI/archive/fotoFormU.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QStandardPaths>
#include <filesystem>

#include "DataAccess/projectFotosU.h"
#include "UI/archive/archiefRegistratieU.h"
#include "UI/formRegistryU.h"
#include "UI/main/core/mainSessionFixture.h"
#include "UI/uiTestSupport.h"
#include "classes/calcU.h"
#include "classes/profielU.h"
#include "classes/projectdeelU.h"
#include "demoProject.h"

namespace fs = std::filesystem;

namespace {

// A stored demo project with real JPEG files. The tests drive the form through queued steps and
// check the outcome twice: in the form while it is open, and in the database through a separate
// handler.
class FotoFormTest : public TMainSessionTest {
 protected:
  FotoFormTest() {
    TestApp();
    project = MaakDemoProject(ZylSession());
    project->SetProfiel(ZylSession().Profielen().FindById(1));
    // Stored first, because Opgeslagen reads the photos back from the database.
    project->update();
    fotos = dynamic_cast<TProjectFotos*>(project->GetFotoHandler());
    bronnen = home.MakeDir("bronnen");
  }
  // Lets the project go before the other members and before the session of the base class.
  ~FotoFormTest() override { project.reset(); }
  // Both numbers count from zero: h picks the main part, d the component within it.
  TCalcElt* Deel(int h, int d) {
    return project->GetCalcOf()->GetHoofdProjectdeel(h)->GetProjectdeel(d);
  }
  // Writes a real image, since the form has to decode it for its pixmap to be filled.
  std::string Jpeg(const std::string& naam, Qt::GlobalColor kleur = Qt::blue) {
    QImage beeld(80, 60, QImage::Format_RGB32);
    beeld.fill(kleur);
    const std::string pad = bronnen + "/" + naam;
    EXPECT_TRUE(beeld.save(QString::fromStdString(pad), "JPG"));
    return pad;
  }
  // Puts a photo on a component without going through the form. The callers use the result at
  // once, mostly for its id.
  TFoto* Foto(const std::string& naam, TCalcElt* doel, const std::string& bijschrift) {
    std::string fout;
    TFoto* foto = fotos->AddFoto(Jpeg(naam), bijschrift, fout, doel);
    EXPECT_NE(foto, nullptr) << fout;
    return foto;
  }
  // The caption as stored, read by a handler of its own.
  std::string Opgeslagen(int fotoId) {
    // A fresh handler has only what load() reads, so a caption changed in memory but never stored
    // would be noticed.
    TProjectFotos vers(*project);
    vers.load();
    for (int i = 0; i < vers.FotoCount(); ++i)
      if (vers.GetFoto(i)->GetID() == fotoId) return vers.GetFoto(i)->GetBijschrift();
    // A marker for a photo that is gone, which an empty caption could not be told apart from.
    return "<weg>";
  }
  static TFotoForm& Form(QDialog& dialog) { return dynamic_cast<TFotoForm&>(dialog); }
  static std::string Positie(TFotoForm& form) { return form.Positie()->text().toStdString(); }
  static std::string Bijschrift(TFotoForm& form) { return form.Bijschrift()->text().toStdString(); }

  std::unique_ptr<TProject> project;
  // The project's own handler, not owned here; it is of no use once the project is gone.
  TProjectFotos* fotos = nullptr;
  std::string bronnen;
  TScriptedRunner runner;
};

}  // namespace

TEST_F(FotoFormTest, PagingWrapsAtBothEndsAndCaptionsStayWithTheirPhoto) {
  const int een = Foto("een.jpg", Deel(0, 0), "voorgevel")->GetID();
  const int twee = Foto("twee.jpg", Deel(0, 0), "zijgevel")->GetID();
  const int drie = Foto("drie.jpg", Deel(0, 0), "achtergevel")->GetID();
  // Belongs to another component: the count in the form must stay 3, and this photo must survive
  // the removals.
  Foto("ander.jpg", Deel(0, 1), "elders");
  // Taken now, while the photo still exists; its file is checked after the removal.
  const std::string drieBestand = fotos->GetFolder() + "drie.jpg";
  runner.Then([&](QDialog& dialog) {
    TFotoForm& form = Form(dialog);
    EXPECT_EQ(form.windowTitle(), "Afbeeldingen ");
    EXPECT_EQ(Positie(form), "1 / 3");
    EXPECT_EQ(Bijschrift(form), "voorgevel");
    EXPECT_FALSE(form.Foto()->pixmap().isNull());
    form.Actie("actPrev")->trigger();
    EXPECT_EQ(Positie(form), "3 / 3") << "before the first comes the last";
    EXPECT_EQ(Bijschrift(form), "achtergevel");
    form.Actie("actNext")->trigger();
    EXPECT_EQ(Positie(form), "1 / 3") << "after the last comes the first";
    // A caption typed, then paging away: stored with the photo it was typed for.
    form.Bijschrift()->setText("voorgevel, links");
    // setText alone stores nothing that is checked; paging away must save the text before the next
    // caption replaces it.
    form.Actie("actNext")->trigger();
    EXPECT_EQ(Bijschrift(form), "zijgevel");
    EXPECT_EQ(Opgeslagen(een), "voorgevel, links");
    // A caption typed for a photo that is then removed does not go to the
    // photo that takes its place.
    form.Bijschrift()->setText("niet bewaren");
    // The second of three goes. The third moves up to index 1, so the position reads 2 / 2 with
    // the third photo's own caption.
    form.Actie("actRemoveFoto")->trigger();
    EXPECT_EQ(Positie(form), "2 / 2");
    EXPECT_EQ(Bijschrift(form), "achtergevel");
    EXPECT_EQ(Opgeslagen(drie), "achtergevel");
    // Removing the last photo shows the one before it.
    form.Actie("actRemoveFoto")->trigger();
    EXPECT_EQ(Positie(form), "1 / 1");
    EXPECT_EQ(Bijschrift(form), "voorgevel, links");
    form.Bijschrift()->setText("voorgevel, rechts");
    form.Actie("actClose")->trigger();
  });
  TFotoForm form;
  EXPECT_EQ(form.Execute(Deel(0, 0)), 1);
  EXPECT_EQ(Opgeslagen(een), "voorgevel, rechts") << "closing stores the caption";
  EXPECT_EQ(Opgeslagen(twee), "<weg>");
  EXPECT_EQ(Opgeslagen(drie), "<weg>");
  // Removal deletes the file from the project's folder as well as the stored record.
  EXPECT_FALSE(fs::exists(drieBestand));
  EXPECT_EQ(fotos->GetFotosVan(Deel(0, 1)).size(), 1u);
}

TEST_F(FotoFormTest, AComponentWithoutPhotosPagesAndRemovesNothing) {
  // The project does have a photo, but on another component, so a rule that looks at the whole
  // project would enable too much.
  const int ander = Foto("ander.jpg", Deel(0, 1), "elders")->GetID();
  runner.Then([&](QDialog& dialog) {
    TFotoForm& form = Form(dialog);
    EXPECT_EQ(Positie(form), "0 / 0");
    EXPECT_TRUE(form.Foto()->pixmap().isNull());
    EXPECT_EQ(Bijschrift(form), "");
    for (const char* naam : {"actRemoveFoto", "actNext", "actPrev"})
      EXPECT_FALSE(form.Actie(naam)->isEnabled()) << naam << ": the project's photos are others'";
    EXPECT_TRUE(form.Actie("actAddFoto")->isEnabled());
    // Called directly, past the disabled actions: the methods themselves must cope with an empty
    // list.
    form.Volgende();
    form.Vorige();
    form.Verwijder();
    EXPECT_EQ(Positie(form), "0 / 0");
    form.Sluiten();
  });
  TFotoForm form;
  form.Execute(Deel(1, 0));
  // Verwijder must not have reached for another component's photo.
  EXPECT_EQ(Opgeslagen(ander), "elders");
}

TEST_F(FotoFormTest, ThroughTheRegistryTheComponentIsAProperty) {
  Foto("een.jpg", Deel(0, 1), "voorgevel");
  RegisterArchiveForms();
  runner.Then([](QDialog& dialog) {
    TFotoForm& form = Form(dialog);
    EXPECT_EQ(Positie(form), "1 / 1");
    EXPECT_EQ(Bijschrift(form), "voorgevel");
    form.Sluiten();
  });
  // Made by class id, which works only after the registration above.
  std::unique_ptr<TZylBaseForm> form = CreateFormOfClass(ClassIdToFormClass(1146), nullptr);
  // A void pointer loses its type, so the component is first cast to TObject; the receiver can
  // then cast back to that same type and get a valid address.
  form->setProperty("component",
                    QVariant::fromValue(static_cast<void*>(static_cast<TObject*>(Deel(0, 1)))));
  EXPECT_EQ(form->ShowModal(), 1);
}

TEST_F(FotoFormTest, NewPhotosAreAddedThroughTheDialogAndFailuresReported) {
  const std::string goed = Jpeg("nieuw.jpg");
  // A remembered folder that no longer exists gives the picture folder.
  TMemento& instellingen = *LocalFormStates().GetMemento(1146, -1);
  TMemento* sessie = ZylSession().GetFormState(1146, -1);
  SetMementoStringList(sessie != nullptr ? *sessie : instellingen, 0,
                       TXStringList{home / "verdwenen"});
  runner.Then([&](QDialog& dialog) {
    TFotoForm& form = Form(dialog);
    EXPECT_EQ(form.Map(),
              QStandardPaths::writableLocation(QStandardPaths::PicturesLocation).toStdString());
    // Returns only after the file dialog has closed; the second step below handles that dialog in
    // the meantime.
    form.Actie("actAddFoto")->trigger();
    EXPECT_EQ(Positie(form), "1 / 1");
    EXPECT_TRUE(form.Actie("actNext")->isEnabled());
    // The folder of the chosen file becomes the remembered one.
    EXPECT_EQ(form.Map(), bronnen);
    // This file was never made. The failed addition leaves the position as it was and reports one
    // message.
    form.VoegToe({QString::fromStdString(bronnen + "/weg.jpg")});
    EXPECT_EQ(Positie(form), "1 / 1");
    form.Sluiten();
  });
  // Queued second, yet it runs in the middle of the first step, as the dialogs are nested.
  runner.Then([&](QDialog& dialog) {
    auto& kies = dynamic_cast<QFileDialog&>(dialog);
    EXPECT_EQ(kies.windowTitle(), "Kies foto om toe te voegen");
    EXPECT_EQ(kies.fileMode(), QFileDialog::ExistingFiles);
    kies.selectFile(QString::fromStdString(goed));
    // The name as typed: the folder's model loads later than this step runs.
    kies.findChild<QLineEdit*>("fileNameEdit")
        ->setText(QString::fromStdString(fs::path(goed).filename().string()));
    // QFileDialog declares done as protected; through QDialog it is public, and the virtual call
    // still reaches the file dialog's own version.
    static_cast<QDialog&>(kies).done(QDialog::Accepted);
  });
  TFotoForm form;
  form.Execute(Deel(1, 0));
  // Proves that both steps ran; a file dialog that never opened would leave the second one
  // waiting.
  EXPECT_TRUE(runner.Done());
  ASSERT_EQ(fotos->GetFotosVan(Deel(1, 0)).size(), 1u);
  const auto meldingen = ui->CallsOf("ShowMessage");
  // Exactly one message, so the photo that was added well gave none.
  ASSERT_EQ(meldingen.size(), 1u);
  EXPECT_EQ(meldingen[0].rfind("Problemen met toevoegen", 0), 0u);
  EXPECT_NE(meldingen[0].find("weg.jpg bestaat niet"), std::string::npos);
}
