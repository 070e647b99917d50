/*
 * Loads a tab-separated table of unit conversions and answers lookups by category and unit index.
 * LoadLine links the two units of a line, LinkTransitively joins those links until each connected
 * pair has its own factor, and OrderUnits sorts the units by size and drops those not linked to
 * the first. Sorting must come last, because it reads the finished links of the first unit. A
 * thrown error empties the whole list, while a bad factor costs only its line and leaves a
 * message.
 */
#include "tapecalc/convertlist.h"

#include "platform/core/exception.h"
#include "tapecalc/tapecalcstrings.h"
#include "tapecalc/tc_consts.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

using tc_consts::Extended;

// Only "x" and "d" factors can be reversed and chained; an "s" factor names a special calculation,
// not a number to multiply by.
bool IsRatio(const QString &factor) { return factor.startsWith(u'x') || factor.startsWith(u'd'); }

Extended FactorNumber(const QString &factor)
{
    Extended value = 0;
    // The read status is not looked at: factors get here after LoadLine's check or from Chain.
    tc_consts::ReadNumber(QStringView(factor).mid(1), tc_consts::DecimalSeparator(), tc_consts::NumberForm::Complete,
                          value);
    return value;
}

QString Reversed(const QString &factor)
{
    // Swapping the letter and keeping the digits adds no rounding: "x12" becomes "d12".
    return (factor.startsWith(u'x') ? QStringLiteral("d") : QStringLiteral("x")) + factor.mid(1);
}

QString Unquoted(QString field)
{
    field = field.trimmed();
    // The size test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (field.size() >= 2 && field.startsWith(u'"') && field.endsWith(u'"'))
        field = field.mid(1, field.size() - 2);
    return field;
}

// U > P is `first` (number b), P > W is `second` (number e); the factor U > W.
QString Chain(const QString &first, const QString &second, const QString &from, const QString &to)
{
    const Extended b = FactorNumber(first);
    const Extended e = FactorNumber(second);
    const bool firstMultiplies = first.startsWith(u'x');
    const bool secondMultiplies = second.startsWith(u'x');
    QChar letter;
    Extended number;
    // Equal letters multiply: yards to feet "x3" and feet to inches "x12" give "x36". Different
    // letters divide the larger number by the smaller and take the letter of the larger: feet to
    // inches "x12" and inches to yards "d36" give "d3". The number of a mixed chain is therefore
    // not below 1.
    if (firstMultiplies == secondMultiplies) {
        letter = firstMultiplies ? u'x' : u'd';
        number = b * e;
    } else if (b <= e) {
        letter = secondMultiplies ? u'x' : u'd';
        number = e / b;
    } else {
        letter = firstMultiplies ? u'x' : u'd';
        number = b / e;
    }
    // The product can overflow to infinity or underflow to 0. The exception leaves Load, so one
    // such chain rejects the whole table.
    if (!std::isfinite(number) || number == 0)
        throw core::Exception(tapecalcstrings::FactorOutOfRange().arg(from, to));
    return letter + tc_consts::FormatNumber(5, number);
}

} // namespace

std::unique_ptr<TConvertList> TConvertList::FromResource()
{
    QFile file(ResourcePath());
    file.open(QIODevice::ReadOnly); // an unopened file loads as a damaged table
    return std::make_unique<TConvertList>(file);
}

TConvertList::TConvertList(QIODevice &stream)
{
    try {
        Load(stream);
        m_usable = true;
    } catch (const core::Exception &error) {
        // Categories read before the error are discarded, so a damaged table is never half used.
        // Messages already collected stay, and m_usable is set only when Load has returned.
        m_categories.clear();
        m_messages.append({false, tapecalcstrings::DamagedFile().arg(error.message())});
    }
}

TConvertList::~TConvertList() = default;

void TConvertList::Load(QIODevice &stream)
{
    if (!stream.isOpen() || !stream.isReadable())
        throw core::Exception(tapecalcstrings::CannotOpen().arg(ResourcePath()));
    const QString text = QString::fromUtf8(stream.readAll());
    QStringList lines = text.split(u'\n');
    for (int i = 2; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(u'\r'))
            line.chop(1);
        LoadLine(line, i + 1);
    }
    for (auto &category : m_categories) {
        // Temperatures are left out of chaining and sorting. Their units stay in the order they
        // first appear, and a pair without a line of its own has no factor.
        if (category->Name.compare(QLatin1String("temperature"), Qt::CaseInsensitive) == 0)
            continue;
        LinkTransitively(*category);
        OrderUnits(*category);
    }
}

void TConvertList::LoadLine(const QString &line, int lineNumber)
{
    // Lower case for the whole line lets factor letters and unit names be compared exactly later
    // on.
    const QString lower = line.toLower();
    if (lower.trimmed().isEmpty())
        return;
    QStringList fields = lower.split(u'\t');
    for (QString &field : fields)
        field = Unquoted(field);
    // Such a line is skipped before the field count is checked, so it may have fewer than four
    // fields.
    if (fields[0] == QLatin1String("x"))
        return;
    if (fields.size() < 4)
        throw core::Exception(tapecalcstrings::FieldsMissing().arg(lineNumber));
    const QString &from = fields[1];
    const QString &to = fields[2];
    QString factor = fields[3];
    const QString separator = tc_consts::DecimalSeparator();
    // The table writes a decimal point, but numbers are read with the locale's separator: with a
    // decimal comma "x2.54" becomes "x2,54".
    const qsizetype point = factor.indexOf(u'.');
    if (point >= 0)
        factor.replace(point, 1, separator);

    QString error;
    Extended number = 0;
    // The empty test must come first, because factor[0] needs a character. Ratio numbers must be
    // above 0, since they are later divided by.
    if (factor.isEmpty() || !(factor[0] == u'x' || factor[0] == u'd' || factor[0] == u's'))
        error = tapecalcstrings::InvalidFactorCharacter();
    else if (tc_consts::ReadNumber(QStringView(factor).mid(1), separator, tc_consts::NumberForm::Complete, number)
                 != tc_consts::ReadStatus::Ok
             || (IsRatio(factor) && number <= 0))
        error = tapecalcstrings::NotANumber().arg(factor.mid(1));
    if (!error.isEmpty()) {
        m_messages.append({false, tapecalcstrings::BadLine().arg(line, error)});
        return;
    }
    // A unit linked to itself would break the rule that GetFactor answers equal units without a
    // link. This throws, so the whole table is rejected.
    if (from == to)
        throw core::Exception(tapecalcstrings::SameUnit().arg(lineNumber).arg(from));

    Category &category = FindOrAddCategory(fields[0]);
    TUnit *fromUnit = FindOrAddUnit(category, from);
    TUnit *toUnit = FindOrAddUnit(category, to);
    // Links hold plain pointers to units. Each unit is allocated on its own, so the pointers stay
    // valid while the category's vector grows.
    fromUnit->AddLink(toUnit, factor);
    // A special factor has no reverse to derive, so the way back needs its own line in the table.
    if (IsRatio(factor))
        toUnit->AddLink(fromUnit, Reversed(factor));
}

TConvertList::Category &TConvertList::FindOrAddCategory(const QString &name)
{
    // The categories stay sorted by name without regard to case, because a new one is inserted at
    // the place the search found. The binary search depends on that order.
    auto at = std::lower_bound(m_categories.begin(), m_categories.end(), name,
                               [](const std::unique_ptr<Category> &category, const QString &key) {
                                   return category->Name.compare(key, Qt::CaseInsensitive) < 0;
                               });
    if (at != m_categories.end() && (*at)->Name.compare(name, Qt::CaseInsensitive) == 0)
        return **at;
    auto category = std::make_unique<Category>();
    category->Name = name;
    return **m_categories.insert(at, std::move(category));
}

TUnit *TConvertList::FindOrAddUnit(Category &category, const QString &name)
{
    for (const auto &unit : category.Units) {
        if (unit->Name() == name)
            return unit.get();
    }
    return category.Units.emplace_back(std::make_unique<TUnit>(name)).get();
}

void TConvertList::LinkTransitively(Category &category)
{
    // Maps a unit to its index, to find the link count of a middle unit reached by pointer.
    QHash<const TUnit *, int> position;
    for (size_t i = 0; i < category.Units.size(); ++i)
        position.insert(category.Units[i].get(), static_cast<int>(i));
    // Each pass joins two links that existed when the pass began, so the
    // shortest chains are found first and each factor carries as few
    // roundings as possible. Passes repeat until one adds nothing.
    for (bool added = true; added;) {
        added = false;
        // Links added during a pass lie beyond these counts and wait for the next pass. With
        // mile-yard, yard-foot and foot-inch given, the first pass adds mile-foot and yard-inch,
        // the second mile-inch.
        std::vector<qsizetype> linkCounts;
        for (const auto &unit : category.Units)
            linkCounts.push_back(unit->Links().size());
        for (size_t u = 0; u < category.Units.size(); ++u) {
            TUnit *unit = category.Units[u].get();
            for (qsizetype i = 0; i < linkCounts[u]; ++i) {
                // A copy, because AddLink below extends the same unit's links while this one is
                // still in use.
                const TUnit::Link toMiddle = unit->Links()[i];
                if (!IsRatio(toMiddle.Factor))
                    continue;
                const TUnit *middle = toMiddle.Target;
                const qsizetype middleCount = linkCounts[static_cast<size_t>(position.value(middle))];
                for (qsizetype j = 0; j < middleCount; ++j) {
                    const TUnit::Link toTarget = middle->Links()[j];
                    TUnit *target = toTarget.Target;
                    // A pair that already has a link keeps it, so a factor from the table is not
                    // replaced by a derived one. As each addition links a new pair, the passes
                    // must come to an end.
                    if (target == unit || !IsRatio(toTarget.Factor) || unit->FindLink(target))
                        continue;
                    const QString factor = Chain(toMiddle.Factor, toTarget.Factor, unit->Name(), target->Name());
                    unit->AddLink(target, factor);
                    target->AddLink(unit, Reversed(factor));
                    added = true;
                }
            }
        }
    }
}

void TConvertList::OrderUnits(Category &category)
{
    if (category.Units.empty())
        return;
    // The first unit named in the category is the reference. After linking, it has a direct link
    // to each unit it can reach through ratios.
    TUnit *reference = category.Units.front().get();
    // Multiplier of each unit against the reference: how many of it make
    // one reference unit. Largest first puts the smallest unit first.
    std::vector<std::pair<Extended, TUnit *>> order{{Extended(1), reference}};
    for (const TUnit::Link &link : reference->Links()) {
        const Extended number = FactorNumber(link.Factor);
        // A factor that is no ratio keeps 0 and sorts last. With feet as reference, inches "x12"
        // get 12, feet 1 and yards "d3" one third, so the order is inches, feet, yards.
        Extended multiplier = 0;
        if (link.Factor.startsWith(u'x'))
            multiplier = number;
        else if (link.Factor.startsWith(u'd'))
            multiplier = 1 / number;
        order.emplace_back(multiplier, link.Target);
    }
    // Stable, so units of equal size keep the order of the reference's links.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    if (order.size() < category.Units.size()) {
        m_messages.append({true, tapecalcstrings::UnlinkedUnits()
                                     .arg(category.Name)
                                     .arg(order.size())
                                     .arg(category.Units.size())});
    }
    std::vector<std::unique_ptr<TUnit>> ordered;
    for (const auto &entry : order) {
        auto at = std::find_if(category.Units.begin(), category.Units.end(),
                               [&entry](const std::unique_ptr<TUnit> &unit) { return unit.get() == entry.second; });
        // Only ownership moves; the unit stays at its address, so links between units remain
        // valid. The emptied slot holds null and cannot match a later search.
        ordered.push_back(std::move(*at));
    }
    // The units left in the old list are not linked to the reference and
    // are dropped; none of the kept units links to them.
    category.Units = std::move(ordered);
}

const TConvertList::Category &TConvertList::CategoryAt(int index) const
{
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= CategoryCount())
        throw core::Exception(tapecalcstrings::IndexOutOfBounds() + QString::number(index));
    return *m_categories[static_cast<size_t>(index)];
}

const TUnit &TConvertList::UnitAt(int category, int unit) const
{
    const Category &c = CategoryAt(category);
    if (unit < 0 || unit >= static_cast<int>(c.Units.size()))
        throw core::Exception(tapecalcstrings::IndexOutOfBounds() + QString::number(unit));
    return *c.Units[static_cast<size_t>(unit)];
}

QString TConvertList::GetCategory(int index) const { return CategoryAt(index).Name; }

void TConvertList::GetUnits(int category, QStringList &units) const
{
    units.clear();
    for (const auto &unit : CategoryAt(category).Units)
        units.append(unit->Name());
}

QStringList TConvertList::Units(int category) const
{
    QStringList units;
    GetUnits(category, units);
    return units;
}

QString TConvertList::GetFactor(int category, int from, int to) const
{
    const TUnit &fromUnit = UnitAt(category, from);
    const TUnit &toUnit = UnitAt(category, to);
    // No unit links to itself, so this case must be answered before the link is looked up.
    if (&fromUnit == &toUnit)
        return QStringLiteral("x1");
    const TUnit::Link *link = fromUnit.FindLink(&toUnit);
    // Reached when two units have no link, such as two temperatures for which the table has no
    // line in this direction.
    if (!link)
        throw core::Exception(tapecalcstrings::ListCorrupted());
    return link->Factor;
}

int TConvertList::FindCategory(const QString &name) const
{
    for (int i = 0; i < CategoryCount(); ++i) {
        if (m_categories[static_cast<size_t>(i)]->Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    // An unknown name gives -1, not an exception as a bad index does in GetCategory.
    return -1;
}

int TConvertList::FindUnit(int category, const QString &name) const
{
    // Accepts the -1 of FindCategory, so the two searches can be chained without a test between
    // them.
    if (category < 0 || category >= CategoryCount())
        return -1;
    const auto &units = m_categories[static_cast<size_t>(category)]->Units;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i]->Name().compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}
