#pragma once

// The window still includes this name; it goes once the window runs its
// operations through the registry.
#include "encodings/Utf8PercentEscape.h"
