#pragma once

#include "platform/dataset/datasource.h"

namespace widgets {

// The data source a control's link listens to: attaching one registers the
// link with it, and the link leaves it again when another is attached or
// the holder goes away. forget() is for a source that is being destroyed.
class LinkedSource {
public:
    explicit LinkedSource(dataset::DataLink *link) : m_link(link) {}
    ~LinkedSource() { attach(nullptr); }
    LinkedSource(const LinkedSource &) = delete;
    LinkedSource &operator=(const LinkedSource &) = delete;

    // False when the source was attached already.
    bool attach(dataset::DataSource *source)
    {
        if (m_source == source)
            return false;
        if (m_source)
            m_source->removeLink(m_link);
        m_source = source;
        if (m_source)
            m_source->addLink(m_link);
        return true;
    }
    void forget() { m_source = nullptr; }

    dataset::DataSource *get() const { return m_source; }
    operator dataset::DataSource *() const { return m_source; }
    dataset::DataSource *operator->() const { return m_source; }

private:
    dataset::DataLink *m_link;
    dataset::DataSource *m_source = nullptr;
};

} // namespace widgets
