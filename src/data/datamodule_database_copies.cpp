// Field/value copies and reporting copies: the in-memory tables that stand
// between the user-field tables and their grids, and between the windows'
// datasets and the reports.
#include "data/datamodule_database.h"

#include "global/applicationglobal.h"
#include "data/datamodule_applicationfields.h"
#include "data/tablestrings.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/core/currency.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"

#include <exception>

namespace {

using dataset::ClientDataSet;
using dataset::FieldDef;
using dataset::FieldType;

QString FieldIdName() { return QStringLiteral("fieldid"); }
QString FieldValueName() { return QStringLiteral("fieldvalue"); }
QString ProxyIndexName() { return QStringLiteral("IndexField"); }
QString KindUser() { return QStringLiteral("User"); }
QString KindControl() { return QStringLiteral("Control"); }
QString CreateStructureFor() { return QStringLiteral("       Create structure for "); }
QString RemoveStructureFor() { return QStringLiteral("       Remove structure for "); }

// The decimals every money value of the engine carries.
constexpr int MoneyDecimals = 4;
// The scale 10000 is 10 to the fourth power, matching MoneyDecimals; changing one without the
// other stops the build.
static_assert(core::Currency::Scale == 10000, "money values carry four decimals");

// The error paths test this before cancelling, because an exception can arrive while a row is
// still pending or when none is.
bool Editing(const ClientDataSet &dataSet)
{
    return dataSet.state() == dataset::dsEdit || dataSet.state() == dataset::dsInsert;
}

// The reporting copy's definition of a source field. A size of 0 leaves
// the width to the type; money keeps its four decimals whatever the size.
FieldDef ReportFieldDef(const dataset::Field &source)
{
    FieldDef def;
    def.name = source.fieldName();
    def.type = source.dataType();
    def.required = source.isRequired();
    switch (def.type) {
    case FieldType::String:
        // The data size is one more than the declared size, so a text field declared with 10
        // characters gets 11 here.
        def.size = source.dataSize();
        break;
    case FieldType::Currency:
    case FieldType::BCD:
    case FieldType::FmtBCD:
        def.scale = MoneyDecimals;
        break;
    default:
        break;
    }
    return def;
}

// Both kinds of reporting copy are the engine's provider-less table.
void CreateIdenticalStructure(ClientDataSet &target, const ClientDataSet &source)
{
    TraceLine(CreateStructureFor() + source.name());
    // Added to a copy first, so a refused name leaves the table's definitions as they were.
    dataset::FieldDefs defs = target.fieldDefs();
    // The new definitions join those the target already has, which is why it must start with none:
    // leftovers would stay in the table, and a name present in both raises.
    for (const auto &field : source.fields())
        defs.add(ReportFieldDef(*field));
    target.fieldDefs() = defs;
    target.indexDefs().clear();
    if (!target.isActive())
        target.setIndexFieldNames(QString());   // no index selected either
    target.createDataSet();
}

} // namespace

void TDataModule_Database::CreateProxyStructure(dataset::ClientDataSet &proxy)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.CreateProxyStructure"));
    // The tag is the built flag. Any value other than 0 skips the build, so a caller must not use
    // the tag of a copy for something else.
    if (proxy.tag() != 0)
        return;
    // Set first: creating the table opens it, and its before-open handler
    // calls this routine again.
    proxy.setTag(1);
    try {
        proxy.fieldDefs().clear();
        // The widths are read only during the build. Widths measured later do not reach a copy
        // whose tag is already 1.
        proxy.fieldDefs().add(FieldIdName(), FieldType::String, ApplicationGlobal::dbpwUserFieldId, true);
        proxy.fieldDefs().add(FieldValueName(), FieldType::String, ApplicationGlobal::dbpwUserFieldValue, false);
        proxy.indexDefs().clear();
        proxy.indexDefs().add(ProxyIndexName(), FieldIdName());
        proxy.setIndexName(ProxyIndexName());
        proxy.createDataSet();
    } catch (...) {
        // Not built: the next open tries again.
        proxy.setTag(0);
        throw;
    }
}

// The first call for a name decides its row, since a later call finds it and returns without
// touching the value. After ("Color", "Red"), a call with ("COLOR", "") leaves the row as Color =
// Red.
void TDataModule_Database::PopulateProxyPropertiesByKey(dataset::ClientDataSet &proxy, const QString &kind,
                                                        const QString &fieldName, const QString &value)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.PopulateProxyPropertiesByKey"));
    Q_UNUSED(kind);
    if (proxy.locate(FieldIdName(), fieldName, {.caseInsensitive = true}))
        return;
    proxy.insert();
    try {
        proxy.fieldByName(FieldIdName())->setAsString(fieldName);
        proxy.fieldByName(FieldValueName())->setAsString(value);
        proxy.post();
    } catch (...) {
        // A refused value or post can leave the inserted row pending. It is cancelled so that the
        // copy keeps only complete rows, and the caller still gets the error.
        if (Editing(proxy))
            proxy.cancel();
        throw;
    }
}

// Two passes fill the copy, and their order matters: stored values go in first, so the empty rows
// for configured names cannot displace them. With Size = 5 stored and Size and Weight configured,
// the result is Size = 5 and an empty Weight.
void TDataModule_Database::CommonPopulateProxy(dataset::ClientDataSet &proxy, dataset::ClientDataSet &userValues,
                                               const QString &idColumn, const QString &valueColumn,
                                               const QString &section)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.CommonPopulateProxy"));
    TDataModule_APPLICATIONFIELDS *applicationFields = DataModule_APPLICATIONFIELDS;
    // Checked before the controls are disabled and the rows dropped, so this error leaves the copy
    // unchanged.
    if (!applicationFields)
        throw core::Exception(QStringLiteral("The application fields module must exist before the copies are filled"));

    proxy.disableControls();
    try {
        // Every row is replaced, so a row still being edited has nowhere to go.
        if (Editing(proxy))
            proxy.cancel();
        proxy.emptyDataSet();

        // Both fields are looked up once and then read the current row as the loop moves. The loop
        // leaves userValues past its last row; its position is not restored.
        const dataset::Field *id = userValues.fieldByName(idColumn);
        const dataset::Field *value = userValues.fieldByName(valueColumn);
        for (userValues.first(); !userValues.eof(); userValues.next()) {
            const QString stored = value->asString();
            // Trimming serves the test only. A value of three spaces is skipped, while one with
            // spaces around its text is stored with them. A skipped name can still get an empty
            // row from the second pass.
            if (!stored.trimmed().isEmpty())
                PopulateProxyPropertiesByKey(proxy, KindUser(), id->asString(), stored);
        }

        try {
            // A false result is not treated as an error: the copy then holds just the stored
            // values.
            if (applicationFields->DataSetOpen(section)) {
                ClientDataSet &names = applicationFields->ClientDataSet_ApplicationFields;
                const dataset::Field *name = names.fieldByName(TableStrings::EntryField());
                for (names.first(); !names.eof(); names.next())
                    PopulateProxyPropertiesByKey(proxy, KindControl(), name->asString(), QString());
            }
        } catch (...) {
            // The names dataset belongs to the shared module, so it is closed on failure as well
            // as on success instead of staying open on this section.
            applicationFields->DataSetClose();
            throw;
        }
        applicationFields->DataSetClose();

        proxy.first();
    } catch (...) {
        // Balances disableControls on the failure path; the call after the block does so on the
        // normal path.
        proxy.enableControls();
        throw;
    }
    proxy.enableControls();
}

void TDataModule_Database::CreateIdenticalkbmProxyStructure(dataset::ClientDataSet &table,
                                                            dataset::ClientDataSet &source)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.CreateIdenticalkbmProxyStructure"));
    CreateIdenticalStructure(table, source);
}

void TDataModule_Database::CreateIdenticalcdsProxyStructure(dataset::ClientDataSet &target,
                                                            dataset::ClientDataSet &source)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.CreateIdenticalcdsProxyStructure"));
    CreateIdenticalStructure(target, source);
}

void TDataModule_Database::RemovekbmProxyStructure(dataset::ClientDataSet &table)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.RemovekbmProxyStructure"));
    TraceLine(RemoveStructureFor() + table.name());
    // Dropped before the definitions go, so a refused close leaves the
    // table as it was.
    table.deleteTable();
    table.indexDefs().clear();
    table.fieldDefs().clear();
}

// Rows are posted one at a time and nothing is undone on failure. If the third row fails, the
// first two stay in the table and the source stays on the third.
void TDataModule_Database::WriteRptRecords(dataset::ClientDataSet &source, dataset::ClientDataSet &table)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.WriteRptRecords"));
    for (source.first(); !source.eof(); source.next()) {
        table.append();
        try {
            // Fields are matched by name, not position, so the table may order them differently or
            // have extra fields, which this loop leaves unset.
            for (const auto &field : source.fields())
                table.fieldByName(field->fieldName())->setAsVariant(field->asVariant());
            table.post();
        } catch (...) {
            if (Editing(table))
                table.cancel();
            throw;
        }
    }
}

void TDataModule_Database::ReportProxyClone(dataset::ClientDataSet &source, dataset::ClientDataSet &table)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_Database.ReportProxyClone"));
    // Building the table comes before the source is touched, so a failure here needs no restoring
    // of its controls or position.
    CreateIdenticalkbmProxyStructure(table, source);
    table.open();

    source.disableControls();
    const dataset::Bookmark position = source.getBookmark();
    // The copy's exception is held back rather than thrown at once, so that the source gets its
    // row and controls back first.
    std::exception_ptr failure;
    try {
        WriteRptRecords(source, table);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        if (source.bookmarkValid(position))
            source.gotoBookmark(position);
    } catch (...) {
        // The first failure wins: an error while returning to the row is reported only when the
        // copy itself succeeded.
        if (!failure)
            failure = std::current_exception();
    }
    source.enableControls();
    // Rethrowing the stored pointer keeps the exception's original type. The table is then left
    // wherever the copy stopped.
    if (failure)
        std::rethrow_exception(failure);

    table.first();
}
