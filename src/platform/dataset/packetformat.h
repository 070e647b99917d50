#pragma once

#include "platform/dataset/datapacket.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace dataset {

// A file format for whole data packets (briefcase files). Formats are
// registered once at start-up; a file is read by the first format that
// recognises its first bytes, and written by the format its reader used or
// by the default format (the first registered) for a new file.
class PacketFormat {
public:
    virtual ~PacketFormat() = default;
    virtual QString name() const = 0;
    virtual bool recognizes(const QByteArray &head) const = 0;
    // Raises core::Exception naming the file (and where it is damaged).
    virtual DataPacket read(const QString &fileName) const = 0;
    // Replaces the file atomically; raises core::Exception on failure.
    virtual void write(const QString &fileName, const DataPacket &packet) const = 0;
};

namespace packetformats {

void add(std::shared_ptr<PacketFormat> format);     // a second format of the same name replaces the first
void remove(const QString &name);
std::shared_ptr<PacketFormat> find(const QString &name);
std::shared_ptr<PacketFormat> defaultFormat();      // null when none is registered
// The format that recognises the file's first bytes; raises when the file
// cannot be opened or no registered format recognises it.
std::shared_ptr<PacketFormat> forFile(const QString &fileName);

DataPacket readFile(const QString &fileName);
void writeFile(const QString &fileName, const DataPacket &packet);   // the file's own format when it exists

} // namespace packetformats
} // namespace dataset
