#pragma once

#include "platform/dataset/clientdataset.h"
#include "platform/dataset/datalink.h"
#include "platform/widgets/inputkeys.h"
#include "platform/widgets/linkedsource.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace dataset {
class ClientDataSet;
class DataSource;
class Field;
} // namespace dataset

namespace widgets {

// Binds one control to one field of a data source's dataset and carries the
// rules every bound control follows:
// - it shows the field's value of the current record (onLoad) whenever the
//   record, the row or the dataset changes, and is disabled while the
//   dataset is closed or has no such field;
// - it is read-only in browse unless the window edits in place (then the
//   first change puts the dataset into edit when the source's AutoEdit
//   allows), writable in edit and insert, never for a read-only or
//   calculated field or a read-only dataset;
// - a change made by the user (markModified) is written through the field
//   (onWrite) on focus-out, on Enter for single-line controls, before a post
//   (DataLink::updateData), or at once for controls that take a whole
//   choice in one step; Escape shows the field's value again;
// - a change is written only into the record the control showed when it
//   was made: when the dataset moved to another record without telling the
//   control (its controls disabled), the change is dropped and the control
//   shows the current record.
// Errors of the dataset propagate to our callers (a post's updateData); in
// the control's own input they are reported (handlererrors.h) and the input
// refused. A refused write keeps the control's text and the focus.
class FieldDataLink : public QObject, public dataset::DataLink {
    Q_OBJECT
public:
    explicit FieldDataLink(QWidget *control);
    ~FieldDataLink() override;

    QWidget *control() const { return m_control; }
    dataset::DataSource *dataSource() const { return m_source; }
    void setDataSource(dataset::DataSource *source);
    const QString &fieldName() const { return m_fieldName; }
    void setFieldName(const QString &name);
    void bind(dataset::DataSource *source, const QString &fieldName);
    // The field of the open dataset; nullptr while closed or absent.
    dataset::Field *field() const;
    dataset::ClientDataSet *activeDataSet() const;
    // How a message names the field: its title, or for a field without a
    // title of its own the label the window shows for the control (the
    // label whose buddy it is).
    QString caption() const;

    bool editInPlace() const { return m_editInPlace; }
    void setEditInPlace(bool on);
    // A display-only control never changes its field.
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly);

    // Whether a change would be taken now (see the class comment).
    bool canModify() const;
    // Whether the dataset is in edit or insert (or set-key).
    bool isEditing() const;
    // For the first change: puts the dataset into edit when needed and
    // allowed; false when the change must be refused.
    bool edit();

    bool isModified() const { return m_modified; }
    void markModified();
    // Shows the field's value again and forgets the change.
    void reset();
    // Writes a pending change into the field.
    void updateRecord();
    // For controls that take a whole choice in one step: the change is
    // written at once; a refused one shows the field's value again.
    void writeNow();
    // writeNow for a control's choice signal (a click, a list's
    // activation): a refusal is reported. False when it was refused.
    bool takeChoice();

    // Watches a widget of the control for input: editing input is refused
    // when no change is allowed and starts the edit otherwise; focus-out
    // writes, Escape resets, Enter writes (submitOnEnter).
    void watch(QWidget *widget, InputKind kind, bool submitOnEnter);

    // Set by the control.
    std::function<void()> onLoad;            // show field() (nullptr: show nothing)
    std::function<void()> onWrite;           // write the control's value into field()
    std::function<void()> onEditableChanged; // canModify() or the enabled state may differ

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    // DataLink
    void activeChanged() override;
    void stateChanged() override;
    void dataSetChanged() override;
    void dataSetScrolled(int distance) override;
    void recordChanged(dataset::Field *field) override;
    void layoutChanged() override;
    void updateData() override;
    void dataSourceDestroyed() override;

    struct Watched;
    // The event filter's work; may raise.
    bool filterInput(const Watched &watched, QEvent &event);
    void load();
    void refresh();
    int state() const;

    QWidget *m_control;
    LinkedSource m_source{this};
    QString m_fieldName;
    bool m_editInPlace = false;
    bool m_readOnly = false;
    bool m_modified = false;
    dataset::RecordIdentity m_record;   // the record shown, and the pending change's
    bool m_writing = false;
    int m_lastState = 0;
    bool m_startingEdit = false;   // this control's input is starting the edit
    struct Watched {
        QPointer<QWidget> widget;
        InputKind kind;
        bool submitOnEnter;
    };
    QVector<Watched> m_watched;
};

} // namespace widgets
