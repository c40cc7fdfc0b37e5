#include "image/five_tone_standards.h"
