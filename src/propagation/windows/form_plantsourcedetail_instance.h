#pragma once

class TForm_PlantSourceDetail;

// The batch window while it exists (set once it has been created, cleared
// when it is released); nullptr otherwise.
extern TForm_PlantSourceDetail *Form_PlantSourceDetail;
