#pragma once

#include <QString>

class TForm_PlantPrice;

// The plant price window while it exists (set once it has been created,
// cleared when it is released); nullptr otherwise.
extern TForm_PlantPrice *Form_PlantPrice;
// The price category of the plant the window was opened for.
extern QString FormPriceCategory;
