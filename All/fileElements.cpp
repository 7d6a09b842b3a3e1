// Folder tree elements of the file walker.
#include "All/fileElements.h"

#include "All/fileWalker.h"
#include "All/zylText.h"

// Elements know only their own name and a non-owning pointer to their parent folder; full paths
// and the walker are found by climbing those pointers until the root answers. Folders own their
// files and subfolders through owning lists, so deleting a folder deletes what lies below it.
// Adding a child links it into the tree first and then tells the walker's handler, if there is
// one.
std::string TBaseFileELement::FullPath() const {
  if (!directory_) return name_;
  return DirWithBackslash(directory_->FullPath()) + name_;
}

TFileWalker* TBaseFileELement::Walker() const {
  return directory_ ? directory_->Walker() : nullptr;
}

void TBaseFileELement::SetFromSearchRec(const TSearchRec& entry) {
  name_ = entry.name;
  attributes_ = entry.attributes;
  date_ = entry.time;
  size_ = entry.size;
}

void TFile::Accept(TFileElementVisitor* visitor) {
  if (visitor) visitor->VisitFile(this);
}

std::string TFile::RelativePath() const {
  if (!directory_ || Is<TRootDirectory>(directory_)) return name_;
  return DirWithBackslash(directory_->RelativePath()) + name_;
}

TDirectory::TDirectory()
    : files_(std::make_unique<TFolderFileListO>()), subDirs_(std::make_unique<TDirectoryListO>()) {}

TDirectory::TDirectory(std::string name) : TDirectory() {
  name_ = std::move(name);
}

// Defined here, where TDirectoryListO is a complete type; the class body sees only its forward
// declaration, and unique_ptr cannot delete an incomplete type.
TDirectory::~TDirectory() = default;

void TDirectory::Accept(TFileElementVisitor* visitor) {
  if (visitor) visitor->VisitDirectory(this);
}

std::string TDirectory::RelativePath() const {
  const TBaseFileELement* root = this;
  while (root->Directory())
    root = root->Directory();
  std::string full = FullPath(), rootPath = root->FullPath();
  // With root "/a/b" the folder "/a/b/c" gives "/c": the cut is exactly the root's length, so the
  // separator stays. A path that does not start with the root's comes back whole.
  return full.compare(0, rootPath.size(), rootPath) == 0 ? full.substr(rootPath.size()) : full;
}

void TDirectory::AddFile(TFile* file) {
  files_->Add(file);
  // Must precede the Walker() call, which climbs through this pointer; the handler can then also
  // ask the file for its paths.
  file->SetDirectory(this);
  if (TFileWalker* w = Walker(); w && w->onAddFile) w->onAddFile(w, file);
}

void TDirectory::AddSubDir(TDirectory* directory) {
  subDirs_->Add(directory);
  directory->SetDirectory(this);
  if (TFileWalker* w = Walker(); w && w->onAddDir) w->onAddDir(w, directory);
}

TFile* TDirectory::GetFile(int i) const {
  return files_->Get(i);
}
int TDirectory::FileCount() const {
  return files_->Count();
}
TDirectory* TDirectory::GetSubDir(int i) const {
  return subDirs_->Get(i);
}
int TDirectory::SubDirCount() const {
  return subDirs_->Count();
}

// Any folder part of the path is ignored: "x/Foo.TXT" matches a file "foo.txt". The recursive call
// passes false, which limits the search to one level down.
bool TDirectory::ContainsFile(const std::string& path, bool alsoSubfolders) const {
  const std::string wanted = LowerCaseText(FileNameOfPath(path));
  for (TFile* f : *files_)
    if (LowerCaseText(f->Name()) == wanted) return true;
  if (alsoSubfolders)
    for (TDirectory* d : *subDirs_)
      if (d->ContainsFile(path, false)) return true;
  return false;
}

std::string FileDateText(const TBaseFileELement& element) {
  return DateToDMYText(element.Date());
}
