/*
 * Lays out and wires the parts shared by windows that move a total of class rows against one
 * inventory row. The constructor takes over controls the base form already made, gives them names
 * of its own, and adds the status frame, the grid footer and the Apply button around them.
 * Afterwards two signals, the grid laying out its columns and the class box being resized, lead to
 * the same layout step. Code holding only the interface can switch Apply, write the footer and
 * refresh the return button, while the click itself goes to the derived class.
 */
#include "inventory/windows/form_plantinventoryapply.h"

#include "data/datastrings.h"
#include "data/prompt.h"
#include "data/windows/classbox.h"
#include "data/windows/entitylayout.h"
#include "diagnostics/traceroutine.h"
#include "inventory/inventorystrings.h"
#include "inventory/windows/frame_plantinventorycommonstatus.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbgridfooter.h"
#include "platform/widgets/dbgridpicklistdelegate.h"
#include "platform/widgets/dbnavigator.h"
#include "platform/widgets/dbsearchbar.h"

#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QPushButton>

namespace {

using EntityLayout::BoxMargin;
using EntityLayout::BoxTitle;
constexpr int WindowWidth = 790;
constexpr int MinimumHeight = 590;
constexpr int ClientHeight = EntityLayout::ClientHeight(MinimumHeight);
constexpr int StatusHeight = 150;

} // namespace

TForm_PlantInventoryApply::TForm_PlantInventoryApply(TTableModule &module, EntityFormDeclaration declaration,
                                                     const QString &plantName, const QString &applyHint,
                                                     QWidget *owner)
    : TEntityForm(module, std::move(declaration), owner)
{
    // Read through Declaration() because the parameter has already been moved into the base class
    // and may be empty here.
    setWindowTitle(Declaration().caption + InventoryStrings::CaptionJoin() + plantName);
    setMinimumSize(WindowWidth, MinimumHeight);
    // Minimum and maximum width are both 790, so dragging or maximising the window can only change
    // its height.
    setMaximumWidth(WindowWidth);
    resize(WindowWidth, MinimumHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    // These members are second names for the base form's own buttons, not new ones; a change made
    // through either pointer shows in both.
    HelpBtn = BitBtn_Help;
    HelpBtn->setObjectName(QStringLiteral("HelpBtn"));
    CloseBtn = BitBtn_Close;
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));

    TFrame_PlantInventoryCommonStatus1 = new TFrame_PlantInventoryCommonStatus(ClientArea());
    TFrame_PlantInventoryCommonStatus1->setGeometry(BoxMargin, BoxMargin, WindowWidth - 2 * BoxMargin, StatusHeight);

    GroupBox_Class = GroupBox_List;
    GroupBox_Class->setObjectName(QStringLiteral("GroupBox_Class"));
    // The box starts below the status frame with a margin on each side of it: with a margin of 8,
    // for example, that is 8 + 150 + 8 = 166.
    const int classTop = BoxMargin + StatusHeight + BoxMargin;
    GroupBox_Class->setGeometry(BoxMargin, classTop, WindowWidth - 2 * BoxMargin, ClientHeight - classTop - BoxMargin);
    // Rows are entered in the list; the module asks its own delete
    // question, so the grid asks none.
    wwDBGrid->setEditInPlace(true);
    wwDBGrid->confirm = nullptr;
    GridFooter = new widgets::DBGridFooter(wwDBGrid, GroupBox_Class);
    GridFooter->setObjectName(Declaration().gridName + QStringLiteral("Footer"));

    BitBtn_Apply = new QPushButton(InventoryStrings::ApplyCaption());
    BitBtn_Apply->setObjectName(QStringLiteral("BitBtn_Apply"));
    BitBtn_Apply->setToolTip(applyHint);
    // Apply starts disabled and stays so until EnableApply(true) is called.
    BitBtn_Apply->setEnabled(false);
    // The lambda calls the pure virtual handler at click time, so it reaches the derived window's
    // version.
    connect(BitBtn_Apply, &QPushButton::clicked, this, [this] { BitBtn_ApplyClick(); });
    AddBottomButton(BitBtn_Apply);
    DBNavigator1->setVisibleButtons({widgets::DBNavigator::Insert, widgets::DBNavigator::Delete,
                                     widgets::DBNavigator::Edit, widgets::DBNavigator::Post,
                                     widgets::DBNavigator::Cancel});

    // The pop-up menu's items do nothing here.
    NotePad1 = PopupMenu1->addAction(DataStrings::NotePadItem());
    NotePad1->setObjectName(QStringLiteral("NotePad1"));
    connect(NotePad1, &QAction::triggered, this, [this] { NotePad1Click(); });
    Calendar1 = PopupMenu1->addAction(DataStrings::CalendarItem());
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    connect(Calendar1, &QAction::triggered, this, [this] { Calendar1Click(); });

    // The status frame shows the inventory row the window works on.
    TFrame_PlantInventoryCommonStatus1->PopulateFields();
    // Connected last, when the grid, the footer and the class box that the layout works on are all
    // in place.
    connect(wwDBGrid, &widgets::DBGrid::columnsLaidOut, this, [this] { LayoutClassBox(); });
}

widgets::DBGridPickListDelegate *TForm_PlantInventoryApply::NewPickList(const QString &name, const QString &section)
{
    return ClassBox::NewPickList(*wwDBGrid, name, section);
}

// Dereferences the footer and the search bar, so it may run only after the constructor has made
// the footer.
void TForm_PlantInventoryApply::FormPositioning()
{
    diagnostics::TraceRoutine t(objectName() + QStringLiteral(".FormPositioning"));
    ClassBox::FitToColumns(*GroupBox_Class, *wwDBGrid, *GridFooter, *SearchBar, WindowWidth);
}

void TForm_PlantInventoryApply::LayoutClassBox()
{
    // The class box gets its geometry before the footer is created, so a layout request may come
    // while GridFooter is still null; it is then skipped.
    if (GridFooter)
        ClassBox::Layout(*GroupBox_Class, *wwDBGrid, *GridFooter, *SearchBar);
}

// A resize of the class box is handled here alone and does not reach the base filter. Returning
// false still lets the box process the event itself; all other events go to the base class.
bool TForm_PlantInventoryApply::eventFilter(QObject *watched, QEvent *event)
{
    // The class box lays out its grid, footer and search boxes itself.
    if (watched == GroupBox_Class && event->type() == QEvent::Resize) {
        LayoutClassBox();
        return false;
    }
    return TEntityForm::eventFilter(watched, event);
}

// Replaces the base handling without calling it, and does nothing until the form reports Ready().
void TForm_PlantInventoryApply::FormResize()
{
    // The boxes keep their places; the navigator stays centred.
    if (Ready())
        CentreNavigator();
}

void TForm_PlantInventoryApply::EnableApply(bool enabled)
{
    BitBtn_Apply->setEnabled(enabled);
}

void TForm_PlantInventoryApply::ShowFooter(const QString &fieldName, const QString &text)
{
    GridFooter->setText(fieldName, text);
}

// The order matters: the row is read again first, the return button is then set against the fresh
// values, and the message comes last so that the user reads it beside the current figures.
void TForm_PlantInventoryApply::ShowApplyRefused(const QString &message)
{
    TFrame_PlantInventoryCommonStatus1->PopulateFields();
    TFrame_PlantInventoryCommonStatus1->EnableReturnToInventory();
    Prompt::Error(message);
}

void TForm_PlantInventoryApply::RefreshReturnToInventory()
{
    TFrame_PlantInventoryCommonStatus1->EnableReturnToInventory();
}

// The grid is tried first; a field it has no column to focus for falls back to the base form's own
// search for a control.
void TForm_PlantInventoryApply::FocusField(const QString &fieldName)
{
    if (!wwDBGrid->focusColumn(fieldName))
        TEntityForm::FocusField(fieldName);
}

void TForm_PlantInventoryApply::NotePad1Click()
{
    diagnostics::TraceRoutine t(objectName() + QStringLiteral(".NotePad1Click"));
}

void TForm_PlantInventoryApply::Calendar1Click()
{
    diagnostics::TraceRoutine t(objectName() + QStringLiteral(".Calendar1Click"));
}
