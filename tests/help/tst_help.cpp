// The help pages in help/VERDANTA are what the installation puts in
// HELP/VERDANTA. The help contexts are read from the program's sources, so a
// window given a new context without a page fails here.

#include "global/applicationglobal.h"
#include "app/windows/form_applicationcalendar.h"
#include "app/windows/form_mainservices.h"
#include "data/windows/entityform.h"
#include "platform/core/exception.h"
#include "tapecalc/windows/tapecalchelp.h"
#include "utilities/windows/form_backupandrestore.h"
#include "utilities/windows/form_checkforupdate.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include <functional>
#include <memory>

// Lets a test table hold window factories, as wizardHelpButtonOpensItsPage needs for its "make"
// column. The macro has to stand outside namespaces and before the first use of the type in a
// table.
Q_DECLARE_METATYPE(std::function<QDialog *()>)

namespace {

QString SourceFolder()
{
    // The build must define VERDANTA_SOURCE_DIR as a string literal, since QStringLiteral takes
    // nothing else.
    return QStringLiteral(VERDANTA_SOURCE_DIR);
}

// The help folder as the program sees it: the pages lie in its VERDANTA/.
QString HelpFolder()
{
    // The closing slash matters: folder and file name are joined by plain concatenation throughout
    // these tests.
    return SourceFolder() + QStringLiteral("/help/");
}

QString PagesFolder()
{
    return HelpFolder() + QStringLiteral("VERDANTA/");
}

QString ReadText(const QString &path)
{
    QFile file(path);
    // A file that cannot be read counts as empty text. It then yields no contexts, links or
    // headings, and the callers' own checks have to notice that.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The number is what gets tested; `where` is the path below the source folder and serves only to
// name the test row.
struct Context {
    int number;
    QString where;
};

// Every help context a window opens, from the windows' constants and
// declarations (the calculator has its own, below). The field-level contexts
// of the address and business edits are opened by nothing and are left out.
QList<Context> WindowContexts()
{
    // Finds a constexpr int whose name starts with HelpContext, or an assignment to .helpContext,
    // and captures the digits. Only a plain number followed by a semicolon matches, so a context
    // given as an expression or through another constant would go untested.
    static const QRegularExpression declared(
        QStringLiteral(R"((?:constexpr\s+int\s+HelpContext\w*|\.helpContext)\s*=\s*(\d+)\s*;)"));
    QList<Context> found;
    QDirIterator it(SourceFolder() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.contains(QStringLiteral("/tapecalc/")))
            continue;
        auto matches = declared.globalMatch(ReadText(path));
        while (matches.hasNext())
            found.append({matches.next().captured(1).toInt(), QDir(SourceFolder()).relativeFilePath(path)});
    }
    return found;
}

QList<Context> CalculatorContexts()
{
    // The name is left open here, so each inline constexpr int with a plain number in that header
    // counts as a help context. A constant of another kind added there would be tested as a page
    // too.
    static const QRegularExpression declared(QStringLiteral(R"(inline\s+constexpr\s+int\s+\w+\s*=\s*(\d+)\s*;)"));
    const QString path = SourceFolder() + QStringLiteral("/src/tapecalc/windows/tapecalchelp.h");
    QList<Context> found;
    auto matches = declared.globalMatch(ReadText(path));
    while (matches.hasNext())
        found.append({matches.next().captured(1).toInt(), QStringLiteral("src/tapecalc/windows/tapecalchelp.h")});
    return found;
}

QStringList Pages()
{
    return QDir(PagesFolder()).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name);
}

struct Link {
    QString target;   // file part, relative to the page
    QString fragment;
};

QList<Link> LocalLinks(const QString &html)
{
    // Only values in double quotes are seen. For example, href="index.html#top" gives the target
    // index.html and the fragment top, while href="#top" gives an empty target, meaning the page
    // itself.
    static const QRegularExpression attribute(QStringLiteral(R"re((?:href|src)\s*=\s*"([^"]*)")re"),
                                              QRegularExpression::CaseInsensitiveOption);
    QList<Link> links;
    auto matches = attribute.globalMatch(html);
    while (matches.hasNext()) {
        const QUrl url(matches.next().captured(1));
        if (!url.scheme().isEmpty())
            continue;   // web addresses are not the installation's
        links.append({url.path(), url.fragment()});
    }
    return links;
}

bool HasId(const QString &html, const QString &id)
{
    // Plain text search, so the page must write the attribute exactly as id="name", in lower case
    // and with double quotes.
    return html.contains(QStringLiteral("id=\"%1\"").arg(id));
}

} // namespace

// Qt Test runs the private slots as tests. openInBrowser is a public slot, which keeps it from
// being run as one while the desktop services can still call it by name.
class HelpTest : public QObject {
    Q_OBJECT
public slots:
    // The desktop's browser stand-in: takes the address the program opens.
    void openInBrowser(const QUrl &url) { m_opened.append(url); }

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void windowContextHasItsPage_data();
    void windowContextHasItsPage();
    void calculatorContextHasItsPage_data();
    void calculatorContextHasItsPage();
    void pageLinksResolve_data();
    void pageLinksResolve();
    void everyPageIsReachedFromTheContents();
    void missingPageIsReported();
    void pageWithoutBrowserIsReportedSo();
    void contentsOpenFromTheHelpMenu();
    void calendarHelpButtonOpensItsPage();
    void wizardHelpButtonOpensItsPage_data();
    void wizardHelpButtonOpensItsPage();

private:
    // The addresses opened in the current test or data row; cleanup empties it, which is why the
    // tests can expect exactly one.
    QList<QUrl> m_opened;
};

void HelpTest::initTestCase()
{
    ApplicationGlobal::HelpFolder = HelpFolder();
    // With an empty opener the help goes to the desktop, where the handler set next records the
    // file address and no browser is started.
    TEntityForm::SetHelpOpener({});
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openInBrowser");
}

void HelpTest::cleanupTestCase()
{
    // The handler points at this object, so it is taken back before the object goes away.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

// Some tests change the help folder or the opener, and a failed check returns before they could
// undo it. Restoring both here keeps the next test independent of that.
void HelpTest::cleanup()
{
    m_opened.clear();
    ApplicationGlobal::HelpFolder = HelpFolder();
    TEntityForm::SetHelpOpener({});
}

void HelpTest::windowContextHasItsPage_data()
{
    QTest::addColumn<int>("context");
    const QList<Context> contexts = WindowContexts();
    // Guards the search itself: if the declarations were written in a way the expression does not
    // match, the table would shrink unnoticed. The count is taken before duplicates are dropped.
    QVERIFY2(contexts.size() >= 15, "the sources name fewer help contexts than the windows have");
    QSet<int> seen;
    for (const Context &c : contexts) {
        // Windows may share a context. It gets one row, named after the first file it was found
        // in.
        if (seen.contains(c.number))
            continue;
        seen.insert(c.number);
        QTest::addRow("%d (%s)", c.number, qPrintable(c.where)) << c.number;
    }
}

void HelpTest::windowContextHasItsPage()
{
    QFETCH(int, context);
    try {
        TEntityForm::OpenHelp(context);
    } catch (const core::Exception &e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(m_opened.size(), 1);
    const QString page = m_opened.first().toLocalFile();
    QVERIFY2(QFileInfo(page).isFile(), qPrintable(page));
    // An existing file is not enough: it must also lie in the folder that the installation takes
    // over.
    QVERIFY2(page.startsWith(PagesFolder()), qPrintable(page));
    // A window without a context of its own gets the contents.
    if (context == 0)
        QCOMPARE(QFileInfo(page).fileName(), QStringLiteral("index.html"));
    QVERIFY2(ReadText(page).contains(QStringLiteral("<h1>")), qPrintable(page));
}

void HelpTest::calculatorContextHasItsPage_data()
{
    QTest::addColumn<int>("context");
    const QList<Context> contexts = CalculatorContexts();
    QVERIFY(contexts.size() >= 4);
    for (const Context &c : contexts)
        QTest::addRow("%d", c.number) << c.number;
}

void HelpTest::calculatorContextHasItsPage()
{
    QFETCH(int, context);
    // The calculator reports a page it cannot open by returning false, where OpenHelp throws.
    QVERIFY(tapecalchelp::ShowHelp(context));
    QCOMPARE(m_opened.size(), 1);
    const QString page = m_opened.first().toLocalFile();
    QVERIFY2(QFileInfo(page).isFile() && page.startsWith(PagesFolder()), qPrintable(page));
}

void HelpTest::pageLinksResolve_data()
{
    QTest::addColumn<QString>("page");
    const QStringList pages = Pages();
    // Fails early when the folder is wrong or empty, as the table would otherwise hold no pages to
    // test.
    QVERIFY(pages.contains(QStringLiteral("index.html")));
    for (const QString &page : pages)
        QTest::newRow(qPrintable(page)) << page;
}

void HelpTest::pageLinksResolve()
{
    QFETCH(QString, page);
    const QString html = ReadText(PagesFolder() + page);
    const QList<Link> links = LocalLinks(html);
    bool toContents = false;
    bool styled = false;
    for (const Link &link : links) {
        // A link with only a fragment points into the page it stands on, so its place is looked up
        // there.
        const QString target = link.target.isEmpty() ? page : link.target;
        const QString path = PagesFolder() + target;
        QVERIFY2(QFileInfo(path).isFile(), qPrintable(page + QStringLiteral(" links to a missing ") + target));
        if (!link.fragment.isEmpty())
            QVERIFY2(HasId(ReadText(path), link.fragment),
                     qPrintable(page + QStringLiteral(" links to a missing place ") + target + '#' + link.fragment));
        // This applies to the contents page as well: it needs a link to index.html or to a place
        // within itself, the latter counting because its target has just been filled in with the
        // page's own name.
        toContents = toContents || target == QStringLiteral("index.html");
        styled = styled || target == QStringLiteral("help.css");
    }
    QVERIFY2(toContents, "the page has no way back to the contents");
    QVERIFY2(styled, "the page does not use the help's stylesheet");
    QVERIFY2(html.contains(QStringLiteral("<title>")) && html.contains(QStringLiteral("<h1>")), "untitled page");
}

// Walks the links outwards from index.html. A page is marked as reached when it is queued, not
// when it is read, so pages that link to each other are read once and the walk ends. Pages in the
// folder that were never marked are the orphans.
void HelpTest::everyPageIsReachedFromTheContents()
{
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList waiting{QStringLiteral("index.html")};
    while (!waiting.isEmpty()) {
        const QString page = waiting.takeFirst();
        for (const Link &link : LocalLinks(ReadText(PagesFolder() + page))) {
            if (link.target.endsWith(QStringLiteral(".html")) && !reached.contains(link.target)) {
                reached.insert(link.target);
                waiting.append(link.target);
            }
        }
    }
    QStringList orphans;
    for (const QString &page : Pages())
        if (!reached.contains(page))
            orphans.append(page);
    QCOMPARE(orphans, QStringList());
}

void HelpTest::missingPageIsReported()
{
    ApplicationGlobal::HelpFolder = QDir::tempPath() + QStringLiteral("/no-such-help-folder/");
    // Both ways of failing are covered, the exception from the windows and the false from the
    // calculator, and neither may hand the desktop an address.
    QVERIFY_THROWS_EXCEPTION(core::Exception, TEntityForm::OpenHelp(1030));
    QVERIFY(!tapecalchelp::ShowHelp(tapecalchelp::TapeWindow));
    QVERIFY(m_opened.isEmpty());
}

void HelpTest::pageWithoutBrowserIsReportedSo()
{
    // The offscreen desktop has no program that shows a web page.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Stays empty if nothing is thrown, and the first check on it then fails.
    QString message;
    try {
        TEntityForm::OpenHelp(1030);
    } catch (const core::Exception &e) {
        message = e.message();
    }
    // Put back before the checks, because a failed check returns at once and cleanup does not
    // restore the handler.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "openInBrowser");
    // The page exists here, so the message has to blame the showing and not a missing file.
    QVERIFY2(message.contains(QStringLiteral("could not be shown")), qPrintable(message));
    QVERIFY2(!message.contains(QStringLiteral("cannot be found")), qPrintable(message));
}

void HelpTest::contentsOpenFromTheHelpMenu()
{
    // The main window's help folder: the program's file name in capitals.
    try {
        // Takes the folder of the pages themselves, not the help folder above it that OpenHelp
        // works from.
        TForm_MainServices::Program().ShowHelpContents(PagesFolder());
    } catch (const core::Exception &e) {
        QFAIL(qPrintable(e.message()));
    }
    QCOMPARE(m_opened.size(), 1);
    QCOMPARE(m_opened.first().toLocalFile(), PagesFolder() + QStringLiteral("index.html"));
}

void HelpTest::calendarHelpButtonOpensItsPage()
{
    QList<int> contexts;
    // The opener refers to this local list, so it must not be called after the test returns;
    // cleanup replaces it.
    TEntityForm::SetHelpOpener([&contexts](int context) { contexts << context; });
    int own = 0;
    // Queued before Execute, which does not return until the calendar is closed. The timer fires
    // once the calendar's event loop runs, clicks Help, and then Close to let Execute return.
    QTimer::singleShot(0, [&] {
        auto *w = qobject_cast<TForm_ApplicationCalendar *>(QApplication::activeModalWidget());
        if (!w)
            return;
        own = w->property("HelpContext").toInt();
        QTest::mouseClick(w->HelpBtn, Qt::LeftButton);
        QTest::mouseClick(w->CloseBtn, Qt::LeftButton);
    });
    TForm_ApplicationCalendar::Execute();
    // Zero would mean that the calendar was not found or has no context of its own.
    QVERIFY(own != 0);
    QCOMPARE(contexts, QList<int>{own});
}

void HelpTest::wizardHelpButtonOpensItsPage_data()
{
    // The table holds functions and not windows, so a window is built only when its row runs, and
    // the test's unique_ptr then owns it.
    QTest::addColumn<std::function<QDialog *()>>("make");
    QTest::addColumn<QString>("button");
    QTest::newRow("backup") << std::function<QDialog *()>([] { return new TForm_BackupAndRestore; })
                            << QStringLiteral("BitBtn_Help");
    QTest::newRow("update") << std::function<QDialog *()>([] { return new TForm_CheckForUpdate; })
                            << QStringLiteral("oxButton_Help");
}

void HelpTest::wizardHelpButtonOpensItsPage()
{
    QFETCH(std::function<QDialog *()>, make);
    QFETCH(QString, button);
    QList<int> contexts;
    TEntityForm::SetHelpOpener([&contexts](int context) { contexts << context; });
    std::unique_ptr<QDialog> window(make());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Found by object name, which differs between the two windows and so comes from the table.
    auto *help = window->findChild<QPushButton *>(button);
    QVERIFY(help);
    QTest::mouseClick(help, Qt::LeftButton);
    const int own = window->property("HelpContext").toInt();
    QVERIFY(own != 0);
    // First the number alone: a click must pass on exactly the context the window carries in its
    // property.
    QCOMPARE(contexts, QList<int>{own});
    // The page itself, as the desktop gets it.
    TEntityForm::SetHelpOpener({});
    QTest::mouseClick(help, Qt::LeftButton);
    // Still one address after two clicks, since the first click was taken by the opener above.
    QCOMPARE(m_opened.size(), 1);
    QVERIFY2(ReadText(m_opened.first().toLocalFile()).contains(QStringLiteral("<h1>")),
             qPrintable(m_opened.first().toLocalFile()));
}

// Supplies main and creates the QApplication that the windows need before the tests run.
QTEST_MAIN(HelpTest)
#include "tst_help.moc"
