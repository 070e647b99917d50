/*
 * Records dataset events as text by wrapping the handlers already set on a dataset and, if one is
 * given, on its data source. Each wrapper appends a prefixed name to a string list and then calls
 * the handler it replaced, so behaviour under test is kept. EventRecorder hooks one dataset when
 * constructed, while SharedRecorder can be attached to several, which puts their events in one
 * sequence. Reading with take() also empties the list.
 */
#include "support_eventrecorder.h"

namespace testsupport {

namespace {

using dataset::ClientDataSet;
using Handler = ClientDataSet::Handler;

void hook(Handler &slot, QStringList *out, const QString &name)
{
    Handler previous = slot;
    // The old handler is captured by value, because the slot it came from is overwritten here.
    // Hooking a slot twice therefore builds a chain, with the newest name recorded first.
    slot = [out, name, previous](ClientDataSet &ds) {
        out->append(name);
        if (previous)
            previous(ds);
    };
}

void hookAll(ClientDataSet &ds, dataset::DataSource *source, QStringList *out, const QString &p, bool recordData)
{
    hook(ds.beforeOpen, out, p + QStringLiteral("BeforeOpen"));
    hook(ds.afterOpen, out, p + QStringLiteral("AfterOpen"));
    hook(ds.beforeClose, out, p + QStringLiteral("BeforeClose"));
    hook(ds.afterClose, out, p + QStringLiteral("AfterClose"));
    hook(ds.beforeInsert, out, p + QStringLiteral("BeforeInsert"));
    hook(ds.afterInsert, out, p + QStringLiteral("AfterInsert"));
    hook(ds.onNewRecord, out, p + QStringLiteral("NewRecord"));
    hook(ds.beforeEdit, out, p + QStringLiteral("BeforeEdit"));
    hook(ds.afterEdit, out, p + QStringLiteral("AfterEdit"));
    hook(ds.beforePost, out, p + QStringLiteral("BeforePost"));
    hook(ds.afterPost, out, p + QStringLiteral("AfterPost"));
    hook(ds.beforeCancel, out, p + QStringLiteral("BeforeCancel"));
    hook(ds.afterCancel, out, p + QStringLiteral("AfterCancel"));
    hook(ds.beforeDelete, out, p + QStringLiteral("BeforeDelete"));
    hook(ds.afterDelete, out, p + QStringLiteral("AfterDelete"));
    hook(ds.beforeScroll, out, p + QStringLiteral("BeforeScroll"));
    hook(ds.afterScroll, out, p + QStringLiteral("AfterScroll"));
    // This event has its own signature, so hook() cannot wrap it.
    auto previousError = ds.onPostError;
    ds.onPostError = [out, p, previousError](ClientDataSet &d, core::Exception &e, dataset::DataAction &a) {
        out->append(p + QStringLiteral("PostError"));
        if (previousError)
            previousError(d, e, a);
    };
    if (source) {
        auto previousState = source->onStateChange;
        source->onStateChange = [out, p, previousState](dataset::DataSource &s) {
            out->append(p + QStringLiteral("State(%1)").arg(int(s.state())));
            if (previousState)
                previousState(s);
        };
        if (recordData) {
            auto previousData = source->onDataChange;
            source->onDataChange = [out, p, previousData](dataset::DataSource &s, dataset::Field *f) {
                // A null field gives plain "Data"; otherwise the name of the field is included.
                out->append(p + (f ? QStringLiteral("Data(%1)").arg(f->fieldName()) : QStringLiteral("Data")));
                if (previousData)
                    previousData(s, f);
            };
        }
    }
}

} // namespace

EventRecorder::EventRecorder(ClientDataSet &ds, dataset::DataSource *source, const QString &prefix, bool recordData)
    : m_prefix(prefix)
{
    // The wrappers keep a pointer to m_events and are not removed later, so the recorder must stay
    // in place and outlive any further event of the dataset.
    hookAll(ds, source, &m_events, prefix, recordData);
}

QString EventRecorder::take()
{
    const QString s = m_events.join(QLatin1Char(' '));
    m_events.clear();
    return s;
}

void SharedRecorder::attach(ClientDataSet &ds, dataset::DataSource *source, const QString &prefix)
{
    // Data changes are not recorded here. The prefix is what tells the datasets apart in the
    // shared list.
    hookAll(ds, source, &m_events, prefix, false);
}

QString SharedRecorder::take()
{
    const QString s = m_events.join(QLatin1Char(' '));
    m_events.clear();
    return s;
}

} // namespace testsupport
