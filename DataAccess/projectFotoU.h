// A project's photos as the data layer keeps them: each photo a row of table
// foto naming its file in the project's document folder and the element of
// the calculation it shows. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "All/XStringList.h"
#include "All/zylDates.h"
#include "classes/ports/photoStore.h"
#include "classes/IDObject.h"

class TCalcElt;
class TProject;
class TProjectFotoHandlerKluis;

class TFoto : public TIDObject {
  ZYL_CLASS(TFoto, TIDObject)
 public:
  TFoto() = default;
  TFoto(int id, bool visible) : TIDObject(id, visible) {}

  TProjectFotoHandlerKluis* GetHandler() const { return handler_; }
  void SetHandler(TProjectFotoHandlerKluis* handler) { handler_ = handler; }
  const std::string& GetBijschrift() const { return bijschrift_; }
  void SetBijschrift(const std::string& text) { SetIfChangedStr(text, bijschrift_, this); }
  const std::string& GetBestandnaam() const { return bestandnaam_; }
  void SetBestandnaam(const std::string& text) { SetIfChangedStr(text, bestandnaam_, this); }
  const std::string& GetBronBestandnaam() const { return bron_; }
  void SetBronBestandnaam(const std::string& text) { SetIfChangedStr(text, bron_, this); }
  TDateTime GetDatum() const { return datum_; }
  void SetDatum(TDateTime date);
  // The element of the calculation the photo shows (not owned).
  TCalcElt* GetDoel() const { return doel_; }
  void SetDoel(TCalcElt* doel);

 private:
  TProjectFotoHandlerKluis* handler_ = nullptr;
  std::string bijschrift_, bestandnaam_, bron_;
  TDateTime datum_ = EmptyDate;
  TCalcElt* doel_ = nullptr;
};

class TProjectFotoHandlerKluis : public TProjectFotoHandler {
  ZYL_CLASS(TProjectFotoHandlerKluis, TProjectFotoHandler)
 public:
  explicit TProjectFotoHandlerKluis(TProject& project) : project_(project) {}

  TProject& GetProject() const { return project_; }
  // Reads the photos once; those with a problem go to the problem list and
  // their lines to the messages.
  void load() override;
  int DeleteAllFotos() override;
  void UnloadFotos() override;

  int FotoCount() const { return static_cast<int>(fotos_.size()); }
  TFoto* GetFoto(int i) const { return fotos_.at(i).get(); }
  // Takes the photo (stored with the next save).
  void AddFoto(std::unique_ptr<TFoto> foto);
  void AddProbleemFoto(std::unique_ptr<TFoto> foto) { problemen_.push_back(std::move(foto)); }
  int ProbleemCount() const { return static_cast<int>(problemen_.size()); }
  const TXStringList& Meldingen() const { return meldingen_; }
  // Stores every new or changed photo.
  void update();

 protected:
  TProject& project_;
  std::vector<std::unique_ptr<TFoto>> fotos_;
  std::vector<std::unique_ptr<TFoto>> problemen_;
  TXStringList meldingen_;
  bool geladen_ = false;
};
