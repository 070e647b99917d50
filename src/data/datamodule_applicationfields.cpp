/*
 * Reads, edits and copies the entries of one table, grouped by section. DataSetOpen records the
 * section in m_section, and the later steps depend on it: the column caption, the section written
 * into new rows and the wording of refusals. PopulateList opens, reads and closes the same dataset
 * that a window may show, so it also replaces the remembered section. DataSetSaveServer copies a
 * file into the server's table in one transaction and raises m_copying meanwhile, which turns off
 * the defaults and checks made before a post.
 */
#include "data/datamodule_applicationfields.h"

#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/ientitywindow.h"
#include "data/tablestrings.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/xmlpacket.h"

// The constructor does not set this pointer; whoever creates the instance has to assign it.
TDataModule_APPLICATIONFIELDS *DataModule_APPLICATIONFIELDS = nullptr;

// The three members are references to the base class's own objects, so a change through either
// name reaches the same dataset.
TDataModule_APPLICATIONFIELDS::TDataModule_APPLICATIONFIELDS(TDataModule_Database *database)
    : TTableModule({.table = QStringLiteral("APPLICATION_FIELDS"),
                    .framework = true,
                    .keyTextField = TableStrings::EntryField()},
                   database),
      DataSetProvider_ApplicationFields(DataSetProvider()),
      ClientDataSet_ApplicationFields(ClientDataSet()),
      DataSource_ApplicationFields(DataSource())
{
}

// Only the section is converted to upper case, so the mark itself must be in upper case to match.
bool TDataModule_APPLICATIONFIELDS::IsControlSection(const QString &section)
{
    return section.toUpper().contains(TableStrings::ControlSectionMark());
}

QString TDataModule_APPLICATIONFIELDS::EntryCaption(const QString &section)
{
    return IsControlSection(section) ? TableStrings::CaptionValue() : TableStrings::CaptionField();
}

bool TDataModule_APPLICATIONFIELDS::DataSetOpen(const QString &section)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    Closing = false;
    // Set before the open, because the after-open handler picks the entry caption from it. It
    // keeps the new section even when the open fails.
    m_section = section;
    try {
        OpenKeyed(TableStrings::SectionField(), section, TableStrings::SelectSection(),
                  TableStrings::SectionIndexFields(), TableStrings::ApplicationFieldsCommandText());
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void TDataModule_APPLICATIONFIELDS::PopulateList(const QString &section)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateList")) + TableStrings::PopulateListBegin() + section
                                + TableStrings::PopulateListEnd());
    // Emptied before the open, so a failed open leaves an empty list and not the previous
    // section's entries.
    StringList_ApplicationFields.clear();
    dataset::ClientDataSet &ds = ClientDataSet_ApplicationFields;
    if (DataSetOpen(section)) {
        for (ds.first(); !ds.eof(); ds.next())
            StringList_ApplicationFields.append(ds.fieldByName(TableStrings::EntryField())->asString());
    }
    DataSetClose();
    TraceLine(QString(7, QLatin1Char(' ')) + QString::number(StringList_ApplicationFields.size())
              + TableStrings::AddedToList() + section);
}

void TDataModule_APPLICATIONFIELDS::DataSetSaveServer()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetSaveServer")));
    // The file is opened before the transaction begins, so a file that cannot be opened ends the
    // copy with nothing to roll back.
    dataset::ClientDataSet source(QStringLiteral("cdsTemp"));
    source.setFileName(GetXMLTableName());
    source.open();
    dataset::ClientDataSet &target = ClientDataSet_ApplicationFields;
    if (!DataSetOpen(QString())) {
        // Open again outside the error-swallowing open, so the reason reaches the caller.
        Closing = false;
        Database().OpenClientDataSet(target, TableName());
    }

    TraceLine(TableStrings::ServerCds());
    for (const auto &field : target.fields())
        TraceLine(field->fieldName() + QStringLiteral("  ") + QString::number(field->index()));
    TraceLine(TableStrings::TempCds());
    for (const auto &field : source.fields())
        TraceLine(field->fieldName() + QStringLiteral("  ") + QString::number(field->index()));

    // One unit: either every row reaches the server or none does.
    Database().BeginWork();
    m_copying = true;
    try {
        for (source.first(); !source.eof(); source.next()) {
            target.insert();
            for (const auto &field : target.fields()) {
                // Fields are matched by name, not position, so the two field orders may differ. A
                // target field the file lacks is not assigned.
                dataset::Field *from = source.findField(field->fieldName());
                if (!from)
                    continue;
                // Follows the row being copied, so that a duplicate-key message raised for it uses
                // the caption of that row's section.
                if (field->fieldName().compare(TableStrings::SectionField(), Qt::CaseInsensitive) == 0)
                    m_section = from->asString();
                field->setValue(from->value());
                TraceLine(field->fieldName() + TableStrings::ValueIs() + field->displayText());
            }
            target.post();
            // A refusal is read from this count and turned into an exception, so that the handler
            // below also takes back the rows posted before it.
            if (LastApplyErrors() > 0)
                throw core::Exception(QStringLiteral("The server refused an application field row"));
        }
        m_copying = false;
        Database().CommitWork();
    } catch (...) {
        // Must be cleared on failure too, or later posts by the user would skip the defaults and
        // the blank check.
        m_copying = false;
        try {
            if (target.state() == dataset::dsInsert)
                target.cancel();
            Database().RollbackWork();
        } catch (...) {
        }
        DataSetClose();
        throw;
    }
    DataSetClose();
    source.close();
}

void TDataModule_APPLICATIONFIELDS::SetCommonSettings(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("SetCommonSettings")));
    // Compares addresses: the window's buttons and status text change only while its navigator is
    // bound to this module's data source.
    if (m_window && m_window->NavigatorDataSource() == &DataSource_ApplicationFields) {
        TraceLine(TableStrings::ControlsUsed());
        const int state = dataSet.state();
        // A closed dataset counts as 0 rows and is not asked for its record count.
        const int rows = dataSet.isActive() ? dataSet.recordCount() : 0;
        m_window->ApplyNavigator(Database().CommonSetNavigatorButtons(state, rows, 0));
        m_window->ShowStatusText(Database().CommonSetStatusMessage(state));
    } else {
        TraceLine(TableStrings::ControlsNotUsed());
    }
}

void TDataModule_APPLICATIONFIELDS::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutine t(HandlerTraceName(QStringLiteral("AfterOpen")));
    if (!WindowShowsTable())
        return;
    // Comes first, since hiding the fields after the next line would hide the entry column again.
    Database().SetFieldVisible(dataSet, false);
    dataSet.fieldByName(TableStrings::EntryField())->setVisible(true);
    Database().SetFieldDisplayName(dataSet, TableStrings::SequenceField(), TableStrings::CaptionSequence());
    Database().SetFieldDisplayName(dataSet, TableStrings::EntryField(), EntryCaption(m_section));
}

void TDataModule_APPLICATIONFIELDS::ClientDataSetBeforePost(dataset::ClientDataSet &dataSet)
{
    diagnostics::TraceRoutineAlways t(HandlerTraceName(QStringLiteral("BeforePost")));
    // Copied rows keep their own section, sequence and other values; the code below would
    // overwrite them with the defaults for a new row.
    if (m_copying)
        return;
    dataset::Field *entry = dataSet.fieldByName(TableStrings::EntryField());
    // Only new rows get these values; an edited row keeps what it has stored.
    if (dataSet.state() == dataset::dsInsert) {
        dataSet.fieldByName(TableStrings::SectionField())->setAsString(m_section);
        dataSet.fieldByName(TableStrings::RequiredField())->setAsInteger(0);
        dataSet.fieldByName(TableStrings::DataTypeField())->setAsString(TableStrings::DataTypeString());
        dataSet.fieldByName(TableStrings::SequenceField())->setAsInteger(0);
    }
    // An entry edited to blanks would name a field or offer a value of
    // nothing; it is refused as a new one is.
    const QString trimmed = entry->asString().trimmed();
    // Assigned only when trimming changes something: " Red " is stored as "Red", while "Red" is
    // left untouched. An entry of three spaces becomes empty and is refused below.
    if (trimmed != entry->asString())
        entry->setAsString(trimmed);
    if (entry->asString().isEmpty()) {
        // The focus moves before the exception, which stops the post and leaves this handler.
        if (m_window)
            m_window->FocusField(TableStrings::EntryField());
        throw core::Exception(DataStrings::CannotBeBlank().arg(EntryCaption(m_section)));
    }
}

// The caption is put in lower case to stand inside the sentence, so "Value" appears as "value".
QString TDataModule_APPLICATIONFIELDS::DuplicateKeyMessage(dataset::ClientDataSet &) const
{
    return TableStrings::AlreadyPresent().arg(EntryCaption(m_section).toLower());
}
