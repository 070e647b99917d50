#pragma once

#include "platform/dataset/aggregate.h"
#include "platform/dataset/datapacket.h"
#include "platform/dataset/field.h"
#include "platform/dataset/fielddefs.h"
#include "platform/dataset/indexdefs.h"
#include "platform/dataset/reconcileerror.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

namespace dataset {

class DataSource;
class Provider;
class RowStore;
class SortIndex;
class FilterExpression;
struct IndexKey;

// States as the services receive them (numbers fixed). 6 to 9 exist but
// the engine never enters them; dsOpening is for asynchronous opening only.
enum DataSetState : int {
    dsInactive = 0,
    dsBrowse = 1,
    dsEdit = 2,
    dsInsert = 3,
    dsSetKey = 4,
    dsCalcFields = 5,
    dsFilter = 6,
    dsNewValue = 7,
    dsOldValue = 8,
    dsCurValue = 9,
    dsBlockRead = 10,
    dsInternalCalc = 11,
    dsOpening = 12
};
// "dsInactive", "dsBrowse", ...; empty for 6 to 9.
QString dataSetStateName(int state);

enum class DataAction { Fail, Abort, Retry };
enum class ReconcileAction { Skip, Abort, Merge, Correct, Cancel, Refresh };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;     // text fields match by prefix
};

// A stable row identity: it survives inserts, deletes and index changes,
// and is shared by clones of the same data. Invalid after the data is
// reloaded.
struct Bookmark {
    quint64 store = 0;
    quint32 row = 0;
    bool isValid() const { return store != 0; }
    friend bool operator==(const Bookmark &, const Bookmark &) = default;
};

// Which record the current buffer holds, so that a control can tell
// whether a change made in it is still for the record it shows: a row by
// its bookmark and, while a record is edited or inserted (or a key is
// entered), that editing; each edit or insert is a new one, and a record
// being inserted has no row yet.
struct RecordIdentity {
    Bookmark row;
    quint64 editing = 0;   // 0 while browsing
    friend bool operator==(const RecordIdentity &, const RecordIdentity &) = default;
};

// The client dataset: rows in memory with a change log, indexes, ranges,
// filters, maintained aggregates, calculated fields, clones, and a link to
// a provider (Firebird) or a briefcase file; or neither (in-memory table).
//
// Event order (handlers are optional; any may raise to stop the operation;
// core::EAbort stops it silently):
//   open:    beforeOpen, load, index/range/filter, state dsBrowse, afterOpen, afterScroll (rows)
//   close:   updateRecord, beforeClose, state dsInactive, file written (FileName set and changed), afterClose
//   insert:  checkBrowseMode, beforeInsert, beforeScroll, state dsInsert, master-link values,
//            onNewRecord, afterInsert, afterScroll
//   edit:    (empty: insert) beforeEdit, state dsEdit, afterEdit
//   post:    updateRecord, beforePost, internal calculation, required and key checks
//            ("Key violation.", onPostError: fail/abort/retry), change logged, state dsBrowse,
//            afterPost
//   cancel:  beforeCancel, buffer discarded, state dsBrowse, afterCancel
//   delete:  (insert: cancel) beforeDelete, beforeScroll, row deleted and logged,
//            state dsBrowse, afterDelete, afterScroll
//   scroll:  checkBrowseMode, beforeScroll, move, afterScroll; next/prior fire afterScroll
//            only when the row changed; locate/findKey/gotoBookmark scroll only when found
//   master row change: checkBrowseMode, beforeScroll, new range, first row, afterScroll
// Every state transition notifies the data sources once.
//
// Text order in indexes: QCollator for the default locale (the system's
// unless the program sets another), case-sensitive unless the index is
// ixCaseInsensitive; distinct texts that the collator ranks equal are
// ordered by code points in case-sensitive indexes. NULL sorts first.
class ClientDataSet {
public:
    using Handler = std::function<void(ClientDataSet &)>;

    ClientDataSet();
    explicit ClientDataSet(const QString &name);
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet &) = delete;
    ClientDataSet &operator=(const ClientDataSet &) = delete;

    // ---- identity and structure
    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    int tag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

    FieldDefs &fieldDefs() { return m_fieldDefs; }
    const FieldDefs &fieldDefs() const { return m_fieldDefs; }
    IndexDefs &indexDefs() { return m_indexDefs; }
    const IndexDefs &indexDefs() const { return m_indexDefs; }
    // Adds an index definition; on an open dataset it can be selected at
    // once and, when unique, is enforced from now on.
    void addIndex(const QString &name, const QString &fields, unsigned options = ixNone);

    int fieldCount() const { return int(m_fields.size()); }
    Field *field(int index) const { return m_fields.at(size_t(index)).get(); }
    const std::vector<std::unique_ptr<Field>> &fields() const { return m_fields; }
    Field *findField(const QString &name) const;        // case-insensitive; nullptr when absent
    Field *fieldByName(const QString &name) const;      // raises "Field 'x' not found"
    // A persistent field (inactive dataset only): calculated and internally
    // calculated fields, or a data field whose display properties survive
    // close and open. Data fields bind to the column of the same name at open.
    Field *addField(const FieldDef &def, FieldKind kind = FieldKind::Data);
    void removeField(const QString &name);              // inactive only
    void clearFields();                                 // inactive only: drops every field object

    // The table's primary key (field names); a duplicate is refused at post.
    // Taken from the provider's or file's packet at open (what data() holds
    // as primaryKey); setPrimaryKey's fields when the packet names none.
    QStringList primaryKey() const;
    void setPrimaryKey(const QStringList &fields);

    // ---- life cycle
    // Opens from the provider, the file (FileName) or the data kept from an
    // earlier CreateDataSet/Data; raises "Missing data provider or data
    // packet" when there is none. A file whose rows break the primary key
    // or a unique index (the file's or the dataset's) is refused naming the
    // file, the index and the key; the dataset stays closed.
    void open();
    void close();
    bool isActive() const { return m_state != dsInactive; }
    void setActive(bool active) { active ? open() : close(); }
    // An empty table from FieldDefs, persistent fields and IndexDefs, then
    // open. Called from beforeOpen it prepares the data the running open uses.
    void createDataSet();
    // Closes and forgets the rows and the structure taken at open.
    void deleteTable();
    void emptyDataSet();                                // removes every row; nothing logged
    DataSetState state() const { return m_state; }

    // ---- the provider and the briefcase file
    Provider *provider() const { return m_provider; }
    void setProvider(Provider *provider) { m_provider = provider; }
    const QString &fileName() const { return m_fileName; }
    void setFileName(const QString &fileName) { m_fileName = fileName; }
    // Writes every row (whatever the range and filter) and the change log.
    void saveToFile(const QString &fileName = QString());
    void loadFromFile(const QString &fileName = QString());   // closes, loads, opens
    DataPacket data() const;                            // the whole table with its change log
    void setData(const DataPacket &packet);             // closes, takes the packet, opens

    // ---- clones
    // Makes this dataset a second cursor over the source's rows: own
    // position, index, range and filter, the same rows and change log.
    // reset: no index, range, filter or master link; otherwise the source's.
    void cloneCursor(ClientDataSet &source, bool reset = false);
    bool isClone() const { return m_cloneSource != nullptr; }

    // ---- editing
    void insert();
    void append();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // In dsEdit/dsInsert: updateRecord, then post when modified, cancel
    // otherwise.
    void checkBrowseMode();
    // In dsEdit/dsInsert: every control linked to the dataset writes its
    // pending change into the record it was made in (DataLink::updateData),
    // also while the controls are disabled. Post, checkBrowseMode (and so
    // every scroll) and close do it first; code that reads the rows of an
    // in-memory copy a window edits, as a write-back does, calls it (or
    // checkBrowseMode) before.
    void updateRecord();
    // The current record, and a view row's record without moving (the
    // current record's for the current row).
    RecordIdentity currentRecord() const;
    RecordIdentity viewRecord(int row) const;
    // Whether `record` is the current record now: the same editing, or, for
    // one taken while browsing, the same row, browsed or being edited.
    bool isCurrentRecord(const RecordIdentity &record) const;
    bool isModified() const { return m_modified; }
    bool canModify() const { return !m_readOnly; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // A text longer than its String field's declared size is refused with
    // DatabaseError ("<display label> cannot be longer than <size>
    // characters.") instead of being cut; off by default.
    bool refuseLongTexts() const { return m_refuseLongTexts; }
    void setRefuseLongTexts(bool refuse) { m_refuseLongTexts = refuse; }
    // Calculated fields are recomputed after every change of a data field.
    bool autoCalcFields() const { return m_autoCalcFields; }
    void setAutoCalcFields(bool on) { m_autoCalcFields = on; }

    // ---- navigation (over the rows the range and filter show, in index order)
    void first();
    void last();
    void next();
    void prior();
    int moveBy(int distance);                           // returns the distance moved
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    int recordCount() const;                            // posted rows shown
    bool isEmpty() const { return recordCount() == 0; }
    int recNo() const;                                  // 1-based; 0 when empty
    void setRecNo(int recNo);
    void refresh();                                     // re-reads calculated fields, notifies

    Bookmark getBookmark() const;
    void gotoBookmark(const Bookmark &bookmark);        // raises "Record not found" when not shown
    bool bookmarkValid(const Bookmark &bookmark) const; // the row still exists
    int compareBookmarks(const Bookmark &a, const Bookmark &b) const;   // in index order

    // Rows for a grid: the shown rows plus, in dsInsert, the row being
    // inserted at its place. 0-based.
    int viewRowCount() const;
    int viewRow() const;                                // the current record's row, -1 when none
    QVariant viewValue(int row, int fieldIndex) const;
    QString viewText(int row, int fieldIndex) const;    // display text
    void moveToViewRow(int row);                        // scrolls (events as moveBy)
    // The bookmark of a view row, without moving: what a grid keeps for its
    // selected rows. Invalid for the row being inserted and out of range.
    Bookmark viewBookmark(int row) const;

    // ---- searching
    // Fields separated by ';'. Returns whether a row was found and made current.
    bool locate(const QString &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &fields, const QVariant &value, LocateOptions options = {});
    // The result fields (';') of the first row matching, without moving;
    // NULL when none matches, a QVariantList for several result fields.
    QVariant lookup(const QString &keyFields, const QVariantList &keyValues, const QString &resultFields);
    // On a leading part of the active index (the index's case rule).
    bool findKey(const QVariantList &values);
    void findNearest(const QVariantList &values);       // first row >= values in index order, else last
    void setKey();                                      // dsSetKey: fields take the key values
    bool gotoKey();
    void gotoNearest();

    // ---- indexes
    const QString &indexName() const { return m_indexName; }
    // Selects a defined index (name without regard to case); "" for the
    // default order. Raises "Index 'x' not found" for an unknown name.
    void setIndexName(const QString &name);
    const QString &indexFieldNames() const { return m_indexFieldNames; }
    void setIndexFieldNames(const QString &fields);     // ad hoc ascending index; "" for default order
    QStringList activeIndexFields() const;

    // ---- ranges, master/detail, filters
    // Shows the rows whose leading index fields lie between start and end
    // (inclusive, in index order); fewer values than index fields compare a
    // leading part.
    void setRange(const QVariantList &start, const QVariantList &end);
    void cancelRange();
    void applyRange();                                  // re-applies the current range
    bool hasRange() const { return m_rangeSet; }

    DataSource *masterSource() const { return m_masterSource; }
    void setMasterSource(DataSource *source);           // nullptr removes the link
    const QString &masterFields() const { return m_masterFields; }
    void setMasterFields(const QString &fields);

    // `field = 'text'` ('' inside a literal), `field = 12`, <>, <, <=, >, >=,
    // IS [NOT] NULL, and/or/not, parentheses. Texts compare by code points
    // (filterCaseInsensitive: ignoring case).
    const QString &filter() const { return m_filterText; }
    void setFilter(const QString &text);
    bool isFiltered() const { return m_filtered; }
    void setFiltered(bool filtered);
    bool filterCaseInsensitive() const { return m_filterCaseInsensitive; }
    void setFilterCaseInsensitive(bool on);

    // ---- aggregates
    Aggregate *addAggregate(const QString &name, const QString &expression, bool active = true);
    Aggregate *findAggregate(const QString &name) const;
    void removeAggregate(const QString &name);
    void clearAggregates();
    const std::vector<std::unique_ptr<Aggregate>> &aggregates() const { return m_aggregates; }
    bool aggregatesActive() const { return m_aggregatesActive; }
    void setAggregatesActive(bool active);

    // ---- change log
    int changeCount() const;
    void mergeChangeLog();                              // also marks the data changed since load
    void cancelUpdates();
    void revertRecord();                                // the current row's change
    UpdateStatus updateStatus() const;                  // of the current row
    QVector<Change> delta() const;                      // pending changes, in order
    QStringList deltaFieldNames() const;                // what each value of a Change is, in order
    bool changedSinceLoad() const;
    // Applies the change log through the provider in one apply bracket.
    // At more than maxErrors errors (maxErrors < 0: no limit) the bracket is
    // rolled back and nothing leaves the log. Each error goes to
    // onReconcileError; returns the number of errors. A change that could
    // not reach the store (ProviderError::connectionLost) is no error to
    // reconcile: the bracket is rolled back, the whole log stays as it was
    // and the error leaves applyUpdates.
    int applyUpdates(int maxErrors);

    // ---- controls
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    // ---- events
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, onNewRecord;
    Handler beforeEdit, afterEdit, beforePost, afterPost;
    Handler beforeCancel, afterCancel, beforeDelete, afterDelete;
    Handler beforeScroll, afterScroll;
    Handler onCalcFields;
    std::function<void(ClientDataSet &, core::Exception &error, DataAction &action)> onPostError;
    std::function<void(ClientDataSet &, ReconcileError &error, UpdateKind kind, ReconcileAction &action)>
        onReconcileError;

private:
    friend class Field;
    friend class DataSource;
    friend class RowStore;
    friend class Aggregate;
    class MasterLink;
    struct RecordContext {
        QVector<QVariant> *stored = nullptr;
        QVector<QVariant> *calc = nullptr;
    };

    // clientdataset.cpp: life cycle, structure, fields, events, editing
    void checkActive() const;
    void checkInactive() const;
    void checkWritable() const;
    void setState(DataSetState state);
    void fire(const Handler &handler) { if (handler) handler(*this); }
    void notify(int event, Field *field = nullptr, int distance = 0);   // not while controls are disabled
    void deliver(int event, Field *field = nullptr, int distance = 0);  // always
    std::shared_ptr<RowStore> loadStore(bool *fresh);
    // fileName: the packet was read from that file, whose rows must keep
    // every unique rule; raises naming the file, rule and key otherwise.
    std::shared_ptr<RowStore> storeFromPacket(const DataPacket &packet, const QString &fileName = QString());
    void verifyUniqueRules(RowStore &store, const QString &fileName) const;
    QVector<FieldDef> internalCalcDefs() const;
    void openWith(std::shared_ptr<RowStore> store, bool fresh);
    void releaseStore(bool writeFile);
    void bindFields();
    void registerConstraints();
    void indexDefAdded(const IndexDef &def);
    IndexKey keyFor(const QStringList &fields, unsigned options) const;
    void applyIndexSelection();
    void selectIndex(const QString &name, const QString &fields);
    void moveField(Field *field, int index);
    void fieldLayoutChanged();
    int columnOf(const QString &fieldName) const;
    QVector<int> columnsOf(const QString &fieldNames) const;

    QVariant recordValue(const Field *field) const;
    void setFieldValue(Field *field, const QVariant &value);
    QVariant fieldOldValue(const Field *field) const;
    const QVector<QVariant> &calcValuesFor(quint32 row) const;
    void runCalc(QVector<QVariant> &stored, QVector<QVariant> &calc, DataSetState as);
    void computeInternalCalc(QVector<QVariant> &values);
    QVector<Field *> calculateBuffer();
    bool hasInternalCalc() const;

    void beginInsert(bool append);
    bool leaveKeyStateOrEditing();   // false after leaving dsSetKey or when not editing
    void endEditing();
    void internalPost();
    void copyMasterValues();
    QVector<int> masterLinkColumns() const;

    // clientdataset_cursor.cpp: view, navigation, search, ranges, filters, aggregates
    void computeRange();
    void rebuildView();
    void updateBounds();
    int viewCount() const;
    quint32 viewAt(int pos) const;
    int viewPosOf(quint32 row) const;
    int viewPlaceOf(const QVector<QVariant> &values, qint64 order, quint32 row) const;
    bool rowVisible(const QVector<QVariant> &values) const;
    bool inRange(const QVector<QVariant> &values) const;
    void setCurrent(int pos);
    void fixPosition(quint32 changedRow, const QVector<QVariant> *placeValues);
    void moveAndScroll(int pos);
    void changeView(const std::function<void()> &rebuild);
    int matchInView(const QVector<int> &columns, const QVector<QVariant> &values, LocateOptions options) const;
    QVector<QVariant> convertKey(const QVector<int> &columns, const QVariantList &values, bool partial) const;
    int findKeyPosition(const QVariantList &values, bool nearest) const;
    void compileFilter();
    QVariantList currentMasterValues(bool *active) const;
    void masterChanged(Field *field);
    void rowInserted(quint32 row, bool self);
    void rowUpdated(quint32 row, const QVector<QVariant> &oldValues, bool self);
    void rowRemoved(quint32 row, const QVector<QVariant> &oldValues, bool self);
    void storeReset(bool self);
    void bindAggregate(Aggregate &aggregate);
    void recomputeAggregates();
    void aggregateRow(const QVector<QVariant> &values, bool add);
    void rescanAggregate(Aggregate &aggregate);

    // clientdataset_updates.cpp: change log, apply, files, clones
    void reconcileAction(ReconcileError &error, quint32 row, ReconcileAction action);

    QString m_name;
    int m_tag = 0;
    FieldDefs m_fieldDefs;
    IndexDefs m_indexDefs;
    std::vector<std::unique_ptr<Field>> m_fields;
    QStringList m_primaryKey;
    DataSetState m_state = dsInactive;
    Provider *m_provider = nullptr;
    QString m_fileName;
    bool m_readOnly = false;
    bool m_refuseLongTexts = false;
    bool m_autoCalcFields = true;

    std::shared_ptr<RowStore> m_store;     // the rows; shared with clones
    std::shared_ptr<RowStore> m_kept;      // an in-memory table's rows between close and open
    bool m_opening = false;                // inside open(), before the rows are taken
    bool m_keptFresh = false;              // m_kept was just loaded: compute internal calculations
    ClientDataSet *m_cloneSource = nullptr;
    bool m_cloneReset = false;
    int m_calcCount = 0;                   // calculated (not stored) fields

    // the current record
    quint32 m_current = 0;                 // row id, meaningful when m_pos >= 0
    int m_pos = -1;                        // position in the view, -1 when it is empty
    bool m_bof = true;
    bool m_eof = true;
    QVector<QVariant> m_buffer;            // dsEdit/dsInsert: store columns
    QVector<QVariant> m_bufferCalc;        // dsEdit/dsInsert: calculated fields
    QVector<QVariant> m_keyBuffer;         // dsSetKey
    bool m_modified = false;
    quint64 m_editing = 0;                 // counts the edits, inserts and key entries begun
    int m_insertPos = 0;                   // dsInsert: the view row the new record shows at
    bool m_insertHasBefore = false;
    quint32 m_insertBefore = 0;            // dsInsert: the row it goes before in default order
    mutable std::unordered_map<quint32, QVector<QVariant>> m_calcCache;
    RecordContext *m_context = nullptr;    // record being calculated

    // index and view
    QString m_indexName;
    QString m_indexFieldNames;
    SortIndex *m_index = nullptr;
    bool m_rangeSet = false;
    QVariantList m_rangeStart, m_rangeEnd;
    bool m_rangeActive = false;            // m_rangeLo/Hi restrict the view
    bool m_rangeOnIndex = false;           // the range is a slice of the active index
    QVector<int> m_rangeColumns;
    QVector<QVariant> m_rangeLo, m_rangeHi;
    bool m_sliceView = true;               // view = index positions [m_lo, m_hi)
    int m_lo = 0, m_hi = 0;
    std::vector<quint32> m_view;           // explicit view (filter, or a range off the index)
    QString m_filterText;
    bool m_filtered = false;
    bool m_filterCaseInsensitive = false;
    std::unique_ptr<FilterExpression> m_filter;

    // master/detail
    DataSource *m_masterSource = nullptr;
    QString m_masterFields;
    std::unique_ptr<MasterLink> m_masterLink;
    bool m_masterApplied = false;
    QVariantList m_masterValues;

    // aggregates
    std::vector<std::unique_ptr<Aggregate>> m_aggregates;
    bool m_aggregatesActive = true;

    // controls
    QVector<DataSource *> m_sources;
    int m_disableCount = 0;
    DataSetState m_disableState = dsInactive;
    bool m_applying = false;
};

} // namespace dataset
