#pragma once

#include <functional>

// Whether a plant has sources or inventory, as the plant module asks before
// a delete and the plant window asks for its buttons. Until a plant-source
// or inventory module installs a CheckForDependants of its own, the answer
// is read from the stored rows: a PLANT_SOURCE or PLANT_INVENTORY row with
// the plant's key, in the server's tables or the briefcase files alike.
// Installing an empty check goes back to reading the rows.
class PlantDependants {
public:
    using Check = std::function<bool(int plantKey)>;

    static void SetSourceCheck(Check check);
    static void SetInventoryCheck(Check check);

    static bool HasSources(int plantKey);
    static bool HasInventory(int plantKey);
};
