// The session's open projects and its customers as the windows work with
// them: the projects not archived, the one being edited, adding, deleting
// and archiving a project, and storing the customers the windows changed.
// The session of the program plays it.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include "classes/ports/sessionRoles.h"

class TProject;
class TProjectList;
class TKlant;

class TSessionOpenProjects {
 public:
  virtual ~TSessionOpenProjects() = default;

  // ---- Projects ----
  // The projects not archived, from the data layer, into the session's list.
  virtual void LoadProjecten() = 0;
  virtual TProject* GetProject(int i) = 0;
  virtual int ProjectCount() = 0;
  virtual TProject* GetProjectById(int id) = 0;
  virtual void AddProject(TProject* project) = 0;
  virtual void SetHuidigProject(TProject* project) = 0;
  virtual TProject* GetHuidigProject() = 0;
  virtual void GetRecenteProjecten(TProjectList& list) = 0;
  virtual TProject* FindProjectByCode(const std::string& code) = 0;
  virtual bool IsProjectNotOpen(const std::string& code) = 0;
  // Removes the project with its rows, photos and documents; see the
  // implementation for the customer and the document folder.
  virtual void DeleteProject(TProject* project) = 0;
  // Moves an open project to the archive: flagged, saved and taken out of
  // the open projects (freed). A failed save leaves it open and unflagged.
  virtual void ProjectNaarArchief(TProject* project) = 0;
  // ---- Customers ----
  // Raises the first refusal (EEldersGewijzigd) after storing the others.
  virtual void SaveKlanten() = 0;
  // Stores the customers that need saving; a refused store does not stop
  // the others. Answers the first customer refused (none when all went
  // through), the messages of all in meldingen and the first refusal in
  // eerste.
  virtual TKlant* BewaarKlanten(std::string& meldingen, std::exception_ptr& eerste) = 0;
  // A new customer joins the list with its code; it is stored with the
  // next SaveKlanten.
  virtual TKlant* AddKlant(std::unique_ptr<TKlant> klant) = 0;
  // The code of a project (open or archived) with the customer; empty when
  // none. Only a stored customer can have one.
  virtual std::string FindProjectVanKlant(const TKlant& klant) = 0;
};

inline TSessionOpenProjects& SessionOpenProjects() {
  return SessionRole(gSessionRoles.openProjects);
}
