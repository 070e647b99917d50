#pragma once

#include "data/windows/entityform.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbnavigator.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <QToolButton>

// What a user does with an entity window's grids and navigator, for the
// window tests.
namespace testsupport {

inline void ClickNavigator(TEntityForm &w, widgets::DBNavigator::Button button)
{
    QToolButton *b = w.DBNavigator1->button(button);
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
    QTest::qWaitFor([&] { return grid->indexWidget(cell) != nullptr; });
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
