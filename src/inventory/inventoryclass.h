#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <QtGlobal>
#include <unordered_map>
#include <vector>

// An item class of one plant: the plant and its size, source region, grade
// and age. Texts compare exactly, letter case and blanks included; a NULL
// text is the empty text.
struct InventoryClass {
    int plantKey = 0;
    QString size;
    QString sourceRegion;
    QString grade;
    QString age;

    // The text a stored value stands for in a class: NULL is "".
    static QString Text(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }

    friend bool operator==(const InventoryClass &a, const InventoryClass &b)
    {
        // QString's == tells a null string from an empty one only by length,
        // so NULL and "" are one text here.
        return a.plantKey == b.plantKey && a.size == b.size && a.sourceRegion == b.sourceRegion
            && a.grade == b.grade && a.age == b.age;
    }
};

struct InventoryClassHash {
    size_t operator()(const InventoryClass &c) const noexcept
    {
        size_t seed = qHash(c.plantKey);
        seed = qHashMulti(seed, c.size, c.sourceRegion, c.grade, c.age);
        return seed;
    }
};

// The counts of a set of inventory rows totalled per class, in the order
// the classes were first met. One hash look-up per row: the time grows
// with the rows, not with rows times classes.
class InventoryClassTotals {
public:
    struct Total {
        InventoryClass itemClass;
        qint64 count = 0;
    };

    // Adds a row's count (a NULL count adds nothing) to its class; true when
    // the class was met before.
    bool Add(const InventoryClass &itemClass, qint64 count)
    {
        const auto [it, inserted] = m_index.try_emplace(itemClass, m_totals.size());
        if (inserted)
            m_totals.push_back({itemClass, count});
        else
            m_totals[it->second].count += count;
        return !inserted;
    }
    const std::vector<Total> &Totals() const { return m_totals; }
    void Clear()
    {
        m_index.clear();
        m_totals.clear();
    }

private:
    std::unordered_map<InventoryClass, size_t, InventoryClassHash> m_index;
    std::vector<Total> m_totals;
};
