// Two desks on one server save one plant: the program, through its plant
// module and the copies of its common names and user fields, and another
// desk on a connection of its own. A post writes a user-field row only
// where the field holds a value or had a row, so the other desk's field is
// never met with an empty row of this desk's; a refused common-name
// write-back names the list as the user knows it.
#include "plants/fakeplantwindow.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "data/ireconcileerrordialog.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantalias.h"
#include "settings/datamodule_plantproperties.h"
#include "settings/datamodule_plantuser.h"
#include "support/errorof.h"
#include "support/firebirdserver.h"
#include "support/scriptedprompt.h"
#include "support/tempappfolder.h"
#include "support_program.h"
#include "tablemodules/allmodules.h"

#include "global/applicationglobal.h"

#include <QApplication>
#include <QtTest>

#include <memory>

namespace {

// init() runs these in order for each test. Three user fields are defined but only Habit has a
// stored value, so Colour and Hardiness Zone start as fields without a row.
const QStringList Rows = {
    "insert into price_category values (1, 'Trees')",
    "insert into plant (plant_key, plant_latin_name, plant_price_category) values (1, 'Acer rubrum', 'Trees')",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserPlant', 1, 'Hardiness Zone')",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserPlant', 2, 'Colour')",
    "insert into application_fields (application_section_key, application_field_sequence_key, "
    "application_field_key) values ('UserPlant', 3, 'Habit')",
    "insert into plant_user values (1, 'Habit', 'Upright')",
};

using testsupport::ErrorOf;

// Skips every refusal, as a user who leaves it for later.
class SkippingDialog : public IReconcileErrorDialog {
public:
    // Keeps each refusal's message, so a test can demand that there were none: an empty list means
    // that this dialog was never asked.
    dataset::ReconcileAction Execute(dataset::ClientDataSet &, dataset::ReconcileError &error,
                                     dataset::UpdateKind) override
    {
        messages << error.message();
        return dataset::ReconcileAction::Skip;
    }
    QStringList messages;
};

dataset::ClientDataSet &Plants()
{
    return DataModule_PLANT->ClientDataSet_Plant;
}

// Sets the field even when the value is the one it already holds, as when "Upright" is typed over
// "Upright". A failed QVERIFY here leaves only this helper: the test is marked as failed, but its
// caller goes on.
void SetUserField(const QString &name, const QString &value)
{
    dataset::ClientDataSet &user = DataModule_PLANTUSER->Proxy();
    QVERIFY(user.locate("fieldid", name));
    user.edit();
    user.fieldByName("fieldvalue")->setAsString(value);
    user.post();
}

} // namespace

class PlantCopiesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void userFieldRowsOnlyWhereTheyHoldSomething_data();
    void userFieldRowsOnlyWhereTheyHoldSomething();
    void refusedCommonNamesAreNamedAsTheUserKnowsThem();

private:
    // Runs one statement as the other desk.
    void otherDesk(const QString &sql);
    // The rows the server holds now, each joined with '|', in sorted order.
    QStringList stored(const QString &select);

    testsupport::FirebirdServer m_server;
    std::unique_ptr<testsupport::TempAppFolder> m_folder;
    std::unique_ptr<TDataModule_Database> m_database;
    std::unique_ptr<tablemodules::AllTableModules> m_modules;
    std::unique_ptr<plantstests::FakePlantWindow> m_window;
    // Lent by address to the database module of each test, so it lives as long as the test object
    // and its messages have to be cleared between tests.
    SkippingDialog m_dialog;
};

void PlantCopiesTest::initTestCase()
{
    QString reason;
    if (!m_server.start(&reason))
        QSKIP(qPrintable(reason));
    m_folder = std::make_unique<testsupport::TempAppFolder>();
    QVERIFY(m_folder->isValid());
    // Comes after start(), which settles the server's port and password on its first run.
    servertests::writeInstallation(m_server, m_folder->path());
}

void PlantCopiesTest::init()
{
    QString reason;
    // init() runs before every data row, and createDatabase() replaces the file, so no row sees
    // what an earlier one stored.
    QVERIFY2(m_server.createDatabase(QStringLiteral("VERDANTA.IB"), &reason), qPrintable(reason));
    for (const QString &sql : Rows)
        otherDesk(sql);
    m_database = std::make_unique<TDataModule_Database>();
    // The global is a plain pointer to what m_database owns; cleanup() clears it before the object
    // goes.
    DataModule_Database = m_database.get();
    servertests::connectProgram(*m_database, m_folder->path());
    m_database->SetReconcileErrorDialog(&m_dialog);
    m_dialog.messages.clear();
    // Made once the database module is connected; cleanup() takes them down in the opposite order.
    m_modules = std::make_unique<tablemodules::AllTableModules>();
    TDataModule_BRIEFCASECONTAINER().SetPhysicalSizeVariables();
    ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreServer;
    // The plant window's modules, on plant 1.
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;
    // Built on the plant module's data source, so the table modules have to exist by now.
    m_window = std::make_unique<plantstests::FakePlantWindow>(&DataModule_PLANT->DataSource());
    // From here on this desk works on what it has read. What otherDesk() writes later in a test is
    // news to it, and both tests depend on that.
    DataModule_PLANT->DataSetOpen();
    DataModule_PLANTALIAS->DataSetOpen();
    DataModule_PLANTPROPERTIES->DataSetOpen();
    DataModule_PLANTUSER->DataSetOpen();
    DataModule_PLANT->SetWindow(m_window.get());
    QVERIFY(Plants().locate("plant_key", 1));
}

void PlantCopiesTest::cleanup()
{
    // init() can fail before the plant module is made, so there may be no module to take the
    // window from.
    if (DataModule_PLANT)
        DataModule_PLANT->SetWindow(nullptr);
    m_modules.reset();
    m_window.reset();
    // Cleared only after the modules are gone and before the object it points to is destroyed.
    DataModule_Database = nullptr;
    m_database.reset();
    ApplicationGlobal::DataStoreMode = ApplicationGlobal::DataStoreNone;
}

void PlantCopiesTest::otherDesk(const QString &sql)
{
    // A connection of its own, opened and dropped within the call, so the program's connection has
    // no part in the change.
    dataset::FirebirdConnection desk;
    desk.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
    dataset::FirebirdQuery(desk).Execute(sql);
}

QStringList PlantCopiesTest::stored(const QString &select)
{
    dataset::FirebirdConnection check;
    check.Open(m_server.databaseLocation(), m_server.user(), m_server.password());
    QStringList rows;
    // A row with 'Habit' and 'Upright' becomes "Habit|Upright"; a null value becomes an empty
    // text.
    for (const dataset::PacketRow &row : dataset::FirebirdQuery(check).Fetch(select).rows) {
        QStringList values;
        for (const QVariant &value : row.values)
            values << value.toString();
        rows << values.join(QLatin1Char('|'));
    }
    // The queries set no order, so sorting makes the comparison steady. Expected lists must be
    // sorted as well: "Habit" comes before "Hardiness Zone".
    rows.sort();
    return rows;
}

void PlantCopiesTest::userFieldRowsOnlyWhereTheyHoldSomething_data()
{
    // What this desk types into the user fields before its post; the other
    // desk fills Hardiness Zone meanwhile, which this desk never touched,
    // and may change Habit too.
    QTest::addColumn<QString>("colour");
    QTest::addColumn<QString>("habit");
    QTest::addColumn<QString>("theirs");
    QTest::addColumn<QStringList>("rows");
    // Colour is empty and never had a row, so none may appear; the other desk's zone stays as it
    // was written.
    QTest::newRow("only the name changed") << QString() << QStringLiteral("Upright") << QString()
                                           << QStringList{"Habit|Upright", "Hardiness Zone|4-8"};
    // This desk sets Habit to the "Upright" it had read, which is no change, so "Spreading" must
    // not be overwritten.
    QTest::newRow("only the name changed, their Habit stays")
        << QString() << QStringLiteral("Upright")
        << QStringLiteral("update plant_user set plant_user_value_key = 'Spreading' where plant_user_id_key = 'Habit'")
        << QStringList{"Habit|Spreading", "Hardiness Zone|4-8"};
    // Colour had no row but now holds a value, so the post has to add one.
    QTest::newRow("a new value") << QStringLiteral("Red") << QStringLiteral("Upright") << QString()
                                 << QStringList{"Colour|Red", "Habit|Upright", "Hardiness Zone|4-8"};
    // Habit had a row, so emptying it keeps the row with an empty value, "Habit|", while the
    // equally empty Colour gets none.
    QTest::newRow("a stored value emptied") << QString() << QString() << QString()
                                            << QStringList{"Habit|", "Hardiness Zone|4-8"};
}

void PlantCopiesTest::userFieldRowsOnlyWhereTheyHoldSomething()
{
    QFETCH(QString, colour);
    QFETCH(QString, habit);
    QFETCH(QString, theirs);
    QFETCH(QStringList, rows);
    // Written after init() opened the datasets, so this desk's copy still shows Hardiness Zone
    // without a row when it posts.
    otherDesk(QStringLiteral("insert into plant_user values (1, 'Hardiness Zone', '4-8')"));
    if (!theirs.isEmpty())
        otherDesk(theirs);

    testsupport::ScriptedPrompt prompt;
    Plants().edit();
    Plants().fieldByName("plant_latin_name")->setAsString("Acer rubrum 'October Glory'");
    SetUserField(QStringLiteral("Colour"), colour);
    SetUserField(QStringLiteral("Habit"), habit);
    // The posts in SetUserField() are made on the proxy; this post of the plant is the one
    // expected to bring the name and the user fields to the server. An empty text means that no
    // core::Exception was raised.
    QCOMPARE(ErrorOf([] { Plants().post(); }), QString());

    // The other desk's rows must not even lead to a question, let alone a skipped change.
    QCOMPARE(m_dialog.messages, QStringList{});
    QCOMPARE(stored(QStringLiteral("select plant_latin_name from plant")), QStringList{"Acer rubrum 'October Glory'"});
    // The coalesce lets an emptied value match "Habit|" whether it is stored as null or as an
    // empty text.
    QCOMPARE(stored(QStringLiteral("select plant_user_id_key, coalesce(plant_user_value_key, '') from plant_user")),
             rows);
}

// Both desks add the same common name; this desk's write-back is refused.
// The message names the list as the window shows it, never a component.
void PlantCopiesTest::refusedCommonNamesAreNamedAsTheUserKnowsThem()
{
    // Added after this desk read its list, so the append below doesn't know that the name is
    // taken.
    otherDesk(QStringLiteral("insert into plant_alias values (1, 'Red Maple')"));
    testsupport::ScriptedPrompt prompt;
    Plants().edit();
    dataset::ClientDataSet &names = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
    names.append();
    names.fieldByName("fieldvalue")->setAsString("Red Maple");
    names.post();
    const QString error = ErrorOf([] { Plants().post(); });
    // Only the start is compared, since the rest of the message is the reason for the refusal.
    QVERIFY2(error.startsWith(QLatin1String("The common names were not saved: ")), qPrintable(error));
    QVERIFY2(!error.contains(QLatin1String("ClientDataSet")), qPrintable(error));
    // One row, the other desk's: the refused write neither doubled nor removed it.
    QCOMPARE(stored(QStringLiteral("select plant_alias_key from plant_alias")), QStringList{"Red Maple"});
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    PlantCopiesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_plantcopies.moc"
