#pragma once

class TForm_PlantSourceDetailGraduate;

// The graduation window while it is shown (set once it has been created,
// cleared when it is released); nullptr otherwise.
extern TForm_PlantSourceDetailGraduate *Form_PlantSourceDetailGraduate;
