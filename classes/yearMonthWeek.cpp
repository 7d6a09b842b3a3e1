// Year-month and year-week pairs: everything lives in the header; this unit
// anchors the class descriptors in the model library.
#include "classes/yearMonthWeek.h"
