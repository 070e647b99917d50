#pragma once

#include <functional>

// Whether a plant has sources or inventory, as the plant module asks before
// a delete and the plant window asks for its buttons. The plant-source and
// inventory modules are built on the plant module; each installs its
// CheckForDependants here when it is created and removes it (an empty
// check) when it is destroyed. Until one is installed its answer is "none".
class PlantDependants {
public:
    using Check = std::function<bool(int plantKey)>;

    static void SetSourceCheck(Check check);
    static void SetInventoryCheck(Check check);

    static bool HasSources(int plantKey);
    static bool HasInventory(int plantKey);
};
