// The engine "Kluis": its public entry. A caller that wants the whole storage
// engine includes this; a caller that needs one part includes that part.
#pragma once

#include "dbengine/kluisDirectory.h"
#include "dbengine/kluisEngine.h"
#include "dbengine/kluisError.h"
#include "dbengine/kluisLocale.h"
#include "dbengine/kluisSession.h"
#include "dbengine/kluisTable.h"
#include "dbengine/kluisTypes.h"
#include "dbengine/kluisUtils.h"
