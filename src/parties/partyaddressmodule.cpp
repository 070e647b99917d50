#include "parties/partyaddressmodule.h"

#include "global/applicationglobal.h"
#include "data/datamodule_database.h"
#include "data/tableregistry.h"
#include "data/traceline.h"
#include "data/workscopes.h"
#include "diagnostics/traceroutine.h"
#include "parties/ipartywindow.h"
#include "parties/partiesstrings.h"
#include "parties/partymodule.h"
#include "platform/core/exception.h"

namespace {

bool Editing(const dataset::ClientDataSet &dataSet)
{
    return dataSet.state() == dataset::dsEdit || dataSet.state() == dataset::dsInsert;
}

TableModuleRules TableRules(const PartyAddressRules &address)
{
    return {.table = address.table,
            .keyColumn = address.prefix + QStringLiteral("_address_id_key"),
            .keyFields = address.prefix + QStringLiteral("_key;") + address.prefix + QStringLiteral("_address_id_key"),
            .screenCode = address.screenCode,
            .masterTable = address.masterTable,
            .masterFields = address.prefix + QStringLiteral("_key")};
}

// The declared size of a measured width (declared size + 1).
int DeclaredSize(int width)
{
    return width > 1 ? width - 1 : 0;
}

// The copy's texts with their widths and captions, in the frame's order.
struct ProxyText {
    QString suffix;   // of the table's column, after "<prefix>_address"
    int size;
    QString caption;
};

QVector<ProxyText> ProxyTexts()
{
    return {{QStringLiteral("_1"), DeclaredSize(ApplicationGlobal::dbpwAddress), PartiesStrings::CaptionAddressLine1()},
            {QStringLiteral("_2"), DeclaredSize(ApplicationGlobal::dbpwAddress), PartiesStrings::CaptionAddressLine2()},
            {QStringLiteral("_city"), DeclaredSize(ApplicationGlobal::dbpwAddressCity), PartiesStrings::CaptionCity()},
            {QStringLiteral("_state"), DeclaredSize(ApplicationGlobal::dbpwAddressState),
             PartiesStrings::CaptionState()},
            {QStringLiteral("_zip"), DeclaredSize(ApplicationGlobal::dbpwAddressZip), PartiesStrings::CaptionZip()},
            {QStringLiteral("_country"), DeclaredSize(ApplicationGlobal::dbpwAddressCountry),
             PartiesStrings::CaptionCountry()}};
}

} // namespace

TPartyAddressModule::TPartyAddressModule(PartyAddressRules rules)
    : TTableModule(TableRules(rules)), m_address(std::move(rules)), m_proxy(m_address.proxyName),
      m_proxySource(&m_proxy), m_writeBack(*this, m_proxy, {ProxyKindField()}, true)
{
    ClientDataSet().setRefuseLongTexts(true);
    m_proxy.setRefuseLongTexts(true);
    m_proxy.afterEdit = [this](dataset::ClientDataSet &proxy) { ProxyAfterEdit(proxy); };
}

TPartyAddressModule::~TPartyAddressModule()
{
    // No handler may reach a module that is being destroyed.
    m_proxy.afterEdit = nullptr;
    try {
        m_proxy.close();
    } catch (...) {
    }
}

TPartyModule *TPartyAddressModule::Party() const
{
    return dynamic_cast<TPartyModule *>(TableRegistry::Find(m_address.masterTable));
}

QString TPartyAddressModule::ProxyTraceName(const QString &event) const
{
    return TraceName(m_proxy.name() + event);
}

QStringList TPartyAddressModule::ProxyTextFields()
{
    QStringList out;
    for (const ProxyText &text : ProxyTexts())
        out << QStringLiteral("proxy_address") + text.suffix;
    return out;
}

QString TPartyAddressModule::PartyKeyField() const
{
    return m_address.prefix + QStringLiteral("_key");
}

QString TPartyAddressModule::KindField() const
{
    return m_address.prefix + QStringLiteral("_address_id_key");
}

QStringList TPartyAddressModule::TextFields() const
{
    QStringList out;
    for (const ProxyText &text : ProxyTexts())
        out << m_address.prefix + QStringLiteral("_address") + text.suffix;
    return out;
}

QString TPartyAddressModule::UseField() const
{
    return m_address.prefix + QStringLiteral("_address_use");
}

// ---- opening and closing

void TPartyAddressModule::OpenProxy()
{
    if (m_proxy.isActive())
        return;
    // The structure is made once, at the first open, from the measured
    // widths.
    if (m_proxy.tag() == 0) {
        m_proxy.fieldDefs().clear();
        m_proxy.fieldDefs().add(ProxyKindField(), dataset::FieldType::Integer, 0, true);
        const QVector<ProxyText> texts = ProxyTexts();
        for (const ProxyText &text : texts)
            m_proxy.fieldDefs().add(QStringLiteral("proxy_address") + text.suffix, dataset::FieldType::String,
                                    text.size, false);
        m_proxy.fieldDefs().add(ProxyUseField(), dataset::FieldType::Integer, 0, false);
        m_proxy.indexDefs().clear();
        m_proxy.indexDefs().add(PartiesStrings::ProxyIndexName(), ProxyKindField(), dataset::ixNone);
        m_proxy.setIndexName(PartiesStrings::ProxyIndexName());
        m_proxy.createDataSet();
        m_proxy.setTag(1);
        const QStringList fields = ProxyTextFields();
        for (int i = 0; i < texts.size(); ++i)
            m_proxy.fieldByName(fields.at(i))->setDisplayLabel(texts.at(i).caption);
    } else {
        m_proxy.open();
    }
}

void TPartyAddressModule::CloseProxy()
{
    if (m_proxy.isActive())
        m_proxy.close();
}

bool TPartyAddressModule::DataSetOpen()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetOpen")));
    m_filled = false;
    if (m_address.copyOpenedWithModule)
        OpenProxy();
    return TTableModule::DataSetOpen();
}

void TPartyAddressModule::DataSetClose()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("DataSetClose")));
    m_filled = false;
    if (m_address.copyOpenedWithModule) {
        CloseProxy();
        TTableModule::DataSetClose();
    } else {
        TTableModule::DataSetClose();
        CloseProxy();
    }
}

void TPartyAddressModule::ClientDataSetAfterOpen(dataset::ClientDataSet &dataSet)
{
    TTableModule::ClientDataSetAfterOpen(dataSet);
    // Opened for anything else (briefcase files, width measurement,
    // reports, a read after a refused rewrite) the copy stays as it is.
    if (!WindowShowsTable() || m_keepProxy)
        return;
    const QString internal = PartiesStrings::InternalSuffix();
    Database().SetFieldDisplayName(dataSet, KindField(), PartiesStrings::CaptionAddressId() + internal);
    const QStringList fields = TextFields();
    const QVector<ProxyText> texts = ProxyTexts();
    for (int i = 0; i < fields.size(); ++i)
        Database().SetFieldDisplayName(dataSet, fields.at(i), texts.at(i).caption + internal);
    OpenProxy();
    PopulateProxy();
}

void TPartyAddressModule::ReloadAfterRefusedUnit()
{
    if (Database().ConnectionLost())
        return;
    if (m_filled && m_proxy.isActive()) {
        RefillKeepingEdits();
        return;
    }
    FlagScope keep(m_keepProxy);
    TTableModule::DataSetClose();
    TTableModule::DataSetOpen();
}

void TPartyAddressModule::RefillKeepingEdits()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("RefillKeepingEdits")));
    if (!m_filled || !m_proxy.isActive())
        return;
    EvaluateProxyState();
    RefillWith(m_writeBack.Edits());
}

void TPartyAddressModule::WritePendingCopies()
{
    m_writeBack.WritePending([this](const CopyBaseline::Edits &edits) { RefillWith(edits); },
                             [this] { UpdatePhysicalFromProxy(); });
}

void TPartyAddressModule::RefillWith(const CopyBaseline::Edits &edits)
{
    // Without the server the copy stays as the user left it.
    if (!m_filled || !m_proxy.isActive() || Database().ConnectionLost())
        return;
    {
        FlagScope keep(m_keepProxy);
        TTableModule::DataSetClose();
        TTableModule::DataSetOpen();
    }
    PopulateProxy();
    {
        FlagScope populating(m_populating);
        ControlsDisabledScope disabled(m_proxy);
        m_writeBack.Reapply(edits);
    }
    SyncronizeFormAddressTab();
}

// ---- the copy

void TPartyAddressModule::AppendProxyRow(int kind, const dataset::ClientDataSet *source)
{
    m_proxy.append();
    try {
        m_proxy.fieldByName(ProxyKindField())->setAsInteger(kind);
        const QStringList proxyFields = ProxyTextFields();
        const QStringList tableFields = TextFields();
        for (int i = 0; i < proxyFields.size(); ++i)
            m_proxy.fieldByName(proxyFields.at(i))
                ->setAsString(source ? source->fieldByName(tableFields.at(i))->asString() : QString());
        m_proxy.fieldByName(ProxyUseField())->setAsInteger(source ? source->fieldByName(UseField())->asInteger() : 0);
        m_proxy.post();
    } catch (...) {
        if (Editing(m_proxy))
            m_proxy.cancel();
        throw;
    }
}

void TPartyAddressModule::PopulateProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("PopulateProxy")));
    OpenProxy();
    {
        FlagScope populating(m_populating);
        ControlsDisabledScope disabled(m_proxy);
        if (Editing(m_proxy))
            m_proxy.cancel();
        m_proxy.emptyDataSet();
        TraceLine(PartiesStrings::ProxyUserLine());
        dataset::ClientDataSet &table = ClientDataSet();
        if (table.isActive()) {
            const dataset::Field *kind = table.fieldByName(KindField());
            const dataset::Field *line1 = table.fieldByName(TextFields().first());
            // The first stored row of each kind wins.
            for (table.first(); !table.eof(); table.next()) {
                if (m_proxy.locate(ProxyKindField(), kind->asInteger()))
                    continue;
                TraceLine(PartiesStrings::PassIdLine() + QString::number(kind->asInteger()));
                TraceLine(PartiesStrings::PassLine1Line() + line1->asString());
                AppendProxyRow(kind->asInteger(), &table);
            }
        }
        for (int kind = Mailing; kind < AddressKinds; ++kind)
            if (!m_proxy.locate(ProxyKindField(), kind))
                AppendProxyRow(kind, nullptr);
        m_proxy.first();
        m_writeBack.Read();
        m_filled = true;
    }
    SyncronizeFormAddressTab();
}

void TPartyAddressModule::EvaluateProxyState()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateProxyState")));
    if (Editing(m_proxy))
        m_proxy.post();
}

void TPartyAddressModule::CancelProxyEdit()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("CancelProxyEdit")));
    if (Editing(m_proxy))
        m_proxy.cancel();
}

void TPartyAddressModule::NavigateRecord(int kind)
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("NavigateRecord")));
    if (m_proxy.isActive())
        m_proxy.locate(ProxyKindField(), kind);
}

void TPartyAddressModule::SyncronizeFormAddressTab()
{
    diagnostics::TraceRoutine t(TraceName(m_address.synchronizeName));
    TPartyModule *party = Party();
    if (IPartyWindow *window = party ? party->PartyWindow() : nullptr)
        NavigateRecord(window->AddressTabIndex());
}

void TPartyAddressModule::EvaluateState()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("EvaluateState")));
    TPartyModule *party = Party();
    if (!party)
        return;
    dataset::ClientDataSet &rows = party->ClientDataSet();
    // With no party there is no record to make pending.
    if (rows.isActive() && rows.state() == dataset::dsBrowse && !rows.isEmpty())
        rows.edit();
}

void TPartyAddressModule::ProxyAfterEdit(dataset::ClientDataSet &)
{
    diagnostics::TraceRoutine t(ProxyTraceName(QStringLiteral("AfterEdit")));
    if (!m_populating)
        EvaluateState();
}

// ---- the stored rows

void TPartyAddressModule::ReplaceStoredRows()
{
    dataset::ClientDataSet &table = ClientDataSet();
    const dataset::Field *kind = table.fieldByName(KindField());
    table.last();
    while (!table.isEmpty()) {
        TraceLine(PartiesStrings::DeleteLine() + QString::number(kind->asInteger()));
        table.deleteRecord();
    }
    const QStringList proxyFields = ProxyTextFields();
    const QStringList tableFields = TextFields();
    const dataset::Field *proxyKind = m_proxy.fieldByName(ProxyKindField());
    for (m_proxy.first(); !m_proxy.eof(); m_proxy.next()) {
        // The party's key comes from the master link.
        table.insert();
        table.fieldByName(KindField())->setAsInteger(proxyKind->asInteger());
        for (int i = 0; i < proxyFields.size(); ++i)
            table.fieldByName(tableFields.at(i))->setAsString(m_proxy.fieldByName(proxyFields.at(i))->asString());
        table.fieldByName(UseField())->setAsInteger(m_proxy.fieldByName(ProxyUseField())->asInteger());
        TraceLine(PartiesStrings::InsertLine() + QString::number(proxyKind->asInteger()));
        table.post();
    }
}

void TPartyAddressModule::UpdatePhysicalFromProxy()
{
    diagnostics::TraceRoutine t(TraceName(QStringLiteral("UpdatePhysicalFromProxy")));
    dataset::ClientDataSet &table = ClientDataSet();
    if (!m_filled || !m_proxy.isActive() || !table.isActive())
        return;
    TPartyModule *party = Party();
    if (!party)
        return;
    const dataset::ClientDataSet &parties = party->ClientDataSet();
    if (!parties.isActive() || parties.isEmpty() || parties.state() == dataset::dsInsert)
        return;

    // The copy as the user left it, before its cursor moves.
    m_proxy.updateRecord();
    EvaluateProxyState();
    try {
        ControlsDisabledScope disabled(m_proxy);
        if (m_writeBack.SkipUnchanged()) {
            m_proxy.first();
            SyncronizeFormAddressTab();
            return;
        }
        try {
            WriteRowsAsOneUnit([this] {
                ReplaceStoredRows();
                // Another desk may have changed the rows since the copy was filled.
                m_writeBack.VerifyRowsReplaced();
            });
            m_writeBack.Written();
        } catch (...) {
            m_proxy.first();
            throw;
        }
        m_proxy.first();
    } catch (const core::EAbort &) {
        SyncronizeFormAddressTab();
        throw;
    } catch (const core::Exception &error) {
        SyncronizeFormAddressTab();
        m_writeBack.KeepPendingIfLost();
        throw core::Exception(PartiesStrings::AddressesNotSaved().arg(error.message()));
    }
    SyncronizeFormAddressTab();
}
