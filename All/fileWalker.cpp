// The file walker component.
#include "All/fileWalker.h"

#include "All/FileTreeCreater.h"

// Runs one walk at a time over a tree it owns: Walk makes a fresh root, hands it with the pattern
// to a tree creater and exposes that creater to Stop while it runs. ListPaths and HasFiles
// afterwards answer from the tree left in memory.
TFileWalker::TFileWalker() = default;
TFileWalker::~TFileWalker() = default;

std::string TFileWalker::startdir() const {
  return root_ ? root_->Name() : std::string();
}

void TFileWalker::setStartdir(const std::string& folder) {
  if (root_ && root_->Name() == folder) return;
  root_ = std::make_unique<TRootDirectory>(folder, this);
}

void TFileWalker::Walk(const std::string& startdir) {
  // Needed because setStartdir keeps the existing tree when the folder name is unchanged; a second
  // walk would add to the old contents.
  root_.reset();
  busy_ = true;
  // The destructor also runs when Build or a handler throws, so creater_ never outlives the local
  // object it points to.
  struct BusyReset {
    TFileWalker* w;
    ~BusyReset() {
      w->busy_ = false;
      w->creater_ = nullptr;
    }
  } reset{this};
  setStartdir(startdir);
  TConcrTreeCreater creater(this);
  creater_ = &creater;
  creater.Build(root_.get(), pattern_);
}

void TFileWalker::Stop() {
  if (creater_) creater_->Stop();
}

namespace {
void ListFolder(const TDirectory* folder, TXStringList& list) {
  for (int i = 0; i < folder->FileCount(); ++i)
    list.Add(folder->GetFile(i)->RelativePath());
  for (int i = 0; i < folder->SubDirCount(); ++i) {
    list.Add(folder->GetSubDir(i)->RelativePath());
    ListFolder(folder->GetSubDir(i), list);
  }
}

bool AnyFile(const TDirectory* folder) {
  if (folder->FileCount() > 0) return true;
  for (int i = 0; i < folder->SubDirCount(); ++i)
    if (AnyFile(folder->GetSubDir(i))) return true;
  return false;
}
}  // namespace

void TFileWalker::ListPaths(TXStringList& list) const {
  ZYL_ASSERT(buildMemTree_, "dez filewalker moet buildMemtree true hebben");
  if (root_) ListFolder(root_.get(), list);
}

bool TFileWalker::HasFiles() const {
  ZYL_ASSERT(buildMemTree_, "dez filewalker moet buildMemtree true hebben (2)");
  return root_ && AnyFile(root_.get());
}
