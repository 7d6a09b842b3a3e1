// Project walkers: management reports that run over many projects at once.
// A walker collects projects, offers each to an acceptance test, computes an
// overview record for every accepted one and tells its window about progress,
// refusals and results through callbacks, so the window fills its grid while
// the walk runs and the user can abort it. Also the walker of the hours still
// to do on the projects in execution.
// Not thread-safe: a walker runs in its window's thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "All/TypedLi.h"
#include "classes/projectU.h"

class TKlant;

// The overview record of one project; holds the project, not owning it.
class TBaseProjectOverzicht : public TObject {
  ZYL_CLASS(TBaseProjectOverzicht, TObject)
 public:
  TBaseProjectOverzicht() = default;
  TProject* GetProject() const { return project_; }
  void SetProject(TProject* project) { project_ = project; }

 private:
  TProject* project_ = nullptr;
};

class TBaseProjectOverzichtList : public TTypedListOf<TBaseProjectOverzicht, TTypedList> {
  ZYL_CLASS(TBaseProjectOverzichtList, TTypedList)
 public:
  // The first record whose project has the same id; nullptr when none.
  TBaseProjectOverzicht* FindProject(const TProject* project) const;
  // From the earliest execution day to the latest.
  void SortByUitvoerDatum();
};
ZYL_DECLARE_LISTO(TBaseProjectOverzicht)

// Hours calculated and worked on a project in execution.
class TProjectOpenStaandeUrenOverzicht : public TBaseProjectOverzicht {
  ZYL_CLASS(TProjectOpenStaandeUrenOverzicht, TBaseProjectOverzicht)
 public:
  float Gecalculeerd = 0;
  float Gewerkt = 0;
  // Never below 0: hours worked beyond the calculation leave nothing to do.
  float Resterend() const;
  std::string GecalculeerdText() const;
  std::string GewerktText() const;
  std::string ResterendText() const;
};

class TBaseProjectWalker : public TObject {
  ZYL_CLASS(TBaseProjectWalker, TObject)
 public:
  using TWalkerEvent = std::function<void(TBaseProjectWalker&)>;
  using TProgressEvent = std::function<bool(const std::string& text, int percentage)>;

  TBaseProjectWalker();
  ~TBaseProjectWalker() override;
  TBaseProjectWalker(const TBaseProjectWalker&) = delete;
  TBaseProjectWalker& operator=(const TBaseProjectWalker&) = delete;

  // The window sets these before Run; each may stay unset.
  TProgressEvent OnProgress;
  TWalkerEvent OnDone;
  TWalkerEvent OnAborted;
  TWalkerEvent OnProjectComputed;
  TWalkerEvent OnReason;
  // How pending window events get processed between projects; the walker
  // itself knows no event loop, so without it "Afbreken" is only noticed
  // when the window sets the flag some other way.
  std::function<void()> OnProcessMessages;

  // Refused while a walk runs (answers false): a window must not re-enter.
  bool Run();
  // The walk stops at the next project.
  virtual void Abort() { aborted_ = true; }

  bool IsBusy() const { return busy_; }
  bool IsDone() const { return done_; }
  bool IsAborted() const { return aborted_; }
  TBaseProjectOverzicht* OverviewOf(const TProject* project) const {
    return overzichten_.FindProject(project);
  }
  TProject* CurrentProject() const { return current_; }
  // nullptr when the current project has none.
  TKlant* CurrentKlant() const;
  const std::string& Reason() const { return reason_; }
  const TBaseProjectOverzichtList& Overzichten() const { return overzichten_; }

 protected:
  virtual void CollectProjects();
  virtual void WalkProjects();
  virtual void ProcessProject(TProject& project, int percentage, bool last);
  virtual bool AcceptProject(TProject& project) = 0;
  virtual void ComputeProject(TProject& project) { (void)project; }
  // A new, empty record of the walker's overview class.
  virtual std::unique_ptr<TBaseProjectOverzicht> NewOverzicht() const = 0;

  void SetReason(const std::string& text);
  void ClearReason() { reason_.clear(); }
  void AddOpenProjects();
  void AddAllProjects();
  void HandleAbort();
  // Frees what a descendant keeps of the records when an abort frees them.
  virtual void ForgetResults() {}
  void ProcessMessages();
  TBaseProjectOverzichtListO& OverzichtList() { return overzichten_; }

 private:
  void AddOverzicht(TProject* project);

  TProject* current_ = nullptr;
  bool busy_ = false;
  bool done_ = false;
  bool aborted_ = false;
  TProjectListO projecten_;
  std::string reason_;
  TBaseProjectOverzichtListO overzichten_;
};

// Walks the session's open projects.
class TprojectWalker : public TBaseProjectWalker {
  ZYL_CLASS(TprojectWalker, TBaseProjectWalker)
 protected:
  void CollectProjects() override;
};

// Walks every project: the session's open ones and the archived ones.
class TAllProjectWalker : public TBaseProjectWalker {
  ZYL_CLASS(TAllProjectWalker, TBaseProjectWalker)
 protected:
  void CollectProjects() override;
};

// The hours still to do on the projects in execution, earliest execution
// day first.
class TUrenTeGaanWalker : public TprojectWalker {
  ZYL_CLASS(TUrenTeGaanWalker, TprojectWalker)
 protected:
  void CollectProjects() override;
  bool AcceptProject(TProject& project) override;
  void ComputeProject(TProject& project) override;
  std::unique_ptr<TBaseProjectOverzicht> NewOverzicht() const override {
    return std::make_unique<TProjectOpenStaandeUrenOverzicht>();
  }
};

// The totals of the hours window: hours worked beyond a project's
// calculation do not count, so the remainder never hides another project's
// open hours.
struct TUrenTeDoenTotalen {
  double gecalculeerd = 0;
  double gewerkt = 0;
  void TelOp(const TProjectOpenStaandeUrenOverzicht& record);
  double Resterend() const { return gecalculeerd - gewerkt; }
};
