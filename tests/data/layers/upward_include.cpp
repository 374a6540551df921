#include <string>
#include "utilities/library/genome.h"
#include "views/heat_map_canvas.h"
