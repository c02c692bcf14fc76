#pragma once

#include "Nothing.h"
