// Project photos on the demo catalogue: adding JPEG files (the quality
// applied, the type, duplicates, missing files, other projects' elements),
// the repair question on load, and removal with an element and the project.
#include "DataAccess/projectFotosU.h"

#include <gtest/gtest.h>
#include <jpeglib.h>

#include <filesystem>

#include "DataAccess/catalogusLoaderU.h"
#include "DataAccess/kluisData.h"
#include "DataAccess/zylSessionCatalogusU.h"
#include "classes/calcU.h"
#include "classes/profielU.h"
#include "classes/projectdeelU.h"
#include "common/tempFolder.h"
#include "dataAccessFixture.h"
#include "demoCatalogusFixture.h"
#include "demoProject.h"
#include "recordingSessionUI.h"

namespace {

namespace fs = std::filesystem;

// Writes a noisy RGB JPEG (so that the quality shows in the size).
void WriteTestJpeg(const std::string& path, int quality) {
  FILE* out = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // The error handler must be in place before jpeg_create_compress, which can already report
  // through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, out);
  c.image_width = 64;
  c.image_height = 48;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Needs in_color_space to be set, and resets the quality, so jpeg_set_quality has to come after
  // it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<JSAMPLE> row(64 * 3);
  // A fixed seed gives the same picture each time. The top 8 bits of the 32-bit state serve as the
  // sample, 0 to 255.
  unsigned seed = 7;
  // jpeg_write_scanlines advances next_scanline, so the loop ends after 48 rows of 64 * 3 = 192
  // bytes.
  while (c.next_scanline < c.image_height) {
    for (auto& v : row)
      v = JSAMPLE((seed = seed * 1103515245u + 12345u) >> 24);
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  // Writes out what is still buffered, so it must come before fclose.
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::fclose(out);
}

class ProjectFotosTest : public TDemoCatalogusTest {
 protected:
  ProjectFotosTest() {
    // Copies of photos land in a temporary folder that is apart from the one with the source
    // files.
    catalogus.documenten = docs.Dir();
    project = MaakDemoProject(catalogus);
    project->SetProfiel(catalogus.Profielen().FindById(1));
    project->update();
    bron = bronnen.Dir() + "gevel.jpg";
    WriteTestJpeg(bron, 95);
  }
  // The project goes first, while the catalogue, the folders and ui still exist.
  ~ProjectFotosTest() override { project.reset(); }
  // The project's own handler (one per project), at the quality of the settings.
  TProjectFotos& Fotos(int quality = 90) {
    // Written on each call, so a later Fotos() without argument puts the quality back to 90.
    catalogus.Settings().SetByte(settingsoffset::FotoKwaliteit, uint8_t(quality));
    // The cast throws std::bad_cast when the project has another kind of handler.
    return dynamic_cast<TProjectFotos&>(*project->GetFotoHandler());
  }
  TIDObject* Deel(int h, int d) {
    return project->GetCalcOf()->GetHoofdProjectdeel(h)->GetProjectdeel(d);
  }
  int Rows() { return RowCount(zyl2, "foto"); }

  TTempFolder docs, bronnen;
  // Constructed after the base fixture, so this is the one in gSessionUI while a test runs.
  TRecordingSessionUI ui;
  std::unique_ptr<TProject> project;
  std::string bron;
};

TEST_F(ProjectFotosTest, AddsACopyAtTheQualityAndRefusesWhatItMayNot) {
  TProjectFotos& f = Fotos(30);
  std::string error;
  TFoto* foto = f.AddFoto(bron, "Voorgevel", error, Deel(0, 0));
  ASSERT_NE(foto, nullptr) << error;
  std::string copy = f.GetFolder() + "gevel.jpg";
  EXPECT_EQ(copy, docs.Dir() + "DEMO/fotos/gevel.jpg");
  EXPECT_LT(fs::file_size(copy), fs::file_size(bron));  // quality 30 against 95
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(f.GetFotosVan(Deel(0, 0)), std::vector<TFoto*>{foto});

  std::string upper = bronnen.Dir() + "achter.JPEG";
  WriteTestJpeg(upper, 80);
  std::string png = bronnen.WriteFile("plan.png", "png");
  // The extension is right but the content is not, so the refusal must come from reading the file.
  std::string kapot = bronnen.WriteFile("kapot.jpg", "geen jpeg");
  auto other = MaakDemoProject(catalogus);
  // These run with gevel.jpg already added. Each must give its own message and leave the table at
  // one row.
  struct Case {
    std::string file;
    TIDObject* target;
    std::string error;
  } cases[] = {
      {bron, Deel(0, 1),
       "U kunt niet twee keer dezelfde foto toevoegen.\r\nBron: " + bron + "\r\nDoel: " + copy +
           " (bestaat al)\r\n"},
      {bronnen.Dir() + "weg.jpg", Deel(0, 0), "Bestand " + bronnen.Dir() + "weg.jpg bestaat niet"},
      {png, Deel(0, 0), "Het bestand heeft niet het goede type"},
      {upper, nullptr, "doel is leeg"},
      {upper, other->GetCalcOf()->GetHoofdProjectdeel(0), "Doel komt niet uit hetzelfde project"},
      {kapot, Deel(0, 0), "Het bestand " + kapot + " is geen leesbare JPEG-afbeelding"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(f.AddFoto(c.file, "", error, c.target), nullptr);
    EXPECT_EQ(error, c.error);
  }
  // A failed conversion may not leave a partial copy behind.
  EXPECT_FALSE(fs::exists(f.GetFolder() + "kapot.jpg"));
  EXPECT_EQ(Rows(), 1);
  // Upper-case JPEG is accepted; the copy is named ".jpg".
  ASSERT_NE(f.AddFoto(upper, "", error, Deel(1, 0)), nullptr) << error;
  EXPECT_TRUE(fs::exists(f.GetFolder() + "achter.jpg"));
}

TEST_F(ProjectFotosTest, ALinkedPhotoFolderOrCopyIsRefused) {
  TProjectFotos& f = Fotos();
  std::string outside = bronnen.MakeDir("buiten");
  fs::create_directories(docs.Dir() + "DEMO");
  // The photo folder itself is a link here; nothing may be written through it.
  fs::create_directory_symlink(outside, docs.Dir() + "DEMO/fotos");
  std::string error;
  EXPECT_EQ(f.AddFoto(bron, "", error, Deel(0, 0)), nullptr);
  EXPECT_NE(error.find("koppeling"), std::string::npos);
  EXPECT_TRUE(fs::is_empty(outside));
  // Removes the link and not the folder it points to.
  fs::remove(docs.Dir() + "DEMO/fotos");
  fs::create_directories(docs.Dir() + "DEMO/fotos");
  // Now only the copy's name is a link, to a file that does not exist. An exists() test follows
  // the link and answers false, yet writing would create doel.jpg outside the photo folder.
  fs::create_symlink(outside + "/doel.jpg", docs.Dir() + "DEMO/fotos/gevel.jpg");
  EXPECT_EQ(f.AddFoto(bron, "", error, Deel(0, 0)), nullptr);
  EXPECT_FALSE(fs::exists(outside + "/doel.jpg"));
}

TEST_F(ProjectFotosTest, RepairQuestionOnLoad) {
  std::string error;
  ASSERT_NE(Fotos().AddFoto(bron, "", error, Deel(0, 0)), nullptr) << error;
  // The row stays while its file is gone, which is what load() asks about.
  fs::remove(Fotos().GetFolder() + "gevel.jpg");
  // mrNo must come first: it keeps the row, so there is still something to ask in the second
  // round, where mrOk deletes it.
  for (int answer : {mrNo, mrOk}) {
    SCOPED_TRACE(answer);
    ui.answers["Waarschuw"] = answer;
    ui.calls.clear();
    TProjectFotos& f = Fotos();
    // Unloaded first, so that load() goes through the stored rows again.
    f.UnloadFotos();
    f.load();
    EXPECT_EQ(ui.CallsOf("Waarschuw").size(), 1u);
    // A photo without its file is not counted as loaded, whatever the answer.
    EXPECT_EQ(f.FotoCount(), 0);
    EXPECT_EQ(f.ProbleemCount(), answer == mrNo ? 1 : 0);
    EXPECT_EQ(Rows(), answer == mrNo ? 1 : 0);
  }
}

TEST_F(ProjectFotosTest, PhotosGoWithTheirElementAndWithTheProject) {
  TProjectFotos& f = Fotos();
  std::string error, tweede = bronnen.Dir() + "tweede.jpg";
  WriteTestJpeg(tweede, 70);
  ASSERT_NE(f.AddFoto(bron, "", error, Deel(0, 0)), nullptr) << error;
  ASSERT_NE(f.AddFoto(tweede, "", error, Deel(1, 0)), nullptr) << error;
  // Takes the photo, its file and its row along, without a question; the photo of the other part
  // stays.
  project->NotifyRemoved(Deel(0, 0));
  EXPECT_EQ(f.FotoCount(), 1);
  EXPECT_FALSE(fs::exists(f.GetFolder() + "gevel.jpg"));
  EXPECT_EQ(Rows(), 1);
  EXPECT_EQ(ui.CallsOf("Waarschuw").size(), 0u);

  // Here the folder disappears as well as the rows.
  f.RemoveAll(true);
  EXPECT_EQ(Rows(), 0);
  EXPECT_FALSE(fs::exists(docs.Dir() + "DEMO/fotos"));
}

}  // namespace
