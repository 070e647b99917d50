/*
 * Fetches decisions about navigator buttons and status text from the global database module and
 * puts them on a window's controls. SetNavigatorButtons derives a row count from the navigator's
 * own data source, asks the module for a setting and hands it to ApplyNavigatorSetting. Calls to
 * the module go through Database(), which throws when the module does not exist.
 */
#include "ui/windows/databasecontrols.h"

#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/statusbar.h"

namespace {

TDataModule_Database &Database()
{
    if (!DataModule_Database)
        throw core::Exception(QStringLiteral("The database module does not exist"));
    return *DataModule_Database;
}

} // namespace

namespace DatabaseControls {

void ApplyNavigatorSetting(widgets::DBNavigator &navigator, const NavigatorSetting &setting)
{
    using W = widgets::DBNavigator;
    navigator.setVisible(setting.Visible);
    // Without a button set only the navigator's visibility changes; its buttons stay as they were.
    if (!setting.Buttons)
        return;
    const struct {
        NavigatorButton from;
        W::Button to;
    } map[] = {
        {NavigatorButton::Insert, W::Insert}, {NavigatorButton::Delete, W::Delete}, {NavigatorButton::Edit, W::Edit},
        {NavigatorButton::Post, W::Post},     {NavigatorButton::Cancel, W::Cancel}, {NavigatorButton::First, W::First},
        {NavigatorButton::Prior, W::Prior},   {NavigatorButton::Next, W::Next},     {NavigatorButton::Last, W::Last},
    };
    for (const auto &m : map)
        navigator.setButtonVisible(m.to, setting.Buttons->testFlag(m.from));
}

void SetNavigatorButtons(widgets::DBNavigator &navigator, int state, int mode)
{
    const dataset::DataSource *source = navigator.dataSource();
    const dataset::ClientDataSet *set = source ? source->dataSet() : nullptr;
    // A missing data source, a missing dataset and a closed one count as 0 rows; recordCount() is
    // asked only of an open dataset.
    const int rows = set && set->isActive() ? set->recordCount() : 0;
    ApplyNavigatorSetting(navigator, Database().CommonSetNavigatorButtons(state, rows, mode));
}

void SetStatusMessage(widgets::StatusBar &statusBar, int state)
{
    const QString text = Database().CommonSetStatusMessage(state);
    statusBar.setPanelText(DataStrings::StatusPanelName(), QString());
    statusBar.setPanelText(DataStrings::StatusPanelName(), text);
}

} // namespace DatabaseControls
