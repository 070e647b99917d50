/*
 * Shows the notes as a grid of identifications with a rich-text editor below, both fed by the
 * notes data module. NotesDeclaration tells TEntityForm what to build; the constructor then
 * renames and places the inherited widgets, adds the editor and the print button, and calls
 * FormCreate last. DataSourceAssignment binds the editor to the note field and so must not run
 * before the editor exists. DataModule_APPLICATIONNOTES has to be created before Execute is
 * called, or the window cannot be built.
 */
#include "app/windows/form_applicationnotes.h"

#include "app/datamodule_applicationnotes.h"
#include "global/applicationglobal.h"
#include "data/windows/entitylayout.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"
#include "platform/widgets/dbgrid.h"
#include "platform/widgets/dbrichedit.h"
#include "platform/widgets/dbsearchedit.h"

#include <QGroupBox>
#include <QPushButton>
#include <QApplication>
#include <QVBoxLayout>
#include <memory>

TForm_ApplicationNotes *Form_ApplicationNotes = nullptr;

namespace {

constexpr int WindowWidth = 796;
constexpr int MinimumHeight = 590;
constexpr int HelpContextNotes = 1010;
constexpr int ListBoxHeight = 200;

EntityFormDeclaration NotesDeclaration()
{
    EntityFormDeclaration d;
    d.name = QStringLiteral("Form_ApplicationNotes");
    d.caption = QStringLiteral("Application Notes");
    d.screenCode = ApplicationGlobal::ScreenCodeNotes;
    d.helpContext = HelpContextNotes;
    d.gridName = QStringLiteral("wwDBGrid_NoteId");
    d.listCaption = QStringLiteral("Note Identification");
    d.titleSorting = false;
    d.showTitles = false;
    // The column given here is the key by which DataSourceAssignment later asks SearchBox for the
    // edit control, so both places must use the same field.
    d.searchColumns = {{TDataModule_APPLICATIONNOTES::KeyField(), QStringLiteral("wwIncrementalSearch_Id"),
                        QStringLiteral("Search for a Note Identification")}};
    d.popupItems = EntityPopupItem::Calendar;
    return d;
}

// Turns a missing module into an exception instead of a null dereference. The constructor calls it
// in its base initialiser, so the failure comes before any part of the window is built.
TDataModule_APPLICATIONNOTES &RequiredNotes()
{
    if (!DataModule_APPLICATIONNOTES)
        throw core::Exception(QStringLiteral("The notes module does not exist"));
    return *DataModule_APPLICATIONNOTES;
}

} // namespace

TForm_ApplicationNotes::TForm_ApplicationNotes(QWidget *parent)
    : TEntityForm(RequiredNotes(), NotesDeclaration(), parent)
{
    setMinimumSize(WindowWidth, MinimumHeight);
    setMaximumWidth(WindowWidth);
    resize(WindowWidth, MinimumHeight);
    // The base constructor has already made these widgets; here they only get the object names
    // this window uses.
    BitBtn_Help->setObjectName(QStringLiteral("HelpBtn"));
    BitBtn_Close->setObjectName(QStringLiteral("CloseBtn"));
    GroupBox_List->setObjectName(QStringLiteral("GroupBox_NoteId"));
    // Identifications are typed into their grid.
    wwDBGrid->setEditInPlace(true);

    using namespace EntityLayout;
    // With a BoxMargin of 8, for example, inner would be 796 - 16 = 780, and notesTop further down
    // 8 + 200 + 8 = 216.
    const int inner = WindowWidth - 2 * BoxMargin;
    GroupBox_List->setGeometry(BoxMargin, BoxMargin, inner, ListBoxHeight);
    GroupBox_Notes = new QGroupBox(QStringLiteral("Notes"), ClientArea());
    GroupBox_Notes->setObjectName(QStringLiteral("GroupBox_Notes"));
    const int notesTop = BoxMargin + ListBoxHeight + BoxMargin;
    // The notes box takes the height left at the minimum window size, less one margin at the
    // bottom.
    GroupBox_Notes->setGeometry(BoxMargin, notesTop, inner, ClientHeight(MinimumHeight) - notesTop - BoxMargin);
    wwDBRichEdit_Note = new widgets::DBRichEdit(GroupBox_Notes);
    wwDBRichEdit_Note->setObjectName(QStringLiteral("wwDBRichEdit_Note"));
    wwDBRichEdit_Note->setToolTip(QStringLiteral("Edit Rich Text"));
    wwDBRichEdit_Note->setEditInPlace(true);
    // The editor fills its box as the box grows with the window.
    auto *notesLayout = new QVBoxLayout(GroupBox_Notes);
    notesLayout->setContentsMargins(GridMargin, BoxTitle, GridMargin, GridMargin);
    notesLayout->addWidget(wwDBRichEdit_Note);

    PrintBtn = new QPushButton(QStringLiteral("&Print"));
    PrintBtn->setObjectName(QStringLiteral("PrintBtn"));
    PrintBtn->setToolTip(QStringLiteral("Print note"));
    connect(PrintBtn, &QPushButton::clicked, this, &TForm_ApplicationNotes::PrintBtnClick);
    AddBottomButton(PrintBtn);
    // Stands last because virtual calls made from here reach the overrides of this class, which
    // they would not do from the base constructor, and because DataSourceAssignment uses the
    // editor made above.
    FormCreate();
}

TForm_ApplicationNotes::~TForm_ApplicationNotes() = default;

void TForm_ApplicationNotes::Execute()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_ApplicationNotes.Execute"));
    // Owned by the unique_ptr, so the window goes when Execute returns or throws, even if it has a
    // parent.
    auto window = std::make_unique<TForm_ApplicationNotes>(QApplication::activeWindow());
    ExecWithInstance(*window, Form_ApplicationNotes);
}

void TForm_ApplicationNotes::DataSourceAssignment()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_ApplicationNotes.DataSourceAssignment"));
    // The base assignment runs first; the name, the binding and the search box below build on the
    // widgets it has dealt with.
    TEntityForm::DataSourceAssignment();
    wwDBGrid->setObjectName(QStringLiteral("wwDBGrid_NoteId"));
    wwDBRichEdit_Note->bind(&RequiredNotes().DataSource_ApplicationNotes, TDataModule_APPLICATIONNOTES::NoteField());
    // The result may be null, so the search option is set only when a box was found.
    wwIncrementalSearch_Id = SearchBox(TDataModule_APPLICATIONNOTES::KeyField());
    if (wwIncrementalSearch_Id)
        wwIncrementalSearch_Id->setCaseInsensitive(true);
}

void TForm_ApplicationNotes::FormActivate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_ApplicationNotes.FormActivate"));
    TEntityForm::FormActivate();
}

void TForm_ApplicationNotes::FocusField(const QString &fieldName)
{
    // The grid gets the first try, since identifications are edited there; when it does not take
    // the field, the base class looks for another control.
    if (!wwDBGrid->focusColumn(fieldName))
        TEntityForm::FocusField(fieldName);
}

void TForm_ApplicationNotes::PrintBtnClick()
{
    // Printing a note is not offered; the button only leaves its trace.
    diagnostics::TraceRoutine t(QStringLiteral("TForm_ApplicationNotes.PrintBtnClick"));
}
