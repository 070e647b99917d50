/*
 * Relays a dataset's events to the registered links and then to the source's own handlers. The
 * source enters itself in the dataset's m_sources list, and whichever of the two goes first clears
 * the other's reference. Everything sent to the links passes through deliver, which is silent
 * while the source is disabled, except for the farewell in the destructor.
 */
#include "platform/dataset/datasource.h"

#include "platform/dataset/clientdataset.h"

namespace dataset {

DataSource::DataSource(ClientDataSet *dataSet)
{
    setDataSet(dataSet);
}

DataSource::~DataSource()
{
    // Going away quietly: its own handlers belong to objects that may be gone.
    if (m_dataSet)
        m_dataSet->m_sources.removeAll(this);
    // Cleared before the links are told, so one that asks for the dataset finds none.
    m_dataSet = nullptr;
    const auto links = m_links;
    for (DataLink *link : links)
        link->dataSourceDestroyed();
}

void DataSource::setDataSet(ClientDataSet *dataSet)
{
    if (m_dataSet == dataSet)
        return;
    // Leaves the old dataset's list before joining the new one, so events come from one dataset at
    // a time.
    if (m_dataSet)
        m_dataSet->m_sources.removeAll(this);
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->m_sources.append(this);
    deliver(Event::Active);
    deliver(Event::State);
}

void DataSource::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = true;   // so that the notification below goes out
    deliver(Event::Active);
    deliver(Event::State);
    m_enabled = enabled;
    // Row changes made while disabled were not delivered, so the links are told to look at the
    // rows again.
    if (enabled)
        deliver(Event::DataSet);
}

DataSetState DataSource::state() const
{
    return m_dataSet && m_enabled ? m_dataSet->state() : dsInactive;
}

bool DataSource::edit()
{
    if (!m_dataSet || !m_enabled)
        return false;
    if (m_autoEdit && m_dataSet->state() == dsBrowse)
        m_dataSet->edit();
    // Read again, because edit() may have changed the state.
    const DataSetState s = m_dataSet->state();
    return s == dsEdit || s == dsInsert || s == dsSetKey;
}

void DataSource::addLink(DataLink *link)
{
    // Null and repeated links are ignored, so a link hears each event once.
    if (link && !m_links.contains(link))
        m_links.append(link);
}

void DataSource::removeLink(DataLink *link)
{
    m_links.removeAll(link);
}

void DataSource::dataSetDestroyed()
{
    // Only the pointer is dropped; the dying dataset's source list is not touched.
    m_dataSet = nullptr;
    deliver(Event::Active);
    deliver(Event::State);
}

void DataSource::deliver(Event event, Field *field, int distance)
{
    if (!m_enabled)
        return;
    // Links may add or remove links while reacting, so the loop runs over a copy. One added during
    // delivery first hears the next event.
    const auto links = m_links;
    for (DataLink *link : links) {
        if (!m_links.contains(link))
            continue;   // removed by an earlier link's reaction
        switch (event) {
        case Event::Active: link->activeChanged(); break;
        case Event::State: link->stateChanged(); break;
        case Event::DataSet: link->dataSetChanged(); break;
        case Event::Scrolled: link->dataSetScrolled(distance); break;
        case Event::Record: link->recordChanged(field); break;
        case Event::Layout: link->layoutChanged(); break;
        case Event::UpdateData: link->updateData(); break;
        }
    }
    // The source's own handlers run after all links have reacted. Active has no handler, and
    // onDataChange gets a field only for Record events.
    switch (event) {
    case Event::Active: break;
    case Event::State:
        if (onStateChange)
            onStateChange(*this);
        break;
    case Event::DataSet:
    case Event::Scrolled:
    case Event::Layout:
        if (onDataChange)
            onDataChange(*this, nullptr);
        break;
    case Event::Record:
        if (onDataChange)
            onDataChange(*this, field);
        break;
    case Event::UpdateData:
        if (onUpdateData)
            onUpdateData(*this);
        break;
    }
}

} // namespace dataset
