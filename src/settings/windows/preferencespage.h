#pragma once

#include "data/ientitywindow.h"

#include <QFrame>
#include <QList>

class QGroupBox;
class TForm_Preferences;
class TTableModule;

namespace dataset {
class ClientDataSet;
}

namespace widgets {
class DBGrid;
}

// A page of the Preferences window: a frame created by its registered
// class name while its tree leaf is chosen. It opens its tables, tells
// their modules about itself as their window (so the navigator and status
// text of the window follow its edited dataset, and captions and focus go
// where they belong), and closes them when it goes.
//
// The page is made by the window in steps: constructed (controls bound to
// the modules' data sources), named and placed, then OpenTables and
// FinishPage once the window knows it as its current page, so every
// setting the modules make from the start reaches it.
class TPreferencesPage : public QFrame, public IEntityWindow {
    Q_OBJECT
public:
    explicit TPreferencesPage(QWidget *parent);
    ~TPreferencesPage() override;

    // The module whose dataset the navigator edits.
    virtual TTableModule &EditedModule() const = 0;
    // The navigator asks before a delete (the module asks nothing itself).
    virtual bool ConfirmDeletes() const { return false; }
    // Opens the page's tables in order.
    virtual void OpenTables();
    // Closes them (the page's own order).
    virtual void CloseTables();
    // The page's settings once its tables are open: navigator and status.
    virtual void FinishPage();
    // Around a navigator button's action: after it, whether it acted or
    // failed (what was set up before is undone).
    virtual void BeforeNavigatorAction() {}
    virtual void AfterNavigatorAction() {}
    // After a navigator button acted (not when its action failed: the
    // focus stays where the failure put it, on the value to correct).
    virtual void NavigatorClicked() {}

    // ---- IEntityWindow
    int NavigatorMode() const override { return 0; }
    const dataset::DataSource *NavigatorDataSource() const override;
    void ApplyNavigator(const NavigatorSetting &setting) override;
    void ShowStatusText(const QString &text) override;
    void SetSearchBoxesEnabled(bool) override {}
    bool SearchBoxHasFocus() const override { return false; }
    void ClearSearchBoxes() override {}
    void FocusGrid() override;
    void FocusField(const QString &fieldName) override;

    // The tables the page opened, in the order opened.
    const QList<TTableModule *> &OpenedModules() const { return m_opened; }

    // The grid the navigator's dataset shows.
    widgets::DBGrid *wwDBGrid_Framed = nullptr;

protected:
    TForm_Preferences *Window() const;
    // A group box with a grid bound to `source`, showing `fields` (empty:
    // the dataset's visible fields).
    static widgets::DBGrid *NewGrid(const QString &name, QGroupBox *box);
    // The grids of the page, upper first, each fitted to its columns once
    // and centred in its box.
    void LayoutGrids(const QList<widgets::DBGrid *> &grids, int top, int heightLess);
    // The tables the page opened, in the order opened.
    QList<TTableModule *> m_opened;
};

// Registers the 26 page classes under their class names; once, at start-up
// (later calls do nothing).
void RegisterPreferencePages();
