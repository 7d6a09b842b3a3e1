// The loggers: one that writes into a string list (its own or one given by a
// descendant) and one that drops every line.
// Not thread-safe: a logger is used by one thread at a time.
#pragma once

#include <memory>

#include "All/loggerU.h"

class TBaseStrLiLogger : public TLogger {
  ZYL_CLASS(TBaseStrLiLogger, TLogger)
 public:
  // The text split into lines at CR, LF and CR LF; each line goes to the list
  // and to the attached logger. The empty text is one empty line.
  void Log(const std::string& text) override;
  void CopyLinesTo(TXStringList& strings) const override;
  void AddLinesTo(TXStringList& strings) const override;
  void ClearLines() override;
  virtual TXStringList& Lines() = 0;
  const TXStringList& Lines() const { return const_cast<TBaseStrLiLogger*>(this)->Lines(); }
};

class TStrLiLogger : public TBaseStrLiLogger {
  ZYL_CLASS(TStrLiLogger, TBaseStrLiLogger)
 public:
  using TBaseStrLiLogger::Lines;
  TXStringList& Lines() override { return lines_; }

 private:
  TXStringList lines_;
};

class TdummyLogger : public TLogger {
  ZYL_CLASS(TdummyLogger, TLogger)
};

std::unique_ptr<TStrLiLogger> NewStrLiLogger();
std::unique_ptr<TdummyLogger> NewDummyLogger();
