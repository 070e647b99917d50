#pragma once

#include "platform/dataset/datalink.h"
#include "platform/dataset/datasource.h"

#include <functional>
#include <utility>

namespace dataset {

// Follows a source's dataset for whatever shows its state: `opened` runs
// when it opens or closes, `changed` on every state transition and every
// change of its rows or their order.
class StateLink : public DataLink {
public:
    StateLink(DataSource &source, std::function<void()> opened, std::function<void()> changed)
        : m_source(&source), m_opened(std::move(opened)), m_changed(std::move(changed))
    {
        m_source->addLink(this);
    }
    ~StateLink() override
    {
        if (m_source)
            m_source->removeLink(this);
    }
    StateLink(const StateLink &) = delete;
    StateLink &operator=(const StateLink &) = delete;

    void activeChanged() override { m_opened(); }
    void stateChanged() override { m_changed(); }
    void dataSetChanged() override { m_changed(); }
    void dataSourceDestroyed() override { m_source = nullptr; }

private:
    DataSource *m_source;
    std::function<void()> m_opened;
    std::function<void()> m_changed;
};

} // namespace dataset
