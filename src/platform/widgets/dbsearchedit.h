#pragma once

#include <QLineEdit>
#include <functional>

namespace dataset {
class DataSource;
class Field;
} // namespace dataset

namespace widgets {

// An incremental-search box over one field of a data source's dataset.
// Typing searches at once: the first row in the dataset's order whose field
// starts with the text (texts; case-insensitive when asked) or equals it
// (numbers, dates) becomes current; when none does and the field leads the
// ascending active index, the nearest row in index order does. With an
// index name, that index is selected first. After each search the other
// search boxes of the window are emptied (clearOthersAfterSearch) and
// onAfterSearch runs. Searches run only while the dataset is browsing.
class DBSearchEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DBSearchEdit(QWidget *parent = nullptr);

    dataset::DataSource *dataSource() const { return m_source; }
    void setDataSource(dataset::DataSource *source) { m_source = source; }
    const QString &searchField() const { return m_field; }
    void setSearchField(const QString &fieldName) { m_field = fieldName; }
    const QString &indexName() const { return m_indexName; }
    void setIndexName(const QString &name) { m_indexName = name; }
    bool caseInsensitive() const { return m_caseInsensitive; }
    void setCaseInsensitive(bool on) { m_caseInsensitive = on; }
    QString pictureMask() const;
    void setPictureMask(const QString &mask);   // "" removes it
    bool clearOthersAfterSearch() const { return m_clearOthers; }
    void setClearOthersAfterSearch(bool on) { m_clearOthers = on; }

    std::function<void(DBSearchEdit &box)> onAfterSearch;
    // Whether the last search found a matching row (read in onAfterSearch).
    bool lastSearchFound() const { return m_lastFound; }

    // Searches for the text as if typed; returns whether a row matched
    // (false also when the dataset only moved to the nearest row).
    bool search(const QString &text);

    // The window's search boxes other than `except` are emptied.
    static void clearOthers(QWidget *window, const DBSearchEdit *except);
    static void clearAll(QWidget *window);
    static bool anyHasFocus(QWidget *window);

    // The key value a typed text stands for in the field; invalid when the
    // text is no (complete) value of the field's type.
    static QVariant keyValue(const dataset::Field &field, const QString &text);

private:
    dataset::DataSource *m_source = nullptr;
    QString m_field;
    QString m_indexName;
    bool m_caseInsensitive = false;
    bool m_clearOthers = true;
    bool m_lastFound = false;
};

} // namespace widgets
