// Three programs on one server edit the same few plants at once, each
// through its own modules in a process of its own (this test program
// started again as a "soak desk"): seeded random changes of notes, of a
// user field and of common names (added and deleted), each retried once
// after a refusal. Every change a desk saw saved is reported with the value
// it replaced; afterwards, for every value, the saves reported form one
// chain from the value first stored to the value the server holds: nothing
// reported saved is missing, and no save wrote over another desk's without
// having read it (two saves from the same value would mean a lost one).
#include "global/applicationglobal.h"
#include "platform/core/exception.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"
#include "plants/datamodule_plant.h"
#include "plants/datamodule_plantalias.h"
#include "programdesk.h"
#include "settings/datamodule_plantproperties.h"
#include "settings/datamodule_plantuser.h"
#include "support/firebirdserver.h"
#include "support/scriptedprompt.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <iostream>
#include <random>

namespace {

const char *const DeskArgument = "--soak-desk";
constexpr int Plants = 3;
constexpr int Desks = 3;
constexpr int StepsPerDesk = 120;
constexpr qint64 DeskTimeMs = 40000;
constexpr int DeskWaitMs = 120000;
const QString Note = QStringLiteral("<p>Sun.</p>");
const QStringList FirstNames = {QStringLiteral("Rock Maple"), QStringLiteral("Sugar Maple")};
const QString Field = QStringLiteral("Colour");

QStringList Rows()
{
    QStringList rows = {
        "insert into price_category values (1, 'Trees')",
        "insert into application_fields (application_section_key, application_field_sequence_key, "
        "application_field_key) values ('UserPlant', 1, 'Colour')",
        QStringLiteral("insert into auto_increment values ('PLANT', %1)").arg(Plants + 1),
    };
    for (int plant = 1; plant <= Plants; ++plant) {
        rows << QStringLiteral("insert into plant (plant_key, plant_latin_name, plant_price_category, plant_blob) "
                                  "values (%1, 'Acer %1', 'Trees', '%2')")
                    .arg(plant)
                    .arg(Note);
        for (const QString &name : FirstNames)
            rows << QStringLiteral("insert into plant_alias values (%1, '%2')").arg(plant).arg(name);
    }
    return rows;
}

// ---- the desk

struct Edit {
    QString cell, old, now;
};

class SoakDesk {
public:
    SoakDesk(servertests::ProgramDesk &desk, int number, quint32 seed) : m_desk(desk), m_number(number), m_rng(seed) {}
    int run(int steps);

private:
    dataset::ClientDataSet &plants() { return DataModule_PLANT->ClientDataSet_Plant; }
    Edit make(int kind, int plant, const QString &token, const QString &gone);
    QStringList storedNames();
    QString storedField();
    bool post();
    void abandon();

    servertests::ProgramDesk &m_desk;
    int m_number;
    std::mt19937 m_rng;
};

QStringList SoakDesk::storedNames()
{
    QStringList names;
    dataset::ClientDataSet &rows = DataModule_PLANTALIAS->ClientDataSet_PlantAlias;
    for (rows.first(); !rows.eof(); rows.next())
        names << rows.fieldByName(QStringLiteral("plant_alias_key"))->asString();
    return names;
}

QString SoakDesk::storedField()
{
    dataset::ClientDataSet &rows = DataModule_PLANTUSER->ClientDataSet();
    return rows.locate(QStringLiteral("plant_user_id_key"), Field)
        ? rows.fieldByName(QStringLiteral("plant_user_value_key"))->asString()
        : QString();
}

// One change, as the user makes it in the plant window (made again for the
// retry after a refusal); the plant is left being edited. The old value is
// what this desk read: the row shown, or the stored rows the copy was
// filled from. Kind 3 deletes the common name `gone`.
Edit SoakDesk::make(int kind, int plant, const QString &token, const QString &gone)
{
    const QString prefix = QString::number(plant);
    if (kind == 0) {
        if (plants().state() != dataset::dsEdit)
            plants().edit();
        dataset::Field *note = plants().fieldByName(QStringLiteral("plant_blob"));
        const Edit edit{QStringLiteral("note:") + prefix, note->asString(), token};
        note->setAsString(token);
        return edit;
    }
    if (kind == 1) {
        const Edit edit{QStringLiteral("field:") + prefix, storedField(), token};
        dataset::ClientDataSet &copy = DataModule_PLANTUSER->Proxy();
        if (!copy.locate(QStringLiteral("fieldid"), Field))
            throw core::Exception(QStringLiteral("no user field row"));
        copy.edit();
        copy.fieldByName(QStringLiteral("fieldvalue"))->setAsString(token);
        copy.post();
        return edit;
    }
    dataset::ClientDataSet &copy = DataModule_PLANTALIAS->kbmMemTable_PlantAliasProxy;
    const QStringList stored = storedNames();
    if (kind == 3) {
        if (copy.locate(QStringLiteral("fieldvalue"), gone))
            copy.deleteRecord();
        return {QStringLiteral("name:%1:%2").arg(prefix, gone),
                stored.contains(gone) ? QStringLiteral("present") : QStringLiteral("absent"), QStringLiteral("absent")};
    }
    if (!copy.locate(QStringLiteral("fieldvalue"), token)) {
        copy.append();
        copy.fieldByName(QStringLiteral("fieldvalue"))->setAsString(token);
        copy.post();
    }
    return {QStringLiteral("name:%1:%2").arg(prefix, token),
            stored.contains(token) ? QStringLiteral("present") : QStringLiteral("absent"), QStringLiteral("present")};
}

// True when the post went through as a user sees it: no reconcile window,
// no message.
bool SoakDesk::post()
{
    const qsizetype shown = m_desk.dialog.messages.size();
    if (plants().state() != dataset::dsEdit)
        plants().edit();
    const QString error = servertests::errorOf([this] { plants().post(); });
    return error.isEmpty() && m_desk.dialog.messages.size() == shown;
}

// The user gives up on the change: the window shows the stored rows again.
void SoakDesk::abandon()
{
    // Asked whether to lose the change, the user agrees.
    testsupport::ScriptedPrompt prompt;
    prompt.answer(true);
    if (plants().state() != dataset::dsBrowse)
        plants().cancel();
    DataModule_PLANTALIAS->PopulateProxy();
    DataModule_PLANTUSER->PopulateProxy();
}

int SoakDesk::run(int steps)
{
    servertests::PlantWindow window;
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodePlant;
    DataModule_PLANT->DataSetOpen();
    DataModule_PLANTALIAS->DataSetOpen();
    DataModule_PLANTPROPERTIES->DataSetOpen();
    DataModule_PLANTUSER->DataSetOpen();
    DataModule_PLANT->SetWindow(&window);
    QElapsedTimer clock;
    clock.start();
    for (int step = 0; step < steps && clock.elapsed() < DeskTimeMs; ++step) {
        const int plant = 1 + int(m_rng() % Plants);
        if (!DataModule_PLANT->SetCurrentPlantRecordByPlantKey(plant))
            throw core::Exception(QStringLiteral("plant %1 is gone").arg(plant));
        int kind = int(m_rng() % 4);
        const QString token = QStringLiteral("d%1-%2").arg(m_number).arg(step);
        const QStringList names = storedNames();
        const QString gone = names.isEmpty() ? QString() : names.at(int(m_rng() % quint32(names.size())));
        if (kind == 3 && gone.isEmpty())
            kind = 2;
        bool saved = false;
        for (int attempt = 0; attempt < 2 && !saved; ++attempt) {
            const Edit edit = make(kind, plant, token, gone);
            saved = post();
            // A name another desk deleted meanwhile leaves nothing to change.
            if (saved && edit.old != edit.now)
                std::cout << "done\t" << qPrintable(edit.cell) << '\t' << qPrintable(edit.old) << '\t'
                          << qPrintable(edit.now) << '\n';
        }
        if (!saved) {
            std::cout << "refused\n";
            abandon();
        }
    }
    std::cout.flush();
    DataModule_PLANT->SetWindow(nullptr);
    return 0;
}

int runSoakDesk(const QStringList &arguments)
{
    try {
        servertests::ProgramDesk desk(arguments.at(0), arguments.at(1), arguments.at(2));
        return SoakDesk(desk, arguments.at(3).toInt(), arguments.at(4).toUInt()).run(StepsPerDesk);
    } catch (const core::Exception &e) {
        std::cerr << "soak desk: " << e.message().toStdString() << std::endl;
        return 2;
    }
}

} // namespace

class DesksSoakTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void threeDesksOnTheSamePlants();

private:
    QString storedValue(const QString &cell);

    testsupport::FirebirdServer m_server;
    std::unique_ptr<dataset::FirebirdConnection> m_check;
};

void DesksSoakTest::initTestCase()
{
    QString reason;
    if (!m_server.start(&reason))
        QSKIP(qPrintable(reason));
    QVERIFY2(m_server.createDatabase(QStringLiteral("VERDANTA.IB"), &reason), qPrintable(reason));
    m_check = std::make_unique<dataset::FirebirdConnection>();
    m_check->Open(m_server.databaseLocation(), m_server.user(), m_server.password());
    for (const QString &sql : Rows())
        dataset::FirebirdQuery(*m_check).Execute(sql);
}

void DesksSoakTest::cleanupTestCase()
{
    m_check.reset();
    m_server.stop();
}

// What the server holds for a cell, in the words the desks report.
QString DesksSoakTest::storedValue(const QString &cell)
{
    const QStringList parts = cell.split(QLatin1Char(':'));
    const int plant = parts.at(1).toInt();
    dataset::FirebirdQuery query(*m_check);
    if (parts.first() == QLatin1String("note")) {
        const dataset::DataPacket rows =
            query.Fetch(QStringLiteral("select plant_blob from plant where plant_key = ?"), QVariantList{plant});
        return rows.rows.isEmpty() ? QStringLiteral("<no plant>") : rows.rows.first().values.value(0).toString();
    }
    if (parts.first() == QLatin1String("field")) {
        const dataset::DataPacket rows = query.Fetch(
            QStringLiteral("select plant_user_value_key from plant_user where plant_key = ? and plant_user_id_key = ?"),
            QVariantList{plant, Field});
        return rows.rows.isEmpty() ? QString() : rows.rows.first().values.value(0).toString();
    }
    const dataset::DataPacket rows = query.Fetch(
        QStringLiteral("select count(*) from plant_alias where plant_key = ? and plant_alias_key = ?"),
        QVariantList{plant, parts.at(2)});
    return rows.rows.first().values.value(0).toInt() > 0 ? QStringLiteral("present") : QStringLiteral("absent");
}

void DesksSoakTest::threeDesksOnTheSamePlants()
{
    QProcess desks[Desks];
    for (int d = 0; d < Desks; ++d) {
        desks[d].start(QCoreApplication::applicationFilePath(),
                       {QString::fromLatin1(DeskArgument), m_server.databaseLocation(), m_server.user(),
                        m_server.password(), QString::number(d + 1), QString::number(20261218 + d)});
        QVERIFY2(desks[d].waitForStarted(DeskWaitMs), qPrintable(desks[d].errorString()));
    }
    // cell -> the saves reported: the value each replaced -> the value written.
    QHash<QString, QHash<QString, QString>> saves;
    int done = 0, refused = 0;
    for (QProcess &desk : desks) {
        QVERIFY(desk.waitForFinished(DeskWaitMs));
        QVERIFY2(desk.exitStatus() == QProcess::NormalExit && desk.exitCode() == 0,
                 desk.readAllStandardError().constData());
        for (const QByteArray &line : desk.readAllStandardOutput().split('\n')) {
            const QStringList parts = QString::fromUtf8(line).split(QLatin1Char('\t'));
            if (parts.first() == QLatin1String("refused"))
                ++refused;
            if (parts.first() != QLatin1String("done"))
                continue;
            QCOMPARE(parts.size(), 4);
            ++done;
            QHash<QString, QString> &cell = saves[parts.at(1)];
            // Two saves from the same value: one wrote over the other unseen.
            QVERIFY2(!cell.contains(parts.at(2)), qPrintable(QStringLiteral("%1: two saves replaced \"%2\"")
                                                                 .arg(parts.at(1), parts.at(2))));
            cell.insert(parts.at(2), parts.at(3));
        }
    }
    qInfo("%d saves reported done, %d changes given up after a refusal, %d values touched", done, refused,
          int(saves.size()));
    QVERIFY(done > Desks * StepsPerDesk / 4);

    for (auto cell = saves.constBegin(); cell != saves.constEnd(); ++cell) {
        const QStringList parts = cell.key().split(QLatin1Char(':'));
        QString value = parts.first() == QLatin1String("note")    ? Note
                        : parts.first() == QLatin1String("field") ? QString()
                        : FirstNames.contains(parts.value(2))     ? QStringLiteral("present")
                                                                  : QStringLiteral("absent");
        int followed = 0;
        // A common name is added at most once and deleted at most once.
        while (followed < cell->size() && cell->contains(value)) {
            value = cell->value(value);
            ++followed;
        }
        QVERIFY2(followed == cell->size(),
                 qPrintable(QStringLiteral("%1: %2 of %3 saves follow from the first value")
                                .arg(cell.key())
                                .arg(followed)
                                .arg(cell->size())));
        const QString stored = storedValue(cell.key());
        QVERIFY2(stored == value, qPrintable(QStringLiteral("%1: the server holds \"%2\", the last save reported wrote \"%3\"")
                                                 .arg(cell.key(), stored, value)));
    }
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() == 7 && arguments.at(1) == QLatin1String(DeskArgument))
        return runSoakDesk(arguments.mid(2));
    DesksSoakTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_deskssoak.moc"
