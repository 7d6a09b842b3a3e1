// The two windows of one calculation line as the calculation editor reaches
// them: it creates them by their registered names and runs them through
// these interfaces, so it needs no header of the folder that brings them.
#pragma once

#include <string>

#include "All/zylBase.h"

class TIdList;
class TProjectDeelRegel;
class TconcrBouwdeel;

// "TOfferteRegelForm": the measurement lines of the line; the line and every
// line reached with "Volgende" are appended to bezocht. Answers the modal
// result.
class TMeetstaatVenster {
 public:
  virtual ~TMeetstaatVenster() = default;
  virtual int ExecuteMeetstaat(TProjectDeelRegel& regel, bool readOnly, TconcrBouwdeel* startDeel,
                               TClass startAfmeting, TIdList& bezocht) = 0;
};

// "TBewerkingenSystemenForm": the operations, systems and articles of the
// line, with an optional object (an operation) and dimension to focus.
class TBewerkingenVenster {
 public:
  virtual ~TBewerkingenVenster() = default;
  virtual int ExecuteBewerkingen(bool readOnly, bool alsDialoog, TProjectDeelRegel& regel,
                                 TObject* focusObject, TObject* focusAfmeting) = 0;
};

class TArtikel;
class TPrjCompList;
class TconcrBewerking;

// "TKiesConcrBewerkingenNewArtForm": which of the offered operations take the
// new article of the edited operation; gekozen starts as a copy of aangeboden
// and is emptied unless Ok.
class TNieuwArtikelKeuzeVenster {
 public:
  virtual ~TNieuwArtikelKeuzeVenster() = default;
  virtual int ExecuteNieuwArtikel(TconcrBewerking& bewerking, TPrjCompList& aangeboden,
                                  TPrjCompList& gekozen, TArtikel* nieuw, TArtikel* oud) = 0;
};

class TprofielHandler;
class Tprofiel;

// "TprofielenForm" shown for the handler with the profile selected, and the
// profile chooser "TKiesProfielForm" under a caption; the chooser answers its
// modal result and the profile chosen.
class TProfielenVenster {
 public:
  virtual ~TProfielenVenster() = default;
  virtual int ToonProfielen(TprofielHandler& handler, Tprofiel* profiel) = 0;
};
class TProfielKiezer {
 public:
  virtual ~TProfielKiezer() = default;
  virtual int KiesProfiel(const std::string& caption, TprofielHandler& handler, Tprofiel* profiel,
                          Tprofiel*& gekozen) = 0;
};
