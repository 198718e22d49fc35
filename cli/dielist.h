#pragma once
#include "cli/layout.h"
#include "planning/dielist.h"
