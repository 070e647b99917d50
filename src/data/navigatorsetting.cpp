/*
 * Chooses the navigator's buttons and visibility from dataset state, row count and mode, keeping
 * nothing between calls.
 */
#include "data/navigatorsetting.h"

NavigatorSetting NavigatorSetting::For(int state, int rowCount, int mode)
{
    using B = NavigatorButton;
    NavigatorSetting setting;
    switch (state) {
    case 1:
        if (rowCount > 0) {
            if (mode == 0)
                setting.Buttons = B::Insert | B::Delete | B::Edit;
            else if (mode == 1)
                setting.Buttons = B::Delete | B::Edit;
            else
                setting.Buttons = NavigatorButtons(B::Edit);
        } else if (mode == 1) {
            // An empty set is not the same as no set: it clears the buttons, whereas the default
            // case leaves them alone.
            setting.Buttons = NavigatorButtons();
            setting.Visible = false;
        } else {
            setting.Buttons = NavigatorButtons(B::Insert);
        }
        break;
    case 2:
    case 3:
        setting.Buttons = B::Post | B::Cancel;
        break;
    default:
        break;
    }
    return setting;
}
