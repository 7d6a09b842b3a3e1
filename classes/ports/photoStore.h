// The data layer's side of a project's files: its photos and the archive of
// its folder.
#pragma once

#include <memory>
#include <string>

#include "All/zylBase.h"
#include "classes/ports/dataStores.h"

class TProject;
class TXStringList;

// A project's photos, kept by the data layer's side of the program.
class TProjectFotoHandler : public TObject {
  ZYL_CLASS(TProjectFotoHandler, TObject)
 public:
  virtual void load() = 0;
  // Deletes every photo of the project; answers how many there were.
  virtual int DeleteAllFotos() = 0;
  // Empties the list and marks it not loaded.
  virtual void UnloadFotos() = 0;
  // Empties the list (also on failure); with deleteStored first the photo
  // rows, each photo's file and the photo folder when it is then empty.
  virtual void RemoveAll(bool deleteStored) = 0;
};

class TPhotoStore {
 public:
  virtual ~TPhotoStore() = default;

  // The project's photos; the caller owns the handler.
  virtual std::unique_ptr<TProjectFotoHandler> NewProjectFotoHandler(TProject& project) = 0;
  // Whether the archive zip of a folder exists (a file inside the folder
  // named after the folder with ".zip"), and the names of the files in it.
  virtual bool ArchiefZipExists(const std::string& folder) = 0;
  virtual void ListArchiefZip(const std::string& folder, TXStringList& list) = 0;
};

inline TPhotoStore& PhotoStore() { return DataStore(gDataStores.photos); }
