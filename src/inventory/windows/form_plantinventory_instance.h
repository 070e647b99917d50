#pragma once

class TForm_PlantInventory;

// The inventory window while it is open (set once it has been created,
// cleared when it is released); nullptr otherwise.
extern TForm_PlantInventory *Form_PlantInventory;
