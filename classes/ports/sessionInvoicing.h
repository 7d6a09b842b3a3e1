// What the running session gives the invoices: the older numbering's last
// number and the letter handler's templates.
#pragma once

#include "classes/ports/sessionRoles.h"

class TIDObject;
class TIdList;

class TSessionInvoicing {
 public:
  virtual ~TSessionInvoicing() = default;

  // The last number of the older single-series invoice numbering (the
  // code handler's current number of the invoice class).
  virtual int GetOudFactuurNummer() = 0;
  // The letter handler: the letter template with an id, the first letter of
  // a letter class id, and appending the time-and-material invoice letters.
  // Letters are id objects of the documents layer; none when absent.
  virtual TIDObject* FindBriefByID(int id) = 0;
  virtual TIDObject* FindBriefByClassId(int classId) = 0;
  virtual void GetRegieFactuurBrieven(TIdList& list) = 0;
};

inline TSessionInvoicing& SessionInvoicing() {
  return SessionRole(gSessionRoles.invoicing);
}
