#pragma once

#include "global/screencodescope.h"
#include "data/ientitywindow.h"
#include "ui/windows/dialogparts.h"

#include <QDialog>
#include <QFlags>
#include <QIcon>
#include <QList>
#include <QRect>
#include <QVector>
#include <functional>
#include <memory>

class QAction;
class QGroupBox;
class QMenu;
class QPushButton;
class TFrame_ApplicationStatusBar;
class TTableModule;

namespace dataset {
class ClientDataSet;
class Field;
class StateLink;
} // namespace dataset

namespace widgets {
class DBGrid;
class DBNavigator;
class DBSearchBar;
class DBSearchEdit;
} // namespace widgets

// An incremental-search box under one grid column.
struct EntitySearchColumn {
    QString field{};
    QString name{};   // the box's object name ("wwIncrementalSearch_BotanicalName")
    QString hint{};   // empty: the box's own
};

enum class EntityPopupItem : unsigned {
    NotePad = 1u << 0,
    Calculator = 1u << 1,
    Calendar = 1u << 2,
};
Q_DECLARE_FLAGS(EntityPopupItems, EntityPopupItem)
Q_DECLARE_OPERATORS_FOR_FLAGS(EntityPopupItems)

// What a window states about itself; the rest is the common pattern.
struct EntityFormDeclaration {
    QString name{};           // object name and INI section ("Form_Vendor")
    QString caption{};        // "Vendor"
    int screenCode = 0;       // ActiveScreenCode while the window exists
    int helpContext = 0;
    int navigatorMode = 0;    // of the navigator settings
    QString gridName{};       // "wwDBGrid_Vendor"
    QString listCaption{};    // title of the list's group box
    bool titleSorting = true; // titles are buttons that sort, with sort marks
    // A clicked column is remembered by its field name in capitals, so the
    // sort follows the column whatever case the data store names it in.
    bool sortColumnInCapitals = false;
    // The remembered sort column at creation (as a title click remembers
    // it); empty: the module's key column in capitals.
    QString initialSortColumn{};
    bool showTitles = true;
    // Grid columns in order; empty: the module's grid columns.
    QStringList gridFields{};
    QVector<EntitySearchColumn> searchColumns{};
    // The field whose control takes the focus after a navigator click.
    QString firstEditField{};
    // Items of the window's pop-up menu; each opens its window through
    // CommonPopupDisplay.
    EntityPopupItems popupItems{};
};

// The modal window of one table module: a list grid with title sorting and
// search boxes in a group box, the window's own group boxes, a bottom panel
// with the navigator (centred), the window's buttons, Help and Close, the
// status-bar frame and a pop-up menu.
//
// A derived window passes its module and declaration to this constructor,
// builds its own controls (group boxes in ClientArea() placed for the
// window's minimum height, buttons through AddBottomButton, detail modules
// through AddDetailModule) and calls FormCreate() as the last statement of
// its constructor. The window code is set before anything of the derived
// window exists and put back when the window is destroyed.
//
// While the window is open (from the end of FormCreate until it closes) the
// module knows it as its IEntityWindow and keeps the navigator, status text
// and search boxes in step with the dataset's state.
class TEntityForm : public QDialog, public IEntityWindow {
    Q_OBJECT
public:
    ~TEntityForm() override;

    TTableModule &Module() const { return m_module; }
    const EntityFormDeclaration &Declaration() const { return m_declaration; }

    // The remembered title sort: the column as the dataset names it and the
    // direction (1 or -1).
    const QString &SortColumn() const { return m_sortColumn; }
    int SortDirection() const { return m_sortDirection; }
    // The title sort as it stands before the first title click.
    void SetSortState(const QString &column, int direction)
    {
        m_sortColumn = column;
        m_sortDirection = direction;
    }

    // The title images of the data grids: 0 ascending, 1 ascending while
    // editing, 2 descending, 3 descending while editing.
    static QList<QIcon> ImageList_ForData();

    // Opens a help context; the default opens the page
    // HelpFolder + "VERDANTA/" + <context> + ".html" (the contents page for
    // context 0) in the desktop's browser and raises when there is none. An
    // empty opener restores the default.
    using HelpOpener = std::function<void(int context)>;
    static void SetHelpOpener(HelpOpener opener);
    // Opens the help context through the installed opener (windows that are
    // not entity windows use it too).
    static void OpenHelp(int context);

    // Where group boxes go when the window is `extraHeight` pixels taller
    // than its minimum: each box grows by half the extra (a half pixel
    // dropped), and a box that lay below another (overlapping it
    // horizontally) moves to stay 8 pixels below the lowest of those.
    // Nothing changes for a negative extra.
    static QVector<QRect> GroupBoxesAfterResize(const QVector<QRect> &base, int extraHeight);

    // ---- IEntityWindow
    int NavigatorMode() const override;
    const dataset::DataSource *NavigatorDataSource() const override;
    void ApplyNavigator(const NavigatorSetting &setting) override;
    void ShowStatusText(const QString &text) override;
    void SetSearchBoxesEnabled(bool enabled) override;
    bool SearchBoxHasFocus() const override;
    void ClearSearchBoxes() override;
    void FocusGrid() override;
    void FocusField(const QString &fieldName) override;

    // The controls every entity window has.
    QGroupBox *GroupBox_List = nullptr;
    widgets::DBGrid *wwDBGrid = nullptr;
    widgets::DBSearchBar *SearchBar = nullptr;
    QWidget *Panel_Bottom = nullptr;
    widgets::DBNavigator *DBNavigator1 = nullptr;
    QPushButton *BitBtn_Help = nullptr;
    QPushButton *BitBtn_Close = nullptr;
    QPushButton *BitBtn_ClearDebugWindow = nullptr;
    // Shown while the connection to the server is lost or changes of the
    // window wait for it.
    QPushButton *BitBtn_Reconnect = nullptr;
    TFrame_ApplicationStatusBar *TFrame_ApplicationStatusBar1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *NotePad1 = nullptr;
    QAction *Calculator1 = nullptr;
    QAction *Calendar1 = nullptr;

    QList<widgets::DBSearchEdit *> SearchBoxes() const;
    widgets::DBSearchEdit *SearchBox(const QString &fieldName) const;

protected:
    TEntityForm(TTableModule &module, EntityFormDeclaration declaration, QWidget *parent = nullptr);

    // The area above the bottom panel; group boxes are placed in it by
    // geometry (the list's box included).
    QWidget *ClientArea() const { return m_clientArea; }
    // A push button in the bottom panel, left of Help and Close, in the
    // order added.
    void AddBottomButton(QPushButton *button);
    // A module whose dataset the window opens after its own module's and
    // closes before it; details close in the order added.
    void AddDetailModule(TTableModule &module);
    // A dataset the window opened itself rather than through
    // TEntityForm::OpenDataSets: it closes with the window's (CloseDataSets)
    // and its pending changes count as the window's.
    void OpenedDataSet(TTableModule &module);

    // Creation: help context, placement, title images, datasets opened,
    // controls bound, layout, initial sort, Clear Debug Window button; then
    // the module is told about the window. Called once, by the most derived
    // constructor.
    void FormCreate();

    // ---- Hooks with the common behaviour; a window overrides what its own
    // rules change.
    // The rows the list grid and the navigator show: by default the
    // module's dataset; a window over an in-memory copy names the copy.
    virtual dataset::ClientDataSet &ListDataSet() const;
    virtual dataset::DataSource &ListDataSource() const;
    // Opens the module's dataset, then the details' in the order added.
    virtual void OpenDataSets();
    // Closes the details' datasets in the order added, then those the
    // window opened itself (OpenedDataSet) in the order opened, then the
    // module's.
    virtual void CloseDataSets();
    // Binds the grid, the navigator and the search boxes (and whatever the
    // window binds at creation).
    virtual void DataSourceAssignment();
    // Sizes the list grid to its columns, centred in its box, with the
    // search boxes under it.
    virtual void FormPositioning();
    // First activation: navigator and status text for the dataset's state,
    // caption + " Information" in the main panel, BindEditFields, button
    // evaluation, focus to the grid.
    virtual void FormActivate();
    // Edit controls whose data field is bound at first activation.
    virtual void BindEditFields() {}
    // The resize rule of GroupBoxesAfterResize on the boxes as recorded at
    // creation, with the navigator centred in its panel.
    virtual void FormResize();

    // The group boxes the resize rule moves: the client area's, as placed
    // at creation.
    const QVector<QGroupBox *> &ResizedGroupBoxes() const { return m_groupBoxes; }
    const QVector<QRect> &BaseGroupBoxGeometry() const { return m_baseGeometry; }
    bool Ready() const { return m_ready; }

    // For windows whose boxes grow by thirds: once the window is ready the
    // navigator is centred; then, when the window is at least its minimum
    // height, `third` is a third of the height above it (rounded, halves to
    // even) and the result true.
    bool ExtraHeightThird(int &third);
    // The rule of those windows: each box of `stack` (group boxes the
    // resize rule moves, top to bottom) grows by a third of the extra
    // height and lies 8 pixels below the one before. False while the rule
    // does not apply (ExtraHeightThird).
    bool StackByThirds(const QVector<QGroupBox *> &stack);

    // Shows the window modally with `instance` pointing at it while it is
    // shown, however the showing ends.
    template <typename Window>
    static void ExecWithInstance(Window &window, Window *&instance)
    {
        DialogParts::ExecWithInstance(window, instance);
    }

    // Handlers.
    void wwDBGridTitleButtonClick(dataset::Field &field);
    void DBNavigator1BeforeAction();
    void DBNavigator1AfterAction();
    void DBNavigator1Click();
    void BitBtn_HelpClick();
    void BitBtn_ClearDebugWindowClick();
    // Connects again and applies the window's changes kept pending; says so
    // when the server still cannot be reached.
    void BitBtn_ReconnectClick();
    // The red notice in the status bar and BitBtn_Reconnect, by the
    // connection's state and the changes the window's datasets keep
    // pending.
    void UpdateConnectionStatus();
    void ShowConnectionStatus();
    void wwIncrementalSearchAfterSearch(widgets::DBSearchEdit &box);
    // Title marks for the current index and state; none while the window
    // is not the active window.
    virtual void UpdateTitleImages();
    // The marks of one grid: image 0 over the column of `data`'s ascending
    // sort index, 2 of its descending one, the next image while a row is
    // edited; none when not `active`.
    static void ShowSortTitleImages(widgets::DBGrid &grid, const dataset::ClientDataSet &data, bool active);
    // Enabled boxes take the window colour, disabled ones the button face.
    void SetSearchColor(widgets::DBSearchEdit &box);
    void CentreNavigator();

    void done(int result) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:

    void BuildControls();
    void LayoutListBox();
    // Close query and close; false when the window stays open.
    bool FormCloseQuery();
    void FormClose();
    QString TraceName(const QString &routine) const;

    // First, so the code is set before anything else of the window exists
    // and put back after everything else is gone.
    ScreenCodeScope m_screenCode;
    TTableModule &m_module;
    EntityFormDeclaration m_declaration;
    QList<TTableModule *> m_details;
    QList<TTableModule *> m_opened;   // datasets this window opened and has not closed
    std::unique_ptr<dataset::StateLink> m_stateLink;
    QWidget *m_clientArea = nullptr;
    QWidget *m_leftButtons = nullptr;
    QVector<QGroupBox *> m_groupBoxes;
    QVector<QRect> m_baseGeometry;
    QString m_sortColumn;
    int m_sortDirection = 1;
    bool m_created = false;
    bool m_ready = false;
    bool m_statusRecheck = false;   // a second look once the current event is done
    bool m_activated = false;   // the first activation has run
    bool m_closed = false;
    int m_connectionWatcher = 0;  // of the database module; 0: none
};
