#pragma once

#include "platform/dataset/fielddef.h"

#include <QVariant>
#include <QVector>
#include <vector>

namespace dataset {

// How the values of a row are laid out in one allocation: the column
// types and the width of each fixed-size value.
class RowLayout {
public:
    explicit RowLayout(const QVector<FieldDef> &columns);
    int columnCount() const { return int(m_types.size()); }
    FieldType type(int col) const { return m_types[size_t(col)]; }
    // Bytes of a non-NULL value of the column; 0 for a length-prefixed one.
    int width(int col) const { return m_widths[size_t(col)]; }
    int bitmapBytes() const { return (columnCount() + 7) / 8; }

private:
    std::vector<FieldType> m_types;
    std::vector<quint8> m_widths;
};

// The values of one row in a single allocation: a byte telling the form,
// a bitmap of the non-NULL columns, then each non-NULL value in column
// order, numbers at their width, texts as length-prefixed UTF-8, blobs as
// length-prefixed bytes. NULL takes no space. A row holding a value that
// would not come back unchanged from that form (a value not of its
// column's kind, a text that is not valid UTF-16, a timestamp not in local
// time) keeps its values as they are instead. QVariants are made on read.
class PackedRow {
public:
    PackedRow() = default;
    // An empty vector gives an empty row (no values at all).
    PackedRow(const RowLayout &layout, const QVector<QVariant> &values);
    ~PackedRow() { release(); }
    PackedRow(PackedRow &&other) noexcept : m_data(other.m_data) { other.m_data = nullptr; }
    PackedRow &operator=(PackedRow &&other) noexcept
    {
        if (this != &other) {
            release();
            m_data = other.m_data;
            other.m_data = nullptr;
        }
        return *this;
    }
    PackedRow(const PackedRow &) = delete;
    PackedRow &operator=(const PackedRow &) = delete;

    bool isEmpty() const { return m_data == nullptr; }
    // NULL for a column the row does not have.
    QVariant value(const RowLayout &layout, int col) const;
    QVector<QVariant> values(const RowLayout &layout) const;

private:
    void release();
    const QVector<QVariant> &boxed() const;

    char *m_data = nullptr;
};

} // namespace dataset
