// The general helper routines in one include: money and numbers, dates and
// hours, validation, text and paths, and the shell helpers. Each theme lives in
// its own unit; include the themed header directly where only one is needed.
#pragma once

#include "All/zylDates.h"
#include "All/zylMoney.h"
#include "All/zylShell.h"
#include "All/zylText.h"
#include "All/zylValidate.h"
