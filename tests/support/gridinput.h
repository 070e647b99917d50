#pragma once

#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QStringList>
#include <QTest>
#include <QToolButton>

// A user's hand on a window's navigator, its data grid and the grid's
// drop-down lists, for the window tests.
namespace testsupport {

// Clicks a navigator button, which must be shown and enabled.
inline void ClickNavigatorButton(widgets::DBNavigator *navigator, widgets::DBNavigator::Button button)
{
    QToolButton *b = navigator->button(button);
    QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(widgets::DBNavigator::hint(button)));
    QTest::mouseClick(b, Qt::LeftButton);
}

inline QModelIndex CurrentRowCell(widgets::DBGrid *grid, const QString &field)
{
    return grid->model()->index(grid->currentIndex().row(), grid->columnOfField(field));
}

// Clicks the cell of the current row and opens its editor with F2; a click
// into the cell that was current already opens it by itself, a moment
// later (a double click could still follow).
inline QWidget *OpenCellEditor(widgets::DBGrid *grid, const QString &field)
{
    const QModelIndex cell = CurrentRowCell(grid, field);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    QTest::keyClick(grid, Qt::Key_F2);
    if (!QTest::qWaitFor([&] { return grid->indexWidget(cell) != nullptr; }))
        return nullptr;
    return grid->indexWidget(cell);
}

inline QStringList ComboItems(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemText(i);
    return out;
}

// Opens the drop-down of the cell's list and clicks the item.
inline void ChooseFromList(QComboBox *combo, const QString &item)
{
    const int row = combo->findText(item);
    QVERIFY2(row >= 0, qPrintable(item));
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    const QRect rect = view->visualRect(view->model()->index(row, combo->modelColumn()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QCOMPARE(combo->currentText(), item);
}

// Clicks the title of the field's column.
inline void ClickGridTitle(widgets::DBGrid *grid, const QString &field)
{
    QHeaderView *titles = grid->horizontalHeader();
    const int column = grid->columnOfField(field);
    QVERIFY2(column >= 0, qPrintable(field));
    const QPoint at(titles->sectionViewportPosition(column) + titles->sectionSize(column) / 2, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, at);
}

// The texts the grid shows in the field's column, of the first `rows` rows
// (every row for -1).
inline QStringList GridTexts(widgets::DBGrid *grid, const QString &field, int rows = -1)
{
    QStringList out;
    const int column = grid->columnOfField(field);
    const int count = rows < 0 ? grid->model()->rowCount() : rows;
    for (int row = 0; row < count; ++row)
        out << grid->model()->index(row, column).data().toString();
    return out;
}

} // namespace testsupport
