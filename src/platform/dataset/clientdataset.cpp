// Life cycle, structure, fields, events and editing of ClientDataSet.
// Navigation, search, ranges, filters and aggregates are in
// clientdataset_cursor.cpp; change log, apply, files and clones in
// clientdataset_updates.cpp.
#include "platform/dataset/clientdataset.h"

#include "platform/dataset/databaseerror.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/fieldvalue.h"
#include "platform/dataset/filterexpression.h"
#include "platform/dataset/packetformat.h"
#include "platform/dataset/provider.h"
#include "platform/dataset/rowstore.h"
#include "platform/dataset/sortindex.h"

#include <QFileInfo>

namespace dataset {

using Event = DataSource::Event;

namespace {

// A unique index lets any number of rows hold a NULL in its key, as the
// server's unique constraints do; a primary index does not.
bool nullsDistinct(unsigned options)
{
    return (options & ixUnique) && !(options & ixPrimary);
}

// The unique rules over a store's rows: the table's primary key, the
// unique indexes its source brought, then the dataset's own.
QVector<IndexDef> uniqueRules(const RowStore &store, const QVector<IndexDef> &own)
{
    // The order decides which rule verifyUniqueRules names when several are broken: the primary
    // key comes before the indexes.
    QVector<IndexDef> rules;
    if (!store.primaryKey.isEmpty())
        rules.append(IndexDef{QStringLiteral("PRIMARY_KEY"), store.primaryKey.join(QLatin1Char(';')), ixPrimary});
    for (const QVector<IndexDef> *list : {&store.sourceIndexes, &own})
        for (const IndexDef &def : *list)
            if (def.options & (ixUnique | ixPrimary))
                rules.append(def);
    return rules;
}

} // namespace

// A value that is not listed gives an empty string.
QString dataSetStateName(int state)
{
    switch (state) {
    case dsInactive: return QStringLiteral("dsInactive");
    case dsBrowse: return QStringLiteral("dsBrowse");
    case dsEdit: return QStringLiteral("dsEdit");
    case dsInsert: return QStringLiteral("dsInsert");
    case dsSetKey: return QStringLiteral("dsSetKey");
    case dsCalcFields: return QStringLiteral("dsCalcFields");
    case dsBlockRead: return QStringLiteral("dsBlockRead");
    case dsInternalCalc: return QStringLiteral("dsInternalCalc");
    case dsOpening: return QStringLiteral("dsOpening");
    default: return QString();
    }
}

// Hears the master's data source and re-ranges the detail.
class ClientDataSet::MasterLink : public DataLink {
public:
    explicit MasterLink(ClientDataSet *detail) : m_detail(detail) {}
    void activeChanged() override { m_detail->masterChanged(nullptr); }
    void dataSetChanged() override { m_detail->masterChanged(nullptr); }
    void dataSetScrolled(int) override { m_detail->masterChanged(nullptr); }
    void recordChanged(Field *field) override
    {
        // A record event without a field, such as edit() sends, reports no changed value, so the
        // detail keeps its range.
        if (field)
            m_detail->masterChanged(field);
    }
    // Only the pointer is dropped, so that neither the destructor nor setMasterSource later calls
    // removeLink on a source that is gone.
    void dataSourceDestroyed() override { m_detail->m_masterSource = nullptr; }

private:
    ClientDataSet *m_detail;
};

ClientDataSet::ClientDataSet()
{
    // Through this hook an index added to an open dataset reaches the store's constraints at once,
    // as indexDefAdded registers it.
    m_indexDefs.m_added = [this](const IndexDef &def) { indexDefAdded(def); };
}

ClientDataSet::ClientDataSet(const QString &name) : ClientDataSet()
{
    m_name = name;
}

ClientDataSet::~ClientDataSet()
{
    // The hook captured this, so it is cut before the object starts to come apart.
    m_indexDefs.m_added = nullptr;
    if (m_masterSource && m_masterLink)
        m_masterSource->removeLink(m_masterLink.get());
    m_masterSource = nullptr;
    m_disableCount = 1;   // no notifications while going away
    if (isActive()) {
        // Unlike close(), this fires no events and posts nothing: an edit in progress is lost, and
        // only changes already in the store go to the file.
        try {
            releaseStore(true);
        } catch (const core::Exception &) {
            // A destructor cannot report; the data stays as the file last held it.
        }
        m_state = dsInactive;
    }
    // The loop runs over a copy, since a source may take itself off m_sources while it is being
    // told.
    const auto sources = m_sources;
    for (DataSource *s : sources)
        s->dataSetDestroyed();
}

// ---------------------------------------------------------------- basics

void ClientDataSet::checkActive() const
{
    if (m_state == dsInactive)
        throw DatabaseError(m_name.isEmpty() ? QStringLiteral("Cannot perform this operation on a closed dataset")
                                             : m_name + QStringLiteral(": Cannot perform this operation on a closed dataset"));
}

void ClientDataSet::checkInactive() const
{
    if (m_state != dsInactive)
        throw DatabaseError(m_name.isEmpty() ? QStringLiteral("Cannot perform this operation on an open dataset")
                                             : m_name + QStringLiteral(": Cannot perform this operation on an open dataset"));
}

void ClientDataSet::checkWritable() const
{
    if (m_readOnly)
        throw DatabaseError(QStringLiteral("Cannot modify a read-only dataset"));
}

void ClientDataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    // Worked out before m_state is overwritten. Only a change between closed and open sends the
    // Active event, and State follows it; both go out when the new state is already in place.
    const bool activeChanged = (m_state == dsInactive) != (state == dsInactive);
    m_state = state;
    m_modified = false;
    // Each entry into an editing or key state gets its own number. currentRecord() hands it out,
    // so a control can tell this edit from an earlier one on the same row.
    if (state == dsEdit || state == dsInsert || state == dsSetKey)
        ++m_editing;
    if (activeChanged)
        notify(int(Event::Active));
    notify(int(Event::State));
}

void ClientDataSet::notify(int event, Field *field, int distance)
{
    // Events are dropped while the controls are disabled, and enableControls() sends summary
    // events instead. Code that must get through regardless calls deliver() directly, as
    // updateRecord() does.
    if (m_disableCount == 0)
        deliver(event, field, distance);
}

void ClientDataSet::deliver(int event, Field *field, int distance)
{
    // A listener may add or remove sources while it is being called. The copy keeps the loop
    // valid, and the check against the live list skips sources that have gone since.
    const auto sources = m_sources;
    for (DataSource *s : sources)
        if (m_sources.contains(s))
            s->deliver(Event(event), field, distance);
}

void ClientDataSet::disableControls()
{
    // Calls nest, and only the outermost one notes the state that enableControls() compares with.
    if (m_disableCount++ == 0)
        m_disableState = m_state;
}

void ClientDataSet::enableControls()
{
    // A surplus call does nothing, and an inner one only lowers the count. The outermost call
    // reports the net change: a dataset opened while disabled sends Active and State, one that
    // stayed open sends DataSet even if nothing moved.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if ((m_disableState == dsInactive) != (m_state == dsInactive))
        notify(int(Event::Active));
    if (m_disableState != m_state)
        notify(int(Event::State));
    if (m_disableState != dsInactive && m_state != dsInactive)
        notify(int(Event::DataSet));
}

// ---------------------------------------------------------------- fields

Field *ClientDataSet::findField(const QString &name) const
{
    // Folding the case keeps the length, and most names differ in it:
    // checked first, as modules look fields up by name for every row.
    for (const auto &f : m_fields)
        if (f->fieldName().size() == name.size() && f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field *ClientDataSet::fieldByName(const QString &name) const
{
    if (Field *f = findField(name))
        return f;
    const QString text = QStringLiteral("Field '%1' not found").arg(name);
    throw DatabaseError(m_name.isEmpty() ? text : m_name + QStringLiteral(": ") + text);
}

Field *ClientDataSet::addField(const FieldDef &def, FieldKind kind)
{
    checkInactive();
    if (def.name.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("Field name missing"));
    if (findField(def.name))
        throw DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(def.name));
    auto f = std::make_unique<Field>(this, def, kind);
    // A persistent field outlives the opening. bindFields() drops other fields that find no
    // column, but raises for a persistent data or internally calculated field without one.
    f->m_persistent = true;
    m_fields.push_back(std::move(f));
    return m_fields.back().get();
}

void ClientDataSet::removeField(const QString &name)
{
    checkInactive();
    std::erase_if(m_fields, [&](const auto &f) { return f->fieldName().compare(name, Qt::CaseInsensitive) == 0; });
}

void ClientDataSet::clearFields()
{
    checkInactive();
    m_fields.clear();
}

void ClientDataSet::moveField(Field *field, int index)
{
    auto it = std::find_if(m_fields.begin(), m_fields.end(), [&](const auto &f) { return f.get() == field; });
    if (it == m_fields.end())
        return;
    std::unique_ptr<Field> owned = std::move(*it);
    m_fields.erase(it);
    // The index counts positions after the field has been taken out: in A B C D, moving A to 2
    // gives B C A D. Values out of range go to the nearer end.
    index = std::clamp(index, 0, int(m_fields.size()));
    m_fields.insert(m_fields.begin() + index, std::move(owned));
    fieldLayoutChanged();
}

void ClientDataSet::fieldLayoutChanged()
{
    if (isActive())
        notify(int(Event::Layout));
}

int ClientDataSet::columnOf(const QString &fieldName) const
{
    return m_store ? m_store->columnOf(fieldName.trimmed()) : -1;
}

QVector<int> ClientDataSet::columnsOf(const QString &fieldNames) const
{
    QVector<int> out;
    for (const QString &name : fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int c = columnOf(name);
        if (c < 0)
            fieldByName(name.trimmed());   // raises "Field 'x' not found" (or is calculated)
        if (c < 0)
            throw DatabaseError(QStringLiteral("Field '%1' is not stored and cannot be searched or indexed").arg(name.trimmed()));
        out.append(c);
    }
    return out;
}

QStringList ClientDataSet::primaryKey() const
{
    // The key of the rows the dataset holds, open or kept while closed.
    if (const RowStore *store = m_store ? m_store.get() : m_kept.get())
        return store->primaryKey;
    return m_primaryKey;
}

void ClientDataSet::setPrimaryKey(const QStringList &fields)
{
    // The dataset's own copy serves stores opened later that bring no key. An open store takes the
    // new key and its constraint right away, and an empty list adds no constraint.
    m_primaryKey = fields;
    if (m_store) {
        m_store->primaryKey = fields;
        if (!fields.isEmpty())
            m_store->addConstraint(QStringLiteral("PRIMARY_KEY"), keyFor(fields, ixNone));
    }
}

void ClientDataSet::addIndex(const QString &name, const QString &fields, unsigned options)
{
    m_indexDefs.add(name, fields, options);
}

void ClientDataSet::indexDefAdded(const IndexDef &def)
{
    // While closed there is nothing to do, because registerConstraints() goes through the whole
    // definition list at the next open.
    if (!m_store)
        return;
    const IndexKey key = keyFor(def.fieldList(), def.options);   // raises for an unknown field
    if (def.options & (ixUnique | ixPrimary))
        m_store->addConstraint(def.name, key, nullsDistinct(def.options));
}

IndexKey ClientDataSet::keyFor(const QStringList &fields, unsigned options) const
{
    IndexKey key;
    key.columns = columnsOf(fields.join(QLatin1Char(';')));
    // Only direction and case belong to the key. Whether it is unique, and how NULLs count, is
    // passed to addConstraint separately.
    key.descending = options & ixDescending;
    key.caseInsensitive = options & ixCaseInsensitive;
    return key;
}

// ---------------------------------------------------------------- open and close

std::shared_ptr<RowStore> ClientDataSet::storeFromPacket(const DataPacket &packet, const QString &fileName)
{
    auto store = RowStore::fromPacket(packet, internalCalcDefs());
    // A key that came with the packet wins over the one set on the dataset.
    if (store->primaryKey.isEmpty())
        store->primaryKey = m_primaryKey;
    // Only rows read from a file carry a file name and are checked; those from a provider are
    // taken as they come. The check precedes the assignment below, so a refused file leaves the
    // field definitions unchanged.
    if (!fileName.isEmpty())
        verifyUniqueRules(*store, fileName);
    m_fieldDefs.assign(packet.fields);
    return store;
}

// A file may have been edited or written by anything, so its rows are
// checked against every unique rule before they are taken. A check sorts
// the row ids by the rule's key once and compares neighbours: the index
// it builds is the one the first post needs, and usually the one open
// selects anyway (a table's key order). Digests decide most comparisons;
// for a one-column integer key the sort is one of plain numbers. Equality
// does not depend on the direction, so a descending rule is checked on
// the ascending index, which its ascending twin or the primary key share.
void ClientDataSet::verifyUniqueRules(RowStore &store, const QString &fileName) const
{
    for (const IndexDef &rule : uniqueRules(store, m_indexDefs.list())) {
        IndexKey key;
        key.caseInsensitive = rule.options & ixCaseInsensitive;
        // Asked of the store passed in, because m_store is not set until openWith(). A negative
        // column makes the test below skip the whole rule.
        for (const QString &field : rule.fieldList())
            key.columns.append(store.columnOf(field.trimmed()));
        // Rules over internally calculated columns (not computed yet) or
        // unknown fields are left to registerConstraints at open.
        if (std::any_of(key.columns.cbegin(), key.columns.cend(), [&](int c) { return c < 0 || c >= store.dataColumnCount(); }))
            continue;
        const bool distinct = nullsDistinct(rule.options);
        if (const auto twice = store.firstDuplicate(key, distinct))
            throw DatabaseError(QStringLiteral("%1: Key violation in index %2: rows %3 and %4 hold the same key %5")
                                    .arg(fileName, rule.name)
                                    .arg(store.loadedOrdinal(twice->first))
                                    .arg(store.loadedOrdinal(twice->second))
                                    .arg(store.keyText(key, twice->first)));
    }
}

QVector<FieldDef> ClientDataSet::internalCalcDefs() const
{
    QVector<FieldDef> out;
    // Fields that bindFields() made from the columns of a store are not persistent and are left
    // out, so only the dataset's own definitions become extra columns.
    for (const auto &f : m_fields)
        if (f->m_persistent && f->fieldKind() == FieldKind::InternalCalc)
            out.append(f->def());
    return out;
}

// Tries the sources in a fixed order: the store of the clone source, which is then shared, rows
// kept in memory, an existing file, and the provider. A file name whose file does not exist still
// falls through to the provider, and raises only when there is none. The flag tells openWith()
// whether internally calculated columns have yet to be filled in.
std::shared_ptr<RowStore> ClientDataSet::loadStore(bool *fresh)
{
    *fresh = false;
    if (m_cloneSource) {
        if (!m_cloneSource->m_store)
            throw DatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
        return m_cloneSource->m_store;
    }
    if (m_kept) {
        *fresh = m_keptFresh;
        // The flag is used up by this opening, so the same rows are not computed again at the next
        // one.
        m_keptFresh = false;
        return m_kept;
    }
    if (!m_fileName.isEmpty() && QFileInfo::exists(m_fileName)) {
        *fresh = true;
        return storeFromPacket(packetformats::readFile(m_fileName), m_fileName);
    }
    if (m_provider) {
        *fresh = true;
        return storeFromPacket(m_provider->fetch());
    }
    if (!m_fileName.isEmpty())
        throw DatabaseError(QStringLiteral("Cannot open file \"%1\"").arg(m_fileName));
    throw DatabaseError(QStringLiteral("Missing data provider or data packet"));
}

void ClientDataSet::open()
{
    if (isActive() || m_opening)
        return;
    // Keeps a beforeOpen handler from starting a second opening. Such a handler may call
    // createDataSet(), which then only leaves its rows in m_kept for loadStore() to pick up.
    m_opening = true;
    std::shared_ptr<RowStore> store;
    bool fresh = false;
    try {
        fire(beforeOpen);
        store = loadStore(&fresh);
    } catch (...) {
        m_opening = false;
        throw;
    }
    m_opening = false;
    openWith(std::move(store), fresh);
}

void ClientDataSet::openWith(std::shared_ptr<RowStore> store, bool fresh)
{
    try {
        m_store = std::move(store);
        m_store->attach(this);
        // The order of these steps matters. Fields need their slots before a calculation handler
        // can use them, and internally calculated columns must be filled in before an index or
        // constraint is built on them. The index, filter and range are set before the view that
        // shows their result, and the cursor is placed last, when the view exists.
        bindFields();
        if (fresh && hasInternalCalc()) {
            for (quint32 id = 0; id < m_store->rowSlots(); ++id)
                if (m_store->isAlive(id)) {
                    // The handler works on a copy of the row, which is then put back as loaded
                    // data; slots of deleted rows are passed over.
                    QVector<QVariant> values = m_store->values(id);
                    computeInternalCalc(values);
                    m_store->setLoadedValues(id, values);
                }
        }
        registerConstraints();
        applyIndexSelection();
        compileFilter();
        computeRange();
        rebuildView();
        for (auto &a : m_aggregates)
            bindAggregate(*a);
        setCurrent(0);
        // A clone starts on its source's row if that row is also in the clone's own view, else on
        // the first row. A clone made with reset always starts on the first.
        if (m_cloneSource && !m_cloneReset && m_cloneSource->m_pos >= 0) {
            const int p = viewPosOf(m_cloneSource->m_current);
            if (p >= 0)
                setCurrent(p);
        }
        // Set after the cursor is placed, so a freshly opened dataset reports its beginning even
        // when a clone starts further down.
        m_bof = true;
        m_eof = viewCount() == 0;
    } catch (...) {
        // No state change has been announced yet, so undoing the steps quietly leaves the dataset
        // closed, as it was before.
        if (m_store)
            m_store->detach(this);
        m_store.reset();
        m_index = nullptr;
        m_filter.reset();
        m_view.clear();
        m_pos = -1;
        throw;
    }
    // Listeners hear of the opening only now, when fields, view and cursor can all be read.
    setState(dsBrowse);
    fire(afterOpen);
    if (!isEmpty())
        fire(afterScroll);
}

void ClientDataSet::bindFields()
{
    const QVector<FieldDef> &cols = m_store->columns();
    const int dataCols = m_store->dataColumnCount();
    // Slots from an earlier opening mean nothing for this store. A field still at -1 after the
    // loop has no column here.
    for (auto &f : m_fields)
        f->m_slot = -1;
    for (int c = 0; c < cols.size(); ++c) {
        const FieldKind kind = c < dataCols ? FieldKind::Data : FieldKind::InternalCalc;
        Field *f = findField(cols[c].name);
        // A calculated field may not hide a stored column, since both would answer to the same
        // name.
        if (f && f->fieldKind() == FieldKind::Calculated)
            throw DatabaseError(QStringLiteral("Duplicate field name '%1'").arg(cols[c].name));
        if (f) {
            // A persistent field can make an optional column required but cannot make a required
            // one optional. A field that is not persistent takes the column's rule alone, so a
            // flag from an earlier store does not stick. Internally calculated fields are not
            // required, whatever the flags say.
            const bool required = f->m_persistent ? f->m_required : cols[c].required;
            f->m_def = cols[c];
            f->m_kind = kind;
            f->m_slot = c;
            f->m_required = kind == FieldKind::Data && (required || cols[c].required);
            continue;
        }
        auto nf = std::make_unique<Field>(this, cols[c], kind);
        nf->m_slot = c;
        // Data fields go after the data fields, internally calculated ones
        // before the calculated ones, so a fresh dataset lists the columns
        // in table order followed by its own fields.
        auto pos = std::find_if(m_fields.begin(), m_fields.end(), [&](const auto &x) {
            return kind == FieldKind::Data ? x->fieldKind() != FieldKind::Data : x->fieldKind() == FieldKind::Calculated;
        });
        m_fields.insert(pos, std::move(nf));
    }
    // Removes automatic fields left from an earlier structure, so that only persistent ones can
    // fail the check below.
    std::erase_if(m_fields, [](const auto &f) { return !f->m_persistent && f->m_slot < 0; });
    m_calcCount = 0;
    for (auto &f : m_fields) {
        if (f->fieldKind() == FieldKind::Calculated) {
            // Calculated fields are numbered on their own from 0. Their slot indexes the
            // calculated values, such as m_bufferCalc, while the slot of other fields is a store
            // column; the two must not be mixed.
            f->m_slot = m_calcCount++;
        } else if (f->m_slot < 0) {
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(f->fieldName()));
        }
    }
    // Cached rows were laid out by the old slot numbers.
    m_calcCache.clear();
}

// The rules are registered, not checked here: the rows come from a source
// that kept them (the server, posts the engine checked) or were checked
// when a file was read (verifyUniqueRules); each rule's index is built by
// the first post that needs it.
void ClientDataSet::registerConstraints()
{
    // A key set while the dataset was closed reaches a kept store here, provided the store has
    // none of its own.
    if (m_store->primaryKey.isEmpty() && !m_primaryKey.isEmpty())
        m_store->primaryKey = m_primaryKey;
    for (const IndexDef &rule : uniqueRules(*m_store, m_indexDefs.list()))
        m_store->addConstraint(rule.name, keyFor(rule.fieldList(), rule.options), nullsDistinct(rule.options), false);
}

void ClientDataSet::applyIndexSelection()
{
    // Index field names win over an index name and always sort ascending and case-sensitively. A
    // name is looked up among the dataset's own definitions first, then among the indexes the
    // source brought.
    if (!m_indexFieldNames.trimmed().isEmpty()) {
        m_index = m_store->index(keyFor(m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts), ixNone));
        return;
    }
    if (m_indexName.isEmpty() || m_indexName.compare(QLatin1String("DEFAULT_ORDER"), Qt::CaseInsensitive) == 0) {
        m_index = m_store->defaultIndex();
        return;
    }
    const IndexDef *def = m_indexDefs.find(m_indexName);
    if (!def) {
        for (const IndexDef &d : std::as_const(m_store->sourceIndexes))
            if (d.name.compare(m_indexName, Qt::CaseInsensitive) == 0)
                def = &d;
    }
    if (!def)
        throw DatabaseError(QStringLiteral("Index '%1' not found").arg(m_indexName));
    m_index = m_store->index(keyFor(def->fieldList(), def->options));
}

void ClientDataSet::close()
{
    if (!isActive())
        return;
    // The controls write what they still hold into the buffer first, so a beforeClose handler can
    // post it. Whatever is not posted by then goes with the buffer below.
    updateRecord();
    fire(beforeClose);
    // The file is written before anything is released, so a failed write
    // leaves the dataset open with its data.
    if (!m_fileName.isEmpty() && !m_cloneSource && (m_store->changeCount() > 0 || m_store->changedSinceLoad())) {
        packetformats::writeFile(m_fileName, m_store->toPacket());
        m_store->setChangedSinceLoad(false);
    }
    m_buffer.clear();
    m_bufferCalc.clear();
    // The store is still attached while listeners hear of the closing. The release that follows
    // does not write, as the file is already up to date.
    setState(dsInactive);
    releaseStore(false);
    fire(afterClose);
}

void ClientDataSet::releaseStore(bool writeFile)
{
    if (!m_store)
        return;
    // The local pointer keeps the store alive after m_store is reset, until it is either kept or
    // let go.
    std::shared_ptr<RowStore> store = m_store;
    if (writeFile && !m_fileName.isEmpty() && !m_cloneSource && (store->changeCount() > 0 || store->changedSinceLoad()))
        packetformats::writeFile(m_fileName, store->toPacket());
    // With no file, provider or clone source there is nowhere to load the rows from again, so they
    // stay in memory for the next open().
    const bool keep = !m_provider && m_fileName.isEmpty() && !m_cloneSource;
    store->detach(this);
    m_store.reset();
    m_kept = keep ? store : nullptr;
    m_keptFresh = false;
    // The link to a clone source lasts for one opening only.
    m_cloneSource = nullptr;
    m_index = nullptr;
    m_filter.reset();
    m_view.clear();
    m_calcCache.clear();
    m_pos = -1;
    m_bof = m_eof = true;
    m_masterApplied = false;
    m_rangeActive = false;
    for (auto &a : m_aggregates)
        a->m_valid = false;
}

void ClientDataSet::createDataSet()
{
    checkInactive();
    QVector<FieldDef> defs = m_fieldDefs.list();
    // Explicit field definitions come first; without them the persistent data fields describe the
    // table. Internally calculated columns are appended behind the data columns, where the store's
    // data column count separates the two.
    if (defs.isEmpty()) {
        for (const auto &f : m_fields)
            if (f->m_persistent && f->fieldKind() == FieldKind::Data)
                defs.append(f->def());
    }
    if (defs.isEmpty())
        throw DatabaseError(QStringLiteral("Missing field definitions"));
    const int dataCols = int(defs.size());
    defs += internalCalcDefs();
    auto store = std::make_shared<RowStore>(defs, dataCols);
    store->primaryKey = m_primaryKey;
    store->finishLoad();
    // The new store goes in as kept rows, which loadStore() prefers to a file or provider. Called
    // from a beforeOpen handler, the method stops there and the running open() takes them.
    m_kept = store;
    m_keptFresh = false;
    if (!m_opening)
        open();
}

void ClientDataSet::deleteTable()
{
    close();
    // Comes after close(), which may itself have put the rows into m_kept.
    m_kept.reset();
    std::erase_if(m_fields, [](const auto &f) { return !f->m_persistent; });
}

void ClientDataSet::emptyDataSet()
{
    checkActive();
    // Settles an edit in progress while its row still exists.
    checkBrowseMode();
    m_store->clearRows(this);
    setCurrent(-1);
    m_bof = m_eof = true;
    notify(int(Event::DataSet));
}

// ---------------------------------------------------------------- record values

QVariant ClientDataSet::recordValue(const Field *field) const
{
    static const QVariant null;
    const int slot = field->m_slot;
    if (!m_store || slot < 0)
        return null;
    const bool calc = field->fieldKind() == FieldKind::Calculated;
    // While a calculation handler runs, fields read the vectors given to runCalc(), whichever row
    // the cursor is on. This has to come before the state is looked at, since the state is then
    // that of the calculation.
    if (m_context)
        return calc ? (*m_context->calc)[slot] : (*m_context->stored)[slot];
    switch (m_state) {
    case dsEdit:
    case dsInsert:
        // The calculated part of the buffer may be empty or short during editing, and the field
        // then reads as NULL.
        if (calc)
            return slot < m_bufferCalc.size() ? m_bufferCalc[slot] : null;
        return m_buffer[slot];
    case dsSetKey:
        return calc ? null : m_keyBuffer[slot];
    default:
        // Another cursor on a shared store may have deleted the row this one stands on.
        if (m_pos < 0 || !m_store->isAlive(m_current))
            return null;
        if (calc)
            return calcValuesFor(m_current)[slot];
        return m_store->value(m_current, slot);
    }
}

const QVector<QVariant> &ClientDataSet::calcValuesFor(quint32 row) const
{
    auto it = m_calcCache.find(row);
    if (it != m_calcCache.end())
        return it->second;
    // The cache is emptied as a whole once it holds more than 4096 rows. References handed out
    // earlier die with it, so callers must copy what they need before asking for another row.
    if (m_calcCache.size() > 4096)
        m_calcCache.clear();
    // The handler gets a copy, so whatever it sets on stored fields here does not reach the store.
    // Without a handler the calculated values stay NULL.
    QVector<QVariant> stored = m_store->values(row);
    QVector<QVariant> calc(m_calcCount);
    const_cast<ClientDataSet *>(this)->runCalc(stored, calc, dsCalcFields);
    return m_calcCache.emplace(row, std::move(calc)).first->second;
}

void ClientDataSet::runCalc(QVector<QVariant> &stored, QVector<QVariant> &calc, DataSetState as)
{
    if (!onCalcFields)
        return;
    RecordContext ctx{&stored, &calc};
    // The context and state are put back on both ways out, so calculations can nest. The state is
    // set directly, not through setState(), so listeners are not told and the edit number does not
    // move.
    RecordContext *savedContext = m_context;
    const DataSetState savedState = m_state;
    m_context = &ctx;
    m_state = as;
    try {
        onCalcFields(*this);
    } catch (...) {
        m_context = savedContext;
        m_state = savedState;
        throw;
    }
    m_context = savedContext;
    m_state = savedState;
}

bool ClientDataSet::hasInternalCalc() const
{
    return m_store && m_store->columns().size() > m_store->dataColumnCount();
}

void ClientDataSet::computeInternalCalc(QVector<QVariant> &values)
{
    if (!hasInternalCalc())
        return;
    // The dataset that defined the internally calculated fields computes
    // them, whichever cursor changes the row.
    ClientDataSet *owner = m_store->calcOwner;
    if (!owner || !owner->onCalcFields)
        owner = this;
    // A scratch area sized for the owner, whose fields index it. Only the stored columns in values
    // are wanted, and calculated results are thrown away.
    QVector<QVariant> calc(owner->m_calcCount);
    owner->runCalc(values, calc, dsInternalCalc);
}

QVector<Field *> ClientDataSet::calculateBuffer()
{
    QVector<Field *> changed;
    if (hasInternalCalc()) {
        // Kept for the comparison below. Only internally calculated fields whose value really
        // changed are returned, and setFieldValue() then sends a record event for each.
        const QVector<QVariant> before = m_buffer;
        computeInternalCalc(m_buffer);
        for (const auto &f : m_fields) {
            if (f->fieldKind() != FieldKind::InternalCalc)
                continue;
            const int c = f->m_slot;
            if (fieldvalue::compare(before[c], m_buffer[c], f->dataType()) != 0)
                changed.append(f.get());
        }
    }
    // Runs second, so calculated fields can use the internally calculated values just put into the
    // buffer.
    if (m_calcCount > 0) {
        m_bufferCalc = QVector<QVariant>(m_calcCount);
        runCalc(m_buffer, m_bufferCalc, dsCalcFields);
    }
    return changed;
}

void ClientDataSet::setFieldValue(Field *field, const QVariant &value)
{
    checkActive();
    const int slot = field->m_slot;
    if (slot < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(field->fieldName()));
    const FieldDef &def = field->def();
    if (m_refuseLongTexts && def.type == FieldType::String && def.size > 0 && value.typeId() == QMetaType::QString
        && fieldvalue::textLength(value.toString()) > def.size)
        throw DatabaseError(QStringLiteral("%1 cannot be longer than %2 characters.")
                                .arg(field->displayLabel())
                                .arg(def.size));
    // A refused value is named by the field's title, as the user sees it.
    QVariant v = fieldvalue::convert(value, def.type, def.size, field->displayLabel());
    // Inside a calculation handler data fields are refused and the others go straight into the
    // vectors, without validation, change events or the modified flag.
    if (m_context) {
        if (field->fieldKind() == FieldKind::Data)
            throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->fieldName()));
        (field->fieldKind() == FieldKind::Calculated ? *m_context->calc : *m_context->stored)[slot] = v;
        return;
    }
    // Key values only describe a search, so neither validation nor change events apply to them.
    if (m_state == dsSetKey) {
        if (field->fieldKind() == FieldKind::Calculated)
            throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->fieldName()));
        m_keyBuffer[slot] = v;
        return;
    }
    if (m_state != dsEdit && m_state != dsInsert)
        throw DatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    if (field->fieldKind() == FieldKind::Calculated || field->isReadOnly())
        throw DatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(field->fieldName()));
    if (field->onValidate) {
        // Points at the converted value while the handler runs, and is cleared on both ways out
        // because that value is a local. The buffer is written afterwards, so a handler that
        // raises leaves the old value standing.
        field->m_validating = &v;
        try {
            field->onValidate(*field);
        } catch (...) {
            field->m_validating = nullptr;
            throw;
        }
        field->m_validating = nullptr;
    }
    m_buffer[slot] = v;
    m_modified = true;
    QVector<Field *> recalculated;
    // Only a change to a data field triggers recalculation. It happens before onChange, so the
    // handler already sees the new results.
    if (m_autoCalcFields && field->fieldKind() == FieldKind::Data)
        recalculated = calculateBuffer();
    if (field->onChange)
        field->onChange(*field);
    notify(int(Event::Record), field);
    for (Field *f : std::as_const(recalculated))
        notify(int(Event::Record), f);
}

QVariant ClientDataSet::fieldOldValue(const Field *field) const
{
    if (!m_store || field->m_slot < 0 || field->fieldKind() == FieldKind::Calculated || m_state == dsInsert || m_pos < 0)
        return QVariant();
    // A row inserted since the log began has no old value, and a changed or deleted one has its
    // logged original. For a row without a log entry the stored value is the old one, even while
    // the edit buffer holds another.
    switch (m_store->logKind(m_current)) {
    case RowStore::Inserted: return QVariant();
    case RowStore::Modified:
    case RowStore::Deleted: return m_store->original(m_current).value(field->m_slot);
    case RowStore::NotLogged: return m_store->value(m_current, field->m_slot);
    }
    return QVariant();
}

// ---------------------------------------------------------------- editing

void ClientDataSet::insert() { beginInsert(false); }
void ClientDataSet::append() { beginInsert(true); }

void ClientDataSet::beginInsert(bool append)
{
    checkActive();
    checkWritable();
    checkBrowseMode();
    fire(beforeInsert);
    fire(beforeScroll);
    const int count = viewCount();
    m_insertPos = append || m_pos < 0 ? count : m_pos;
    // A place in front of the current row is remembered only in the default order, and not for
    // append(); under another index the key decides where the row shows. m_insertBefore counts
    // only when this flag is set.
    m_insertHasBefore = !append && m_pos >= 0 && m_index == m_store->defaultIndex();
    m_insertBefore = m_current;
    m_buffer = QVector<QVariant>(m_store->columns().size());
    m_bufferCalc = QVector<QVariant>(m_calcCount);
    setState(dsInsert);
    try {
        // The master's values go in before onNewRecord, so its handler can read or replace them.
        // If a step raises, the new record is dropped and the dataset returns to browsing.
        copyMasterValues();
        fire(onNewRecord);
        if (m_autoCalcFields)
            calculateBuffer();
    } catch (...) {
        m_buffer.clear();
        m_bufferCalc.clear();
        setState(dsBrowse);
        notify(int(Event::DataSet));
        throw;
    }
    // Defaults do not count as the user's changes, so checkBrowseMode() cancels an untouched new
    // record instead of posting it.
    m_modified = false;
    m_bof = m_eof = false;
    notify(int(Event::DataSet));
    fire(afterInsert);
    fire(afterScroll);
}

QVector<int> ClientDataSet::masterLinkColumns() const
{
    // The detail's link fields: the leading IndexFieldNames fields when they
    // are set, else the fields named as the master's, else the leading
    // fields of the active index.
    const QStringList names = m_masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const int k = int(names.size());
    // Only as many leading columns are taken as there are master fields: with master fields A;B
    // and index fields X;Y;Z the link is X and Y.
    if (!m_indexFieldNames.trimmed().isEmpty() && m_index && m_index->key().columns.size() >= k)
        return m_index->key().columns.mid(0, k);
    QVector<int> byName;
    for (const QString &n : names)
        byName.append(columnOf(n));
    if (!byName.contains(-1))
        return byName;
    if (m_index && m_index->key().columns.size() >= k)
        return m_index->key().columns.mid(0, k);
    return columnsOf(m_masterFields);   // raises for the missing field
}

void ClientDataSet::copyMasterValues()
{
    bool active = false;
    const QVariantList values = currentMasterValues(&active);
    if (!active)
        return;
    const QVector<int> cols = masterLinkColumns();
    for (int i = 0; i < cols.size() && i < values.size(); ++i) {
        const FieldDef &def = m_store->columns()[cols[i]];
        // Written directly into the buffer, so no validation or change handler runs for the link
        // fields.
        m_buffer[cols[i]] = fieldvalue::convert(values[i], def.type, def.size, def.name);
    }
}

void ClientDataSet::edit()
{
    checkActive();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    if (m_state == dsSetKey)
        throw DatabaseError(QStringLiteral("Dataset not in browse mode"));
    // With no row to edit, a new record is started instead.
    if (isEmpty()) {
        insert();
        return;
    }
    checkWritable();
    fire(beforeEdit);
    // Tested after beforeEdit, because its handler or another cursor may have deleted the row.
    if (!m_store->isAlive(m_current))
        throw DatabaseError(RecordChangedMessage());
    // Editing works on copies, so the store keeps the old values until internalPost() writes them.
    m_buffer = m_store->values(m_current);
    m_bufferCalc = m_calcCount > 0 ? calcValuesFor(m_current) : QVector<QVariant>();
    setState(dsEdit);
    notify(int(Event::Record));
    fire(afterEdit);
}

// Shared by post() and cancel(). From the key state it only returns to browsing and gives false;
// true means there is a record to post or cancel.
bool ClientDataSet::leaveKeyStateOrEditing()
{
    checkActive();
    if (m_state == dsSetKey) {
        setState(dsBrowse);
        return false;
    }
    return m_state == dsEdit || m_state == dsInsert;
}

void ClientDataSet::endEditing()
{
    m_buffer.clear();
    m_bufferCalc.clear();
    setState(dsBrowse);
}

void ClientDataSet::post()
{
    if (!leaveKeyStateOrEditing())
        return;
    updateRecord();
    fire(beforePost);
    // On Retry only internalPost() runs again, without another beforePost. An EAbort passes
    // through without reaching onPostError. On each way out by exception the dataset stays in its
    // editing state with the buffer intact, so the user can correct the record.
    for (;;) {
        try {
            internalPost();
            break;
        } catch (const core::EAbort &) {
            throw;
        } catch (core::Exception &e) {
            DataAction action = DataAction::Fail;
            if (onPostError)
                onPostError(*this, e, action);
            if (action == DataAction::Retry)
                continue;
            if (action == DataAction::Abort)
                core::Abort();
            throw;
        }
    }
    endEditing();
    notify(int(Event::DataSet));
    fire(afterPost);
}

void ClientDataSet::internalPost()
{
    const bool inserting = m_state == dsInsert;
    // Computed again even when automatic calculation is off, and before the constraints are
    // checked, as a unique key may include such a column.
    computeInternalCalc(m_buffer);
    for (const auto &f : m_fields) {
        if (f->fieldKind() == FieldKind::Data && f->isRequired() && !m_buffer[f->m_slot].isValid())
            throw DatabaseError(QStringLiteral("Field '%1' must have a value").arg(f->displayLabel()));
    }
    if (inserting) {
        // Checked before the row is written, so a key violation leaves the store untouched.
        m_store->checkConstraints(m_buffer, 0, false);
        m_current = m_store->insertRow(m_buffer, m_insertHasBefore ? &m_insertBefore : nullptr, this);
    } else {
        if (!m_store->isAlive(m_current))
            throw DatabaseError(RecordChangedMessage());
        const QVector<QVariant> stored = m_store->values(m_current);
        // A record whose values all compare equal to the stored ones is not written, so posting it
        // makes no change in the store.
        bool changed = false;
        for (int c = 0; c < stored.size() && !changed; ++c)
            changed = fieldvalue::compare(stored[c], m_buffer[c], m_store->columns()[c].type) != 0;
        if (changed) {
            m_store->checkConstraints(m_buffer, m_current, true);
            m_store->modifyRow(m_current, m_buffer, this);
        }
    }
    // The cached calculated values belong to the row as it was before the post.
    m_calcCache.erase(m_current);
    int p = viewPosOf(m_current);
    // The posted row may fall outside the filter or range and so be missing from the view. The
    // cursor then goes to the place worked out from the row's values and order.
    if (p < 0) {
        p = viewPlaceOf(m_store->values(m_current), m_store->order(m_current), m_current);
    }
    setCurrent(p);
}

void ClientDataSet::cancel()
{
    if (!leaveKeyStateOrEditing())
        return;
    fire(beforeCancel);
    endEditing();
    // The row may have been deleted through another cursor during the edit, so the same position
    // is selected anew. After a cancelled insert m_pos was never moved, and the cursor is back on
    // its former row.
    if (m_pos >= 0 && !m_store->isAlive(m_current))
        setCurrent(m_pos);
    notify(int(Event::DataSet));
    fire(afterCancel);
}

void ClientDataSet::deleteRecord()
{
    checkActive();
    // A new record is not in the store yet, so deleting it just means giving it up.
    if (m_state == dsInsert) {
        cancel();
        return;
    }
    if (m_state == dsSetKey)
        throw DatabaseError(QStringLiteral("Dataset not in browse mode"));
    if (isEmpty())
        throw DatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    checkWritable();
    fire(beforeDelete);
    fire(beforeScroll);
    // Tested again because the handlers above may have removed the row themselves; the events
    // below still follow.
    if (m_pos >= 0 && m_store->isAlive(m_current))
        m_store->deleteRow(m_current, this);
    // Drops the buffer when the row was being edited. From browsing the state does not change, so
    // no state event is sent.
    endEditing();
    notify(int(Event::DataSet));
    fire(afterDelete);
    fire(afterScroll);
}

void ClientDataSet::checkBrowseMode()
{
    checkActive();
    switch (m_state) {
    case dsEdit:
    case dsInsert:
        // Comes before the test of m_modified, since a control that hands in its text sets that
        // flag. Without it, text typed last would be cancelled instead of posted.
        updateRecord();
        if (m_modified)
            post();
        else
            cancel();
        break;
    case dsSetKey:
        setState(dsBrowse);
        break;
    default:
        break;
    }
}

void ClientDataSet::updateRecord()
{
    // Even while the controls are disabled: what the disabling holds back
    // is what they show, and a change the user made is data. Each control
    // writes only into the record it was made in (RecordIdentity), so a
    // record moved to without their knowing is safe.
    if (m_state == dsEdit || m_state == dsInsert)
        deliver(int(Event::UpdateData));
}

RecordIdentity ClientDataSet::currentRecord() const
{
    RecordIdentity record;
    // The edit number is given only while a buffer is open. A record being inserted has no row
    // yet, so its number alone identifies it.
    if (m_state == dsEdit || m_state == dsInsert || m_state == dsSetKey)
        record.editing = m_editing;
    if (m_state != dsInsert)
        record.row = getBookmark();
    return record;
}

RecordIdentity ClientDataSet::viewRecord(int row) const
{
    // The current row may be under edit, so it needs the edit number too; other rows are known by
    // their bookmark alone.
    if (row >= 0 && row == viewRow())
        return currentRecord();
    return {viewBookmark(row), 0};
}

bool ClientDataSet::isCurrentRecord(const RecordIdentity &record) const
{
    if (!isActive())
        return false;
    const RecordIdentity now = currentRecord();
    // With an edit number only that very edit matches: text typed during edit 7 does not fit edit
    // 8, though the row is the same. Without one the row decides, so a record noted while browsing
    // still matches once editing of that row begins.
    if (record.editing != 0)
        return record.editing == now.editing;
    return record.row.isValid() && record.row == now.row;
}

// ---------------------------------------------------------------- master link

void ClientDataSet::setMasterSource(DataSource *source)
{
    if (source == m_masterSource)
        return;
    // A dataset that fed itself would set its range anew each time it scrolled.
    if (source && source->dataSet() == this)
        throw DatabaseError(QStringLiteral("Circular data link"));
    // The rows shown are about to change, so an edit in progress is posted or cancelled first,
    // while the old source is still in place.
    if (isActive())
        checkBrowseMode();
    if (m_masterSource && m_masterLink)
        m_masterSource->removeLink(m_masterLink.get());
    m_masterSource = source;
    if (source) {
        // One link object serves every source in turn, after being taken off the old one above.
        if (!m_masterLink)
            m_masterLink = std::make_unique<MasterLink>(this);
        source->addLink(m_masterLink.get());
    }
    // The range comes before the view built from it, as in openWith(). A closed dataset needs
    // neither now, since opening works both out.
    if (isActive())
        changeView([this] {
            computeRange();
            rebuildView();
        });
}

void ClientDataSet::setMasterFields(const QString &fields)
{
    // The text is compared exactly, so a list that differs only in case or spacing also rebuilds
    // the view.
    if (fields == m_masterFields)
        return;
    if (isActive())
        checkBrowseMode();
    m_masterFields = fields;
    if (isActive())
        changeView([this] {
            computeRange();
            rebuildView();
        });
}

} // namespace dataset
