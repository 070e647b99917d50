#pragma once

#include "data/navigatorsetting.h"

class QWidget;

namespace widgets {
class DBNavigator;
class StatusBar;
} // namespace widgets

// What the database services decide about a window's navigator and status
// bar, applied to the window's controls.
namespace DatabaseControls {

// Shows or hides the navigator and, when the setting names a button set,
// makes exactly those buttons visible.
void ApplyNavigatorSetting(widgets::DBNavigator &navigator, const NavigatorSetting &setting);
// DataModule_Database->CommonSetNavigatorButtons for the navigator's
// dataset (its row count; none while closed) and the window's mode, applied.
void SetNavigatorButtons(widgets::DBNavigator &navigator, int state, int mode);
// DataModule_Database->CommonSetStatusMessage for the state, written into
// the status bar's panel "Panel_Status_SecondaryText" (emptied first).
void SetStatusMessage(widgets::StatusBar &statusBar, int state);

} // namespace DatabaseControls
