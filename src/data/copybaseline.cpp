/*
 * Protects edits made in a local copy of table rows against changes made on the server meanwhile,
 * and carries them over a lost connection. StoredRows keeps the rows as read and compares them
 * with a fresh select. CopyBaseline keeps the copy's rows by key, works out what was edited since,
 * and can put those edits on a refilled copy. CopyWriteBack joins the two: Read after filling,
 * SkipUnchanged and a Verify before writing, Written afterwards. Edits that could not be written
 * are kept with their master record's key until WritePending replays them.
 */
#include "data/copybaseline.h"

#include "data/datamodule_database.h"
#include "data/datastrings.h"
#include "data/tablemodule.h"
#include "data/tableregistry.h"
#include "platform/core/currency.h"
#include "platform/core/exception.h"
#include "platform/dataset/clientdataset.h"
#include "platform/dataset/field.h"
#include "platform/dataset/firebirdconnection.h"
#include "platform/dataset/firebirdprovider.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>

namespace {

bool DataField(const dataset::Field &field)
{
    return field.fieldKind() == dataset::FieldKind::Data;
}

bool Editing(const dataset::ClientDataSet &dataSet)
{
    return dataSet.state() == dataset::dsEdit || dataSet.state() == dataset::dsInsert;
}

// Values of one row joined in field order; no value text holds the unit separator.
QString RowText(const QStringList &values)
{
    return values.join(QChar(0x1f));
}

} // namespace

// Gives a value one text form, so that values from the copy, the change log and the server can be
// compared as strings. Null and invalid values share one text, which keeps them apart from an
// empty string.
QString StoredRows::Canonical(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QStringLiteral("<null>");
    // Compared by meta type because a custom type has no constant for the switch below.
    if (value.metaType() == QMetaType::fromType<core::Currency>())
        return value.value<core::Currency>().toString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::Double:
        // Fifteen digits hide binary rounding: 0.1 + 0.2 and 0.3 both become "0.3" and do not
        // count as a change.
        return QString::number(value.toDouble(), 'g', 15);
    case QMetaType::QByteArray:
        return QString::fromLatin1(value.toByteArray().toHex());
    default:
        return value.toString();
    }
}

void StoredRows::Clear()
{
    m_taken = false;
    m_fields.clear();
    m_values.clear();
    m_rows.clear();
}

// Unlike Clear, this marks an empty set as taken: a Verify that compares whole row sets then
// passes only when the server has no matching row either.
void StoredRows::TakeNone()
{
    Clear();
    m_taken = true;
}

// Closed rows leave the object not taken, which makes Verify do nothing. The loop moves the cursor
// of `rows` to the end and does not put it back.
void StoredRows::Take(dataset::ClientDataSet &rows)
{
    Clear();
    if (!rows.isActive())
        return;
    QVector<const dataset::Field *> fields;
    for (const auto &field : rows.fields()) {
        if (!DataField(*field))
            continue;
        fields << field.get();
        m_fields << field->fieldName().toUpper();
    }
    for (rows.first(); !rows.eof(); rows.next()) {
        QStringList values;
        for (const dataset::Field *field : fields)
            values << Canonical(field->value());
        m_rows << RowText(values);
        // The single values stay in reading order for building keys later; only the joined texts
        // are sorted.
        m_values << values;
    }
    // Sorted so that the order in which the server returns rows does not matter. Repeated rows
    // still count, since whole lists are compared.
    std::sort(m_rows.begin(), m_rows.end());
    m_taken = true;
}

namespace {

// Where each of `names` is in `fields` (case-insensitive), -1 when absent.
QVector<int> PositionsOf(const QStringList &names, const QStringList &fields)
{
    QVector<int> positions;
    for (const QString &name : names) {
        int at = -1;
        for (int i = 0; i < fields.size() && at < 0; ++i)
            if (fields[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                at = i;
        positions << at;
    }
    return positions;
}

// A column that was not found contributes the text for null, so the key keeps its number of parts.
QString KeyText(const QVector<int> &positions, const std::function<QVariant(int)> &valueAt)
{
    QStringList values;
    for (int at : positions)
        values << StoredRows::Canonical(at < 0 ? QVariant() : valueAt(at));
    return RowText(values);
}

} // namespace

// Throws when the server's rows no longer match those taken. Without `replacing` the whole set
// under the given column values must be the same; with it, and with a usable key, only rows
// touched by that data set's change log are compared, so other users' changes to other rows do not
// get in the way.
void StoredRows::Verify(dataset::FirebirdConnection &connection, const QString &table, const QStringList &columns,
                        const QVariantList &values, const dataset::ClientDataSet *replacing) const
{
    if (!m_taken)
        return;
    // Read as the table's module reads it, so the values compare alike.
    dataset::FirebirdProvider provider(connection, {}, table);
    const dataset::FirebirdTable &stored = provider.table();
    QStringList terms;
    for (const QString &column : columns) {
        // Only the table's own column names reach the statement.
        const int at = stored.columnIndex(column.trimmed());
        if (at < 0)
            throw core::Exception(QStringLiteral("%1 is not a column of %2").arg(column, table));
        terms << dataset::quoteIdentifier(stored.columns[at].name) + QStringLiteral(" = ?");
    }
    provider.setCommandText(QStringLiteral("select * from ") + dataset::quoteIdentifier(stored.name)
                            + (terms.isEmpty() ? QString() : QStringLiteral(" where ") + terms.join(QStringLiteral(" and "))));
    // Bound by position: `values` must follow the order of `columns`, one for each placeholder.
    provider.setParams(values);
    const dataset::DataPacket packet = provider.fetch();

    QVector<int> positions;
    // Follows the order of the taken fields, so both row texts line up even if the server returns
    // its columns in another order. Server columns that were not taken are ignored.
    for (const QString &field : m_fields)
        positions << packet.fieldIndex(field);
    const auto rowText = [&positions](const dataset::PacketRow &row) {
        QStringList texts;
        for (int at : positions)
            texts << (at < 0 ? Canonical(QVariant()) : Canonical(row.values.value(at)));
        return texts;
    };

    QStringList key = replacing ? replacing->primaryKey() : QStringList();
    if (key.isEmpty())
        key = stored.primaryKey;
    const QVector<int> takenKey = PositionsOf(key, m_fields);
    // Comparing by key needs the key columns among the taken fields. With no rows taken their
    // positions do not matter, as there is no taken row to build a key from. Otherwise the whole
    // sets are compared.
    const bool keyed = replacing && !key.isEmpty()
                       && (m_rows.isEmpty() || !takenKey.contains(-1));
    if (!keyed) {
        QStringList now;
        for (const dataset::PacketRow &row : packet.rows)
            now << RowText(rowText(row));
        std::sort(now.begin(), now.end());
        if (now != m_rows)
            throw core::Exception(DataStrings::ChangedByAnotherUser());
        return;
    }

    // The keys the log touches.
    QSet<QString> touched;
    const QVector<int> changeKey = PositionsOf(key, replacing->deltaFieldNames());
    for (const dataset::Change &change : replacing->delta()) {
        // When a change moves a key from 5 to 7, both keys are touched: row 5 must still be as
        // read, and 7 must not have been added by someone else.
        if (!change.oldValues.isEmpty())
            touched.insert(KeyText(changeKey, [&change](int at) { return change.oldValues.value(at); }));
        if (!change.newValues.isEmpty())
            touched.insert(KeyText(changeKey, [&change](int at) { return change.newValues.value(at); }));
    }
    QHash<QString, QString> taken;
    for (const QStringList &row : m_values)
        taken.insert(KeyText(takenKey, [&row](int at) { return row.value(at); }), RowText(row));
    QHash<QString, QString> now;
    QVector<int> serverKey;
    for (const QString &name : key)
        serverKey << packet.fieldIndex(name.trimmed());
    for (const dataset::PacketRow &row : packet.rows)
        now.insert(KeyText(serverKey, [&row](int at) { return row.values.value(at); }), RowText(rowText(row)));
    // A key missing on both sides gives two empty texts and passes, which is the normal case for a
    // new row. A row deleted or altered on the server gives different texts and throws.
    for (const QString &at : touched)
        if (taken.value(at) != now.value(at))
            throw core::Exception(DataStrings::ChangedByAnotherUser());
}

// ---------------------------------------------------------------- CopyBaseline

QString CopyBaseline::KeyOf(dataset::ClientDataSet &copy) const
{
    QStringList values;
    for (const QString &field : m_keyFields)
        values << StoredRows::Canonical(copy.fieldByName(field)->value());
    return RowText(values);
}

// A linear search that moves the cursor. On success the copy stands on the found record, which
// Reapply then edits or deletes; on failure it stands at the end.
bool CopyBaseline::Locate(dataset::ClientDataSet &copy, const QString &key) const
{
    for (copy.first(); !copy.eof(); copy.next())
        if (KeyOf(copy) == key)
            return true;
    return false;
}

// Replaces the earlier baseline, and a closed copy leaves it empty. Only data fields are kept, as
// these are the ones EditsIn compares.
void CopyBaseline::Take(dataset::ClientDataSet &copy)
{
    m_rows.clear();
    if (!copy.isActive())
        return;
    for (copy.first(); !copy.eof(); copy.next()) {
        QVariantMap row;
        for (const auto &field : copy.fields())
            if (DataField(*field))
                row.insert(field->fieldName(), field->value());
        m_rows.insert(KeyOf(copy), row);
    }
    copy.first();
}

// Sorts the differences from the baseline by key. With rows 1, 2 and 3 in the baseline and 1, a
// renamed 2 and 4 in the copy, 2 is changed with just its name, 4 is added and 3 is removed.
// Changing a key therefore shows as one removal and one addition.
CopyBaseline::Edits CopyBaseline::EditsIn(dataset::ClientDataSet &copy) const
{
    Edits edits;
    if (!copy.isActive())
        return edits;
    QSet<QString> seen;
    for (copy.first(); !copy.eof(); copy.next()) {
        const QString key = KeyOf(copy);
        // The key cannot tell a second row with the same key from the first, so it is kept whole
        // and apart from the others.
        if (seen.contains(key)) {
            QVariantMap row;
            for (const auto &field : copy.fields())
                if (DataField(*field))
                    row.insert(field->fieldName(), field->value());
            edits.repeated << row;
            continue;
        }
        seen.insert(key);
        const auto filled = m_rows.constFind(key);
        QVariantMap row;
        for (const auto &field : copy.fields()) {
            if (!DataField(*field))
                continue;
            const QVariant value = field->value();
            // The test for an unknown key comes first: it puts the whole row into the result and
            // keeps `filled` from being read when it points past the end.
            if (filled == m_rows.constEnd()
                || StoredRows::Canonical(filled->value(field->fieldName())) != StoredRows::Canonical(value))
                row.insert(field->fieldName(), value);
        }
        if (filled == m_rows.constEnd())
            edits.added << row;
        else if (!row.isEmpty())
            edits.changed.insert(key, row);
    }
    for (auto it = m_rows.constBegin(); it != m_rows.constEnd(); ++it)
        if (!seen.contains(it.key()))
            edits.removed << it.key();
    copy.first();
    return edits;
}

void CopyBaseline::Reapply(dataset::ClientDataSet &copy, const Edits &edits) const
{
    // Expects the copy in edit or insert state. When a value or the post is refused, the
    // half-filled record is cancelled before the error goes on, so the copy is not left in that
    // state; a post that already ended it needs no cancel.
    const auto put = [&copy](const QVariantMap &fields) {
        try {
            for (auto it = fields.constBegin(); it != fields.constEnd(); ++it)
                copy.fieldByName(it.key())->setValue(it.value());
            copy.post();
        } catch (...) {
            if (Editing(copy))
                copy.cancel();
            throw;
        }
    };
    // A row that is already gone from the refilled copy needs no deletion.
    for (const QString &key : edits.removed)
        if (Locate(copy, key))
            copy.deleteRecord();
    // Only the fields the user changed are written, so newer server values in the other fields of
    // the row survive. A row gone from the copy can be rebuilt only while m_rows still holds its
    // values; otherwise its change is dropped.
    for (auto it = edits.changed.constBegin(); it != edits.changed.constEnd(); ++it) {
        if (Locate(copy, it.key())) {
            copy.edit();
            put(it.value());
        } else if (m_rows.contains(it.key())) {
            // Gone from the server: the user's row as the user left it.
            QVariantMap row = m_rows.value(it.key());
            // The changes are laid over the baseline: a row with name A and amount 5 and a changed
            // name B returns as B and 5.
            for (auto field = it.value().constBegin(); field != it.value().constEnd(); ++field)
                row.insert(field.key(), field.value());
            copy.append();
            put(row);
        }
    }
    for (const QVariantMap &row : edits.added) {
        // Must build the key exactly as KeyOf does, or Locate would not find the row. The map
        // lookup is case-sensitive, so the key fields have to be spelled as the data set names
        // them.
        QStringList values;
        for (const QString &field : m_keyFields)
            values << StoredRows::Canonical(row.value(field));
        // If a row with this key has appeared meanwhile, it takes the user's values instead of
        // becoming a duplicate.
        if (Locate(copy, RowText(values)))
            copy.edit();
        else
            copy.append();
        put(row);
    }
    // Appended without a search, since Locate would find the first row with the same key and
    // overwrite it.
    for (const QVariantMap &row : edits.repeated) {
        copy.append();
        put(row);
    }
    copy.first();
}

// ---------------------------------------------------------------- CopyWriteBack

CopyWriteBack::CopyWriteBack(TTableModule &module, dataset::ClientDataSet &copy, QStringList keyFields,
                             bool everyRowStored)
    : m_module(module), m_copyDataSet(copy), m_copy(std::move(keyFields)), m_everyRowStored(everyRowStored)
{
}

// Belongs directly after the copy is filled: edits count from this moment, and the master key
// noted here ties both baselines to one master record.
void CopyWriteBack::Read()
{
    m_readMaster = m_module.MasterKeyValues();
    dataset::ClientDataSet &rows = m_module.ClientDataSet();
    // Read with the rows the copy was filled from; a module whose rows are
    // closed has nothing to compare against.
    if (rows.isActive())
        m_stored.Take(rows);
    else
        m_stored.Clear();
    m_copy.Take(m_copyDataSet);
}

void CopyWriteBack::ReadNoStoredRows()
{
    m_readMaster = m_module.MasterKeyValues();
    m_stored.TakeNone();
    m_copy.Take(m_copyDataSet);
}

// Compares all rows of the current master record. Without a connection there is nothing to compare
// with, and it returns quietly.
void CopyWriteBack::Verify()
{
    if (!m_module.Connected())
        return;
    m_stored.Verify(m_module.Database().Connection(), m_module.TableName(), m_module.MasterFieldNames(),
                    m_module.MasterKeyValues());
}

// Compares only the rows that the module's own change log touches, so the log must already hold
// the changes when this is called.
void CopyWriteBack::VerifyRowsReplaced()
{
    if (!m_module.Connected())
        return;
    m_stored.Verify(m_module.Database().Connection(), m_module.TableName(), m_module.MasterFieldNames(),
                    m_module.MasterKeyValues(), &m_module.ClientDataSet());
}

bool CopyWriteBack::Unchanged() const
{
    // Without stored rows, or after a move to another master record, the baselines prove nothing
    // about the present one, so the answer is no.
    if (!m_stored.Taken() || m_stored.IsEmpty() || m_readMaster.isEmpty()
        || m_readMaster != m_module.MasterKeyValues())
        return false;
    // Catches rows that were put into the copy before Read and so do not count as edits: with 3
    // stored rows and 4 in the copy, there is still something to write.
    if (m_everyRowStored && m_copyDataSet.recordCount() != m_stored.Count())
        return false;
    return Edits().isEmpty();
}

bool CopyWriteBack::SkipUnchanged()
{
    if (!Unchanged())
        return false;
    // A copy without edits has nothing left to replay for this record. Edits pending for another
    // master record stay.
    if (m_pending && m_pendingMaster == m_module.MasterKeyValues())
        ClearPending();
    return true;
}

// Makes the written state the new baseline, so the same edits are not found again. Call it only
// after the write has succeeded.
void CopyWriteBack::Written()
{
    Read();
    if (m_pending && m_pendingMaster == m_module.MasterKeyValues())
        ClearPending();
}

void CopyWriteBack::KeepPending()
{
    // Kept once per master record: a second try that failed alike adds
    // nothing new.
    if (m_pending && m_pendingMaster == m_module.MasterKeyValues())
        return;
    m_pendingEdits = Edits();
    m_pendingMaster = m_module.MasterKeyValues();
    m_pending = true;
}

void CopyWriteBack::ClearPending()
{
    m_pending = false;
    m_pendingMaster.clear();
    m_pendingEdits = {};
}

// While the connection stands it returns, and the caller deals with its own error. Once the
// connection is lost, the edits are stored before the exception is thrown, so they are already
// kept when the message appears.
void CopyWriteBack::KeepPendingIfLost()
{
    if (!m_module.Connected() || !m_module.Database().ConnectionLost())
        return;
    KeepPending();
    throw dataset::ProviderError(DataStrings::ChangesKeptPending(), {}, {}, true);
}

// Unlike KeepPendingIfLost, this neither asks whether the connection is lost nor throws; it keeps
// edits only where there are some.
void CopyWriteBack::KeepPendingIfEdited()
{
    if (m_module.Connected() && m_copyDataSet.isActive() && !Edits().isEmpty())
        KeepPending();
}

// Returns true when nothing is pending any more. `refill` gets the edits to put on the copy and
// runs before `write`, both on the master record the edits belong to.
bool CopyWriteBack::WritePending(const std::function<void(const CopyBaseline::Edits &)> &refill,
                                 const std::function<void()> &write)
{
    if (!m_pending)
        return true;
    // A copy, because the callbacks may reach Written or SkipUnchanged, which clear the member.
    const CopyBaseline::Edits edits = m_pendingEdits;
    bool written = false;
    try {
        written = m_module.RunOnMasterRecord(m_pendingMaster, [&] {
            refill(edits);
            write();
        });
    } catch (const core::Exception &) {
        // Refused by the server: the copy shows the refusal's outcome and
        // the message says why; only an unreachable server keeps it.
        if (!m_module.Database().ConnectionLost())
            ClearPending();
        throw;
    }
    // When the run reports false the edits are not cleared here, so a later call can try again.
    if (written)
        ClearPending();
    // Asks the flag and not `written`, as a callback may have cleared the pending edits itself.
    return !m_pending;
}
