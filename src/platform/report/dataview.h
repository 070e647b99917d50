#pragma once

#include "platform/dataset/fielddef.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

namespace dataset {
class ClientDataSet;
}

// Data views: the named row sources a layout's data blocks read. A view
// lists its columns in order and walks its rows with its own idea of which
// rows it shows; the engine reads values by column name (letter case ignored).
namespace report {

class DataView {
public:
    explicit DataView(const QString &name);
    virtual ~DataView();
    DataView(const DataView &) = delete;
    DataView &operator=(const DataView &) = delete;

    const QString &name() const { return m_name; }
    virtual QStringList columns() const = 0;
    virtual bool hasColumn(const QString &column) const;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // The value of the current row; raises when the view has no such column.
    virtual QVariant value(const QString &column) const = 0;

private:
    QString m_name;
};

// A view over a client dataset: every field in field order, then the
// computed columns under their names in upper case, whose values are worked
// out once per row when the row is reached. A row test leaves rows out. The
// view moves the dataset's own cursor (give it a clone to keep a window's
// position).
class DataSetView : public DataView {
public:
    using RowTest = std::function<bool(dataset::ClientDataSet &)>;
    using ColumnValue = std::function<QVariant(dataset::ClientDataSet &)>;

    DataSetView(const QString &name, dataset::ClientDataSet &dataSet);

    void addComputedColumn(const QString &name, dataset::FieldType type, int width, ColumnValue value);
    void setRowTest(RowTest test) { m_rowTest = std::move(test); }

    dataset::ClientDataSet &dataSet() const { return *m_dataSet; }
    QStringList columns() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QVariant value(const QString &column) const override;

    struct ComputedColumn {
        QString name;
        dataset::FieldType type;
        int width;
        ColumnValue value;
    };
    const QVector<ComputedColumn> &computedColumns() const { return m_computed; }

private:
    void settle();   // skips rows the test refuses, then works out the computed values

    dataset::ClientDataSet *m_dataSet;
    QVector<ComputedColumn> m_computed;
    QVector<QVariant> m_computedValues;
    RowTest m_rowTest;
};

// The views the running program offers to layouts, by name (letter case
// ignored). A view registers while its owner lives; a name registered twice
// refers to the later view until that one leaves.
class ViewRegistry {
public:
    static void add(DataView *view);
    static void remove(DataView *view);
    static DataView *find(const QString &name);
};

// Registers a view for the lifetime of the holder.
class RegisteredView {
public:
    explicit RegisteredView(DataView *view) : m_view(view) { ViewRegistry::add(view); }
    ~RegisteredView() { ViewRegistry::remove(m_view); }
    RegisteredView(const RegisteredView &) = delete;
    RegisteredView &operator=(const RegisteredView &) = delete;

private:
    DataView *m_view;
};

// The text a value prints as when the layout gives no format: numbers
// plainly, money with two decimals at least, dates in the program's short
// date format; memos as they are.
QString plainText(const QVariant &value);

} // namespace report
