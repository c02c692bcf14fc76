#pragma once

#include "ui/widgets/Kit.h"
