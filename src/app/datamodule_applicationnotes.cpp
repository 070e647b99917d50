#include "app/datamodule_applicationnotes.h"

#include "diagnostics/traceroutine.h"

#include <QFileInfo>

TDataModule_APPLICATIONNOTES *DataModule_APPLICATIONNOTES = nullptr;

TDataModule_APPLICATIONNOTES::TDataModule_APPLICATIONNOTES()
    : TTableModule({.table = QStringLiteral("APPLICATION_NOTES"),
                    .keyColumn = QStringLiteral("note_key"),
                    .framework = true,
                    .keyTextField = QStringLiteral("note_key")})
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
    Closing = false;
    dataset::ClientDataSet &ds = ClientDataSet();
    ds.close();
    ds.fieldDefs().clear();
    ds.fieldDefs().add(QStringLiteral("NOTE_KEY"), dataset::FieldType::String, 80, true);
    ds.fieldDefs().add(QStringLiteral("NOTE_BLOB"), dataset::FieldType::Memo);
    ds.setPrimaryKey({QStringLiteral("NOTE_KEY")});
    ds.setFileName(GetXMLTableName());
    ds.createDataSet();
    return true;
}
