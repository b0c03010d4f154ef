#pragma once

#include "window/w.h"
