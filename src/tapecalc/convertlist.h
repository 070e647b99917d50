#pragma once

#include "tapecalc/unit.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A message the loader has for the user; the window shows each in a message
// box titled "Tape Calculator" (information or error icon).
struct TConvertMessage {
    bool IsError = false;
    QString Text;
};

// The conversion table: categories sorted by name, each with its units
// ordered from the smallest to the largest, every unit linked to every other
// unit of its category by a factor text ("x" + n, "d" + n, "s" + k). Numbers
// in factor texts use the locale's decimal separator.
class TConvertList {
public:
    // The table compiled into the program.
    static QString ResourcePath() { return QStringLiteral(":/tapecalc/convert.dat"); }
    static std::unique_ptr<TConvertList> FromResource();

    // Loads the table from `stream`. Lines the loader had to skip, units it
    // had to drop and a failure that leaves the list unusable are reported
    // in LoadMessages().
    explicit TConvertList(QIODevice &stream);
    ~TConvertList();
    TConvertList(const TConvertList &) = delete;
    TConvertList &operator=(const TConvertList &) = delete;

    bool Usable() const { return m_usable; }
    const QList<TConvertMessage> &LoadMessages() const { return m_messages; }

    int CategoryCount() const { return static_cast<int>(m_categories.size()); }
    // Raises "Index out of bounds: " + index for a bad index.
    QString GetCategory(int index) const;
    void GetUnits(int category, QStringList &units) const;
    QStringList Units(int category) const;
    // "x1" for the same unit, else the factor text of the link; raises the
    // corrupted-list error when the units are not linked.
    QString GetFactor(int category, int from, int to) const;

    // Indexes by name, without regard to case; -1 when absent.
    int FindCategory(const QString &name) const;
    int FindUnit(int category, const QString &name) const;

private:
    struct Category {
        QString Name;
        std::vector<std::unique_ptr<TUnit>> Units; // in the order first met, then ordered by size
    };

    void Load(QIODevice &stream);
    void LoadLine(const QString &line, int lineNumber);
    Category &FindOrAddCategory(const QString &name);
    static TUnit *FindOrAddUnit(Category &category, const QString &name);
    static void LinkTransitively(Category &category);
    void OrderUnits(Category &category);
    const Category &CategoryAt(int index) const;
    const TUnit &UnitAt(int category, int unit) const;

    std::vector<std::unique_ptr<Category>> m_categories;
    bool m_usable = false;
    QList<TConvertMessage> m_messages;
};
