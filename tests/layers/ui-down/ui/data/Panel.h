#pragma once

#include "ui/play/Window.h"
