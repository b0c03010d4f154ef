#pragma once

#include "platform/linux/x.h"
