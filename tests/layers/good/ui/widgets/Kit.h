#pragma once

#include <QWidget>

#include "ProgramVersion.h"
#include "store/Kept.h"
