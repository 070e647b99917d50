#pragma once

class TForm_PlantSource;

// The plant source window while it exists (set once it has been created,
// cleared when it is released); nullptr otherwise.
extern TForm_PlantSource *Form_PlantSource;
