#pragma once

#include <vector>

#include "runtime/Base.h"
