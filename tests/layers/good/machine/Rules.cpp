#include "Rules.h"
#include "machine/Rules.h"
