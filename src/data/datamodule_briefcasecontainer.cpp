/*
 * Finds out at start-up whether data can come from the server, from the local briefcase files or
 * from both, and carries data between the two. SetDataStoreConnection probes the files first and
 * the server second, then leaves its verdict in ApplicationGlobal::DataStoreMode; an offered
 * conversion stays undecided there until EvaluateConversionOffer settles it. The file probe works
 * on a scratch dataset, while the other walks go through the modules in TableRegistry. Both probes
 * append their findings to the database module's ConnectionMessages, which SetDataStoreConnection
 * clears at its start.
 */
#include "data/datamodule_briefcasecontainer.h"

#include "global/applicationglobal.h"
#include "data/datamodule_applicationfields.h"
#include "data/datamodule_database.h"
#include "data/prompt.h"
#include "data/tablemodule.h"
#include "data/tableregistry.h"
#include "data/tablestrings.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/firebirdconnection.h"

#include <QFileInfo>
#include <QLibrary>

TDataModule_BRIEFCASECONTAINER *DataModule_BRIEFCASECONTAINER = nullptr;

namespace {

// Resolves the database inside the constructor's initializer list, because m_database is a
// reference and can never be bound to null. If neither the argument nor the global instance
// exists, the exception ends the construction.
TDataModule_Database &Required(TDataModule_Database *database)
{
    if (!database)
        database = DataModule_Database;
    if (!database)
        throw core::Exception(QStringLiteral("The database module must exist before the briefcase container"));
    return *database;
}

// Ties one global width to the column it is measured from. `value` points at the global itself, so
// the measuring loop writes straight into it; `name` serves only the trace lines.
struct Width {
    int *value;
    const char *name;
    const char *table;
    const char *column;
};

// In the order measured and traced; the tables come in runs, each opened once.
const Width Widths[] = {
    {&ApplicationGlobal::dbpwPlantName, "dbpwPlantName", "PLANT", "plant_latin_name"},
    {&ApplicationGlobal::dbpwPlantType, "dbpwPlantType", "PLANT_SOURCE", "plant_src_type"},
    {&ApplicationGlobal::dbpwItemNumber, "dbpwItemNumber", "PLANT_REQUEST", "cstmr_ord_det_item"},
    {&ApplicationGlobal::dbpwPlantSourceRegion, "dbpwPlantSourceRegion", "PLANT_REQUEST", "plant_req_source_region"},
    {&ApplicationGlobal::dbpwPlantSize, "dbpwPlantSize", "PLANT_REQUEST", "plant_req_size"},
    {&ApplicationGlobal::dbpwPlantGrade, "dbpwPlantGrade", "PLANT_REQUEST", "plant_req_grade"},
    {&ApplicationGlobal::dbpwPlantAge, "dbpwPlantAge", "PLANT_REQUEST", "plant_req_age"},
    {&ApplicationGlobal::dbpwPlantOther, "dbpwPlantOther", "PLANT_REQUEST", "plant_req_other"},
    {&ApplicationGlobal::dbpwNameBusiness, "dbpwNameBusiness", "CUSTOMER", "cstmr_business_name"},
    {&ApplicationGlobal::dbpwNameLast, "dbpwNameLast", "CUSTOMER", "cstmr_last_name"},
    {&ApplicationGlobal::dbpwNameFirst, "dbpwNameFirst", "CUSTOMER", "cstmr_first_name"},
    {&ApplicationGlobal::dbpwAddress, "dbpwAddress", "CUSTOMER_ADDRESS", "cstmr_address_1"},
    {&ApplicationGlobal::dbpwAddressCity, "dbpwAddressCity", "CUSTOMER_ADDRESS", "cstmr_address_city"},
    {&ApplicationGlobal::dbpwAddressState, "dbpwAddressState", "CUSTOMER_ADDRESS", "cstmr_address_state"},
    {&ApplicationGlobal::dbpwAddressZip, "dbpwAddressZip", "CUSTOMER_ADDRESS", "cstmr_address_zip"},
    {&ApplicationGlobal::dbpwAddressCountry, "dbpwAddressCountry", "CUSTOMER_ADDRESS", "cstmr_address_country"},
    {&ApplicationGlobal::dbpwUserFieldId, "dbpwUserFieldId", "CUSTOMER_USER", "cstmr_user_id_key"},
    {&ApplicationGlobal::dbpwUserFieldValue, "dbpwUserFieldValue", "CUSTOMER_USER", "cstmr_user_value_key"},
    {&ApplicationGlobal::dbpwProductDescription, "dbpwProductDescription", "CUSTOMER_ORDER_DETAIL",
     "cstmr_ord_det_item_desc"},
    {&ApplicationGlobal::dbpwProductCategory, "dbpwProductCategory", "PRICE_CATEGORY", "price_cat"},
    {&ApplicationGlobal::dbpwPriceBreak, "dbpwPriceBreak", "PRICE_CATEGORY_BREAK", "price_cat_break"},
};

} // namespace

// Both checks are replaceable function members with defaults set here. The second one captures
// `this` and calls the InterBaseInstalled member, so replacing that member also changes what the
// default InterBaseRunning answers.
TDataModule_BRIEFCASECONTAINER::TDataModule_BRIEFCASECONTAINER(TDataModule_Database *database)
    : m_database(Required(database))
{
    InterBaseInstalled = [] {
        // The 2 is the library's major version, which Qt uses on Unix and ignores on Windows.
        // QLibrary's destructor does not unload, so a successful check leaves the client library
        // loaded in the process.
        QLibrary client(QStringLiteral("fbclient"), 2);
        return client.load();
    };
    InterBaseRunning = [this] {
        // Read at each call, so the answer follows the connection parameters as they stand then
        // and not as they stood at construction.
        const QString name = m_database.SQLConnection_Application.ParamValue(QStringLiteral("DATABASE"));
        return !dataset::FirebirdConnection::IsServerName(name) && InterBaseInstalled();
    };
}

// Each name serves twice: SetBriefcaseFileName builds the file name from it, and
// LocalDataSetGenerate looks up the module by it. A table added here therefore needs a registered
// module, and the briefcase counts as unavailable until its file exists too.
const QStringList &TDataModule_BRIEFCASECONTAINER::BriefcaseTables()
{
    static const QStringList tables = {
        QStringLiteral("APPLICATION_FIELDS"), QStringLiteral("AUTO_INCREMENT"),
        QStringLiteral("BUSINESS"), QStringLiteral("BUSINESS_USER"),
        QStringLiteral("CUSTOMER"), QStringLiteral("CUSTOMER_ADDRESS"),
        QStringLiteral("CUSTOMER_ORDER"), QStringLiteral("CUSTOMER_ORDER_DETAIL"),
        QStringLiteral("CUSTOMER_ORDER_USER"), QStringLiteral("CUSTOMER_ORDER_ADDRESS"),
        QStringLiteral("CUSTOMER_ORDER_ADDRESS_USER"), QStringLiteral("CUSTOMER_USER"),
        QStringLiteral("PLANT"), QStringLiteral("PLANT_ALIAS"),
        QStringLiteral("PLANT_INVENTORY"), QStringLiteral("PLANT_INVENTORY_PROMOTE"),
        QStringLiteral("PLANT_INVENTORY_SHRINK"), QStringLiteral("PLANT_INVENTORY_SHRINK_DELETE"),
        QStringLiteral("PLANT_PRICE"), QStringLiteral("PLANT_PRICE_LEVEL"),
        QStringLiteral("PLANT_PROPERTIES"), QStringLiteral("PLANT_REQUEST"),
        QStringLiteral("PLANT_SOURCE"), QStringLiteral("PLANT_SOURCE_DETAIL"),
        QStringLiteral("PLANT_SOURCE_DETAIL_GRADUATE"), QStringLiteral("PLANT_SOURCE_DETAIL_STRATIFY"),
        QStringLiteral("PLANT_SOURCE_DETAIL_USER"), QStringLiteral("PLANT_SOURCE_USER"),
        QStringLiteral("PLANT_USER"), QStringLiteral("PRICE_CATEGORY"),
        QStringLiteral("PRICE_CATEGORY_BREAK"), QStringLiteral("PRICE_CATEGORY_LEVEL"),
        QStringLiteral("PRODUCT_CATEGORY"), QStringLiteral("PRODUCT_MAKEUP"),
        QStringLiteral("SYS_USE"), QStringLiteral("VENDOR"),
        QStringLiteral("VENDOR_ADDRESS"), QStringLiteral("VENDOR_USER")};
    return tables;
}

// A subset of BriefcaseTables. One row in one of these tables is enough to rule out the conversion
// offer.
const QStringList &TDataModule_BRIEFCASECONTAINER::MasterTables()
{
    static const QStringList tables = {QStringLiteral("APPLICATION_FIELDS"), QStringLiteral("AUTO_INCREMENT"),
                                       QStringLiteral("PLANT"),              QStringLiteral("CUSTOMER"),
                                       QStringLiteral("VENDOR"),             QStringLiteral("BUSINESS")};
    return tables;
}

bool TDataModule_BRIEFCASECONTAINER::SetDataStoreConnection()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BRIEFCASECONTAINER.SetDataStoreConnection"));
    using namespace ApplicationGlobal;
    // Reset before anything can throw, so that an exception from the file probe does not leave the
    // mode of an earlier run in force.
    DataStoreMode = DataStoreNone;
    m_database.ConnectionMessages.clear();

    TraceLine(TableStrings::CheckingBriefcase());
    const bool briefcase = LocalDataSetsAccessible();
    if (briefcase)
        TraceLine(TableStrings::BriefcaseAvailable());

    bool server = false;
    bool empty = false;
    // Reads the three flags at the moment it is called. The offer has to be tested first because
    // `server` is true there as well: server, empty and briefcase give the offer, while an empty
    // server without a complete briefcase gives plain server mode.
    const auto decide = [&] {
        if (server && empty && briefcase)
            DataStoreMode = DataStoreConversionOffer;
        else if (server)
            DataStoreMode = DataStoreServer;
        else if (briefcase)
            DataStoreMode = DataStoreBriefcase;
        else
            DataStoreMode = DataStoreNone;
    };

    TraceLine(TableStrings::CheckingServer());
    try {
        if (m_database.Connected()) {
            TraceLine(TableStrings::ServerWasAvailable());
        } else {
            m_database.SQLConnection_Application.Open();
            TraceLine(TableStrings::ServerNowAvailable());
        }
        // Set between opening and reading, so that the handler below can tell a server that could
        // not be reached from one that answered but failed while its tables were read.
        server = true;
        empty = EvaluateServerContent();
    } catch (const dataset::ProviderError &error) {
        if (server) {
            // The server answered but could not be read: no data store there.
            decide();
            throw;
        }
        const QString prefix = TableStrings::ServerPrefix();
        const auto yesNo = [](bool value) { return value ? TableStrings::TrueText() : TableStrings::FalseText(); };
        // An unreachable server is reported here and not raised: control goes on to the last
        // decide(), which then yields briefcase or none. The entries holding only the prefix act
        // as blank separator lines.
        m_database.ConnectionMessages << prefix << prefix + error.message().trimmed() << prefix
                                      << prefix + TableStrings::InterBaseInstalled() + yesNo(InterBaseInstalled())
                                      << prefix + TableStrings::InterBaseRunning() + yesNo(InterBaseRunning());
    } catch (...) {
        // The mode is still settled from what is known so far before the exception goes on to the
        // caller.
        decide();
        throw;
    }
    decide();
    return DataStoreMode != DataStoreNone;
}

// Walks all files even after a failure, so that one run reports each missing or damaged file. A
// single failure is enough for false: 38 attempts with 37 completed means no briefcase.
bool TDataModule_BRIEFCASECONTAINER::LocalDataSetsAccessible()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BRIEFCASECONTAINER.LocalDataSetsAccessible"));
    int attempts = 0;
    int complete = 0;
    m_database.ConnectionMessages << TableStrings::BriefcasePrefix();
    {
        // A dataset of its own keeps the probe away from the table modules' datasets. It is reused
        // for each file and gone before the totals are written.
        dataset::ClientDataSet scratch(QStringLiteral("ClientDataSet_Scratch"));
        for (const QString &table : BriefcaseTables())
            EvaluateCDSIntegrity(attempts, complete, scratch, m_database.SetBriefcaseFileName(table));
    }
    const QString prefix = TableStrings::BriefcasePrefix();
    m_database.ConnectionMessages << prefix << prefix + TableStrings::OpenAttempts() + QString::number(attempts)
                                  << prefix + TableStrings::OpenComplete() + QString::number(complete);
    return complete == attempts;
}

// Adds one file's result to the running counts. Failures become messages and not exceptions, so
// the caller's loop always reaches the next file.
void TDataModule_BRIEFCASECONTAINER::EvaluateCDSIntegrity(int &attempts, int &complete, dataset::ClientDataSet &scratch,
                                                          const QString &fileName)
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BRIEFCASECONTAINER.EvaluateCDSIntegrity"));
    ++attempts;
    const QString line = TableStrings::BriefcasePrefix() + TableStrings::FileWord() + fileName;
    scratch.setFileName(fileName);
    if (!QFileInfo::exists(fileName)) {
        m_database.ConnectionMessages << line + TableStrings::DoesNotExist();
        return;
    }
    try {
        scratch.open();
        scratch.close();
        // Counted only after both open and close have returned; a throw from either leaves this
        // count one short of `attempts`.
        ++complete;
    } catch (const std::exception &error) {
        // The engine's own words say where the file is damaged.
        m_database.ConnectionMessages << line + TableStrings::NotAvailable()
                                      << TableStrings::BriefcasePrefix() + QString::fromUtf8(error.what()).trimmed();
    }
}

// The result stays true only if each master table opened and had no rows. The first table that
// fails either test ends the walk.
bool TDataModule_BRIEFCASECONTAINER::EvaluateServerContent()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BRIEFCASECONTAINER.EvaluateServerContent"));
    bool empty = true;
    for (const QString &table : MasterTables()) {
        TTableModule &module = TableRegistry::Get(table);
        // A table that cannot be read is not known to be empty.
        empty = module.DataSetOpen() && module.ClientDataSet().isEmpty();
        // Closed before the test below, so the table that ends the loop is not left open.
        module.DataSetClose();
        if (!empty)
            break;
    }
    TraceLine(empty ? TableStrings::MasterTablesEmpty() : TableStrings::MasterTablesNotEmpty());
    return empty;
}

// Each module writes its own file, in list order. An exception from one stops the walk, leaving
// the files after it as they were.
void TDataModule_BRIEFCASECONTAINER::LocalDataSetGenerate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BRIEFCASECONTAINER.LocalDataSetGenerate"));
    if (!m_database.Connected())
        return;
    for (const QString &table : BriefcaseTables())
        TableRegistry::Get(table).DataSetSaveLocal();
}

void TDataModule_BRIEFCASECONTAINER::LocalDataSetSaveToServer()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BRIEFCASECONTAINER.LocalDataSetSaveToServer"));
    // The registry hands out the base type. The pointer form of the cast gives null on a module of
    // another class, which the next test turns into an exception naming the table.
    auto *fields = dynamic_cast<TDataModule_APPLICATIONFIELDS *>(
        &TableRegistry::Get(QStringLiteral("APPLICATION_FIELDS")));
    if (!fields)
        throw core::Exception(TableStrings::NoTableModule().arg(QStringLiteral("APPLICATION_FIELDS")));
    fields->DataSetSaveServer();
}

// Opens each run of entries in Widths once: the six PLANT_REQUEST widths, for example, share one
// opening. Entries of one table must stay adjacent in the array, otherwise the table is closed and
// opened again.
void TDataModule_BRIEFCASECONTAINER::SetPhysicalSizeVariables()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BRIEFCASECONTAINER.SetPhysicalSizeVariables"));
    TTableModule *open = nullptr;
    // Clearing the pointer makes a further call harmless, so it can run before the first table,
    // after the last and in the exception handler alike.
    const auto closeOpen = [&open] {
        if (open)
            open->DataSetClose();
        open = nullptr;
    };
    try {
        for (const Width &width : Widths) {
            TTableModule &module = TableRegistry::Get(QLatin1String(width.table));
            if (open != &module) {
                closeOpen();
                module.DataSetOpen();
                open = &module;
            }
            *width.value = module.ClientDataSet().fieldByName(QLatin1String(width.column))->dataSize();
        }
    } catch (...) {
        // Closes the table in use before passing the error on. Widths read up to then keep their
        // new values; the rest keep their old ones.
        closeOpen();
        throw;
    }
    closeOpen();
    // Traced in a second pass, so the widths appear as one block and not mixed with the lines
    // written while tables open and close.
    for (const Width &width : Widths)
        TraceLine(QStringLiteral("APPLICATIONGLOBAL.") + QLatin1String(width.name) + QStringLiteral(" = ")
                  + QString::number(*width.value));
}

// Either answer moves the mode away from the offer, so a later call returns at the first test.
void TDataModule_BRIEFCASECONTAINER::EvaluateConversionOffer()
{
    diagnostics::TraceRoutine t(QStringLiteral("TDataModule_BRIEFCASECONTAINER.EvaluateConversionOffer"));
    using namespace ApplicationGlobal;
    if (DataStoreMode != DataStoreConversionOffer)
        return;
    if (Prompt::ConfirmOkCancel(TableStrings::ConversionQuestion())) {
        ClearDebugWindow();
        LocalDataSetSaveToServer();
        // Set only after the copy has returned: if it throws, the offer still stands.
        DataStoreMode = DataStoreServer;
    } else {
        DataStoreMode = DataStoreBriefcase;
        // The mode alone would not be enough. OpenClientDataSet chooses between file and server by
        // whether the connection is open, so it has to be closed for the tables to come from the
        // briefcase.
        m_database.SQLConnection_Application.Close();
    }
}
