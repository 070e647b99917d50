/*
 * Answers whether a plant has sources or inventory, from an installed check if there is one and
 * otherwise from the stored rows.
 */
#include "plants/plantdependants.h"

#include "data/tablerows.h"

namespace {
// Both are empty at start; an empty std::function tests false, which selects the row lookup.
PlantDependants::Check g_sourceCheck;
PlantDependants::Check g_inventoryCheck;

bool HasRows(const QString &table, int plantKey)
{
    return TableRows::Exist(table, QStringLiteral("plant_key"), plantKey);
}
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
    return g_sourceCheck ? g_sourceCheck(plantKey) : HasRows(QStringLiteral("PLANT_SOURCE"), plantKey);
}

bool PlantDependants::HasInventory(int plantKey)
{
    return g_inventoryCheck ? g_inventoryCheck(plantKey) : HasRows(QStringLiteral("PLANT_INVENTORY"), plantKey);
}
