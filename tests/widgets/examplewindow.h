#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"

#include <QWidget>
#include <functional>
#include <memory>

namespace widgets {
class DBCheckBox;
class DBComboBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBNavigator;
class DBRadioGroup;
class DBRichEdit;
class DBSearchBar;
class StatusBar;
} // namespace widgets

// A small data-entry window over an in-memory table of 20 items, wired the
// way the program's entity windows wire the controls: a grid with title
// sorting over "X1<FIELD>"/"X-1<FIELD>" indexes, a search box under each
// column, a navigator, bound edits and a status bar that follows the
// dataset's state.
class ExampleWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExampleWindow(QWidget *parent = nullptr);
    ~ExampleWindow() override;

    dataset::ClientDataSet &dataSet() { return *m_dataSet; }
    dataset::DataSource &dataSource() { return *m_source; }

    // The title click of the window: the same column again reverses the
    // direction, another column keeps it.
    void sortBy(const QString &fieldName);
    const QString &sortField() const { return m_sortField; }
    int sortDirection() const { return m_sortDirection; }

    widgets::DBGrid *grid;
    widgets::DBSearchBar *searchBar;
    widgets::DBNavigator *navigator;
    widgets::DBEdit *codeEdit;
    widgets::DBEdit *nameEdit;
    widgets::DBComboBox *categoryCombo;
    widgets::DBEdit *priceEdit;
    widgets::DBDateEdit *plantedEdit;
    widgets::DBCheckBox *activeCheck;
    widgets::DBRadioGroup *sizeGroup;
    widgets::DBRichEdit *noteEdit;
    widgets::StatusBar *statusBar;
    QStringList titleClicks;   // field names, as the grid reported them
    // Asked when the window closes with a pending edit, as the program's
    // windows ask: true saves it (a refused save keeps the window open),
    // false drops it.
    std::function<bool()> askSave;

    static const QStringList categories;
    static const QString priceMask;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildDataSet();
    void showState();
    void showTitleImages();

    std::unique_ptr<dataset::ClientDataSet> m_dataSet;
    std::unique_ptr<dataset::DataSource> m_source;
    QString m_sortField = QStringLiteral("CODE");
    int m_sortDirection = 1;
};
