// The font and colour choosers.
#pragma once

#include "ColorDialog.h"
#include "FontDialog.h"
