#pragma once

#include "platform/dataset/packetformat.h"

namespace dataset {

// The XML data packet (xmlpacket.h) as a registered briefcase file format.
// Register it once at start-up, before the first briefcase file is opened:
//     dataset::packetformats::add(std::make_shared<dataset::XmlPacketFormat>());
class XmlPacketFormat : public PacketFormat {
public:
    QString name() const override { return QStringLiteral("xml"); }
    bool recognizes(const QByteArray &head) const override;
    DataPacket read(const QString &fileName) const override;
    void write(const QString &fileName, const DataPacket &packet) const override;
};

} // namespace dataset
