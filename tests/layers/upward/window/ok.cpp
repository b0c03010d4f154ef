#include "geodesy/a.h"
#include "platform/p.h"
