#pragma once

class TForm_Plant;

// The plant window while it exists (set once it has been created, cleared
// when it is released); nullptr otherwise.
extern TForm_Plant *Form_Plant;
