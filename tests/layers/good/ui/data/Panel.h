#pragma once

#include "../widgets/Kit.h"
#include "ui/widgets/Kit.h"
