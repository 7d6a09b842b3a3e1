// The in-memory folder tree of the file walker: folders and files with their
// directory-entry data, full and relative paths, and a visitor.
// Not thread-safe: a tree belongs to the walker that built it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "All/TypedLi.h"
#include "All/zylDates.h"

class TFile;
class TDirectory;
class TRootDirectory;
class TFileWalker;

// Windows file attributes as the system stores them; on Linux a file without
// write permission is read-only, a name starting with "." hidden, a regular
// file has the archive bit and a folder the directory bit.
enum : int32_t {
  faReadOnly = 0x01,
  faHidden = 0x02,
  faDirectory = 0x10,
  faArchive = 0x20,
};

// One directory entry as the walker reads it.
struct TSearchRec {
  std::string name;
  int32_t attributes = 0;
  TDateTime time = 0;  // last write, local time
  int64_t size = 0;
};

class TFileElementVisitor {
 public:
  virtual ~TFileElementVisitor() = default;
  virtual void VisitFile(TFile* file) = 0;
  virtual void VisitDirectory(TDirectory* directory) = 0;
};

class TBaseFileELement : public TObject {
  ZYL_CLASS(TBaseFileELement, TObject)
 public:
  TBaseFileELement() = default;
  explicit TBaseFileELement(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  TDateTime Date() const { return date_; }
  int32_t Attributes() const { return attributes_; }
  TDirectory* Directory() const { return directory_; }
  void SetDirectory(TDirectory* directory) { directory_ = directory; }
  // The entry's size, 64-bit: files over 4 GiB keep their real size.
  int64_t Size() const { return size_; }

  // The root: its name; else the folder's full path, a separator and the name.
  virtual std::string FullPath() const;
  // The walker of the tree; nullptr for an element outside a tree.
  virtual TFileWalker* Walker() const;
  virtual void Accept(TFileElementVisitor* visitor) = 0;
  virtual std::string RelativePath() const = 0;
  virtual void SetFromSearchRec(const TSearchRec& entry);

 protected:
  std::string name_;
  TDateTime date_ = 0;
  int32_t attributes_ = 0;
  TDirectory* directory_ = nullptr;
  int64_t size_ = 0;
};

class TFile : public TBaseFileELement {
  ZYL_CLASS(TFile, TBaseFileELement)
 public:
  using TBaseFileELement::TBaseFileELement;
  void Accept(TFileElementVisitor* visitor) override;
  // The folder's relative path and a separator, then the name; only the name
  // for a file in the root.
  std::string RelativePath() const override;
};

class TfileElementList : public TTypedListOf<TBaseFileELement> {
  ZYL_CLASS(TfileElementList, TTypedList)
};
// The files of a folder. Not TFileList: the engine has a class of that name,
// and a program that links both would keep one destructor for the two.
class TFolderFileList : public TTypedListOf<TFile, TfileElementList> {
  ZYL_CLASS(TFolderFileList, TfileElementList)
};
class TFolderFileListO : public TFolderFileList {
  ZYL_CLASS(TFolderFileListO, TFolderFileList)
 public:
  TFolderFileListO() { SetOwnsItem(true); }
};

class TDirectoryListO;

class TDirectory : public TBaseFileELement {
  ZYL_CLASS(TDirectory, TBaseFileELement)
 public:
  TDirectory();
  explicit TDirectory(std::string name);
  ~TDirectory() override;  // frees the subtree
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;

  void Accept(TFileElementVisitor* visitor) override;
  // The full path with the root's full path cut off at the front.
  std::string RelativePath() const override;

  // Append, set the element's folder and report it to the walker's handler.
  void AddFile(TFile* file);
  void AddSubDir(TDirectory* directory);
  TFile* GetFile(int i) const;
  int FileCount() const;
  TDirectory* GetSubDir(int i) const;
  int SubDirCount() const;

  // Whether a file with the path's file name (without regard to case) is in
  // this folder, or, when asked, in one of its direct subfolders.
  bool ContainsFile(const std::string& path, bool alsoSubfolders) const;

 private:
  std::unique_ptr<TFolderFileListO> files_;
  std::unique_ptr<TDirectoryListO> subDirs_;
};
ZYL_DECLARE_LISTS(TDirectory)

class TRootDirectory : public TDirectory {
  ZYL_CLASS(TRootDirectory, TDirectory)
 public:
  TRootDirectory() = default;
  TRootDirectory(std::string name, TFileWalker* walker)
      : TDirectory(std::move(name)), walker_(walker) {}
  std::string FullPath() const override { return name_; }
  TFileWalker* Walker() const override { return walker_; }
  std::string RelativePath() const override { return {}; }

 private:
  TFileWalker* walker_ = nullptr;
};

// The element's date as dd-mm-yyyy.
std::string FileDateText(const TBaseFileELement& element);
