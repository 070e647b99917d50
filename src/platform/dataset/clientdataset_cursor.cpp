// The cursor side of ClientDataSet: the view of the rows (index order,
// range, filter), navigation, search, master/detail and aggregates.
#include "platform/dataset/clientdataset.h"

#include "platform/dataset/databaseerror.h"
#include "platform/dataset/datasource.h"
#include "platform/dataset/fieldvalue.h"
#include "platform/dataset/filterexpression.h"
#include "platform/dataset/rowstore.h"
#include "platform/dataset/sortindex.h"

#include <algorithm>

namespace dataset {

using Event = DataSource::Event;

namespace {

// Two invalid values count as equal, and an invalid one differs from a valid one. The type ids are
// compared before the values because QVariant's own == can convert between numeric types, so an
// int 1 and a double 1.0 are different here.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isValid() != b.isValid())
        return false;
    return !a.isValid() || (a.typeId() == b.typeId() && a == b);
}

} // namespace

// ---------------------------------------------------------------- the view

void ClientDataSet::computeRange()
{
    // All derived range state is cleared first, so falling through both branches leaves no range.
    // An active master link wins over a range from setRange, which stays in m_rangeStart and
    // m_rangeEnd and applies again once the link is inactive. Neither the bounds nor the view are
    // touched here, so callers go on to rebuildView.
    m_rangeActive = false;
    m_rangeOnIndex = false;
    m_rangeColumns.clear();
    m_rangeLo.clear();
    m_rangeHi.clear();
    m_masterApplied = false;
    if (m_masterSource && !m_masterFields.trimmed().isEmpty()) {
        bool active = false;
        const QVariantList values = currentMasterValues(&active);
        if (active) {
            m_rangeColumns = masterLinkColumns();
            for (int i = 0; i < m_rangeColumns.size(); ++i) {
                const FieldDef &def = m_store->columns()[m_rangeColumns[i]];
                // Master values are converted to the detail column's type so that later
                // comparisons are like with like. If there are fewer master values than link
                // columns, values.value(i) supplies an invalid QVariant.
                m_rangeLo.append(fieldvalue::convert(values.value(i), def.type, 0, def.name));
            }
            // A master link is an equality test, expressed as a range whose two ends are the same.
            m_rangeHi = m_rangeLo;
            m_rangeActive = true;
            m_masterApplied = true;
            // Kept so that masterChanged can tell whether the link values really moved.
            m_masterValues = values;
        }
    }
    if (!m_rangeActive && m_rangeSet && m_index && !m_index->key().columns.isEmpty()) {
        const QVector<int> &cols = m_index->key().columns;
        // The longer bound sets the number of columns, capped by the index key. With start {10},
        // end {10, 5} and a three-column key, n is 2, m_rangeLo gets one value and m_rangeHi two.
        const int n = std::min<int>(int(std::max(m_rangeStart.size(), m_rangeEnd.size())), int(cols.size()));
        m_rangeColumns = cols.mid(0, n);
        for (int i = 0; i < n; ++i) {
            const FieldDef &def = m_store->columns()[cols[i]];
            if (i < m_rangeStart.size())
                m_rangeLo.append(fieldvalue::convert(m_rangeStart[i], def.type, 0, def.name));
            if (i < m_rangeEnd.size())
                m_rangeHi.append(fieldvalue::convert(m_rangeEnd[i], def.type, 0, def.name));
        }
        m_rangeActive = true;
    }
    if (m_rangeActive && m_index) {
        const QVector<int> &cols = m_index->key().columns;
        // The range can be cut straight out of the index if its columns are the leading key
        // columns in the same order. For a key (A, B, C), a link on (A, B) qualifies, while (B, A)
        // or (B) has to be tested row by row.
        m_rangeOnIndex = m_rangeColumns.size() <= cols.size() && cols.mid(0, m_rangeColumns.size()) == m_rangeColumns;
    }
}

bool ClientDataSet::inRange(const QVector<QVariant> &values) const
{
    if (!m_rangeActive)
        return true;
    // The index does the comparing here, so the test follows the same ordering that updateBounds
    // uses for its positions.
    if (m_rangeOnIndex)
        return m_index->comparePrefix(values, m_rangeLo) >= 0 && m_index->comparePrefix(values, m_rangeHi) <= 0;
    auto tuple = [&](const QVector<QVariant> &bound) {
        // The first differing column decides, so (1, 9) is below (2, 0). An empty bound yields 0
        // and leaves that end of the range open.
        for (int i = 0; i < bound.size(); ++i) {
            const int col = m_rangeColumns[i];
            const int c = fieldvalue::compare(values[col], bound[i], m_store->columns()[col].type);
            if (c != 0)
                return c;
        }
        return 0;
    };
    return tuple(m_rangeLo) >= 0 && tuple(m_rangeHi) <= 0;
}

bool ClientDataSet::rowVisible(const QVector<QVariant> &values) const
{
    // The range is tested first, so the filter expression runs just for rows that are inside it.
    return inRange(values) && (!m_filter || m_filter->matches(values));
}

void ClientDataSet::updateBounds()
{
    // m_lo and m_hi are a half-open span of index positions, [m_lo, m_hi). They must be worked out
    // again whenever the index contents or the range change.
    if (!m_index) {
        m_lo = m_hi = 0;
        return;
    }
    if (m_rangeActive && m_rangeOnIndex) {
        m_lo = m_index->lowerBound(m_rangeLo);
        // The max keeps the span from going negative when the start lies above the end: positions
        // 8 and 3 become 8 and 8, an empty view.
        m_hi = std::max(m_lo, m_index->upperBound(m_rangeHi));
    } else {
        m_lo = 0;
        m_hi = m_index->size();
    }
}

void ClientDataSet::rebuildView()
{
    // The view has two forms. With no filter, and no range or one that fits the index, it is just
    // the span m_lo to m_hi and needs no list. Otherwise m_view holds the ids of the visible rows
    // in index order. viewCount, viewAt and viewPlaceOf hide the difference, so m_view must not be
    // read while m_sliceView is true.
    m_sliceView = !m_filter && (!m_rangeActive || m_rangeOnIndex);
    updateBounds();
    m_view.clear();
    if (!m_sliceView && m_index) {
        // The bounds still narrow this scan when a filter is combined with an indexed range;
        // without an indexed range it walks the whole index.
        for (int p = m_lo; p < m_hi; ++p) {
            const quint32 id = m_index->at(p);
            if (rowVisible(m_store->values(id)))
                m_view.push_back(id);
        }
    }
    m_calcCache.clear();
    // Aggregates cover the visible rows, so this has to wait until the view is complete.
    recomputeAggregates();
}

int ClientDataSet::viewCount() const
{
    if (!m_store)
        return 0;
    return m_sliceView ? m_hi - m_lo : int(m_view.size());
}

quint32 ClientDataSet::viewAt(int pos) const
{
    // There is no bounds check: pos must be from 0 to viewCount() - 1.
    return m_sliceView ? m_index->at(m_lo + pos) : m_view[size_t(pos)];
}

int ClientDataSet::viewPlaceOf(const QVector<QVariant> &values, qint64 order, quint32 row) const
{
    // Gives the view position where a row with these values stands or would be inserted. The
    // values are a parameter rather than read from the store, so a caller can also ask about
    // values a row no longer has.
    if (m_sliceView) {
        const int p = m_index->insertionPoint(values, order, row);
        // The insertion point refers to the whole index, so it is clamped to the span and made
        // relative to it. With m_lo 10 and m_hi 20, an insertion point of 25 becomes 10, one past
        // the last view row.
        return std::clamp(p, m_lo, m_hi) - m_lo;
    }
    // The probe is described by the captured values, order and row, which is why the second lambda
    // parameter is ignored. The search relies on m_view being in index order.
    auto it = std::lower_bound(m_view.begin(), m_view.end(), row, [&](quint32 element, quint32) {
        return m_index->compareEntry(values, order, row, element) > 0;
    });
    return int(it - m_view.begin());
}

int ClientDataSet::viewPosOf(quint32 row) const
{
    if (!m_store || !m_store->isAlive(row))
        return -1;
    const int p = viewPlaceOf(m_store->values(row), m_store->order(row), row);
    // viewPlaceOf returns a place even for a row that the range or filter hides, so the id found
    // there has to be checked before the position is trusted.
    return p < viewCount() && viewAt(p) == row ? p : -1;
}

void ClientDataSet::setCurrent(int pos)
{
    const int n = viewCount();
    // A negative position selects the first row and one past the end selects the last. On an empty
    // view m_pos becomes -1 and m_current keeps its old id, so m_current means something only
    // while m_pos is not negative. m_bof and m_eof are left to the caller.
    if (n == 0 || pos < 0) {
        m_pos = n == 0 ? -1 : 0;
        if (m_pos == 0)
            m_current = viewAt(0);
        return;
    }
    m_pos = std::min(pos, n - 1);
    m_current = viewAt(m_pos);
}

void ClientDataSet::fixPosition(quint32 changedRow, const QVector<QVariant> *placeValues)
{
    const int n = viewCount();
    // Runs after the view has changed and tries to keep the cursor on the same row, whose position
    // may have shifted.
    if (n == 0) {
        m_pos = -1;
        m_bof = m_eof = true;
        return;
    }
    if (m_pos < 0) {
        setCurrent(0);
        m_bof = true;
        m_eof = false;
        return;
    }
    int p = viewPosOf(m_current);
    // If the changed row is the current one and has left the view, the cursor goes to where its
    // new values would stand, which puts it on a neighbour in sort order.
    if (p < 0 && m_current == changedRow && placeValues)
        p = viewPlaceOf(*placeValues, m_store->order(m_current), m_current);
    // With no better place known, the old position number is kept, and setCurrent pulls it back if
    // the view got shorter.
    if (p < 0)
        p = m_pos;
    setCurrent(p);
}

// ---------------------------------------------------------------- store callbacks

void ClientDataSet::rowInserted(quint32 row, bool self)
{
    // The store must already hold the row, since its values are read back from there. In slice
    // form the index must hold it too, because refreshing the bounds is all that makes the row
    // appear. self suppresses the notification.
    if (!m_store || !m_index)
        return;
    m_calcCache.clear();
    const QVector<QVariant> values = m_store->values(row);
    const bool visible = rowVisible(values);
    if (m_sliceView) {
        updateBounds();
    } else if (visible) {
        m_view.insert(m_view.begin() + viewPlaceOf(values, m_store->order(row), row), row);
    }
    if (visible)
        aggregateRow(values, true);
    if (m_state == dsInsert && self)
        return;   // the post positions the cursor
    fixPosition(row, nullptr);
    if (!self)
        notify(int(Event::DataSet));
}

void ClientDataSet::rowUpdated(quint32 row, const QVector<QVariant> &oldValues, bool self)
{
    // The old values are needed beside the new ones because an update can change the row's sort
    // place, its visibility and its share in the aggregates.
    if (!m_store || !m_index)
        return;
    m_calcCache.clear();
    const QVector<QVariant> values = m_store->values(row);
    const qint64 order = m_store->order(row);
    const bool was = rowVisible(oldValues);
    const bool now = rowVisible(values);
    if (m_sliceView) {
        updateBounds();
    } else {
        if (was) {
            // The row is searched by its old values because that is where m_view still has it. The
            // id check afterwards guards against erasing some other row.
            auto it = std::lower_bound(m_view.begin(), m_view.end(), row, [&](quint32 element, quint32) {
                return m_index->compareEntry(oldValues, order, row, element) > 0;
            });
            if (it != m_view.end() && *it == row)
                m_view.erase(it);
        }
        // The new place is looked up after the erase, so the row is not counted against itself. If
        // the middle row of {4, 7, 9} moves to the end, the list goes through {4, 9} to {4, 9, 7}.
        if (now)
            m_view.insert(m_view.begin() + viewPlaceOf(values, order, row), row);
    }
    // The old contribution is taken out and the new one put in. A row that enters or leaves the
    // filter gets just one of the two steps.
    if (was)
        aggregateRow(oldValues, false);
    if (now)
        aggregateRow(values, true);
    fixPosition(row, &values);
    if (!self)
        notify(int(Event::DataSet));
}

void ClientDataSet::rowRemoved(quint32 row, const QVector<QVariant> &oldValues, bool self)
{
    // The row's old values are passed in, but its order is still read from the store, so that must
    // remain readable after the removal.
    if (!m_store || !m_index)
        return;
    m_calcCache.clear();
    const qint64 order = m_store->order(row);
    const bool was = rowVisible(oldValues);
    int place = -1;
    if (m_sliceView) {
        updateBounds();
        if (row == m_current)
            place = viewPlaceOf(oldValues, order, row);
    } else {
        auto it = std::lower_bound(m_view.begin(), m_view.end(), row, [&](quint32 element, quint32) {
            return m_index->compareEntry(oldValues, order, row, element) > 0;
        });
        // Taken before the erase; afterwards the same position holds the row that followed the
        // removed one.
        place = int(it - m_view.begin());
        if (it != m_view.end() && *it == row)
            m_view.erase(it);
    }
    if (was)
        aggregateRow(oldValues, false);
    if (row == m_current && m_pos >= 0) {
        // The cursor lands on the successor of the deleted row, or on the new last row if there
        // was none: deleting position 4 of five rows leaves four, and setCurrent turns 4 into 3.
        setCurrent(place);
        if (viewCount() == 0) {
            m_pos = -1;
            m_bof = m_eof = true;
        }
    } else {
        fixPosition(row, nullptr);
    }
    if (!self)
        notify(int(Event::DataSet));
}

void ClientDataSet::storeReset(bool self)
{
    if (!m_store || !m_index)
        return;
    // A reset makes old positions meaningless, so the view is rebuilt and the cursor restarts at
    // the first row.
    rebuildView();
    setCurrent(0);
    m_bof = true;
    m_eof = viewCount() == 0;
    if (!self)
        notify(int(Event::DataSet));
}

// ---------------------------------------------------------------- navigation

int ClientDataSet::recordCount() const
{
    return isActive() ? viewCount() : 0;
}

int ClientDataSet::recNo() const
{
    // Record numbers start at 1, and 0 means there is no current record. During an insert the
    // number is that of the pending row.
    if (m_state == dsInsert)
        return m_insertPos + 1;
    return m_pos < 0 ? 0 : m_pos + 1;
}

void ClientDataSet::first()
{
    checkActive();
    checkBrowseMode();
    fire(beforeScroll);
    const int old = m_pos;
    // Unlike moveBy, this notifies and fires afterScroll even if the cursor was already on the
    // first row; the reported distance is then 0.
    setCurrent(0);
    m_bof = true;
    m_eof = viewCount() == 0;
    notify(int(Event::Scrolled), nullptr, m_pos - old);
    fire(afterScroll);
}

void ClientDataSet::last()
{
    checkActive();
    checkBrowseMode();
    fire(beforeScroll);
    const int old = m_pos;
    // On an empty view this passes -1, which setCurrent turns into no position.
    setCurrent(viewCount() - 1);
    m_eof = true;
    m_bof = viewCount() == 0;
    notify(int(Event::Scrolled), nullptr, m_pos - old);
    fire(afterScroll);
}

void ClientDataSet::next() { moveBy(1); }
void ClientDataSet::prior() { moveBy(-1); }

int ClientDataSet::moveBy(int distance)
{
    checkActive();
    checkBrowseMode();
    fire(beforeScroll);
    const int n = viewCount();
    int moved = 0;
    // m_eof is set by trying to go beyond the last row, not by reaching it. With five rows and
    // m_pos 3, next() moves to 4 and leaves m_eof false; another next() is cut from 5 to 4, moves
    // 0 rows and sets m_eof. Loops that run until eof therefore still see the last row. The
    // negative branch mirrors this for m_bof.
    if (n > 0 && distance > 0 && !m_eof) {
        int target = m_pos + distance;
        if (target > n - 1) {
            target = n - 1;
            m_eof = true;
        }
        moved = target - m_pos;
        if (moved > 0)
            m_bof = false;
        setCurrent(target);
    } else if (n > 0 && distance < 0 && !m_bof) {
        int target = m_pos + distance;
        if (target < 0) {
            target = 0;
            m_bof = true;
        }
        moved = target - m_pos;
        if (moved < 0)
            m_eof = false;
        setCurrent(target);
    }
    // beforeScroll has already fired by now, even if no row was moved; the notification and
    // afterScroll depend on a real move.
    if (moved != 0) {
        notify(int(Event::Scrolled), nullptr, moved);
        fire(afterScroll);
    }
    return moved;
}

void ClientDataSet::moveAndScroll(int pos)
{
    fire(beforeScroll);
    const int old = m_pos;
    setCurrent(pos);
    // A jump to a given row clears both flags, even if that row is the first or the last.
    m_bof = m_eof = false;
    notify(int(Event::Scrolled), nullptr, m_pos - old);
    fire(afterScroll);
}

void ClientDataSet::changeView(const std::function<void()> &rebuild)
{
    // Shared path for range and filter changes. The callback must leave the view rebuilt, since
    // the cursor is then put on its first row. If it throws, neither the notification nor
    // afterScroll happens.
    fire(beforeScroll);
    rebuild();
    setCurrent(0);
    m_bof = true;
    m_eof = viewCount() == 0;
    notify(int(Event::DataSet));
    fire(afterScroll);
}

void ClientDataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    const int n = viewCount();
    if (n == 0)
        return;
    // Out-of-range numbers are clamped: with ten rows, 0 goes to the first and 99 to the last. If
    // that is already the current row, no scroll events fire.
    const int target = std::clamp(recNo - 1, 0, n - 1);
    if (target != m_pos)
        moveAndScroll(target);
}

void ClientDataSet::refresh()
{
    checkActive();
    checkBrowseMode();
    // Dropping the cache makes calculated fields compute again when next read. The view and the
    // cursor stay as they are.
    m_calcCache.clear();
    notify(int(Event::DataSet));
}

Bookmark ClientDataSet::getBookmark() const
{
    if (!m_store || m_pos < 0)
        return {};
    // A bookmark holds the row id and not a position, so it outlives a change of index or filter.
    // The store's serial ties it to this store.
    return Bookmark{m_store->serial(), m_current};
}

bool ClientDataSet::bookmarkValid(const Bookmark &bookmark) const
{
    return m_store && bookmark.store == m_store->serial() && m_store->isAlive(bookmark.row);
}

void ClientDataSet::gotoBookmark(const Bookmark &bookmark)
{
    checkActive();
    checkBrowseMode();
    // A row that is alive but hidden by the range or filter counts as not found too.
    const int p = bookmarkValid(bookmark) ? viewPosOf(bookmark.row) : -1;
    if (p < 0)
        throw DatabaseError(QStringLiteral("Record not found"));
    moveAndScroll(p);
}

int ClientDataSet::compareBookmarks(const Bookmark &a, const Bookmark &b) const
{
    const bool va = bookmarkValid(a), vb = bookmarkValid(b);
    // An invalid bookmark sorts before a valid one, and two invalid ones are equal. Valid ones
    // follow the active index order, not the ids.
    if (!va || !vb)
        return va == vb ? 0 : (va ? 1 : -1);
    if (a.row == b.row)
        return 0;
    return m_index->less(a.row, b.row) ? -1 : 1;
}

// ---------------------------------------------------------------- rows for a grid

int ClientDataSet::viewRowCount() const
{
    // A pending insert is not in the view yet, but a grid shows it as an extra row at m_insertPos.
    // The other grid methods map their row numbers accordingly.
    return recordCount() + (m_state == dsInsert ? 1 : 0);
}

int ClientDataSet::viewRow() const
{
    if (m_state == dsInsert)
        return m_insertPos;
    return m_pos;
}

QVariant ClientDataSet::viewValue(int row, int fieldIndex) const
{
    const Field *f = field(fieldIndex);
    // The row being edited or inserted is read through the field, so the grid shows unposted input
    // and not the stored value.
    if (row == viewRow() && (m_state == dsInsert || m_state == dsEdit))
        return f->value();
    // Rows below the pending insert are one further down in the grid than in the view: with
    // m_insertPos 2, grid row 3 is view row 2.
    if (m_state == dsInsert && row > m_insertPos)
        --row;
    if (row < 0 || row >= viewCount() || f->m_slot < 0)
        return QVariant();
    const quint32 id = viewAt(row);
    if (f->fieldKind() == FieldKind::Calculated) {
        try {
            return calcValuesFor(id)[f->m_slot];
        } catch (const core::Exception &) {
            // A failing calculation leaves the cell empty instead of raising an error in the grid.
            return QVariant();
        }
    }
    return m_store->value(id, f->m_slot);
}

QString ClientDataSet::viewText(int row, int fieldIndex) const
{
    Field *f = field(fieldIndex);
    if (row == viewRow() && (m_state == dsInsert || m_state == dsEdit))
        return f->displayText();
    if (m_state == dsInsert && row > m_insertPos)
        --row;
    if (row < 0 || row >= viewCount())
        return QString();
    const quint32 id = viewAt(row);
    QVector<QVariant> stored = m_store->values(id);
    QVector<QVariant> calc;
    try {
        calc = m_calcCount > 0 ? calcValuesFor(id) : QVector<QVariant>();
    } catch (const core::Exception &) {
        // After a failed calculation the values are blank but the vector keeps its full size, so
        // lookups by slot stay in range.
        calc = QVector<QVariant>(m_calcCount);
    }
    RecordContext ctx{&stored, &calc};
    auto *self = const_cast<ClientDataSet *>(this);
    RecordContext *saved = self->m_context;
    // m_context points at local copies of this row while displayText runs, so the text can be made
    // without moving the cursor. It must be restored on both exits, because ctx ends with this
    // call; restoring the saved pointer rather than null keeps an outer context intact.
    self->m_context = &ctx;
    QString text;
    try {
        text = f->displayText();
    } catch (...) {
        self->m_context = saved;
        throw;
    }
    self->m_context = saved;
    return text;
}

Bookmark ClientDataSet::viewBookmark(int row) const
{
    // The pending insert has no stored row yet, so it gets an empty bookmark.
    if (!m_store || (m_state == dsInsert && row == m_insertPos))
        return {};
    if (m_state == dsInsert && row > m_insertPos)
        --row;
    if (row < 0 || row >= viewCount())
        return {};
    return Bookmark{m_store->serial(), viewAt(row)};
}

void ClientDataSet::moveToViewRow(int row)
{
    checkActive();
    if (row == viewRow())
        return;
    if (m_state == dsInsert && row > m_insertPos)
        --row;
    if (row < 0 || row >= viewCount())
        return;
    // The row id, not the position, is carried across checkBrowseMode, so the clicked row is still
    // found if the view changes in that call. If it has left the view, the cursor stays.
    const quint32 target = viewAt(row);
    checkBrowseMode();
    const int p = viewPosOf(target);
    if (p >= 0 && p != m_pos)
        moveAndScroll(p);
}

// ---------------------------------------------------------------- searching

QVector<QVariant> ClientDataSet::convertKey(const QVector<int> &columns, const QVariantList &values, bool partial) const
{
    QVector<QVariant> key;
    for (int i = 0; i < columns.size(); ++i) {
        const FieldDef &def = m_store->columns()[columns[i]];
        const QVariant &v = values.value(i);
        // Partial text keys skip the column conversion and become plain strings, as matchInView
        // compares them with startsWith. An invalid value still goes through convert.
        if (partial && fieldvalue::isText(def.type) && v.isValid())
            key.append(QVariant(v.toString()));
        else
            key.append(fieldvalue::convert(v, def.type, 0, def.name));
    }
    return key;
}

int ClientDataSet::matchInView(const QVector<int> &columns, const QVector<QVariant> &key, LocateOptions options) const
{
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const int n = viewCount();
    // A linear scan in view order, so it works for columns without an index and returns the first
    // match among the visible rows.
    for (int pos = 0; pos < n; ++pos) {
        const QVector<QVariant> vals = m_store->values(viewAt(pos));
        bool ok = true;
        for (int i = 0; i < columns.size() && ok; ++i) {
            const QVariant &v = vals[columns[i]];
            const QVariant &k = key[i];
            if (!k.isValid() || !v.isValid()) {
                // A null key matches a null value and nothing else.
                ok = k.isValid() == v.isValid();
                continue;
            }
            const FieldType type = m_store->columns()[columns[i]].type;
            if (fieldvalue::isText(type)) {
                // The casts read the QVariant's storage directly, so both sides must really hold a
                // QString. Keys should therefore come from convertKey.
                const QString &s = *static_cast<const QString *>(v.constData());
                const QString &t = *static_cast<const QString *>(k.constData());
                ok = options.partialKey ? s.startsWith(t, cs) : s.compare(t, cs) == 0;
            } else {
                ok = fieldvalue::compare(v, k, type) == 0;
            }
        }
        if (ok)
            return pos;
    }
    return -1;
}

bool ClientDataSet::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const QVector<int> cols = columnsOf(fields);
    if (cols.size() != values.size())
        throw DatabaseError(QStringLiteral("Locate: %1 fields but %2 values").arg(cols.size()).arg(values.size()));
    const int p = matchInView(cols, convertKey(cols, values, options.partialKey), options);
    // A miss returns before anything scrolls, so the cursor keeps its place.
    if (p < 0)
        return false;
    moveAndScroll(p);
    return true;
}

bool ClientDataSet::locate(const QString &fields, const QVariant &value, LocateOptions options)
{
    // A list held in a single QVariant is unpacked, so multi-field keys can be passed through this
    // overload as well.
    if (value.typeId() == QMetaType::QVariantList)
        return locate(fields, value.toList(), options);
    return locate(fields, QVariantList{value}, options);
}

QVariant ClientDataSet::lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultFields)
{
    // Reads the matching row by id and leaves the cursor alone, so there is no checkBrowseMode and
    // no scroll event.
    checkActive();
    const QVector<int> cols = columnsOf(keyFields);
    if (cols.size() != keyValues.size())
        throw DatabaseError(QStringLiteral("Lookup: %1 fields but %2 values").arg(cols.size()).arg(keyValues.size()));
    QVector<Field *> results;
    for (const QString &name : resultFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        results.append(fieldByName(name.trimmed()));
    const int p = matchInView(cols, convertKey(cols, keyValues, false), {});
    if (p < 0)
        return QVariant();
    const quint32 id = viewAt(p);
    QVariantList out;
    for (Field *f : std::as_const(results))
        out.append(f->fieldKind() == FieldKind::Calculated ? calcValuesFor(id)[f->m_slot] : m_store->value(id, f->m_slot));
    // One result field gives the bare value, several give a list in the order of resultFields. No
    // match gives an invalid QVariant.
    return out.size() == 1 ? out.first() : QVariant(out);
}

int ClientDataSet::findKeyPosition(const QVariantList &values, bool nearest) const
{
    if (!m_index || m_index->key().columns.isEmpty())
        throw DatabaseError(QStringLiteral("No index currently active"));
    const QVector<int> &cols = m_index->key().columns;
    // Fewer values than key columns are allowed; the search then works on the leading columns.
    if (values.size() > cols.size())
        throw DatabaseError(QStringLiteral("%1 key values for an index of %2 fields").arg(values.size()).arg(cols.size()));
    const QVector<QVariant> key = convertKey(cols.mid(0, values.size()), values, false);
    const int n = viewCount();
    int lo = 0, hi = n;
    if (m_sliceView) {
        // The index position becomes a view position. With m_lo 10 and m_hi 20, a lower bound of 4
        // gives 0 and one of 25 gives 10, which equals n and means nothing at or after the key.
        lo = std::clamp(m_index->lowerBound(key), m_lo, m_hi) - m_lo;
    } else {
        // Finds the first row whose key is not below the wanted one. For 3 in {1, 3, 3, 7}, hi
        // drops to 2 and then 1, lo rises to 1, and the first of the duplicates is returned.
        while (lo < hi) {
            const int mid = (lo + hi) / 2;
            if (m_index->comparePrefix(viewAt(mid), key) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
    }
    // Gives the first row at or after the key, or the last row if all are smaller; -1 means an
    // empty view.
    if (nearest)
        return n == 0 ? -1 : std::min(lo, n - 1);
    if (lo >= n)
        return -1;
    // Comparing digests is enough just when the index reports them as exact and a single value is
    // sought; otherwise the row's key is compared below.
    if (m_sliceView && key.size() == 1 && m_index->digestsExact())   // no need to read the row
        return m_index->digestAt(m_lo + lo) == m_index->digestOf(key[0]) ? lo : -1;
    return m_index->comparePrefix(viewAt(lo), key) == 0 ? lo : -1;
}

bool ClientDataSet::findKey(const QVariantList &values)
{
    checkActive();
    checkBrowseMode();
    const int p = findKeyPosition(values, false);
    if (p < 0)
        return false;
    moveAndScroll(p);
    return true;
}

void ClientDataSet::findNearest(const QVariantList &values)
{
    checkActive();
    checkBrowseMode();
    const int p = findKeyPosition(values, true);
    if (p >= 0)
        moveAndScroll(p);
}

void ClientDataSet::setKey()
{
    checkActive();
    checkBrowseMode();
    // One slot per store column, all invalid, so each setKey starts from a blank key.
    m_keyBuffer = QVector<QVariant>(m_store->columns().size());
    setState(dsSetKey);
}

namespace {

QVariantList keyFromBuffer(const QVector<QVariant> &buffer, const QVector<int> &cols)
{
    QVariantList out;
    for (int c : cols) {
        // Stops at the first unset column because an index search needs leading values without
        // gaps. With key (A, B, C) and only A and C filled in, the result is {A}.
        if (c >= buffer.size() || !buffer[c].isValid())
            break;
        out.append(buffer[c]);
    }
    return out;
}

} // namespace

bool ClientDataSet::gotoKey()
{
    checkActive();
    if (m_state == dsSetKey)
        setState(dsBrowse);
    // The buffer is not cleared, so another gotoKey searches for the same key. Without an index
    // the key is empty and findKeyPosition raises the error.
    return findKey(keyFromBuffer(m_keyBuffer, m_index ? m_index->key().columns : QVector<int>()));
}

void ClientDataSet::gotoNearest()
{
    checkActive();
    if (m_state == dsSetKey)
        setState(dsBrowse);
    findNearest(keyFromBuffer(m_keyBuffer, m_index ? m_index->key().columns : QVector<int>()));
}

// ---------------------------------------------------------------- indexes

void ClientDataSet::setIndexName(const QString &name)
{
    // An index name and a field list exclude each other, so setting one clears the other.
    selectIndex(name, QString());
}

void ClientDataSet::setIndexFieldNames(const QString &fields)
{
    selectIndex(QString(), fields);
}

void ClientDataSet::selectIndex(const QString &name, const QString &fields)
{
    // While the dataset is closed the choice is just stored and not checked.
    if (!isActive()) {
        m_indexName = name;
        m_indexFieldNames = fields;
        return;
    }
    checkBrowseMode();
    const QString oldName = m_indexName, oldFields = m_indexFieldNames;
    m_indexName = name;
    m_indexFieldNames = fields;
    try {
        applyIndexSelection();
    } catch (...) {
        // If the new index cannot be applied, the old settings are put back before the error goes
        // on.
        m_indexName = oldName;
        m_indexFieldNames = oldFields;
        throw;
    }
    // The current record stays current in the new order.
    const bool had = m_pos >= 0;
    const quint32 current = m_current;
    // The range has to be worked out again before the view, since whether it fits the index
    // depends on the new key columns.
    computeRange();
    rebuildView();
    const int p = had ? viewPosOf(current) : -1;
    setCurrent(p < 0 ? 0 : p);
    notify(int(Event::DataSet));
}

QStringList ClientDataSet::activeIndexFields() const
{
    QStringList out;
    // With an open index the real key columns are reported; otherwise the fields are derived from
    // the stored settings.
    if (m_index && m_store) {
        for (int c : m_index->key().columns)
            out << m_store->columns()[c].name;
        return out;
    }
    if (!m_indexFieldNames.isEmpty()) {
        for (const QString &f : m_indexFieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            out << f.trimmed();
    } else if (const IndexDef *def = m_indexDefs.find(m_indexName)) {
        out = def->fieldList();
    }
    return out;
}

// ---------------------------------------------------------------- ranges, master/detail, filters

void ClientDataSet::setRange(const QVariantList &start, const QVariantList &end)
{
    checkActive();
    checkBrowseMode();
    if (!m_index || m_index->key().columns.isEmpty())
        throw DatabaseError(QStringLiteral("No index currently active"));
    // The bounds are stored as given and converted in computeRange. While a master link is active
    // they have no effect on the view.
    m_rangeSet = true;
    m_rangeStart = start;
    m_rangeEnd = end;
    changeView([this] {
        computeRange();
        rebuildView();
    });
}

void ClientDataSet::cancelRange()
{
    checkActive();
    checkBrowseMode();
    if (!m_rangeSet)
        return;
    m_rangeSet = false;
    m_rangeStart.clear();
    m_rangeEnd.clear();
    changeView([this] {
        // A master link is evaluated again here, so cancelling a range does not lift the detail
        // restriction.
        computeRange();
        rebuildView();
    });
}

void ClientDataSet::applyRange()
{
    checkActive();
    checkBrowseMode();
    changeView([this] {
        computeRange();
        rebuildView();
    });
}

QVariantList ClientDataSet::currentMasterValues(bool *active) const
{
    *active = false;
    // The active flag separates a link that cannot be used, because the source has no open dataset
    // or is disabled, from one whose values are null.
    if (!m_masterSource)
        return {};
    ClientDataSet *master = m_masterSource->dataSet();
    if (!master || !master->isActive() || !m_masterSource->isEnabled())
        return {};
    *active = true;
    QVariantList out;
    for (const QString &name : m_masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        out.append(master->fieldByName(name.trimmed())->value());
    return out;
}

void ClientDataSet::masterChanged(Field *field)
{
    if (!isActive() || m_masterFields.trimmed().isEmpty())
        return;
    // A change to a single field matters if it is one of the link fields; a null field skips this
    // test and goes straight to comparing the values.
    if (field) {
        bool link = false;
        for (const QString &name : m_masterFields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            link = link || field->fieldName().compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        if (!link)
            return;
    }
    bool active = false;
    const QVariantList values = currentMasterValues(&active);
    // Compares with what the last computeRange applied. If the master moves to another row with
    // the same link values, the detail view and its cursor are left alone.
    if (active == m_masterApplied) {
        bool same = !active || values.size() == m_masterValues.size();
        for (int i = 0; same && active && i < values.size(); ++i)
            same = sameValue(values[i], m_masterValues[i]);
        if (same)
            return;
    }
    checkBrowseMode();
    changeView([this] {
        computeRange();
        rebuildView();
    });
}

void ClientDataSet::compileFilter()
{
    // A null m_filter means that no filter applies, which is also the result for blank text.
    m_filter.reset();
    if (m_store && m_filtered && !m_filterText.trimmed().isEmpty())
        m_filter = std::make_unique<FilterExpression>(m_filterText, m_store->columns(), m_filterCaseInsensitive);
}

void ClientDataSet::setFilter(const QString &text)
{
    if (text == m_filterText)
        return;
    // Without active filtering the text is stored uncompiled, so a mistake in it does not show up
    // here.
    if (!isActive() || !m_filtered) {
        m_filterText = text;
        return;
    }
    checkBrowseMode();
    // Compiled before any member changes, so an expression that throws leaves the old filter and
    // view in force.
    std::unique_ptr<FilterExpression> compiled;
    if (!text.trimmed().isEmpty())
        compiled = std::make_unique<FilterExpression>(text, m_store->columns(), m_filterCaseInsensitive);
    m_filterText = text;
    changeView([&] {
        m_filter = std::move(compiled);
        rebuildView();
    });
}

void ClientDataSet::setFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    if (!isActive()) {
        m_filtered = filtered;
        return;
    }
    checkBrowseMode();
    std::unique_ptr<FilterExpression> compiled;
    if (filtered && !m_filterText.trimmed().isEmpty())
        compiled = std::make_unique<FilterExpression>(m_filterText, m_store->columns(), m_filterCaseInsensitive);
    m_filtered = filtered;
    changeView([&] {
        m_filter = std::move(compiled);
        // The range does not depend on the filter, so computeRange is not needed.
        rebuildView();
    });
}

void ClientDataSet::setFilterCaseInsensitive(bool on)
{
    if (on == m_filterCaseInsensitive)
        return;
    m_filterCaseInsensitive = on;
    if (isActive() && m_filtered) {
        checkBrowseMode();
        changeView([this] {
            // Case handling is passed in when the expression is built, so a change of the flag
            // requires compiling it again.
            compileFilter();
            rebuildView();
        });
    }
}

// ---------------------------------------------------------------- aggregates

Aggregate *ClientDataSet::addAggregate(const QString &name, const QString &expression, bool active)
{
    // Names are unique without regard to case, matching how findAggregate compares them.
    if (findAggregate(name))
        throw DatabaseError(QStringLiteral("Duplicate aggregate name '%1'").arg(name));
    std::unique_ptr<Aggregate> a(new Aggregate(this, name));
    a->m_active = active;
    // m_aggregates owns the object; the returned pointer is good until removeAggregate or
    // clearAggregates drops it.
    Aggregate *raw = a.get();
    m_aggregates.push_back(std::move(a));
    try {
        raw->setExpression(expression);
    } catch (...) {
        m_aggregates.pop_back();
        throw;
    }
    return raw;
}

Aggregate *ClientDataSet::findAggregate(const QString &name) const
{
    for (const auto &a : m_aggregates)
        if (a->name().compare(name, Qt::CaseInsensitive) == 0)
            return a.get();
    return nullptr;
}

void ClientDataSet::removeAggregate(const QString &name)
{
    std::erase_if(m_aggregates, [&](const auto &a) { return a->name().compare(name, Qt::CaseInsensitive) == 0; });
}

void ClientDataSet::clearAggregates()
{
    m_aggregates.clear();
}

void ClientDataSet::setAggregatesActive(bool active)
{
    if (active == m_aggregatesActive)
        return;
    m_aggregatesActive = active;
    // When switching off, this just marks the aggregates invalid; when switching on, it computes
    // them from the whole view.
    if (isActive())
        recomputeAggregates();
}

void ClientDataSet::bindAggregate(Aggregate &a)
{
    // m_valid stays false until the full pass below is done, so a failed or skipped binding is
    // ignored by aggregateRow.
    a.m_valid = false;
    if (!isActive() && !m_store)
        return;
    if (!a.m_active)
        return;
    if (a.m_fieldName.isEmpty()) {
        // Column -1 means no field: each row then adds an invalid QVariant.
        a.m_column = -1;
    } else {
        const int col = columnOf(a.m_fieldName);
        if (col < 0)
            throw DatabaseError(QStringLiteral("Field '%1' not found").arg(a.m_fieldName));
        const FieldType type = m_store->columns()[col].type;
        if ((a.m_kind == Aggregate::Kind::Sum || a.m_kind == Aggregate::Kind::Avg) && !fieldvalue::isNumeric(type))
            throw DatabaseError(QStringLiteral("Aggregate '%1': field '%2' is not numeric").arg(a.m_name, a.m_fieldName));
        a.m_column = col;
        a.m_type = int(type);
    }
    // The column is bound by now even if aggregates are switched off, so recomputeAggregates can
    // use it later.
    if (!m_aggregatesActive)
        return;
    a.reset();
    const int n = viewCount();
    for (int p = 0; p < n; ++p)
        a.add(a.m_column < 0 ? QVariant() : m_store->value(viewAt(p), a.m_column));
    a.m_valid = true;
}

void ClientDataSet::recomputeAggregates()
{
    for (auto &a : m_aggregates)
        a->m_valid = false;
    if (!m_aggregatesActive || !m_store)
        return;
    const int n = viewCount();
    const int columns = int(m_store->columns().size());
    for (auto &a : m_aggregates) {
        if (!a->m_active)
            continue;
        if (!a->m_fieldName.isEmpty() && (a->m_column < 0 || a->m_column >= columns))
            continue;   // not bound to this store yet: the open binds it
        a->reset();
        for (int p = 0; p < n; ++p)
            a->add(a->m_column < 0 ? QVariant() : m_store->value(viewAt(p), a->m_column));
        a->m_valid = true;
    }
}

void ClientDataSet::aggregateRow(const QVector<QVariant> &values, bool add)
{
    if (!m_aggregatesActive)
        return;
    for (auto &a : m_aggregates) {
        // Invalid aggregates are left out because their running state does not match the view; a
        // later full pass brings them up to date.
        if (!a->m_valid)
            continue;
        const QVariant v = a->m_column < 0 ? QVariant() : values.value(a->m_column);
        // Each removal must use the same values that were added before, which is why the row
        // callbacks pass the old values.
        if (add)
            a->add(v);
        else
            a->remove(v);
    }
}

void ClientDataSet::rescanAggregate(Aggregate &a)
{
    // A minimum or maximum cannot be undone by arithmetic: once 8 leaves {3, 8, 5}, finding the
    // new maximum 5 takes a scan of the view. Nulls are skipped, and without other values the
    // result stays invalid.
    a.m_extreme = QVariant();
    a.m_extremeStale = false;
    const FieldType type = FieldType(a.m_type);
    const int n = viewCount();
    for (int p = 0; p < n; ++p) {
        const QVariant v = m_store->value(viewAt(p), a.m_column);
        if (!v.isValid())
            continue;
        const int c = a.m_extreme.isValid() ? fieldvalue::compare(v, a.m_extreme, type) : 0;
        // The first valid value is taken as it is, and later ones replace it when strictly better.
        if (!a.m_extreme.isValid() || (a.m_kind == Aggregate::Kind::Min ? c < 0 : c > 0))
            a.m_extreme = v;
    }
}

} // namespace dataset
