// What the running session gives the projects: codes for new objects, the
// documents folder and the projects open in it.
#pragma once

#include <string>

#include "classes/ports/sessionRoles.h"

class TIDObject;
class TProject;

class TSessionProjects {
 public:
  virtual ~TSessionProjects() = default;

  // The next code that the session's code handler issues for the object's
  // class; a class without a code creator is a programming error.
  virtual std::string NewCodeFor(const TIDObject& obj) = 0;
  // The folder of the project documents (directory kind 6), with a trailing
  // separator.
  virtual std::string GetDocumentenDir() = 0;
  // The projects open in the session.
  virtual int OpenProjectCount() = 0;
  virtual TProject* GetOpenProject(int i) = 0;
};

inline TSessionProjects& SessionProjects() {
  return SessionRole(gSessionRoles.projects);
}
