// The rules of a project's photos on the data layer's photo rows: adding a
// JPEG file re-encoded at the settings' quality into the photo folder,
// deleting photos with their files, the repair question on load, and the
// photos of an element going with it.
// Not thread-safe: a project's photos are used on the GUI thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "DataAccess/projectFotoU.h"

class TIDObject;

class TProjectFotos : public TProjectFotoHandlerKluis {
  ZYL_CLASS(TProjectFotos, TProjectFotoHandlerKluis)
 public:
  // quality gives the photo quality (0..100); empty: the session's setting.
  explicit TProjectFotos(TProject& project, std::function<int()> quality = {});
  ~TProjectFotos() override;
  TProjectFotos(const TProjectFotos&) = delete;
  TProjectFotos& operator=(const TProjectFotos&) = delete;

  // Reads the photos once; photos whose file or element is gone are offered
  // for repair (deleted with file and row) and stay among the problems when
  // refused.
  void load() override;
  std::vector<TFoto*> GetFotosVan(TIDObject* element);
  bool HasFotosVan(TIDObject* element) { return !GetFotosVan(element).empty(); }
  // The new photo, stored; or nullptr with the reason in error (nothing
  // changed then).
  TFoto* AddFoto(const std::string& fileName, const std::string& caption, std::string& error,
                 TIDObject* target);
  using TProjectFotoHandlerKluis::AddFoto;
  void DeleteFoto(TFoto* foto, bool deleteStored, bool report);
  int DeleteFotosVan(TIDObject* element);
  int DeleteAllFotos() override;
  void RemoveAll(bool deleteStored) override;
  // The project's photo folder with a trailing "/".
  std::string GetFolder();
  std::string FileNameOf(const TFoto& foto) { return GetFolder() + foto.GetBestandnaam(); }

 private:
  std::function<int()> quality_;
};

// Re-encodes a JPEG file at quality into a new file (created exclusively,
// never through a link); false with error for an unreadable or damaged
// source or a target that exists.
bool ReencodeJpeg(const std::string& source, const std::string& target, int quality,
                  std::string& error);
