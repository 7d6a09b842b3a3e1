// TKluisPhotoStore: the data layer's TPhotoStore over the shared connection.
// A project's photos and archived documents (kluisDataFoto.cpp).
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "DataAccess/kluisConnection.h"
#include "classes/ports/photoStore.h"

class TFoto;
class TProjectFotoHandlerKluis;

class TKluisPhotoStore : public TPhotoStore {
 public:
  explicit TKluisPhotoStore(TKluisConnection& db) : db_(db) {}
  TKluisPhotoStore(const TKluisPhotoStore&) = delete;
  TKluisPhotoStore& operator=(const TKluisPhotoStore&) = delete;

  bool ArchiefZipExists(const std::string& folder) override;
  void ListArchiefZip(const std::string& folder, TXStringList& list) override;
  std::unique_ptr<TProjectFotoHandler> NewProjectFotoHandler(TProject& project) override;
  // The project (and its project parts) is read first; a photo whose file is
  // missing or whose element is gone goes to the problem list with its lines.
  void LoadFotos(TProjectFotoHandlerKluis& handler, TXStringList& messages, TXStringList& problems);
  void SaveNewFoto(TFoto& foto);
  void UpdateFoto(TFoto& foto);
  bool DeleteFoto(TFoto& foto);
  int DeleteFotosVanProject(TProject& project);

 private:
  TKluisConnection& db_;
};
