// The base of the go-to-spot locators; it lives with the session's user
// interface, whose base makes plain ones.
#pragma once

#include "classes/ports/baseSessionUIu.h"
