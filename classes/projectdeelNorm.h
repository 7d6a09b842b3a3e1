// Norms kept with one calculation. They have no stored form: the list stays
// empty, and saving or removing them stores nothing.
#pragma once

#include "classes/normU.h"

class TBaseCalc;

class TprojectdeelNorm : public TBaseNorm {
  ZYL_CLASS(TprojectdeelNorm, TBaseNorm)
 public:
  TprojectdeelNorm() = default;
  TprojectdeelNorm(int id, bool visible) : TBaseNorm(id, visible) {}
  // Copies nothing.
  void Assign(const TIDObject*) override {}
  void savenew() override;
  void update() override;
};

ZYL_DECLARE_LISTS_FROM(TprojectdeelNorm, TBaseNormList)
using TProjectdeelNormlist = TprojectdeelNormList;
using TProjectdeelNormlistO = TprojectdeelNormListO;

class TProjectNormHandler : public TIDObject {
  ZYL_CLASS(TProjectNormHandler, TIDObject)
 public:
  TProjectNormHandler() = default;
  explicit TProjectNormHandler(TBaseCalc* calc) : calc_(calc) {}

  TBaseCalc* GetCalc() const { return calc_; }
  TprojectdeelNorm* GetProjectNorm(int i);
  int ProjectNormCount();
  // Nothing is stored, so nothing is read.
  void load() override { TIDObject::load(); }
  void EnsureLoaded() override;
  void RemoveAll();
  void update() override;

 private:
  TBaseCalc* calc_ = nullptr;  // not owned
  TprojectdeelNormListO normen_;
};
