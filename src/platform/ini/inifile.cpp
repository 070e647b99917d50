/*
 * Keeps an INI file as a list of lines, each holding its raw bytes beside the name and value
 * parsed from them. Reads go through lookUp(), which finds the section header and then scans to
 * the next one; nothing is indexed, so lines can be inserted or removed freely. Writes change the
 * list and set m_modified, and updateFile() joins the raw bytes again, so lines nobody touched
 * keep their spelling and spacing.
 */
#include "platform/ini/inifile.h"

#include <QDebug>
#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <cmath>
#include <limits>

namespace ini {

namespace {

const QByteArray ByteOrderMark("\xEF\xBB\xBF");

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }

bool enclosedInQuotes(const QString &v)
{
    return v.size() >= 2 && isQuote(v.front()) && v.back() == v.front();
}

// Strips one pair of quotes after trimming, so blanks inside the quotes survive: [ " a " ] gives [
// a ] with its inner blanks. A lone quote character is kept, because a pair needs two characters.
QString unquote(const QString &value)
{
    const QString v = value.trimmed();
    return enclosedInQuotes(v) ? v.mid(1, v.size() - 2) : v;
}

// The form that reads back as `value` through unquote().
QString encodeValue(const QString &value)
{
    // Text already in quotes gets a second pair, since unquote() removes just the outer one: 'a'
    // is stored as "'a'" and reads back as 'a'.
    if (value != value.trimmed() || enclosedInQuotes(value))
        return QLatin1Char('"') + value + QLatin1Char('"');
    return value;
}

bool hasLineBreak(const QString &s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Takes the sign first, then the base prefix, then digits: "-$10" becomes negative, base 16,
// magnitude 16, result -16. Anything left over makes the whole text invalid rather than giving a
// partial number.
std::optional<int> parseInteger(const QString &text)
{
    QString s = text.trimmed();
    bool negative = false;
    if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
        negative = s.front() == QLatin1Char('-');
        s.remove(0, 1);
    }
    int base = 10;
    if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s.remove(0, 2);
    } else if (s.startsWith(QLatin1Char('$'))) {
        base = 16;
        s.remove(0, 1);
    }
    // Catches a bare sign or prefix such as "-" or "$", and limits the length before conversion.
    if (s.isEmpty() || s.size() > 19)
        return std::nullopt;
    for (const QChar c : s) {
        // QChar::isDigit() also accepts digits of other scripts, hence the ASCII test. Checking
        // every character also rejects a second sign, as in "--5".
        const bool digit = c.isDigit() && c.unicode() < 128;
        const bool hexLetter = (c >= QLatin1Char('a') && c <= QLatin1Char('f')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
        if (!digit && !(base == 16 && hexLetter))
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = s.toULongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    qint64 value = 0;
    if (base == 16) {
        // Hexadecimal is a 32-bit pattern: $FFFFFFFF is -1.
        if (magnitude > 0xFFFFFFFFull)
            return std::nullopt;
        value = static_cast<qint32>(static_cast<quint32>(magnitude));
    } else {
        // One more than the largest int is let through here because the sign is applied later:
        // "-2147483648" has the magnitude 2147483648. Without the minus the range check at the end
        // rejects it.
        if (magnitude > static_cast<qulonglong>(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
        value = static_cast<qint64>(magnitude);
    }
    if (negative)
        value = -value;
    // Also catches a negated hexadecimal value: "-$80000000" is first -2147483648, and its
    // negation no longer fits an int. The arithmetic is done in 64 bits so that this step cannot
    // overflow.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

IniFile::IniFile(const QString &fileName) : m_fileName(fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw IniError(QStringLiteral("Unable to read %1").arg(fileName));
    parse(file.readAll());
}

// An exception leaving a destructor would end the program, so a failed write becomes a warning
// here.
IniFile::~IniFile()
{
    if (!m_modified)
        return;
    try {
        updateFile();
    } catch (const core::Exception &) {
        qWarning("IniFile: changes to %s could not be written", qPrintable(m_fileName));
    }
}

void IniFile::parse(const QByteArray &input)
{
    QByteArray content = input;
    if (content.startsWith(ByteOrderMark)) {
        m_byteOrderMark = true;
        content.remove(0, ByteOrderMark.size());
    }
    // The first line break decides the ending that serialise() puts after every line. The test for
    // > 0 keeps the look at the preceding byte inside the buffer when the file starts with a
    // break.
    const qsizetype firstBreak = content.indexOf('\n');
    if (firstBreak > 0 && content.at(firstBreak - 1) == '\r')
        m_lineEnd = "\r\n";
    // Splitting "a\nb\n" gives "a", "b" and an empty piece; the empty piece is no line and would
    // add a blank one at each save.
    QList<QByteArray> rows = content.split('\n');
    if (!rows.isEmpty() && rows.last().isEmpty())
        rows.removeLast();   // the file's final line ending
    m_lines.reserve(rows.size());
    for (QByteArray &row : rows) {
        if (row.endsWith('\r'))
            row.chop(1);
        Line line;
        // The raw bytes are taken before decoding and trimming, so indentation is written back as
        // it was.
        line.raw = row;
        const QString text = QString::fromUtf8(row).trimmed();
        if (text.isEmpty()) {
            line.kind = Kind::Blank;
        } else if (text.startsWith(QLatin1Char(';')) || text.startsWith(QLatin1Char('#'))) {
            line.kind = Kind::Comment;
        } else if (text.startsWith(QLatin1Char('['))) {
            // Without a closing bracket the name runs to the end of the line. For "[Main] x" the
            // bracket is at 5, so four characters from position 1 give "Main", and the rest lives
            // on only in raw.
            const qsizetype close = text.indexOf(QLatin1Char(']'));
            line.kind = Kind::Section;
            line.name = text.mid(1, close < 0 ? -1 : close - 1).trimmed();
        } else if (const qsizetype eq = text.indexOf(QLatin1Char('=')); eq > 0) {
            line.kind = Kind::Entry;
            line.name = text.left(eq).trimmed();
            line.value = unquote(text.mid(eq + 1));
        }
        m_lines.append(std::move(line));
    }
}

int IniFile::findSection(const QString &section) const
{
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, section))
            return i;
    return -1;
}

int IniFile::sectionEnd(int header) const
{
    int i = header + 1;
    while (i < m_lines.size() && m_lines[i].kind != Kind::Section)
        ++i;
    return i;
}

// The search starts below a header, so entries standing before the first section are never found.
int IniFile::findEntry(int header, const QString &key) const
{
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Entry && sameName(m_lines[i].name, key))
            return i;
    return -1;
}

// An empty optional means the section or key is missing; "Key=" yields an empty string instead, so
// readString() returns that and not the default.
std::optional<QString> IniFile::lookUp(const QString &section, const QString &key) const
{
    const int header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const int entry = findEntry(header, key);
    if (entry < 0)
        return std::nullopt;
    return m_lines[entry].value;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    return lookUp(section, key).value_or(defaultValue);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    const auto text = lookUp(section, key);
    if (!text)
        return defaultValue;
    return parseInteger(*text).value_or(defaultValue);
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    const auto text = lookUp(section, key);
    if (!text)
        return defaultValue;
    // Numbers are tried first, so "2" and "-1" are true and "$0" is false. Other words, such as
    // "yes", give the default.
    if (const auto number = parseInteger(*text))
        return *number != 0;
    if (sameName(*text, QStringLiteral("true")))
        return true;
    if (sameName(*text, QStringLiteral("false")))
        return false;
    return defaultValue;
}

double IniFile::readFloat(const QString &section, const QString &key, double defaultValue) const
{
    const auto text = lookUp(section, key);
    if (!text)
        return defaultValue;
    bool ok = false;
    const double value = text->toDouble(&ok);   // QString::toDouble is always the C locale
    return ok && std::isfinite(value) ? value : defaultValue;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    const QString sectionName = section.trimmed();
    const QString keyName = key.trimmed();
    // These names would not survive a reload: "[a]b]" would read back as section "a", and a key
    // starting with ';' as a comment. All checks come before the first change, so a rejected call
    // leaves the lines as they were.
    if (sectionName.isEmpty() || sectionName.contains(QLatin1Char(']')) || hasLineBreak(sectionName))
        throw IniError(QStringLiteral("Invalid section name \"%1\" for %2").arg(section, m_fileName));
    if (keyName.isEmpty() || keyName.contains(QLatin1Char('=')) || hasLineBreak(keyName)
        || keyName.startsWith(QLatin1Char('[')) || keyName.startsWith(QLatin1Char(';'))
        || keyName.startsWith(QLatin1Char('#')))
        throw IniError(QStringLiteral("Invalid key name \"%1\" for %2").arg(key, m_fileName));
    if (hasLineBreak(value))
        throw IniError(QStringLiteral("A value with a line break cannot be written to %1").arg(m_fileName));

    int header = findSection(sectionName);
    if (header < 0) {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!m_lines.isEmpty() && m_lines.last().kind != Kind::Blank)
            m_lines.append(Line{Kind::Blank, {}, {}, {}});
        Line line{Kind::Section, QByteArray(), sectionName, {}};
        line.raw = QStringLiteral("[%1]").arg(sectionName).toUtf8();
        m_lines.append(line);
        header = m_lines.size() - 1;
    }
    int entry = findEntry(header, keyName);
    // Writing the value already held changes nothing, so it causes no save and the line keeps its
    // original layout.
    if (entry >= 0 && m_lines[entry].value == value)
        return;
    if (entry < 0) {
        // The new line goes after the last entry, not at the section's end. With the header at 3,
        // entries at 4 and 5 and a blank line at 6, it is inserted at 6 and the blank line still
        // separates the next section.
        int after = header;
        const int end = sectionEnd(header);
        for (int i = header + 1; i < end; ++i)
            if (m_lines[i].kind == Kind::Entry)
                after = i;
        entry = after + 1;
        m_lines.insert(entry, Line{Kind::Entry, {}, keyName, {}});
    }
    Line &line = m_lines[entry];
    line.value = value;
    // Only a changed line is rebuilt, from the stored name: "Key = old" becomes "Key=new".
    line.raw = (line.name + QLatin1Char('=') + encodeValue(value)).toUtf8();
    m_modified = true;
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::writeFloat(const QString &section, const QString &key, double value)
{
    // Uses the fewest digits that read back as the same double, so 0.1 is written as "0.1".
    writeString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

bool IniFile::sectionExists(const QString &section) const
{
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    return lookUp(section, key).has_value();
}

QStringList IniFile::readSection(const QString &section) const
{
    QStringList keys;
    const int header = findSection(section);
    if (header < 0)
        return keys;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == Kind::Entry)
            keys << m_lines[i].name;
    return keys;
}

QStringList IniFile::readSections() const
{
    QStringList names;
    for (const Line &line : m_lines)
        if (line.kind == Kind::Section)
            names << line.name;
    return names;
}

void IniFile::eraseSection(const QString &section)
{
    // Removal shifts the lines, so the search starts afresh each time. Comments and blank lines up
    // to the next header go with the section.
    for (int header = findSection(section); header >= 0; header = findSection(section)) {
        m_lines.remove(header, sectionEnd(header) - header);
        m_modified = true;
    }
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    for (int i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Kind::Section || !sameName(m_lines[i].name, section))
            continue;
        // Removed entries all lie below header i, so i stays valid while the list shrinks.
        for (int entry = findEntry(i, key); entry >= 0; entry = findEntry(i, key)) {
            m_lines.remove(entry);
            m_modified = true;
        }
    }
}

QByteArray IniFile::serialise() const
{
    QByteArray out;
    if (m_byteOrderMark)
        out += ByteOrderMark;
    for (const Line &line : m_lines) {
        out += line.raw;
        out += m_lineEnd;
    }
    return out;
}

void IniFile::updateFile()
{
    if (!m_modified)
        return;
    // The permissions are set before any content is written, so the data never stands in a file
    // with wider ones. If a step fails, commit() is not reached, the old file remains, and
    // m_modified stays set so that a later call tries again.
    QSaveFile file(m_fileName);
    const bool ok = file.open(QIODevice::WriteOnly)
        && (!m_permissions || file.setPermissions(*m_permissions))
        && file.write(serialise()) >= 0
        && file.commit();
    if (!ok)
        throw IniError(QStringLiteral("Unable to write to %1").arg(m_fileName));
    m_modified = false;
}

} // namespace ini
