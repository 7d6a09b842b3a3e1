// A row of noUpdates: an object the user kept out of catalogue updates, by
// its class id and object id. The class stands in the class-to-table
// registry and the check run; no operation makes, loads or stores one.
#pragma once

#include <string>
#include <vector>

#include "classes/prjComp.h"

class TNodataUpdate : public TPrjComp {
  ZYL_CLASS(TNodataUpdate, TPrjComp)
 public:
  using TPrjComp::TPrjComp;

  int GetClassId() const { return classId_; }
  void SetClassId(int classId) { classId_ = classId; }
  int GetObjId() const { return objId_; }
  void SetObjId(int objId) { objId_ = objId; }

  void GetXMLFields(std::vector<std::string>& names) override;
  void GetXMLValues(std::vector<std::string>& values) override;
  std::string GetXMLTag() override { return "noupdate"; }
  // Unlike its ancestors, it closes its own element.
  void WriteXML(TXmlWriter& writer) override;
  void Assign(const TIDObject* other) override;
  // Never stored through the object: both raise.
  void savenew() override;
  void update() override;

 private:
  int classId_ = 0;
  int objId_ = 0;
};
