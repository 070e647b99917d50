/*
 * Keeps a process-wide list of file formats and chooses one for reading or writing a data packet.
 * Order matters: the first format to recognise a file's opening bytes wins, and the front entry is
 * the default. A mutex guards the list, and lookups hand out shared pointers, so a format in use
 * outlives its removal.
 */
#include "platform/dataset/packetformat.h"

#include "platform/core/exception.h"

#include <QFile>
#include <QFileInfo>
#include <mutex>
#include <vector>

namespace dataset::packetformats {

namespace {

std::mutex g_mutex;
// Created on first use, so formats can be added during static initialisation. Callers hold g_mutex
// while using the reference.
std::vector<std::shared_ptr<PacketFormat>> &registry()
{
    static std::vector<std::shared_ptr<PacketFormat>> formats;
    return formats;
}

} // namespace

void add(std::shared_ptr<PacketFormat> format)
{
    std::lock_guard lock(g_mutex);
    auto &r = registry();
    for (auto &f : r) {
        if (f->name().compare(format->name(), Qt::CaseInsensitive) == 0) {
            // Replacing in place keeps the position, so a replaced default format is still the
            // default.
            f = std::move(format);
            return;
        }
    }
    r.push_back(std::move(format));
}

void remove(const QString &name)
{
    std::lock_guard lock(g_mutex);
    auto &r = registry();
    std::erase_if(r, [&](const auto &f) { return f->name().compare(name, Qt::CaseInsensitive) == 0; });
}

std::shared_ptr<PacketFormat> find(const QString &name)
{
    std::lock_guard lock(g_mutex);
    for (const auto &f : registry())
        if (f->name().compare(name, Qt::CaseInsensitive) == 0)
            return f;
    return nullptr;
}

std::shared_ptr<PacketFormat> defaultFormat()
{
    std::lock_guard lock(g_mutex);
    return registry().empty() ? nullptr : registry().front();
}

std::shared_ptr<PacketFormat> forFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw core::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // The file is read before the lock is taken, so a slow disk does not hold up other users of
    // the list.
    const QByteArray head = file.read(512);
    std::lock_guard lock(g_mutex);
    for (const auto &f : registry())
        if (f->recognizes(head))
            return f;
    throw core::Exception(QStringLiteral("File \"%1\" is not a data packet of a known format").arg(fileName));
}

DataPacket readFile(const QString &fileName)
{
    return forFile(fileName)->read(fileName);
}

void writeFile(const QString &fileName, const DataPacket &packet)
{
    std::shared_ptr<PacketFormat> format;
    if (QFileInfo::exists(fileName)) {
        try {
            format = forFile(fileName);
        } catch (const core::Exception &) {
            format = nullptr;   // an unreadable old file is replaced in the default format
        }
    }
    // forFile has released the mutex by now; defaultFormat locks it again, and std::mutex is not
    // recursive.
    if (!format)
        format = defaultFormat();
    if (!format)
        throw core::Exception(QStringLiteral("No data packet format is registered to write \"%1\"").arg(fileName));
    format->write(fileName, packet);
}

} // namespace dataset::packetformats
