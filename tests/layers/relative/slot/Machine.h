#pragma once

#include "../player/Day.h"
