// The line loader: reads what the lines of a project part hold (their
// concrete building parts, operations, loose operations and the operations'
// articles) in four set-wise queries over an in-memory table of their ids,
// instead of one query per line and group.
#pragma once

#include <memory>

#include "classes/bewerkingU.h"
#include "classes/prjComp.h"

class TMemIdTabel;

class TprojectdeelRegelLoader {
 public:
  // The lines to load (the loader keeps its own list of them).
  explicit TprojectdeelRegelLoader(const TPrjCompList& regels);
  virtual ~TprojectdeelRegelLoader() = default;
  TprojectdeelRegelLoader(const TprojectdeelRegelLoader&) = delete;
  TprojectdeelRegelLoader& operator=(const TprojectdeelRegelLoader&) = delete;

  virtual void Load() = 0;
  // Forgets the lines (and what a descendant collected).
  virtual void Clear() { regels_.Clear(); }

 protected:
  TPrjCompList regels_;
};

class TConcrProjectdeelRegelLoader : public TprojectdeelRegelLoader {
 public:
  using TprojectdeelRegelLoader::TprojectdeelRegelLoader;

  // Marks every group of every line read and fills it; the operations read
  // get their articles, and an operation keeps the needs-saving flag it had.
  void Load() override;
  void Clear() override;

 private:
  void LaadBouwdelen(TMemIdTabel& ids);
  // Group 1 (operations from systems) or 2 (loose operations).
  void LaadBewerkingen(TMemIdTabel& ids, int groep);
  void LaadArtikelen();

  TconcrBewerkingList bewerkingen_;  // the operations read (owned by their lines)
};

// A loader for the lines; the caller runs Load.
std::unique_ptr<TprojectdeelRegelLoader> CreateRegelLoader(const TPrjCompList& regels);
