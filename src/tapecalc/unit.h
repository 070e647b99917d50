#pragma once

#include <QList>
#include <QString>

// A unit of a conversion category with its links: for each other unit it
// can be converted to, the factor text ("x" + n multiply, "d" + n divide,
// "s" + k special conversion k). At most one link per target, none to itself.
class TUnit {
public:
    struct Link {
        QString Factor;
        TUnit *Target = nullptr;
    };

    explicit TUnit(QString name) : m_name(std::move(name)) {}

    const QString &Name() const { return m_name; }
    const QList<Link> &Links() const { return m_links; }
    const Link *FindLink(const TUnit *target) const;
    // False (and nothing added) when the target is this unit or already linked.
    bool AddLink(TUnit *target, const QString &factor);

private:
    QString m_name;
    QList<Link> m_links;
};
