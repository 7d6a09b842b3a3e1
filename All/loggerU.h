// TLogger: the format-and-append log that maintenance runs write to, with an
// optional attached logger (owned) that receives every line as well. The
// string-list and dummy loggers are in All/log.h.
// Not thread-safe: a logger is used by one thread at a time.
#pragma once

#include <memory>
#include <string>

#include "All/XStringList.h"
#include "All/zylFormat.h"

class TLogger : public TObject {
  ZYL_CLASS(TLogger, TObject)
 public:
  TLogger() = default;
  ~TLogger() override = default;  // frees the attached logger
  TLogger(const TLogger&) = delete;
  TLogger& operator=(const TLogger&) = delete;

  virtual void Log(const std::string& text) { (void)text; }
  // Give the logged lines to another list (its contents are replaced).
  virtual void CopyLinesTo(TXStringList& strings) const { (void)strings; }
  virtual void AddLinesTo(TXStringList& strings) const { (void)strings; }
  // Empties the logged lines; the attached logger keeps its own.
  virtual void ClearLines() {}

  void LogEmptyLine() { Log(""); }
  template <class... Args>
  void LogFmt(std::string_view format, const Args&... args) {
    Log(Format(format, args...));
  }

  // Takes ownership; replaces (and frees) an earlier one.
  void SetAttachedLogger(std::unique_ptr<TLogger> logger) { attached_ = std::move(logger); }
  TLogger* AttachedLogger() const { return attached_.get(); }

 private:
  std::unique_ptr<TLogger> attached_;
};
