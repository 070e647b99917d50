// Keeps the layering visible on disk: the include lines of every source file
// are read and checked against the allowed directions.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

namespace {

// One include line, kept with its position so that an offence can be reported as file, line and
// target.
struct Include {
    QString file;   // relative to src/
    int line;
    QString target; // the included path as written
};

// Walks the tree under src/ and matches file by file and line by line. Conditional compilation is
// not evaluated, so an include inside an inactive #if branch counts too.
QList<Include> readIncludes()
{
    QList<Include> out;
    const QString root = QStringLiteral(VERDANTA_SOURCE_DIR "/src/");
    // The line must begin with the hash, apart from white space, so an include commented out with
    // slashes does not match. The capture drops the quotes or angle brackets, so both forms are
    // treated alike.
    static const QRegularExpression re(QStringLiteral("^\\s*#\\s*include\\s*[<\"]([^>\"]+)[>\"]"));
    QDirIterator it(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        int n = 0;
        while (!f.atEnd()) {
            ++n;
            const auto m = re.match(QString::fromUtf8(f.readLine()));
            if (m.hasMatch())
                out.append({path.mid(root.size()), n, m.captured(1)});
        }
    }
    return out;
}

// The system's folders above the framework layers; lower layers never reach them.
const QStringList entityFolders = {
    QStringLiteral("settings/"), QStringLiteral("plants/"), QStringLiteral("propagation/"),
    QStringLiteral("inventory/"), QStringLiteral("pricing/"), QStringLiteral("parties/"),
    QStringLiteral("orders/"), QStringLiteral("reports/"), QStringLiteral("utilities/")};

bool startsWithAny(const QString &s, const QStringList &prefixes)
{
    for (const QString &p : prefixes)
        if (s.startsWith(p))
            return true;
    return false;
}

// The bare names are compared as a whole, while any path below QtWidgets/ counts.
bool isWidgetInclude(const QString &target)
{
    return target.startsWith(QStringLiteral("QtWidgets/"))
        || QStringList{QStringLiteral("QWidget"), QStringLiteral("QDialog"), QStringLiteral("QMainWindow"),
                       QStringLiteral("QMessageBox"), QStringLiteral("QApplication"),
                       QStringLiteral("QTableView"), QStringLiteral("QLineEdit"), QStringLiteral("QLabel")}
               .contains(target);
}

// Paths are relative to src/, so "orders/windows/a.cpp" counts as user interface code, and
// "orders/a.cpp" does not.
bool isUiFile(const QString &file)
{
    return file.contains(QStringLiteral("/windows/")) || file.startsWith(QStringLiteral("platform/widgets/"))
        || file.startsWith(QStringLiteral("app/main.cpp"));
}

} // namespace

class ArchitectureTest : public QObject {
    Q_OBJECT
private slots:
    void includes_data();
    void includes();
};

void ArchitectureTest::includes_data()
{
    QTest::addColumn<QString>("rule");
    QTest::newRow("platform reaches only platform") << "platform";
    QTest::newRow("lower layers never reach the entity folders") << "lower";
    QTest::newRow("nothing but app reaches app") << "app";
    QTest::newRow("modules never include windows") << "modules";
    QTest::newRow("widgets only in window libraries") << "widgets";
}

// Each row reads the whole tree again and applies the one rule it names; the first column of the
// row is the key for the branches below.
void ArchitectureTest::includes()
{
    QFETCH(QString, rule);
    const QList<Include> includes = readIncludes();
    // Without this check a wrong source directory would give an empty list, and every rule would
    // pass.
    QVERIFY2(!includes.isEmpty(), "no include lines found under src/");
    QStringList offences;
    for (const Include &inc : includes) {
        const QString where = QStringLiteral("%1:%2 includes %3").arg(inc.file).arg(inc.line).arg(inc.target);
        static const QStringList systemPrefixes = {QStringLiteral("openssl/"), QStringLiteral("zip"),
                                                   QStringLiteral("ibase"), QStringLiteral("benchmark/"),
                                                   QStringLiteral("sys/"), QStringLiteral("X11/"), QStringLiteral("unicode/")};
        // A path with a folder that belongs neither to Qt nor to a listed system library is taken
        // as the project's own: "data/a.h" qualifies, while "vector" and "QtWidgets/QLabel" do
        // not.
        const bool projectInclude = inc.target.contains(QLatin1Char('/')) && !inc.target.startsWith(QLatin1Char('Q'))
            && !startsWithAny(inc.target, systemPrefixes);
        if (rule == QLatin1String("platform")) {
            if (inc.file.startsWith(QStringLiteral("platform/")) && projectInclude
                && !inc.target.startsWith(QStringLiteral("platform/")))
                offences << where;
        } else if (rule == QLatin1String("lower")) {
            // Weaker than the platform rule: these four folders may include each other here, and
            // only the entity folders are forbidden to them.
            const bool lower = startsWithAny(inc.file, {QStringLiteral("platform/"), QStringLiteral("diagnostics/"),
                                                        QStringLiteral("data/"), QStringLiteral("global/")});
            if (lower && startsWithAny(inc.target, entityFolders))
                offences << where;
        } else if (rule == QLatin1String("app")) {
            // app/ composes every window; whatever includes it is on top of it.
            if (!inc.file.startsWith(QStringLiteral("app/")) && inc.target.startsWith(QStringLiteral("app/")))
                offences << where;
        } else if (rule == QLatin1String("modules")) {
            // A header ending in _instance.h is the one thing under windows/ that code outside the
            // user interface may include.
            if (!isUiFile(inc.file) && inc.target.contains(QStringLiteral("/windows/"))
                && !inc.target.endsWith(QStringLiteral("_instance.h")))
                offences << where;
        } else if (rule == QLatin1String("widgets")) {
            if (!isUiFile(inc.file) && isWidgetInclude(inc.target))
                offences << where;
        }
    }
    // Offences are collected first, so one failure lists them all, one to a line.
    QVERIFY2(offences.isEmpty(), qPrintable(offences.join(QLatin1Char('\n'))));
}

QTEST_APPLESS_MAIN(ArchitectureTest)
#include "tst_architecture.moc"
