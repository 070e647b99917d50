#include "plants/plantdependants.h"

namespace {
PlantDependants::Check g_sourceCheck;
PlantDependants::Check g_inventoryCheck;
} // namespace

void PlantDependants::SetSourceCheck(Check check)
{
    g_sourceCheck = std::move(check);
}

void PlantDependants::SetInventoryCheck(Check check)
{
    g_inventoryCheck = std::move(check);
}

bool PlantDependants::HasSources(int plantKey)
{
    return g_sourceCheck && g_sourceCheck(plantKey);
}

bool PlantDependants::HasInventory(int plantKey)
{
    return g_inventoryCheck && g_inventoryCheck(plantKey);
}
