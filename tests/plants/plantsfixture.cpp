/*
 * Resets an embedded database, builds the table modules on it and reads stored rows back as plain
 * text that a test can compare. prepare and reopen both run finish and then start, so the old
 * modules are gone before new ones are made; prepare alone resets the database and has the
 * briefcase files generated. The m_briefcase flag it sets tells start whether to drop the
 * connection afterwards, and tells rows whether to read an XML file or the server.
 */
#include "plantsfixture.h"

#include "global/applicationglobal.h"
#include "data/datamodule_briefcasecontainer.h"
#include "data/datamodule_database.h"
#include "data/tablemodule.h"
#include "data/tableregistry.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdquery.h"

#include <QtTest>
#include <algorithm>

namespace plantstests {

PlantsFixture::PlantsFixture() = default;

PlantsFixture::~PlantsFixture()
{
    finish();
}

void PlantsFixture::prepare(bool briefcase, const QStringList &statements)
{
    finish();
    QString reason;
    if (!m_database.reset(&reason))
        QFAIL(qPrintable(reason));
    for (const QString &sql : statements)
        m_database.execute(sql);
    m_briefcase = briefcase;
    start(true);
}

void PlantsFixture::reopen()
{
    // The briefcase files stay as finish leaves them: generating them again would put the server's
    // rows in place of the changes.
    finish();
    start(false);
}

void PlantsFixture::start(bool generateBriefcase)
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    m_modules = std::make_unique<tablemodules::AllTableModules>();
    m_database.connect();
    TDataModule_BRIEFCASECONTAINER container;
    container.SetPhysicalSizeVariables();
    if (m_briefcase) {
        if (generateBriefcase)
            container.LocalDataSetGenerate();
        m_database.disconnect();
    }
}

void PlantsFixture::finish()
{
    ApplicationGlobal::ActiveScreenCode = ApplicationGlobal::ScreenCodeMain;
    // Null before the first prepare and after an earlier finish, so a repeated call skips this
    // part.
    if (m_modules) {
        // The fake windows are locals of the test functions and are gone when cleanup calls this,
        // so the modules let go of them before being destroyed.
        for (TTableModule *module : TableRegistry::Modules())
            module->SetWindow(nullptr);
        m_modules.reset();
    }
    m_database.disconnect();
}

QString ErrorOf(const std::function<void()> &step)
{
    try {
        step();
    } catch (const core::EAbort &) {
        return QStringLiteral("<abort>");
    } catch (const core::Exception &e) {
        return e.message();
    }
    return QString();
}

void AddDataStoreRows()
{
    QTest::addColumn<bool>("briefcase");
    QTest::newRow("server") << false;
    QTest::newRow("briefcase") << true;
}

QStringList PlantsFixture::rows(const QString &table, const QStringList &columns, bool showNull)
{
    for (TTableModule *module : TableRegistry::Modules())
        if (module->ClientDataSet().isActive())
            module->DataSetClose();
    dataset::ClientDataSet store;
    dataset::FirebirdConnection connection;
    if (m_briefcase) {
        // For PLANT this is cdsPLANT.xml in the data folder.
        store.setFileName(m_database.dataFolder() + QStringLiteral("cds") + table + QStringLiteral(".xml"));
        store.open();
    } else {
        // A connection of its own sees what the program's committed.
        connection.Open(m_database.databaseFile(), QStringLiteral("SYSDBA"), QString());
        store.setData(dataset::FirebirdQuery(connection).Fetch(QStringLiteral("select * from ") + table));
    }
    QStringList out;
    for (store.first(); !store.eof(); store.next()) {
        QStringList values;
        for (const QString &column : columns) {
            const dataset::Field *field = store.fieldByName(column);
            values << (showNull && field->isNull() ? QStringLiteral("<NULL>") : field->asString());
        }
        out << values.join(QLatin1Char('|'));
    }
    store.close();
    if (connection.Connected())
        connection.Close();
    // Sorted as text, so 10 comes before 2 and expected lists must follow that order.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace plantstests
