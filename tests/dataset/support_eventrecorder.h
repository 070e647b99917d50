#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datasource.h"

#include <QStringList>

namespace testsupport {

// Turns a dataset's events and its data source's notifications into one
// line: "BeforeInsert BeforeScroll State(3) NewRecord AfterInsert AfterScroll".
// Handlers already set keep running (after the record is made). Data-change
// notifications are recorded as "Data" / "Data(FIELD)" only when asked for.
class EventRecorder {
public:
    explicit EventRecorder(dataset::ClientDataSet &ds, dataset::DataSource *source = nullptr,
                           const QString &prefix = QString(), bool recordData = false);

    QString take();             // everything since the last take, then cleared
    void clear() { m_events.clear(); }
    void add(const QString &event) { m_events << m_prefix + event; }
    const QStringList &events() const { return m_events; }

private:
    QStringList m_events;
    QString m_prefix;
};

// One recorder's list shared by several datasets (master and detail).
class SharedRecorder {
public:
    void attach(dataset::ClientDataSet &ds, dataset::DataSource *source, const QString &prefix);
    QString take();

private:
    QStringList m_events;
};

} // namespace testsupport
