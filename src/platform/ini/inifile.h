#pragma once

#include "platform/core/exception.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace ini {

// "Unable to write to <file>" and the other faults of an INI file.
class IniError : public core::Exception {
public:
    using Exception::Exception;
    QString className() const override { return QStringLiteral("EIniFileException"); }
};

// A Windows-style INI file ("[Section]" lines, "Key=Value" lines, ';' and
// '#' comment lines), read whole when the object is made.
//
// - Section and key names are kept exactly as written: "(TForm)_Height"
//   stays "(TForm)_Height". A key written again keeps the spelling it has in
//   the file; a new one is written as the caller spells it.
// - Look-ups ignore letter case, as Windows does. Names and values are
//   trimmed of surrounding blanks, and a value enclosed in a matching pair of
//   quotes (' or ") loses them; a value that would not read back as written
//   (surrounding blanks, surrounding quotes) is written in double quotes.
// - With duplicate sections or keys the first one counts for reading and
//   writing; eraseSection and deleteKey remove every one.
// - Comments, blank lines and lines that are not entries stay where they
//   are, byte for byte, as do the line ending (LF or CR LF) and a UTF-8 byte
//   order mark. Text is UTF-8.
// - A missing file reads as empty. An existing file that cannot be read
//   raises IniError, so it is never overwritten by a write.
//
// Writing: changes are kept in memory until updateFile(), which replaces the
// file atomically (QSaveFile) and raises IniError ("Unable to write to
// <file>") when it cannot; the file is created at the first updateFile() that
// has a change to write. The destructor writes changes not yet written, but a
// destructor cannot report failure (it only warns on the debug output,
// naming the file), so callers that must report write errors call
// updateFile() themselves.
class IniFile {
public:
    explicit IniFile(const QString &fileName);
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    const QString &fileName() const { return m_fileName; }

    // Reads: `defaultValue` when the section or key is missing or the text
    // is not of the wanted form.
    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    // Decimal ("-12"), or hexadecimal with "0x" or "$" ("0x1F", "$1f", "-$10");
    // hexadecimal up to 32 bits ("$FFFFFFFF" is -1).
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    // "0"/"1" (any other integer is true) and "false"/"true" in any case.
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;
    // Locale-free: '.' is the decimal separator whatever the system's locale.
    double readFloat(const QString &section, const QString &key, double defaultValue) const;

    // Writes create the section (at the end of the file) and the key (after
    // the section's last entry) when missing. Booleans are written as 1 or
    // 0, numbers locale-free. A section name with ']' or a line break, a key
    // that is empty or holds '=' or a line break, or a value with a line
    // break raises IniError.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    void writeFloat(const QString &section, const QString &key, double value);

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList readSection(const QString &section) const;   // the keys, as written, in file order
    QStringList readSections() const;                        // the section names, as written
    void eraseSection(const QString &section);
    void deleteKey(const QString &section, const QString &key);

    void updateFile();
    bool isModified() const { return m_modified; }

    // Permissions the file gets whenever it is written (e.g. owner read and
    // write only for a file holding secrets). Unset: an existing file keeps
    // its permissions, a new one gets the default ones.
    void setPermissions(QFileDevice::Permissions permissions) { m_permissions = permissions; }

private:
    enum class Kind { Blank, Comment, Section, Entry, Other };
    struct Line {
        Kind kind = Kind::Other;
        QByteArray raw;   // the line as it stands in the file, without its ending
        QString name;     // section name or key, as written
        QString value;    // an entry's value as read (trimmed, quotes removed)
    };

    void parse(const QByteArray &content);
    int findSection(const QString &section) const;                  // header line or -1
    int sectionEnd(int header) const;                               // one past its last line
    int findEntry(int header, const QString &key) const;            // entry line or -1
    std::optional<QString> lookUp(const QString &section, const QString &key) const;
    QByteArray serialise() const;

    QString m_fileName;
    QVector<Line> m_lines;
    QByteArray m_lineEnd = "\n";
    bool m_byteOrderMark = false;
    bool m_modified = false;
    std::optional<QFileDevice::Permissions> m_permissions;
};

} // namespace ini
