/*
 * Adapts the static functions of XmlPacket to the PacketFormat interface by plain forwarding, so
 * an XmlPacketError reaches the caller unchanged.
 */
#include "platform/dataset/xmlpacketformat.h"

#include "platform/dataset/xmlpacket.h"

namespace dataset {

bool XmlPacketFormat::recognizes(const QByteArray &head) const { return XmlPacket::recognizes(head); }

DataPacket XmlPacketFormat::read(const QString &fileName) const { return XmlPacket::read(fileName); }

void XmlPacketFormat::write(const QString &fileName, const DataPacket &packet) const
{
    // XmlPacket takes the packet first.
    XmlPacket::write(packet, fileName);
}

} // namespace dataset
