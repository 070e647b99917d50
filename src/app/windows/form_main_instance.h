#pragma once

class TForm_Main;

// The main window: the last start-up window, null before it is created and
// after it is gone.
extern TForm_Main *Form_Main;
