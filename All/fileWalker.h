// TFileWalker: walks a folder tree from a start folder, reports every folder
// and every file matching a pattern to two handlers and can keep the tree in
// memory for later questions. Not thread-safe: one walk at a time.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "All/XStringList.h"
#include "All/fileElements.h"

class TTreeCreater;

using TnotifyDir = std::function<void(TObject* sender, TDirectory* folder)>;
// Without a memory tree the file is freed right after the call: keep nothing of it.
using TnotifyFile = std::function<void(TObject* sender, TFile* file)>;

class TFileWalker : public TObject {
  ZYL_CLASS(TFileWalker, TObject)
 public:
  TFileWalker();
  ~TFileWalker() override;
  TFileWalker(const TFileWalker&) = delete;
  TFileWalker& operator=(const TFileWalker&) = delete;

  // The root's name; empty without a tree. Setting a different folder
  // replaces the tree by a new empty root.
  std::string startdir() const;
  void setStartdir(const std::string& folder);
  const std::string& pattern() const { return pattern_; }
  void setPattern(const std::string& pattern) { pattern_ = pattern; }
  bool buildMemTree() const { return buildMemTree_; }
  void setBuildMemTree(bool value) { buildMemTree_ = value; }
  bool busy() const { return busy_; }
  TRootDirectory* Root() const { return root_.get(); }

  TnotifyDir onAddDir;
  TnotifyFile onAddFile;

  // Frees the previous tree and walks the folder breadth-first. Folders that
  // cannot be read are reported but not entered; symbolic links to folders
  // are not followed.
  void Walk(const std::string& startdir);
  // During a walk, from a handler: end the walk after the current folder.
  void Stop();

  // Depth-first: per folder the relative paths of its files, then per
  // subfolder its relative path followed by its contents. Needs the memory tree.
  void ListPaths(TXStringList& list) const;
  // Whether the tree holds a file anywhere. Needs the memory tree.
  bool HasFiles() const;

 private:
  std::unique_ptr<TRootDirectory> root_;
  std::string pattern_ = "*.*";
  bool buildMemTree_ = false;
  bool busy_ = false;
  TTreeCreater* creater_ = nullptr;  // only during Walk
};
