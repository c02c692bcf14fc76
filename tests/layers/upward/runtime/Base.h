#pragma once

#include "machine/Rules.h"
