// What the project prints without a window make: the hours staff worked on
// a project per day, ISO week or month; the internal remarks of its
// calculation, formatted by their level; the overview of a list of invoices.
// Thread-safety: GUI thread only (reads the project's model).
#pragma once

#include "UI/printpreview/core/verbruikOverzichtU.h"

class TBaseCalc;
class TFactuurList;
class TProject;

enum class TUrenPeriode { Dag, Week, Maand };

// The hours of the work order, and of the extra work when the project has
// any: a row per staff member and period in the period's order, the last
// cell underlined, then the total hours.
TVerbruikTabel BouwUrenExtern(TProject& project, TUrenPeriode periode);

// A table per remark in the order of the calculation, each main part with
// an empty line before it (not the first) and after it. Empty when the
// calculation has no remark.
TVerbruikTabellen BouwOpmerkingen(TBaseCalc& calc);

// A row per invoice in list order: its code, sent, its project's code,
// start date, customer and description, its own description and amount.
TVerbruikTabel BouwFacturenLijst(TFactuurList& facturen);
