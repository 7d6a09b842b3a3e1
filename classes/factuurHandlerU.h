// A project's invoice handler: the project component whose child group holds
// the project's invoices. For now the parts a project relies on (its option
// for the extra-work invoice, saving, removing, visiting); the invoices
// themselves, their numbering and amounts come with the invoicing.
#pragma once

#include <string>
#include <vector>

#include "classes/prjComp.h"

class TFactuurHandler : public TPrjComp {
  ZYL_CLASS(TFactuurHandler, TPrjComp)
 public:
  TFactuurHandler() = default;
  // Owned by the project.
  explicit TFactuurHandler(TPrjComp* project);

  std::string GetXMLTag() override { return "facturen"; }
  void GetXMLFields(std::vector<std::string>& names) override { names.clear(); }
  void GetXMLValues(std::vector<std::string>& values) override { values.clear(); }
  // Asks the visitor whether to visit, then its invoice-handler visit.
  bool AcceptChildren(TVisitor& visitor) override;
  void update() override;

  bool HeeftFacturen() { return false; }
  // Whether an invoice of the selection has not been sent.
  bool HeeftOnverstuurdeFacturen(int selection) { return (void)selection, false; }
  // Removes every invoice (with its document) and saves the handler.
  void RemoveAllFacturen();
  bool GetMeerwerkAparteFactuur() const { return meerwerkAparteFactuur_; }
  // Marks the handler and its project changed when the flag changes.
  void SetMeerwerkAparteFactuur(bool flag);

 private:
  bool meerwerkAparteFactuur_ = false;
};
