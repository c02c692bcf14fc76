#pragma once

#include "ui/data/Panel.h"
