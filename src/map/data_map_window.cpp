#include "map/data_map_window.h"
