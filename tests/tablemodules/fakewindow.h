/*
 * Stands in for a real entity window in tests: calls from a module are stored in public fields
 * that the test reads afterwards, and queries are answered from values the test supplies.
 */
#pragma once

#include "data/ientitywindow.h"

#include <QStringList>
#include <optional>

namespace tablemodules {

// An open entity window as a module sees it, recording what the module
// asked of it.
class FakeWindow : public IEntityWindow {
public:
    explicit FakeWindow(const dataset::DataSource *navigatorSource = nullptr) : m_source(navigatorSource) {}

    const dataset::DataSource *NavigatorDataSource() const override { return m_source; }
    void ApplyNavigator(const NavigatorSetting &setting) override { navigator = setting; }
    void ShowStatusText(const QString &text) override { statusText = text; }
    void SetSearchBoxesEnabled(bool enabled) override { searchEnabled = enabled; }
    bool SearchBoxHasFocus() const override { return searchHasFocus; }
    void ClearSearchBoxes() override { ++searchClears; }
    // The grid is logged in the same list as the fields, so a test can check the order of all
    // focus requests.
    void FocusGrid() override { focused << QStringLiteral("<grid>"); }
    void FocusField(const QString &fieldName) override { focused << fieldName; }
    void FormButtonEvaluation() override { ++buttonEvaluations; }

    std::optional<NavigatorSetting> navigator;
    QString statusText;
    // Empty until the first call, which keeps "never asked" apart from "asked to disable".
    std::optional<bool> searchEnabled;
    // Set by the test, not by the module.
    bool searchHasFocus = false;
    int searchClears = 0;
    QStringList focused;
    int buttonEvaluations = 0;

private:
    const dataset::DataSource *m_source;
};

} // namespace tablemodules
