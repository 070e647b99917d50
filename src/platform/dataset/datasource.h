#pragma once

#include "platform/dataset/datalink.h"

#include <QVector>
#include <functional>

namespace dataset {

class ClientDataSet;
class Field;
enum DataSetState : int;

// Connects a dataset to the controls and detail datasets that show it. It
// passes the dataset's notifications to its links and to its own handlers,
// unless it is disabled or the dataset's controls are disabled. Neither the
// source nor the dataset owns the other; each detaches from the other when
// destroyed.
class DataSource {
public:
    explicit DataSource(ClientDataSet *dataSet = nullptr);
    ~DataSource();
    DataSource(const DataSource &) = delete;
    DataSource &operator=(const DataSource &) = delete;

    ClientDataSet *dataSet() const { return m_dataSet; }
    void setDataSet(ClientDataSet *dataSet);
    bool autoEdit() const { return m_autoEdit; }
    void setAutoEdit(bool autoEdit) { m_autoEdit = autoEdit; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // The dataset's state, dsInactive without a dataset or while disabled.
    DataSetState state() const;
    // For a control about to change a field: puts a browsing dataset into
    // edit when autoEdit is on; returns whether the dataset now accepts
    // values.
    bool edit();

    void addLink(DataLink *link);
    void removeLink(DataLink *link);

    std::function<void(DataSource &)> onStateChange;
    std::function<void(DataSource &, Field *field)> onDataChange;   // field: nullptr for the whole record or set
    std::function<void(DataSource &)> onUpdateData;

    // The notifications a dataset sends (delivered by the dataset only).
    enum class Event { Active, State, DataSet, Scrolled, Record, Layout, UpdateData };

private:
    friend class ClientDataSet;
    void deliver(Event event, Field *field = nullptr, int distance = 0);
    void dataSetDestroyed();

    ClientDataSet *m_dataSet = nullptr;
    bool m_autoEdit = true;
    bool m_enabled = true;
    QVector<DataLink *> m_links;
};

} // namespace dataset
