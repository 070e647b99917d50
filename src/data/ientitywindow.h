#pragma once

#include "data/ifieldfocus.h"
#include "data/navigatorsetting.h"

#include <QString>

namespace dataset {
class DataSource;
}

// An open window that shows a table module's data, as the module sees it.
// The module is told about it while the window is open (SetWindow) and
// forgets it when the window closes; "while the window is open" in the
// module's rules means exactly that.
class IEntityWindow : public IFieldFocus {
public:
    // The navigator mode of the navigator settings (0 for most windows).
    virtual int NavigatorMode() const { return 0; }
    // The data source the window's navigator is bound to.
    virtual const dataset::DataSource *NavigatorDataSource() const = 0;
    virtual void ApplyNavigator(const NavigatorSetting &setting) = 0;
    // The status bar's panel "Panel_Status_SecondaryText" (emptied first).
    virtual void ShowStatusText(const QString &text) = 0;

    // Enabled boxes have the window colour, disabled ones the button-face
    // colour.
    virtual void SetSearchBoxesEnabled(bool enabled) = 0;
    virtual bool SearchBoxHasFocus() const = 0;
    virtual void ClearSearchBoxes() = 0;

    virtual void FocusGrid() = 0;
    // The window's own button rules (FormButtonEvaluation).
    virtual void FormButtonEvaluation() {}
};
