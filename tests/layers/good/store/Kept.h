#pragma once

#include <QString>

#include "machine/Rules.h"
