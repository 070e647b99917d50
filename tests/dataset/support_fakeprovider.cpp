/*
 * Stands in for a database and for packet files, holding everything in memory. FakeProvider
 * applies changes to a staged copy of its table between beginApply and commitApply, so a rollback
 * leaves the table as it was, and it logs the calls of that sequence for tests to compare.
 * MemoryPacketFormat keeps packets in a static map and writes only a marker to disk.
 */
#include "support_fakeprovider.h"

#include "platform/dataset/fieldvalue.h"

#include <QFile>

namespace testsupport {

using namespace dataset;

DataPacket FakeProvider::fetch()
{
    calls << QStringLiteral("fetch");
    return table;
}

void FakeProvider::beginApply()
{
    calls << QStringLiteral("begin");
    m_staged = table;
    m_open = true;
}

// Returns the first row whose key fields all compare equal, or -1. Values are matched by column
// position, so they must follow the packet's field order. With no key fields, the first row
// matches.
int FakeProvider::findRow(const DataPacket &p, const QVector<QVariant> &values, const QStringList &keyFields) const
{
    for (int r = 0; r < p.rows.size(); ++r) {
        bool match = true;
        for (const QString &k : keyFields) {
            const int c = p.fieldIndex(k);
            if (fieldvalue::compare(p.rows[r].values[c], values[c], p.fields[c].type) != 0)
                match = false;
        }
        if (match)
            return r;
    }
    return -1;
}

void FakeProvider::applyChange(const Change &change, const QVector<FieldDef> &, const QStringList &keyFields)
{
    const char *kind = change.kind == UpdateKind::Insert ? "Insert" : change.kind == UpdateKind::Modify ? "Modify" : "Delete";
    // Logged before any check, so refused and failed changes appear in calls too.
    calls << QString::fromLatin1(kind);
    if (!m_open)
        throw ProviderError(QStringLiteral("no apply bracket open"));
    // A test can make this hook throw to reject a change before the staged rows are touched.
    if (refuse)
        refuse(change);
    switch (change.kind) {
    case UpdateKind::Insert: {
        // Searches the staged rows, so two inserts with the same key collide even within one
        // bracket.
        if (findRow(m_staged, change.newValues, keyFields) >= 0)
            throw ProviderError(QStringLiteral("Key violation. violation of PRIMARY or UNIQUE KEY constraint"),
                                QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"), QStringLiteral("-803"));
        PacketRow row;
        row.values = change.newValues;
        m_staged.rows.append(row);
        return;
    }
    case UpdateKind::Modify: {
        const int r = findRow(m_staged, change.oldValues, keyFields);
        if (r < 0)
            throw ProviderError(QStringLiteral("Record not found or changed by another user"));
        // Only columns flagged as changed are written. The row was found by its old values, so a
        // changed key column can be written as well.
        for (int c = 0; c < change.changed.size(); ++c)
            if (change.changed[c])
                m_staged.rows[r].values[c] = change.newValues[c];
        return;
    }
    case UpdateKind::Delete: {
        const int r = findRow(m_staged, change.oldValues, keyFields);
        if (r < 0)
            throw ProviderError(QStringLiteral("Record not found or changed by another user"));
        m_staged.rows.removeAt(r);
        return;
    }
    }
}

void FakeProvider::commitApply()
{
    calls << QStringLiteral("commit");
    table = m_staged;
    m_open = false;
}

void FakeProvider::rollbackApply()
{
    calls << QStringLiteral("rollback");
    // The staged rows are simply abandoned; the next beginApply overwrites them.
    m_open = false;
}

ProviderError FakeProvider::connectionLost()
{
    return ProviderError(QStringLiteral("Error writing data to the connection."),
                         QStringLiteral("Error writing data to the connection."), QStringLiteral("-902"), true);
}

std::optional<QVector<QVariant>> FakeProvider::currentRow(const Change &change, const QVector<FieldDef> &,
                                                          const QStringList &keyFields)
{
    if (unreachableAtCurrentRow)
        throw connectionLost();
    // An insert has no old row, so its new key is used to find the row it collides with. The
    // search covers the committed table, not the staged rows.
    const QVector<QVariant> &probe = change.kind == UpdateKind::Insert ? change.newValues : change.oldValues;
    const int r = findRow(table, probe, keyFields);
    if (r < 0)
        return std::nullopt;
    return table.rows[r].values;
}

QStringList FakeProvider::rowsText() const
{
    QStringList out;
    for (const PacketRow &r : table.rows) {
        QStringList cells;
        for (int c = 0; c < table.fields.size(); ++c)
            cells << (r.values[c].isValid() ? fieldvalue::toText(r.values[c], table.fields[c].type) : QStringLiteral("~"));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

QMap<QString, DataPacket> &MemoryPacketFormat::files()
{
    // Shared by all instances and kept until the process ends, so packets carry over from one test
    // to the next.
    static QMap<QString, DataPacket> map;
    return map;
}

int &MemoryPacketFormat::writes()
{
    static int n = 0;
    return n;
}

DataPacket MemoryPacketFormat::read(const QString &fileName) const
{
    // Only the map is consulted. A file on disk that was not written through this class is
    // reported as damaged.
    if (!files().contains(fileName))
        throw core::Exception(QStringLiteral("File \"%1\" is damaged").arg(fileName));
    return files().value(fileName);
}

void MemoryPacketFormat::write(const QString &fileName, const DataPacket &packet) const
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw core::Exception(QStringLiteral("Cannot write \"%1\"").arg(fileName));
    f.write("MEMORY-PACKET\n");
    // Reached only once the file could be opened, so a failed write changes neither the stored
    // packet nor the count.
    files()[fileName] = packet;
    ++writes();
}

} // namespace testsupport
