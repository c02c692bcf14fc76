#include "ui/play/Window.h"
#include "../data/Panel.h"
