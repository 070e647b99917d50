#pragma once

#include "platform/dataset/clientdataset.h"

#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QTableView>
#include <functional>

namespace dataset {
class DataSource;
class Field;
} // namespace dataset

namespace widgets {

class DBGridDelegate;
class DBGridFixedColumns;
class DBGridModel;

// A data-aware grid: the rows of a data source's dataset (DBGridModel) with
// the dataset's current record kept in step with the view both ways.
// Columns show the fields' display labels, each as wide as its display
// width in characters of the grid's font (and at least its title).
//
// Titles: with title buttons on, a click on a title calls onTitleButtonClick
// with the column's field; the window decides the order and shows it with
// setTitleImage. Titles are white on a dark ground while the dataset is in
// edit or insert.
//
// Read-only unless editInPlace is on; then cells edit through delegates
// (per column: picture mask, pick list, lookup, or any delegate), the first
// change puts the dataset into edit, Insert inserts, Ctrl+Delete deletes
// after confirmation and Escape cancels (when keyboardInsertDelete is on).
// Errors of the dataset (refused edits, failed posts) in the user's input go
// to the error report (handlererrors.h); a refused entry keeps its editor
// open on what was typed.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget *parent = nullptr);
    ~DBGrid() override;

    DBGridModel *gridModel() const { return m_model; }
    dataset::DataSource *dataSource() const;
    void setDataSource(dataset::DataSource *source);
    dataset::ClientDataSet *activeDataSet() const;   // nullptr while closed

    // ---- editing
    bool editInPlace() const { return m_editInPlace; }
    void setEditInPlace(bool on);
    bool keyboardInsertDelete() const { return m_keyboardInsertDelete; }
    void setKeyboardInsertDelete(bool on) { m_keyboardInsertDelete = on; }
    // Asked before a keyboard delete; the default asks "Delete record?".
    std::function<bool(QWidget *parent, const QString &question)> confirm;

    // ---- titles
    bool showTitles() const;
    void setShowTitles(bool on);
    bool showIndicator() const;
    void setShowIndicator(bool on);
    bool titleButtons() const { return m_titleButtons; }
    void setTitleButtons(bool on);
    std::function<void(dataset::Field &field)> onTitleButtonClick;
    void setTitleImages(const QList<QIcon> &images);
    void setTitleImage(const QString &fieldName, int image);   // -1: none
    int titleImage(const QString &fieldName) const;
    void clearTitleImages();

    // ---- columns
    // Explicit columns by field name; empty: the dataset's visible fields.
    void setColumnFields(const QStringList &names);
    int columnOfField(const QString &fieldName) const;   // -1 when not shown
    // Puts the focus on the field's cell of the current row; false when the
    // field has no column. An editor open on that cell keeps the focus and
    // what is typed in it.
    bool focusColumn(const QString &fieldName);
    dataset::Field *columnField(int column) const;
    // Pixels for a field's display width (and its title, with room for a
    // title image when title buttons are on).
    int columnWidthFor(const dataset::Field &field) const;
    // In-cell editors per field (kept over resets and column changes).
    void setColumnPictureMask(const QString &fieldName, const QString &mask);
    QString columnPictureMask(const QString &fieldName) const;
    void setColumnPickList(const QString &fieldName, const QStringList &items, bool sorted = false);
    void setColumnDelegate(const QString &fieldName, QAbstractItemDelegate *delegate);   // nullptr: the default
    // A column shown for reading only: no cell of it opens an editor (the
    // program still writes its field).
    void setColumnReadOnly(const QString &fieldName, bool readOnly = true);
    QAbstractItemDelegate *columnDelegate(const QString &fieldName) const;
    // The width that shows every column without a horizontal scroll bar,
    // with room for the vertical one.
    int fittingWidth() const;
    // The narrowest width at which each column can be scrolled whole into
    // sight, with room for the vertical scroll bar.
    int scrollingWidth() const;
    // The first `count` columns stay in sight while the others scroll
    // sideways (0: every column scrolls), as long as the room beside them
    // holds the widest of the others; with less room every column scrolls.
    int fixedColumns() const { return m_fixedColumns; }
    void setFixedColumns(int count);

    // ---- multi-row selection
    bool multiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    void selectAllRows();
    void clearRowSelection();
    QList<int> selectedRows() const;                    // view rows, ascending
    // The selected rows' bookmarks, in view order, read without moving the
    // dataset.
    QVector<dataset::Bookmark> selectedBookmarks();

    // Where the clicked row is after a pending edit was posted or cancelled:
    // `row` as counted before, with the edited record at `editRow`
    // (inserted when `inserted`), `rowsBefore`/`rowsAfter` the view's row
    // counts and `editRowAfter` the record's view row after a post.
    static int rowAfterPendingEdit(int row, int editRow, bool inserted, int rowsBefore, int rowsAfter,
                                   int editRowAfter);

signals:
    // The columns or their widths changed; search boxes follow.
    void columnsLaidOut();

protected:
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void resizeEvent(QResizeEvent *event) override;
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    // Writes the editor's change; a refusal (a value the field does not
    // take) is reported after the view has finished, and the close that
    // follows it leaves the editor open.
    void commitData(QWidget *editor) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class DBGridTitleHeader;
    friend class DBGridFixedColumns;
    int fixedColumnsWidth() const;
    void layoutFixedColumns();
    void titleClicked(int section);
    void modelWasReset();
    void syncCurrentFromDataSet();
    // The view works out a click's selection from where the mouse was
    // pressed; scrolling in between would select the row that moved under
    // the mouse. So the scroll a click causes waits for the release.
    void handlePress(const std::function<void()> &press);
    void scrollAfterPress();
    void selectCurrent();
    QItemSelectionModel::SelectionFlags currentSelectionFlags() const;
    void moveDataSetTo(int row);
    // Writes the editor's change and raises its refusal.
    void commitEditor(QWidget *editor);
    bool isClosedEditor(const QWidget *editor) const;
    void commitOpenEditor();
    void closeOpenEditor();
    void applyColumnDelegates();
    void applyColumnWidths(bool force);
    void applySelectionMode();
    bool confirmDelete();

    DBGridModel *m_model;
    DBGridDelegate *m_defaultDelegate;
    DBGridFixedColumns *m_fixedView = nullptr;
    int m_fixedColumns = 0;
    QHash<QString, QPointer<QAbstractItemDelegate>> m_columnDelegates;   // upper-case field name
    QList<int> m_delegatedColumns;
    QStringList m_columnSignature;   // names, labels and widths the column widths were made for
    bool m_editInPlace = false;
    bool m_keyboardInsertDelete = true;
    bool m_titleButtons = false;
    bool m_multiSelect = false;
    bool m_syncing = false;
    bool m_resetting = false;
    bool m_pressing = false;
    bool m_scrollAfterPress = false;
    int m_column = 0;   // the cell column the user was in, kept over resets
    QPointer<QWidget> m_refusedEditor;   // open, its last commit refused
    QList<QPointer<QWidget>> m_closedEditors;   // closed, not yet deleted
};

} // namespace widgets
