#pragma once

#include "platform/dataset/packetformat.h"
#include "platform/dataset/provider.h"

#include <QMap>
#include <QStringList>
#include <functional>

namespace testsupport {

// A store in memory behind the Provider interface. Changes are applied to
// a staged copy between beginApply and commit, so a rollback leaves the
// table as it was. `refuse` may throw a ProviderError for a change, and
// `unreachableAtCurrentRow` makes the reading of the store's current row
// throw the error of a lost connection.
class FakeProvider : public dataset::Provider {
public:
    dataset::DataPacket table;
    QStringList calls;   // "begin", "Insert", "Modify", "Delete", "commit", "rollback", "fetch"
    std::function<void(const dataset::Change &)> refuse;
    bool unreachableAtCurrentRow = false;

    // The error a store gives when the connection to it is gone.
    static dataset::ProviderError connectionLost();

    dataset::DataPacket fetch() override;
    void beginApply() override;
    void applyChange(const dataset::Change &change, const QVector<dataset::FieldDef> &fields,
                     const QStringList &keyFields) override;
    void commitApply() override;
    void rollbackApply() override;
    std::optional<QVector<QVariant>> currentRow(const dataset::Change &change, const QVector<dataset::FieldDef> &fields,
                                                const QStringList &keyFields) override;

    // Column values of the table, row by row ("1|Apple", ...).
    QStringList rowsText() const;

private:
    int findRow(const dataset::DataPacket &p, const QVector<QVariant> &values, const QStringList &keyFields) const;
    dataset::DataPacket m_staged;
    bool m_open = false;
};

// A registered packet format that keeps packets in memory; the file on disk
// only holds a marker, so a test can see when a file was written.
class MemoryPacketFormat : public dataset::PacketFormat {
public:
    QString name() const override { return QStringLiteral("memory"); }
    bool recognizes(const QByteArray &head) const override { return head.startsWith("MEMORY-PACKET"); }
    dataset::DataPacket read(const QString &fileName) const override;
    void write(const QString &fileName, const dataset::DataPacket &packet) const override;

    static QMap<QString, dataset::DataPacket> &files();
    static int &writes();
};

} // namespace testsupport
