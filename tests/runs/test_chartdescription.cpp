#include "runs/chartdescription.h"
