/*
 * Sets up the notes table on top of TTableModule, which does the general work from the description
 * passed to its constructor. Opening has a path of its own: with neither a connection nor a saved
 * file, an empty table is created locally, so notes can be entered all the same. The insert and
 * edit handlers steer the focus of an attached window, and post errors are traced before the base
 * class deals with them.
 */
#include "app/datamodule_applicationnotes.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/ientitywindow.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/exception.h"

#include <QFileInfo>

// Starts null, and the constructor does not set it.
TDataModule_APPLICATIONNOTES *DataModule_APPLICATIONNOTES = nullptr;

namespace {

// Used for the grid heading, the required-text entry and the duplicate message, which reads "This
// Note Identification already exists".
QString CaptionIdentification() { return QStringLiteral("Note Identification"); }
QString CaptionNotes() { return QStringLiteral("Notes"); }
constexpr int IdentificationWidth = 68;

} // namespace

TDataModule_APPLICATIONNOTES::TDataModule_APPLICATIONNOTES()
    : TTableModule({.table = QStringLiteral("APPLICATION_NOTES"),
                    .keyColumn = KeyField(),
                    .sortColumns = {KeyField()},
                    .screenCode = ApplicationGlobal::ScreenCodeNotes,
                    .gridColumns = {{.field = KeyField(), .caption = CaptionIdentification(),
                                     .width = IdentificationWidth}},
                    .requiredTexts = {{KeyField(), CaptionIdentification()}},
                    // A whole note goes with one click: asked first, as
                    // every other table does.
                    .deleteQuestion = QStringLiteral("Delete Note?"),
                    .duplicateMessage = QStringLiteral("This %1 already exists").arg(CaptionIdentification()),
                    .framework = true,
                    .keyTextField = KeyField()}),
      DataSetProvider_ApplicationNotes(DataSetProvider()),
      ClientDataSet_ApplicationNotes(ClientDataSet()),
      DataSource_ApplicationNotes(DataSource())
{
}

bool TDataModule_APPLICATIONNOTES::DataSetOpen()
{
    if (Connected() || QFileInfo::exists(GetXMLTableName())) {
        // The structure comes from the server or the file.
        if (!ClientDataSet().isActive())
            ClientDataSet().fieldDefs().clear();
        return TTableModule::DataSetOpen();
    }

    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    // This path bypasses the base class's open, so the flag is reset here.
    Closing = false;
    dataset::ClientDataSet &ds = ClientDataSet();
    // Closed first, then cleared: without the clearing, a second open would add both fields again.
    ds.close();
    ds.fieldDefs().clear();
    ds.fieldDefs().add(QStringLiteral("NOTE_KEY"), dataset::FieldType::String, 80, true);
    ds.fieldDefs().add(QStringLiteral("NOTE_BLOB"), dataset::FieldType::Memo);
    ds.setPrimaryKey({QStringLiteral("NOTE_KEY")});
    // The same path is tested at the top, so once a file exists there, later opens go through the
    // base class.
    ds.setFileName(GetXMLTableName());
    ds.setIndexName(SortIndexName(KeyField(), 1));
    ds.createDataSet();
    return true;
}

void TDataModule_APPLICATIONNOTES::ShowGridColumns(dataset::ClientDataSet &dataSet)
{
    // The base call comes first; the note field is not among the constructor's grid columns, so
    // its caption is added here.
    TTableModule::ShowGridColumns(dataSet);
    Database().SetFieldDisplayName(dataSet, NoteField(), CaptionNotes());
}

void TDataModule_APPLICATIONNOTES::ClientDataSetAfterInsert(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterInsert")));
    // Without a window, or with NavigatorAction unset, the focus stays where it is.
    if (m_window && NavigatorAction)
        m_window->FocusField(KeyField());
}

void TDataModule_APPLICATIONNOTES::ClientDataSetAfterEdit(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterEdit")));
    // Editing a note is writing it: the identification stays as it is.
    if (m_window && NavigatorAction)
        m_window->FocusField(NoteField());
}

void TDataModule_APPLICATIONNOTES::ClientDataSetPostError(dataset::ClientDataSet &dataSet, core::Exception &error,
                                                          dataset::DataAction &action)
{
    // Traced before the base handler runs, so the message is recorded whatever that handler does
    // with the error.
    TraceLine(QStringLiteral("e.message ******************") + error.message());
    TTableModule::ClientDataSetPostError(dataSet, error, action);
}
