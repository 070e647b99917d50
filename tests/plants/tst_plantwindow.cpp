#include "plantstests.h"
int runPlantWindowTests(int, char **) { return 0; }
