#include "platform/widgets/dbgrid.h"

#include "platform/dataset/datasource.h"
#include "platform/widgets/busycursor.h"
#include "platform/widgets/dbgriddelegate.h"
#include "platform/widgets/dbgridmodel.h"
#include "platform/widgets/dbgridpicklistdelegate.h"
#include "platform/widgets/handlererrors.h"

#include <algorithm>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <utility>

namespace widgets {

using dataset::ClientDataSet;
using dataset::Field;

// Title clicks reach the grid after the header has finished its own mouse
// handling, so a window's sort (which may raise) runs outside Qt's code.
class DBGridTitleHeader : public QHeaderView {
public:
    explicit DBGridTitleHeader(DBGrid *grid) : QHeaderView(Qt::Horizontal, grid), m_grid(grid)
    {
        connect(this, &QHeaderView::sectionClicked, this, [this](int section) { m_clicked = section; });
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        m_clicked = -1;
        QHeaderView::mouseReleaseEvent(event);
        const int section = std::exchange(m_clicked, -1);
        if (section >= 0)
            m_grid->titleClicked(section);
    }

private:
    DBGrid *m_grid;
    int m_clicked = -1;
};

// The grid's leading columns drawn again over the left of its cells, where
// they stay while the rest scrolls sideways. It shares the grid's model and
// selection, so a click in it makes that cell the grid's current one; the
// grid keeps the focus and does the editing.
class DBGridFixedColumns : public QTableView {
public:
    explicit DBGridFixedColumns(DBGrid *grid) : QTableView(grid), m_grid(grid)
    {
        setObjectName(QStringLiteral("FixedColumns"));
        setModel(grid->model());
        setSelectionModel(grid->selectionModel());
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollMode(grid->verticalScrollMode());
        setWordWrap(false);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setDefaultAlignment(grid->horizontalHeader()->defaultAlignment());
        connect(horizontalHeader(), &QHeaderView::sectionClicked, grid, [grid](int section) {
            if (grid->titleButtons())
                grid->titleClicked(section);
        });
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
        connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
        connect(this, &QAbstractItemView::pressed, grid, [grid] { grid->setFocus(Qt::MouseFocusReason); });
        connect(this, &QAbstractItemView::doubleClicked, grid, [grid](const QModelIndex &index) {
            emit grid->doubleClicked(index);
        });
    }

    // Columns, widths, rows and looks as the grid has them now.
    void follow()
    {
        const int count = m_grid->fixedColumns();
        setItemDelegate(m_grid->itemDelegate());
        for (int c = 0; c < model()->columnCount(); ++c) {
            setColumnHidden(c, c >= count || m_grid->isColumnHidden(c));
            if (c < count) {
                setColumnWidth(c, m_grid->columnWidth(c));
                setItemDelegateForColumn(c, m_grid->itemDelegateForColumn(c));
            }
        }
        verticalHeader()->setDefaultSectionSize(m_grid->verticalHeader()->defaultSectionSize());
        horizontalHeader()->setVisible(m_grid->showTitles());
        horizontalHeader()->setFixedHeight(m_grid->horizontalHeader()->height());
        horizontalHeader()->setSectionsClickable(m_grid->titleButtons());
        setSelectionMode(m_grid->selectionMode());
        setSelectionBehavior(m_grid->selectionBehavior());
        setFont(m_grid->font());
        setPalette(m_grid->palette());
        setEnabled(m_grid->isEnabled());
        verticalScrollBar()->setValue(m_grid->verticalScrollBar()->value());
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_grid->handlePress([&] { QTableView::mousePressEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QTableView::mouseReleaseEvent(event);
        m_grid->scrollAfterPress();
    }
    // The delegates it shares with the grid tell it of the grid's editors
    // too; it has none of its own.
    void commitData(QWidget *) override {}
    void closeEditor(QWidget *, QAbstractItemDelegate::EndEditHint) override {}

private:
    DBGrid *m_grid;
};

DBGrid::DBGrid(QWidget *parent)
    : QTableView(parent), m_model(new DBGridModel(this)), m_defaultDelegate(new DBGridDelegate(this))
{
    setModel(m_model);
    auto *titles = new DBGridTitleHeader(this);
    setHorizontalHeader(titles);
    titles->setSectionsClickable(false);
    titles->setHighlightSections(false);
    titles->setSectionsMovable(false);
    titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setMinimumSectionSize(12);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setFixedWidth(16);
    verticalHeader()->setHighlightSections(false);
    setItemDelegate(m_defaultDelegate);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    applySelectionMode();

    confirm = [](QWidget *parent, const QString &question) {
        return QMessageBox::question(parent, parent ? parent->window()->windowTitle() : QString(), question,
                                     QMessageBox::Ok | QMessageBox::Cancel)
            == QMessageBox::Ok;
    };

    // While the model starts again the view puts its current cell on the
    // first row by itself; that must not move the dataset, which keeps its
    // record (a post among equal sort keys would otherwise land elsewhere).
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        m_resetting = true;
        closeOpenEditor();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::modelWasReset);
    connect(m_model, &DBGridModel::currentRowChanged, this, &DBGrid::syncCurrentFromDataSet);
    connect(m_model, &DBGridModel::updateDataRequested, this, &DBGrid::commitOpenEditor);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DBGrid::columnsLaidOut);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this] { layoutFixedColumns(); });
}

DBGrid::~DBGrid() = default;

dataset::DataSource *DBGrid::dataSource() const
{
    return m_model->dataSource();
}

void DBGrid::setDataSource(dataset::DataSource *source)
{
    m_model->setDataSource(source);
}

ClientDataSet *DBGrid::activeDataSet() const
{
    return m_model->activeDataSet();
}

// ---- editing

void DBGrid::setEditInPlace(bool on)
{
    m_editInPlace = on;
    m_model->setEditable(on);
    setEditTriggers(on ? QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                             | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                       : QAbstractItemView::NoEditTriggers);
    applySelectionMode();
}

bool DBGrid::confirmDelete()
{
    return !confirm || confirm(this, QStringLiteral("Delete record?"));
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    ClientDataSet *ds = activeDataSet();
    if (ds && m_editInPlace && m_keyboardInsertDelete) {
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        if (event->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            RunReported([ds] { ds->insert(); });
            return;
        }
        if (event->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
            RunReported([this, ds] {
                if (ds->viewRow() >= 0 && confirmDelete())
                    ds->deleteRecord();
            });
            return;
        }
        if (event->key() == Qt::Key_Escape && (ds->state() == dataset::dsEdit || ds->state() == dataset::dsInsert)) {
            RunReported([ds] { ds->cancel(); });
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void DBGrid::commitOpenEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex()))
        commitEditor(editor);
}

void DBGrid::closeOpenEditor()
{
    // The view lets go of its editors when the rows start again, but through
    // the grid's default delegate: a column's own delegate went on watching
    // its editor, and when the editor lost the focus on its way out it wrote
    // from it and closed it in a view that no longer knew it. Closed here,
    // while its cell still exists, the editor goes through its own delegate,
    // and nothing typed into it is written into rows it was not opened on.
    if (state() != QAbstractItemView::EditingState)
        return;
    m_refusedEditor = nullptr;
    if (QWidget *editor = indexWidget(currentIndex()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void DBGrid::commitEditor(QWidget *editor)
{
    QTableView::commitData(editor);
    if (std::exception_ptr failure = DBGridDelegate::takeCommitFailure())
        std::rethrow_exception(failure);
}

bool DBGrid::isClosedEditor(const QWidget *editor) const
{
    return std::any_of(m_closedEditors.cbegin(), m_closedEditors.cend(),
                       [editor](const QPointer<QWidget> &closed) { return closed == editor; });
}

void DBGrid::commitData(QWidget *editor)
{
    // Enter has the delegate end its entry by a queued call; a click on
    // another cell before that call arrives has ended the entry already.
    if (isClosedEditor(editor))
        return;
    m_refusedEditor = nullptr;
    if (!RunReported([&] { commitEditor(editor); }))
        m_refusedEditor = editor;
}

void DBGrid::mousePressEvent(QMouseEvent *event)
{
    // The click whose focus change had the entry refused goes no further:
    // the user corrects the entry first (the view would write it again for
    // the cell clicked, and report it twice).
    if (m_refusedEditor && indexWidget(currentIndex()) == m_refusedEditor) {
        m_refusedEditor->setFocus(Qt::OtherFocusReason);
        event->accept();
        return;
    }
    handlePress([&] { QTableView::mousePressEvent(event); });
}

void DBGrid::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    scrollAfterPress();
}

void DBGrid::handlePress(const std::function<void()> &press)
{
    {
        QScopedValueRollback<bool> pressing(m_pressing, true);
        press();
    }
    // The release may never come here (a refusal's message box took it).
    if (m_scrollAfterPress)
        selectCurrent();
}

void DBGrid::scrollAfterPress()
{
    if (!std::exchange(m_scrollAfterPress, false))
        return;
    selectCurrent();
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

QItemSelectionModel::SelectionFlags DBGrid::currentSelectionFlags() const
{
    // Several selected rows stay as the user chose them.
    if (m_multiSelect)
        return QItemSelectionModel::NoUpdate;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    if (selectionBehavior() == QAbstractItemView::SelectRows)
        flags |= QItemSelectionModel::Rows;
    return flags;
}

void DBGrid::selectCurrent()
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && !m_multiSelect)
        selectionModel()->select(current, currentSelectionFlags());
}

// ---- titles

bool DBGrid::showTitles() const
{
    return !horizontalHeader()->isHidden();
}

void DBGrid::setShowTitles(bool on)
{
    horizontalHeader()->setVisible(on);
}

bool DBGrid::showIndicator() const
{
    return !verticalHeader()->isHidden();
}

void DBGrid::setShowIndicator(bool on)
{
    verticalHeader()->setVisible(on);
}

void DBGrid::setTitleButtons(bool on)
{
    m_titleButtons = on;
    horizontalHeader()->setSectionsClickable(on);
    applyColumnWidths(true);
    emit columnsLaidOut();
}

void DBGrid::titleClicked(int section)
{
    Field *field = columnField(section);
    if (m_titleButtons && field && onTitleButtonClick)
        RunReported([&] { onTitleButtonClick(*field); });
}

void DBGrid::setTitleImages(const QList<QIcon> &images)
{
    m_model->setTitleImages(images);
}

void DBGrid::setTitleImage(const QString &fieldName, int image)
{
    m_model->setTitleImage(fieldName, image);
}

int DBGrid::titleImage(const QString &fieldName) const
{
    return m_model->titleImage(fieldName);
}

void DBGrid::clearTitleImages()
{
    m_model->clearTitleImages();
}

// ---- columns

void DBGrid::setColumnFields(const QStringList &names)
{
    m_model->setColumnFields(names);
}

int DBGrid::columnOfField(const QString &fieldName) const
{
    return m_model->columnOfField(fieldName);
}

bool DBGrid::focusColumn(const QString &fieldName)
{
    const int column = columnOfField(fieldName);
    if (column < 0)
        return false;
    const QModelIndex current = currentIndex();
    // An editor open there keeps what it holds (the key that started the
    // edit may still be on its way into it): the focus goes to it.
    if (QWidget *editor = current.isValid() && current.column() == column ? indexWidget(current) : nullptr;
        editor && !isClosedEditor(editor)) {
        if (!editor->isAncestorOf(QApplication::focusWidget()) && editor != QApplication::focusWidget())
            editor->setFocus(Qt::OtherFocusReason);
        return true;
    }
    setFocus(Qt::OtherFocusReason);
    if (current.isValid() && current.column() != column)
        setCurrentIndex(current.siblingAtColumn(column));
    return true;
}

Field *DBGrid::columnField(int column) const
{
    return m_model->columnField(column);
}

namespace {

// The most characters a text the picture mask takes can have: every optional
// part filled in, a ';' standing for the character it makes literal.
int LongestMaskText(const QString &mask)
{
    int length = 0;
    for (int i = 0; i < mask.size(); ++i) {
        const QChar c = mask.at(i);
        if (c == QLatin1Char('[') || c == QLatin1Char(']'))
            continue;
        if (c == QLatin1Char(';'))
            ++i;
        ++length;
    }
    return length;
}

} // namespace

int DBGrid::columnWidthFor(const Field &field) const
{
    // A cell shows a value of the field's display width, or the longest the
    // column's mask lets the user type, whichever is wider, with the room
    // the style keeps on both sides of a cell's text and the grid line.
    const int chars = qMax(1, qMax(field.displayWidth(), LongestMaskText(columnPictureMask(field.fieldName()))));
    const QFontMetrics cells(font());
    const int textMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int data = qMax(chars * cells.horizontalAdvance(QLatin1Char('0')) + 8,
                          cells.horizontalAdvance(QString(chars, QLatin1Char('0'))) + 2 * textMargin + 2);

    // The title as the header's style lays it out, with room for a title
    // image when title buttons are on.
    const QHeaderView *header = horizontalHeader();
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Horizontal;
    option.text = field.displayLabel();
    option.fontMetrics = QFontMetrics(header->font());
    option.section = 1;
    int title = header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header).width();
    title = qMax(title, option.fontMetrics.horizontalAdvance(option.text) + 12);
    if (m_titleButtons)
        title += header->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, header)
            + header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    return qMax(data, title);
}

void DBGrid::applyColumnWidths(bool force)
{
    QStringList signature;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const Field *f = m_model->columnField(c);
        signature << f->fieldName() + QLatin1Char('|') + f->displayLabel() + QLatin1Char('|')
                         + QString::number(f->displayWidth()) + QLatin1Char('|') + columnPictureMask(f->fieldName());
    }
    if (!force && signature == m_columnSignature)
        return;
    m_columnSignature = signature;
    for (int c = 0; c < m_model->columnCount(); ++c)
        setColumnWidth(c, columnWidthFor(*m_model->columnField(c)));
}

void DBGrid::setColumnReadOnly(const QString &fieldName, bool readOnly)
{
    m_model->setColumnReadOnly(fieldName, readOnly);
}

void DBGrid::setColumnPictureMask(const QString &fieldName, const QString &mask)
{
    m_defaultDelegate->setPictureMask(fieldName, mask);
    for (const auto &delegate : std::as_const(m_columnDelegates))
        if (auto *d = qobject_cast<DBGridDelegate *>(delegate.data()))
            d->setPictureMask(fieldName, mask);
    const int column = columnOfField(fieldName);
    if (column >= 0 && m_model->columnField(column)) {
        setColumnWidth(column, columnWidthFor(*m_model->columnField(column)));
        emit columnsLaidOut();
    }
}

QString DBGrid::columnPictureMask(const QString &fieldName) const
{
    return m_defaultDelegate->pictureMask(fieldName);
}

void DBGrid::setColumnPickList(const QString &fieldName, const QStringList &items, bool sorted)
{
    auto *delegate = new DBGridPickListDelegate(items, this);
    delegate->setSorted(sorted);
    setColumnDelegate(fieldName, delegate);
}

void DBGrid::setColumnDelegate(const QString &fieldName, QAbstractItemDelegate *delegate)
{
    const QString key = fieldName.toUpper();
    QPointer<QAbstractItemDelegate> old = m_columnDelegates.value(key);
    if (delegate)
        m_columnDelegates.insert(key, delegate);
    else
        m_columnDelegates.remove(key);
    applyColumnDelegates();
    if (old && old != delegate && old->parent() == this)
        old->deleteLater();
}

QAbstractItemDelegate *DBGrid::columnDelegate(const QString &fieldName) const
{
    return m_columnDelegates.value(fieldName.toUpper()).data();
}

void DBGrid::applyColumnDelegates()
{
    for (int column : std::as_const(m_delegatedColumns))
        setItemDelegateForColumn(column, nullptr);
    m_delegatedColumns.clear();
    for (auto it = m_columnDelegates.cbegin(); it != m_columnDelegates.cend(); ++it) {
        const int column = m_model->columnOfField(it.key());
        if (column >= 0 && it.value()) {
            setItemDelegateForColumn(column, it.value());
            m_delegatedColumns.append(column);
        }
    }
}

int DBGrid::fittingWidth() const
{
    int width = 2 * frameWidth();
    if (showIndicator())
        width += verticalHeader()->width();
    for (int c = 0; c < m_model->columnCount(); ++c)
        width += columnWidth(c);
    if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += verticalScrollBar()->sizeHint().width();
    return width;
}

int DBGrid::scrollingWidth() const
{
    int widest = 0;
    int all = 0;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        widest = qMax(widest, columnWidth(c));
        all += columnWidth(c);
    }
    return fittingWidth() - all + widest;
}

void DBGrid::setFixedColumns(int count)
{
    m_fixedColumns = qMax(0, count);
    if (m_fixedColumns > 0 && !m_fixedView) {
        m_fixedView = new DBGridFixedColumns(this);
        viewport()->stackUnder(m_fixedView);
    }
    layoutFixedColumns();
}

int DBGrid::fixedColumnsWidth() const
{
    int width = 0;
    for (int c = 0; c < qMin(m_fixedColumns, m_model->columnCount()); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    return width;
}

void DBGrid::layoutFixedColumns()
{
    if (!m_fixedView)
        return;
    const int width = fixedColumnsWidth();
    // Only while the others scroll: a grid showing every column needs no
    // second drawing of its first ones.
    // Nor over an editor open in one of them.
    const bool editingFixed = state() == QAbstractItemView::EditingState && currentIndex().column() < m_fixedColumns;
    // Nor where a column beside them could never be seen whole.
    int widestBeside = 0;
    for (int c = m_fixedColumns; c < m_model->columnCount(); ++c)
        if (!isColumnHidden(c))
            widestBeside = qMax(widestBeside, columnWidth(c));
    const bool room = width + widestBeside <= viewport()->width();
    const bool shown =
        m_fixedColumns > 0 && width > 0 && horizontalScrollBar()->maximum() > 0 && !editingFixed && room;
    m_fixedView->setVisible(shown);
    if (!shown)
        return;
    m_fixedView->follow();
    const int titles = showTitles() ? horizontalHeader()->height() : 0;
    m_fixedView->setGeometry(viewport()->x(), frameWidth(), qMin(width, viewport()->width()),
                             viewport()->height() + titles);
    m_fixedView->raise();
}

bool DBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // A click on the current cell opens its editor only after the double-click
    // interval, in case it is the first half of a double-click; until then the
    // view refuses a key's edit and takes the key for a search, so the first
    // letters typed at once after the click were lost. A key opens the editor
    // at once instead: the view drops the pending open when the current cell
    // changes, which is what it is told here (it opens nothing for that).
    if (trigger == AnyKeyPressed || trigger == EditKeyPressed)
        QTableView::edit(index, CurrentChanged, nullptr);
    const bool started = QTableView::edit(index, trigger, event);
    if (started)
        layoutFixedColumns();
    return started;
}

void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (isClosedEditor(editor))
        return;
    // The close that follows a refused commit keeps the editor open on what
    // the user typed; only giving the entry up closes it then.
    if (editor == m_refusedEditor && hint != QAbstractItemDelegate::RevertModelCache)
        return;
    if (editor == m_refusedEditor)
        m_refusedEditor = nullptr;
    // A closed editor only waits to be deleted, and the focus leaves it
    // after the view has forgotten it (while the close gives the focus back
    // to the grid, or after the click elsewhere that closed it): an editable
    // list takes that for a choice of its text and would write it again,
    // from an editor the view no longer knows. What it held was written
    // before it was closed; nothing it emits from now on is heard.
    editor->blockSignals(true);
    m_closedEditors.removeAll(nullptr);
    m_closedEditors.append(editor);
    QTableView::closeEditor(editor, hint);
    layoutFixedColumns();
}

void DBGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    layoutFixedColumns();
}

void DBGrid::updateGeometries()
{
    QTableView::updateGeometries();
    layoutFixedColumns();
}

void DBGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    QTableView::scrollTo(index, hint);
    if (!m_fixedView || !m_fixedView->isVisible() || !index.isValid() || index.column() < m_fixedColumns)
        return;
    // A cell must not lie under the fixed columns.
    const int hidden = fixedColumnsWidth() - visualRect(index).left();
    if (hidden > 0)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hidden);
}

QModelIndex DBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex next = QTableView::moveCursor(cursorAction, modifiers);
    if (m_fixedView && m_fixedView->isVisible() && next.isValid() && next.column() < m_fixedColumns)
        horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    return next;
}

// ---- keeping the current record in step

void DBGrid::modelWasReset()
{
    m_resetting = false;
    applyColumnWidths(false);
    applyColumnDelegates();
    layoutFixedColumns();
    syncCurrentFromDataSet();
    emit columnsLaidOut();
}

void DBGrid::syncCurrentFromDataSet()
{
    const int row = m_model->currentRow();
    if (row < 0 || row >= m_model->rowCount() || m_model->columnCount() == 0)
        return;
    const QModelIndex current = currentIndex();
    int column = current.isValid() ? current.column() : m_column;
    if (column >= m_model->columnCount())
        column = 0;
    const QModelIndex target = m_model->index(row, column);
    if (current != target) {
        QScopedValueRollback<bool> guard(m_syncing, true);
        selectionModel()->setCurrentIndex(target, currentSelectionFlags());
    }
    if (m_pressing)
        m_scrollAfterPress = true;
    else
        scrollTo(target);
}

void DBGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (current.isValid())
        m_column = current.column();
    if (m_syncing || m_resetting || m_model->removingRow() || !current.isValid() || current.row() == previous.row())
        return;
    RunReported([&] { moveDataSetTo(current.row()); });
}

int DBGrid::rowAfterPendingEdit(int row, int editRow, bool inserted, int rowsBefore, int rowsAfter, int editRowAfter)
{
    if (editRow < 0)
        return row < rowsAfter ? row : -1;
    if (inserted && rowsAfter == rowsBefore - 1) {   // the new record was cancelled
        if (row == editRow)
            return -1;
        return row > editRow ? row - 1 : row;
    }
    if (rowsAfter == rowsBefore) {   // posted (perhaps to another place) or an edit cancelled
        if (row == editRow)
            return editRowAfter;
        const int without = row > editRow ? row - 1 : row;
        return without >= editRowAfter ? without + 1 : without;
    }
    return row < rowsAfter ? row : -1;
}

void DBGrid::moveDataSetTo(int row)
{
    ClientDataSet *ds = activeDataSet();
    if (!ds || row == ds->viewRow())
        return;
    try {
        const dataset::DataSetState state = ds->state();
        if (state == dataset::dsEdit || state == dataset::dsInsert) {
            // The post or cancel can move rows, so the clicked row is
            // counted again afterwards.
            const int editRow = ds->viewRow();
            const int rowsBefore = ds->viewRowCount();
            BusyCursor busy;
            ds->checkBrowseMode();
            row = rowAfterPendingEdit(row, editRow, state == dataset::dsInsert, rowsBefore, ds->viewRowCount(),
                                      ds->viewRow());
        }
        if (row >= 0 && row < ds->viewRowCount() && row != ds->viewRow())
            ds->moveToViewRow(row);
    } catch (...) {
        syncCurrentFromDataSet();
        throw;
    }
    syncCurrentFromDataSet();
}

// ---- selection

void DBGrid::setMultiSelect(bool on)
{
    m_multiSelect = on;
    applySelectionMode();
}

void DBGrid::applySelectionMode()
{
    if (m_multiSelect) {
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setSelectionBehavior(QAbstractItemView::SelectRows);
    } else {
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(m_editInPlace ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    }
}

void DBGrid::selectAllRows()
{
    selectAll();
    viewport()->update();
}

void DBGrid::clearRowSelection()
{
    clearSelection();
    viewport()->update();
}

QList<int> DBGrid::selectedRows() const
{
    QList<int> rows;
    const QModelIndexList selected = selectionModel()->selectedRows();
    for (const QModelIndex &index : selected)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

QVector<dataset::Bookmark> DBGrid::selectedBookmarks()
{
    // Read without moving the dataset, so no scroll events fire and an open
    // edit stays open.
    QVector<dataset::Bookmark> bookmarks;
    ClientDataSet *ds = activeDataSet();
    if (!ds)
        return bookmarks;
    for (int row : selectedRows()) {
        const dataset::Bookmark bookmark = ds->viewBookmark(row);
        if (bookmark.isValid())
            bookmarks.append(bookmark);
    }
    return bookmarks;
}

} // namespace widgets
