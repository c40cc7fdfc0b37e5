#pragma once
// Record texts in the interface's code page: see platform/record_text.h.
#include "platform/record_text.h"
