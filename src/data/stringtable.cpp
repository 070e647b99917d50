/*
 * Keeps numbered texts in one process-wide hash behind a mutex; adding a number again replaces its
 * text, and loading an unknown one gives an empty string.
 */
#include "data/stringtable.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct Table {
    QMutex mutex;
    QHash<int, QString> entries;
};

Table &table()
{
    // Built on first use, so code running during static initialization can already add texts.
    static Table instance;
    return instance;
}

} // namespace

void StringTable::add(int number, const QString &text)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.entries.insert(number, text);
}

void StringTable::remove(int number)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    t.entries.remove(number);
}

QString StringTable::load(int number)
{
    Table &t = table();
    QMutexLocker lock(&t.mutex);
    return t.entries.value(number).left(MaxLength);
}
