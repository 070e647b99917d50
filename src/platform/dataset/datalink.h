#pragma once

namespace dataset {

class Field;

// What a bound control or a detail dataset hears from a DataSource. Every
// member has an empty default, so a link overrides only what it needs.
// While the dataset's controls are disabled nothing is delivered but
// updateData; the final EnableControls sends one stateChanged (when the
// state differs from the one at DisableControls) and one dataSetChanged.
class DataLink {
public:
    virtual ~DataLink() = default;

    virtual void activeChanged() {}          // opened or closed
    virtual void stateChanged() {}           // every state transition, close included
    virtual void dataSetChanged() {}         // rows, their order or the visible set changed
    virtual void dataSetScrolled(int /*distance*/) {}   // the current row moved
    virtual void recordChanged(Field * /*field*/) {}    // a field of the current record (nullptr: the whole record)
    virtual void layoutChanged() {}          // fields added, removed, reordered or re-labelled
    // The dataset is about to post, scroll or close, or code is about to
    // read its rows (ClientDataSet::updateRecord): write a pending change
    // into its field, and only when the current record is the one the
    // change was made in (ClientDataSet::isCurrentRecord); otherwise drop it.
    virtual void updateData() {}
    virtual void dataSourceDestroyed() {}    // the source goes away; drop any pointer to it
};

} // namespace dataset
