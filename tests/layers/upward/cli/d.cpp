#include "window/w.h"
