// The INI file: names kept as written, Windows look-ups and value forms,
// layout kept on rewrite, atomic replacement.
#include "platform/ini/inifile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using ini::IniFile;

namespace {

// A file that cannot be opened reads as empty. Callers compare with content that is not empty, so
// a missing file still fails the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces the whole content. The QFile closes on return, so the bytes are on disk before an
// IniFile opens the path. A failed QVERIFY leaves only this helper: the failure is recorded, but
// the calling test runs on.
void writeAll(const QString &path, const QByteArray &content)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Applies one edit written as "W|section|key|value", "I|section|key|n",
// "B|section|key|0/1", "F|section|key|x", "E|section" or "D|section|key".
void apply(IniFile &ini, const QString &edit)
{
    // The text is split at each '|', so names and values in an edit cannot contain one. Blanks are
    // kept, which "W|S|a| lead" depends on. An edit needs all the fields of its form, since they
    // are indexed without a check, and an unknown letter does nothing.
    const QStringList p = edit.split(QLatin1Char('|'));
    const QChar op = p[0].at(0);
    if (op == QLatin1Char('W'))
        ini.writeString(p[1], p[2], p[3]);
    else if (op == QLatin1Char('I'))
        ini.writeInteger(p[1], p[2], p[3].toInt());
    else if (op == QLatin1Char('B'))
        ini.writeBool(p[1], p[2], p[3] == QLatin1String("1"));
    else if (op == QLatin1Char('F'))
        ini.writeFloat(p[1], p[2], p[3].toDouble());
    else if (op == QLatin1Char('E'))
        ini.eraseSection(p[1]);
    else if (op == QLatin1Char('D'))
        ini.deleteKey(p[1], p[2]);
}

// Shared by the reading, listing and rewriting tests. The uneven blanks, the comments, the
// duplicate key and the line without '=' each serve a case, and writes_data compares every byte
// after replacing pieces of this text. A change here must keep those pieces present and occurring
// once.
const QByteArray Placement =
    "; window placement\n"
    "[Form_Main]\n"
    "(TForm)_Height=480\n"
    "(TForm)_Width = 640 \n"
    "(TForm)_Position=0\n"
    "\n"
    "# the vendor window\n"
    "[Form_Vendor]\n"
    "(TForm)_Left=$1F\n"
    "(TForm)_Top=0x20\n"
    "Ratio=0.75\n"
    "Flag=true\n"
    "Quoted=\"  padded  \"\n"
    "Equation=a=b\n"
    "Dup=first\n"
    "Dup=second\n"
    "not an entry\n";

} // namespace

// Most tests put exact bytes on disk, act through an IniFile and then check either the values it
// returns or the bytes it leaves. Edits stay in memory until updateFile() or the destructor writes
// them, so the inner scopes matter: they decide when an object is finished with the file.
class IniFileTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void reads_data();
    void reads();
    void listsAndExistence();
    void writes_data();
    void writes();
    void writtenValuesReadBack_data();
    void writtenValuesReadBack();
    void missingFileIsCreatedOnlyByAWrite();
    void replacesTheFileAtomically();
    void destructorWritesPendingChanges();
    void permissions();
    void errors();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Usable only once init() has run, as m_dir is null until then.
    QString path(const QString &name = QStringLiteral("Verdanta.ini")) const { return m_dir->filePath(name); }
};

// Qt Test calls this before each test function and again before each data row. Assigning the new
// directory deletes the old one with its files, so no row sees what another wrote.
void IniFileTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void IniFileTest::reads_data()
{
    // Defaults and expected values are held as text for all four types, and reads() converts them
    // according to the type column. In rows where the value cannot be used, the default is chosen
    // so that falling back to it is visible.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");      // S, I, B, F
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("defaultValue");
    QTest::addColumn<QString>("expected");

    QTest::newRow("key with brackets") << Placement << "I" << "Form_Main" << "(TForm)_Height" << "1" << "480";
    QTest::newRow("section and key in other case") << Placement << "I" << "FORM_MAIN" << "(tform)_height" << "1" << "480";
    // The line is "(TForm)_Width = 640 ", with blanks on both sides of '=' and at the end; none of
    // them belongs to the name or the value.
    QTest::newRow("blanks around name and value") << Placement << "S" << "Form_Main" << "(TForm)_Width" << "" << "640";
    // $1F is 1 * 16 + 15 = 31.
    QTest::newRow("hex with $") << Placement << "I" << "Form_Vendor" << "(TForm)_Left" << "1" << "31";
    QTest::newRow("hex with 0x") << Placement << "I" << "Form_Vendor" << "(TForm)_Top" << "1" << "32";
    QTest::newRow("negative hex") << QByteArray("[S]\nk=-$10\n") << "I" << "S" << "k" << "1" << "-16";
    // Up to 32 bits, hex is taken as a bit pattern: 4294967295 - 4294967296 = -1. One digit more,
    // as in the next row, gives the default.
    QTest::newRow("32-bit hex pattern") << QByteArray("[S]\nk=$FFFFFFFF\n") << "I" << "S" << "k" << "1" << "-1";
    QTest::newRow("hex beyond 32 bits") << QByteArray("[S]\nk=0x100000000\n") << "I" << "S" << "k" << "7" << "7";
    // One above the largest int. Decimal text is held to the signed range, though the same number
    // in hex would fit in 32 bits.
    QTest::newRow("integer beyond range") << QByteArray("[S]\nk=2147483648\n") << "I" << "S" << "k" << "7" << "7";
    // Its positive counterpart does not fit in an int, so reading the digits first and negating
    // afterwards in 32 bits would fail here.
    QTest::newRow("smallest integer") << QByteArray("[S]\nk=-2147483648\n") << "I" << "S" << "k" << "7" << "-2147483648";
    // The whole value has to be a number; the leading 12 is not used by itself.
    QTest::newRow("integer with text") << QByteArray("[S]\nk=12px\n") << "I" << "S" << "k" << "7" << "7";
    QTest::newRow("empty integer") << QByteArray("[S]\nk=\n") << "I" << "S" << "k" << "7" << "7";
    QTest::newRow("bool 0") << Placement << "B" << "Form_Main" << "(TForm)_Position" << "1" << "0";
    QTest::newRow("bool true word") << Placement << "B" << "Form_Vendor" << "Flag" << "0" << "1";
    QTest::newRow("bool FALSE word") << QByteArray("[S]\nk=FALSE\n") << "B" << "S" << "k" << "1" << "0";
    // Any integer other than 0 counts as true, not just 1.
    QTest::newRow("bool other integer") << QByteArray("[S]\nk=2\n") << "B" << "S" << "k" << "0" << "1";
    // An unknown word gives the default, which is true here, so reading it as false would fail.
    QTest::newRow("bool unknown word") << QByteArray("[S]\nk=maybe\n") << "B" << "S" << "k" << "1" << "1";
    QTest::newRow("bool missing") << Placement << "B" << "Form_Gone" << "(TForm)_Position" << "1" << "1";
    QTest::newRow("float") << Placement << "F" << "Form_Vendor" << "Ratio" << "0" << "0.75";
    QTest::newRow("float exponent") << QByteArray("[S]\nk=-1.5e3\n") << "F" << "S" << "k" << "0" << "-1500";
    QTest::newRow("float with comma is not a float") << QByteArray("[S]\nk=3,25\n") << "F" << "S" << "k" << "9" << "9";
    // Common number parsers accept "inf", so it has to be ruled out explicitly.
    QTest::newRow("float infinity refused") << QByteArray("[S]\nk=inf\n") << "F" << "S" << "k" << "9" << "9";
    QTest::newRow("quotes removed, blanks kept") << Placement << "S" << "Form_Vendor" << "Quoted" << "" << "  padded  ";
    QTest::newRow("equals sign inside value") << Placement << "S" << "Form_Vendor" << "Equation" << "" << "a=b";
    QTest::newRow("first duplicate wins") << Placement << "S" << "Form_Vendor" << "Dup" << "" << "first";
    // Ratio exists, but only in Form_Vendor; a search that ran on past the end of Form_Main would
    // find it.
    QTest::newRow("key of another section") << Placement << "S" << "Form_Main" << "Ratio" << "none" << "none";
    QTest::newRow("comment is no key") << QByteArray("[S]\n;k=1\n") << "S" << "S" << "k" << "none" << "none";
    // The entry stands above the first header and so belongs to no section, not to the one that
    // follows.
    QTest::newRow("entry before any section") << QByteArray("k=1\n[S]\n") << "S" << "S" << "k" << "none" << "none";
    QTest::newRow("CR LF lines") << QByteArray("[S]\r\nk=v\r\n") << "S" << "S" << "k" << "" << "v";
    // The mark comes directly before '['. Left in place, it would hide the header and with it
    // every key of the section.
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[S]\nk=v\n") << "S" << "S" << "k" << "" << "v";
    // Ignoring case has to work beyond ASCII too: "büro" finds "Büro" and "GRÜN" finds "Grün". The
    // three escaped bytes are the dash in UTF-8.
    QTest::newRow("UTF-8 value") << QByteArray("[Büro]\nGrün=Blatt \xE2\x80\x93 grün\n") << "S" << "büro" << "GRÜN" << ""
                                 << QStringLiteral("Blatt – grün");
    QTest::newRow("no final line ending") << QByteArray("[S]\nk=last") << "S" << "S" << "k" << "" << "last";
}

void IniFileTest::reads()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, defaultValue);
    QFETCH(QString, expected);
    // A decimal comma in the program's locale must not change how files read.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    writeAll(path(), content);
    const IniFile ini(path());
    if (type == QLatin1String("S"))
        QCOMPARE(ini.readString(section, key, defaultValue), expected);
    else if (type == QLatin1String("I"))
        QCOMPARE(ini.readInteger(section, key, defaultValue.toInt()), expected.toInt());
    else if (type == QLatin1String("B"))
        QCOMPARE(ini.readBool(section, key, defaultValue == QLatin1String("1")), expected == QLatin1String("1"));
    else
        QCOMPARE(ini.readFloat(section, key, defaultValue.toDouble()), expected.toDouble());
    // The default locale belongs to the whole process, so it is put back for the tests that
    // follow.
    QLocale::setDefault(QLocale::c());
}

void IniFileTest::listsAndExistence()
{
    writeAll(path(), Placement);
    const IniFile ini(path());
    // Sections come in file order and as spelled in the file.
    QCOMPARE(ini.readSections(), (QStringList{"Form_Main", "Form_Vendor"}));
    // The section is found in any case, but the key names come back as the file spells them,
    // without the blanks around them.
    QCOMPARE(ini.readSection(QStringLiteral("form_main")),
             (QStringList{"(TForm)_Height", "(TForm)_Width", "(TForm)_Position"}));
    QVERIFY(ini.readSection(QStringLiteral("Form_Gone")).isEmpty());
    QVERIFY(ini.sectionExists(QStringLiteral("FORM_VENDOR")));
    // "Form" is only the start of both section names; a match needs the whole name.
    QVERIFY(!ini.sectionExists(QStringLiteral("Form")));
    QVERIFY(ini.valueExists(QStringLiteral("Form_Vendor"), QStringLiteral("ratio")));
    // A line without '=' stays in the file but is no entry.
    QVERIFY(!ini.valueExists(QStringLiteral("Form_Vendor"), QStringLiteral("not an entry")));
    QVERIFY(!ini.valueExists(QStringLiteral("Form_Gone"), QStringLiteral("Ratio")));
}

void IniFileTest::writes_data()
{
    QTest::addColumn<QByteArray>("before");   // empty: no file
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file, keys as spelled")
        << QByteArray() << QStringList{"I|Form_Main|(TForm)_Height|480", "B|Form_Main|(TForm)_Position|0"}
        << QByteArray("[Form_Main]\n(TForm)_Height=480\n(TForm)_Position=0\n");
    // Only the value on the line changes. The names in the edit serve to find the entry and do not
    // replace the spelling in the file.
    QTest::newRow("existing key keeps its spelling and the layout stays")
        << Placement << QStringList{"I|FORM_MAIN|(tform)_height|500"}
        << QByteArray(Placement).replace("(TForm)_Height=480", "(TForm)_Height=500");
    // The blank line before the next comment stays below the new key, so the sections remain
    // apart.
    QTest::newRow("new key after the section's last entry, before the blank line")
        << Placement << QStringList{"I|Form_Main|(TForm)_Left|12"}
        << QByteArray(Placement).replace("(TForm)_Position=0\n", "(TForm)_Position=0\n(TForm)_Left=12\n");
    QTest::newRow("new section at the end after a blank line")
        << QByteArray("; settings\n[A]\nx=1\n") << QStringList{"W|Tape Settings|Font|Courier New"}
        << QByteArray("; settings\n[A]\nx=1\n\n[Tape Settings]\nFont=Courier New\n");
    // Both [A] and [a] match and both go. The comment stands before the next header, so it counts
    // as part of [A] and goes too.
    QTest::newRow("erase section removes all of it")
        << QByteArray("[A]\nx=1\n; about A\n[B]\ny=2\n[a]\nz=3\n") << QStringList{"E|a"}
        << QByteArray("[B]\ny=2\n");
    QTest::newRow("delete key removes duplicates, keeps comments")
        << QByteArray("[A]\nx=1\n; note\nX=2\ny=3\n") << QStringList{"D|a|x"}
        << QByteArray("[A]\n; note\ny=3\n");
    // The last edit writes the value already there. As it is equal, the line is left alone and
    // keeps the blanks around its '='.
    QTest::newRow("deleting what is not there changes nothing")
        << QByteArray("[A]\nx = 1\n") << QStringList{"D|A|y", "D|B|x", "E|C", "W|A|x|1"}
        << QByteArray("[A]\nx = 1\n");
    // The added line ends in CR LF like the rest of the file.
    QTest::newRow("CR LF and byte order mark kept")
        << QByteArray("\xEF\xBB\xBF[A]\r\nx=1\r\n") << QStringList{"W|A|y|2"}
        << QByteArray("\xEF\xBB\xBF[A]\r\nx=1\r\ny=2\r\n");
    // Reading removes one outer pair of quotes. A leading blank would be lost without such a pair,
    // and a value already in quotes needs a second one: "q" is stored as ""q"" and reads back as
    // "q". Quotes only inside the value are left as they are.
    QTest::newRow("values that need quotes")
        << QByteArray() << QStringList{"W|S|a| lead", "W|S|b|\"q\"", "W|S|c|plain \"inner\" text"}
        << QByteArray("[S]\na=\" lead\"\nb=\"\"q\"\"\nc=plain \"inner\" text\n");
    // A whole number gets no decimal point, and the exponent is written with at least two digits,
    // so e-7 becomes e-07.
    QTest::newRow("floats locale-free and shortest")
        << QByteArray() << QStringList{"F|S|a|0.1", "F|S|b|1500", "F|S|c|-2.5e-7"}
        << QByteArray("[S]\na=0.1\nb=1500\nc=-2.5e-07\n");
}

void IniFileTest::writes()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, edits);
    QFETCH(QByteArray, after);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // An empty starting text means no file at all, so those rows also test creating one.
    if (!before.isEmpty())
        writeAll(path(), before);
    {
        // The object is gone before the file is read, so the comparison also shows that its
        // destructor adds nothing after updateFile().
        IniFile ini(path());
        for (const QString &edit : edits)
            apply(ini, edit);
        ini.updateFile();
    }
    QLocale::setDefault(QLocale::c());
    QCOMPARE(readAll(path()), after);
}

void IniFileTest::writtenValuesReadBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("blanks around") << "  two blanks  ";
    // Single quotes are part of the value and must not be stripped like an outer pair of double
    // quotes.
    QTest::newRow("quoted") << "'single'";
    // One character is both the first and the last here, so it must not be taken for a pair.
    QTest::newRow("lone quote") << "\"";
    // A semicolon starts a comment only at the start of a line, and only the first '=' on the line
    // divides name from value.
    QTest::newRow("semicolon and equals") << "; a=b";
    QTest::newRow("brackets") << "[Section]";
    QTest::newRow("unicode") << QStringLiteral("Ahorn – Acer × freemanii");
    // An empty result shows that the key was stored without a value; a missing key would give
    // "default".
    QTest::newRow("empty") << "";
}

void IniFileTest::writtenValuesReadBack()
{
    QFETCH(QString, value);
    {
        IniFile ini(path());
        ini.writeString(QStringLiteral("S"), QStringLiteral("k"), value);
        ini.updateFile();
    }
    // A new object reads from disk, so the answer cannot come from what the writer held in memory.
    QCOMPARE(IniFile(path()).readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("default")), value);
}

void IniFileTest::missingFileIsCreatedOnlyByAWrite()
{
    {
        // Reads, and erasing a section that does not exist, leave nothing to write. Neither
        // updateFile() nor the destructor may then create the file, which is why the check stands
        // after the scope.
        IniFile ini(path());
        QCOMPARE(ini.readInteger(QStringLiteral("Form_Main"), QStringLiteral("(TForm)_Height"), 300), 300);
        QVERIFY(!ini.sectionExists(QStringLiteral("Form_Main")));
        ini.eraseSection(QStringLiteral("Form_Main"));
        ini.updateFile();
    }
    QVERIFY(!QFile::exists(path()));
    IniFile ini(path());
    ini.writeInteger(QStringLiteral("Form_Main"), QStringLiteral("(TForm)_Height"), 301);
    // The write has changed only the copy in memory; the file appears with updateFile().
    QVERIFY(!QFile::exists(path()));
    ini.updateFile();
    QCOMPARE(readAll(path()), QByteArray("[Form_Main]\n(TForm)_Height=301\n"));
}

void IniFileTest::replacesTheFileAtomically()
{
    writeAll(path(), Placement);
    // A second name for the old file: an in-place rewrite would change it too.
    const QString oldName = path(QStringLiteral("old.ini"));
    QCOMPARE(::link(QFile::encodeName(path()).constData(), QFile::encodeName(oldName).constData()), 0);
    IniFile ini(path());
    ini.writeInteger(QStringLiteral("Form_Main"), QStringLiteral("(TForm)_Height"), 1);
    ini.updateFile();
    // The old name still shows the old content, so the new text went into a separate file that
    // then took over the path.
    QCOMPARE(readAll(oldName), Placement);
    QCOMPARE(IniFile(path()).readInteger(QStringLiteral("Form_Main"), QStringLiteral("(TForm)_Height"), 0), 1);
    // The two are the INI file and old.ini. Hidden files are listed too, since a temporary may
    // have a name starting with a dot.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);   // no temporary left
}

void IniFileTest::destructorWritesPendingChanges()
{
    {
        IniFile ini(path());
        ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v"));
        // updateFile() is not called here, so the write has to happen when the scope ends.
        QVERIFY(ini.isModified());
    }
    QCOMPARE(readAll(path()), QByteArray("[S]\nk=v\n"));
}

void IniFileTest::permissions()
{
    writeAll(path(), "[S]\nk=1\n");
    // Owner read and write, group read, others read: 0644.
    QVERIFY(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                              | QFileDevice::ReadGroup));
    {
        IniFile ini(path());   // unset: the file keeps what it had
        ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("2"));
        ini.updateFile();
    }
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(path()).constData(), &st), 0);
    // The mask drops the file type bits. As the update puts a new file in place, this mode must
    // have been carried over from the old one.
    QCOMPARE(st.st_mode & 0777, 0644u);
    {
        IniFile ini(path());
        // Set before the update, so it applies to the replacement file. The value changes from 2
        // to 3, which makes sure there is something to write.
        ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("3"));
        ini.updateFile();
    }
    QCOMPARE(::stat(QFile::encodeName(path()).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0600u);
}

void IniFileTest::errors()
{
    // An existing file that cannot be read is never treated as empty.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder.ini")));
    QVERIFY_THROWS_EXCEPTION(ini::IniError, IniFile(path(QStringLiteral("folder.ini"))));

    {
        // Opening succeeds because a missing file is no error; the missing parent folder matters
        // only when updateFile() tries to write.
        IniFile unwritable(path(QStringLiteral("missing-folder/Verdanta.ini")));
        unwritable.writeString(QStringLiteral("S"), QStringLiteral("Secret"), QStringLiteral("hunter2"));
        try {
            unwritable.updateFile();
            QFAIL("writing into a missing folder succeeded");
        } catch (const ini::IniError &e) {
            QVERIFY(e.message().startsWith(QStringLiteral("Unable to write to ")));
            QVERIFY(e.message().contains(QStringLiteral("missing-folder/Verdanta.ini")));
        }
        // The destructor cannot throw: it warns, naming the file and no value.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^IniFile: changes to .*missing-folder/Verdanta.ini "
                                                               "could not be written$")));
    }

    IniFile ini(path());
    // Each tuple has one part that would read back as something else: "A]" closes the header
    // early, "a=b" splits in the wrong place, "[k" looks like a header, ";k" like a comment, and a
    // line break starts a new line. An empty key cannot be looked up.
    for (const auto &[section, key, value] :
         {std::tuple{"A]", "k", "v"}, std::tuple{"A", "", "v"}, std::tuple{"A", "a=b", "v"},
          std::tuple{"A", "k\nl", "v"}, std::tuple{"A", "[k", "v"}, std::tuple{"A", ";k", "v"},
          std::tuple{"A", "k", "line\nbreak"}})
        QVERIFY_THROWS_EXCEPTION(ini::IniError, ini.writeString(QString::fromUtf8(section), QString::fromUtf8(key),
                                                                QString::fromUtf8(value)));
    // Names and values are checked before anything changes, so a refused write leaves nothing for
    // the destructor to save.
    QVERIFY(!ini.isModified());
}

QTEST_APPLESS_MAIN(IniFileTest)
#include "tst_inifile.moc"
