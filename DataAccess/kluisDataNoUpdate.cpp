/*
 * Gives the class its XML form and its copying, and raises from both store operations; the field
 * names and values are parallel lists, so a column added to one must go at the same place in the
 * other.
 */
#include "DataAccess/kluisDataNoUpdate.h"

#include "All/xmlU.h"
#include "All/zylBase.h"

void TNodataUpdate::GetXMLFields(std::vector<std::string>& names) {
  names = {"id", "classid", "objid"};
}

void TNodataUpdate::GetXMLValues(std::vector<std::string>& values) {
  values = {std::to_string(GetID()), std::to_string(classId_), std::to_string(objId_)};
}

void TNodataUpdate::WriteXML(TXmlWriter& writer) {
  TPrjComp::WriteXML(writer);
  writer.CloseElement();
}

void TNodataUpdate::Assign(const TIDObject* other) {
  TPrjComp::Assign(other);
  // An object of another class has no such ids, so both keep their values.
  if (const auto* src = dynamic_cast<const TNodataUpdate*>(other)) {
    classId_ = src->classId_;
    objId_ = src->objId_;
  }
}

void TNodataUpdate::savenew() {
  throw EZylException("TnoUpdateData.savenew mag niet aangeroepen worden");
}

void TNodataUpdate::update() {
  throw EZylException("TnoUpdateData.update mag niet aangeroepen worden");
}
