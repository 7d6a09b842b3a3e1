// A window of a later part of the program that works on one element of a
// calculation (the photos of a part or a line). The calculation editor finds
// it through the form registry and hands it the element through this
// interface; a window without it is only shown.
// Thread-safety: GUI thread only.
#pragma once

class TCalcElt;

class TCalcElementVenster {
 public:
  virtual ~TCalcElementVenster() = default;
  // Shows the window for the element, modally; answers the modal result.
  virtual int ExecuteVoor(TCalcElt* element) = 0;
};
