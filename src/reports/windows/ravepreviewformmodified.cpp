/*
 * Shows a finished report in a resizable preview window with page and zoom controls, and lets the
 * user save it, print it or replace it with a report read from a file. Install registers a
 * callback that opens the window for a document; SetDocument then stores the document and hands
 * its address to the view. Menus, toolbar and shortcut keys share one set of actions, most of
 * which steer the view, and the view's page and zoom signals write the new state back to the
 * boxes, labels and enabled actions. File, printer and page dialogs are reached through callable
 * members set in the constructor, so the commands depend just on their results. The window's
 * placement is written once, when it closes.
 */
#include "reports/windows/ravepreviewformmodified.h"

#include "global/applicationglobal.h"
#include "data/prompt.h"
#include "diagnostics/traceroutine.h"
#include "platform/report/previewview.h"
#include "platform/report/reportproject.h"
#include "reports/reportmodule_application.h"
#include "reports/reportsstrings.h"
#include "ui/windows/commonformplacement.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRegularExpressionValidator>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString traceName(const char *routine)
{
    return QStringLiteral("TRavePreviewFormModified.") + QLatin1String(routine);
}

// "Name|*.a;*.b|Name2|*.c" as the file dialogs write filters:
// "Name (*.a *.b)", one entry per pair.
QStringList dialogFilters(const QString &pairs)
{
    QStringList out;
    const QStringList parts = pairs.split(QLatin1Char('|'));
    // Stepping by pairs with i + 1 in range drops a trailing name that has no pattern.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        const QString suffix = QLatin1Char('(') + patterns + QLatin1Char(')');
        // A name that already ends in its patterns is kept as it is: "Text (*.txt)|*.txt" gives
        // "Text (*.txt)", not the patterns twice.
        out << (parts[i].endsWith(suffix) ? parts[i] : parts[i] + QLatin1Char(' ') + suffix);
    }
    return out;
}

// The extensions (without "*.") a dialog filter entry names.
QStringList filterExtensions(const QString &filter)
{
    QStringList out;
    // The last bracket is used because the name may hold brackets too: "Plain (old) (*.txt *.csv)"
    // yields txt and csv.
    const int open = int(filter.lastIndexOf(QLatin1Char('(')));
    const QString inner = filter.mid(open + 1).chopped(1);
    for (const QString &p : inner.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (p.startsWith(QLatin1String("*.")))
            out << p.mid(2);
    return out;
}

// Keys the window turns into its own actions even while a box has focus.
bool isActionKey(const QKeyEvent *key)
{
    // Ctrl and Alt combinations are left out so that the boxes keep editing keys such as Ctrl+C.
    // Shift is allowed, as capitals and, on many keyboards, the plus sign need it.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const QString t = key->text();
    // Digits, the decimal point and keys without text, such as the arrows, fail this test and
    // reach the box.
    return t.size() == 1 && (t[0].isLetter() || t[0] == QLatin1Char('+') || t[0] == QLatin1Char('-'));
}

} // namespace

TRavePreviewFormModified::TRavePreviewFormModified(TReportModule_Application &holder, QWidget *parent)
    : QDialog(parent), m_holder(holder)
{
    diagnostics::TraceRoutine t(traceName("FormCreate"));
    setObjectName(ReportsStrings::PreviewWindowName());
    setWindowTitle(ReportsStrings::PreviewTitle());
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);

    m_view = new report::PreviewView(this);
    m_view->setObjectName(QStringLiteral("ScrollBox1"));
    m_view->setShadowDepth(2);
    m_view->setZoom(100);
    // Connected after the first setZoom because the two handlers write to boxes and labels that
    // are created further down; a signal arriving before then would find them missing.
    connect(m_view, &report::PreviewView::pageChanged, this, &TRavePreviewFormModified::PageChange);
    connect(m_view, &report::PreviewView::zoomChanged, this, &TRavePreviewFormModified::ZoomChange);

    const QKeySequence none;
    ActionOpen = makeAction(QStringLiteral("&Open"), QStringLiteral("Open another report"), {QKeySequence(Qt::CTRL | Qt::Key_O)},
                            [this] { OpenReport(); });
    ActionSave = makeAction(QStringLiteral("&Save As"), QStringLiteral("Save report"), {QKeySequence(Qt::CTRL | Qt::Key_S)},
                            [this] { SaveAs(); });
    ActionPrint = makeAction(QStringLiteral("&Print"), QStringLiteral("Print report"), {QKeySequence(Qt::CTRL | Qt::Key_P)},
                             [this] { PrintReport(); });
    ActionExit = makeAction(QStringLiteral("E&xit"), QStringLiteral("Exit viewer"),
                            {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::Key_X)}, [this] { close(); });
    ActionFirst = makeAction(QStringLiteral("&First"), QStringLiteral("Move to first page"),
                             {QKeySequence(Qt::CTRL | Qt::Key_Home), QKeySequence(Qt::Key_B)}, [this] { m_view->setPage(1); });
    // Moves without a range check here; UpdateActions disables this action on page 1 and the
    // next-page action on the last page.
    ActionPrevious = makeAction(QStringLiteral("&Previous"), QStringLiteral("Move to previous page"),
                                {QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::Key_P)},
                                [this] { m_view->setPage(m_view->page() - 1); });
    ActionNext = makeAction(QStringLiteral("&Next"), QStringLiteral("Move to next page"),
                            {QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::Key_N)},
                            [this] { m_view->setPage(m_view->page() + 1); });
    ActionLast = makeAction(QStringLiteral("&Last"), QStringLiteral("Move to last page"),
                            {QKeySequence(Qt::CTRL | Qt::Key_End), QKeySequence(Qt::Key_E)},
                            [this] { m_view->setPage(m_view->pageCount()); });
    ActionGoToPage = makeAction(QStringLiteral("&Go to Page #"), QStringLiteral("Go to specified page"),
                                {QKeySequence(Qt::CTRL | Qt::Key_G)}, [this] { GoToPage(); });
    ActionZoomIn = makeAction(QStringLiteral("Zoom &In"), QStringLiteral("Zoom In (+)"), {QKeySequence(Qt::Key_Plus)},
                              [this] { m_view->zoomIn(); });
    ActionZoomOut = makeAction(QStringLiteral("Zoom &Out"), QStringLiteral("Zoom Out (-)"), {QKeySequence(Qt::Key_Minus)},
                               [this] { m_view->zoomOut(); });
    ActionFitWidth = makeAction(QStringLiteral("Fit to Page &Width"), QStringLiteral("Zoom to fit page width"),
                                {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_W)}, [this] { m_view->fitPageWidth(); });
    ActionFitPage = makeAction(QStringLiteral("Fit to &Page"), QStringLiteral("Zoom to fit page"),
                               {QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_F)}, [this] { m_view->fitPage(); });
    Q_UNUSED(none);

    auto *menus = new QMenuBar(this);
    QMenu *file = menus->addMenu(QStringLiteral("&File"));
    file->addActions({ActionOpen, ActionSave, ActionPrint});
    file->addSeparator();
    file->addAction(ActionExit);
    QMenu *page = menus->addMenu(QStringLiteral("P&age"));
    page->addActions({ActionFirst, ActionPrevious, ActionNext, ActionLast});
    page->addSeparator();
    page->addAction(ActionGoToPage);
    QMenu *zoom = menus->addMenu(QStringLiteral("&Zoom"));
    zoom->addActions({ActionZoomIn, ActionZoomOut});
    zoom->addSeparator();
    zoom->addActions({ActionFitWidth, ActionFitPage});

    auto *tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->addActions({ActionOpen, ActionSave, ActionPrint});
    tools->addSeparator();
    tools->addActions({ActionFirst, ActionPrevious});
    EditPage = new QLineEdit(this);
    EditPage->setObjectName(QStringLiteral("EditPage"));
    // An empty box is not acceptable to this validator, so Enter in it emits no returnPressed.
    // Zero is accepted and reaches pageEntered.
    EditPage->setValidator(new QIntValidator(0, 999999, EditPage));
    EditPage->setFixedWidth(48);
    EditPage->setAlignment(Qt::AlignRight);
    tools->addWidget(EditPage);
    LabelPageCount = new QLabel(this);
    LabelPageCount->setObjectName(QStringLiteral("LabelPageCount"));
    tools->addWidget(LabelPageCount);
    tools->addActions({ActionNext, ActionLast});
    tools->addSeparator();
    tools->addActions({ActionZoomOut, ActionZoomIn});
    LabelZoom = new QLabel(ReportsStrings::ZoomLabel(), this);
    tools->addWidget(LabelZoom);
    EditZoom = new QLineEdit(this);
    EditZoom->setObjectName(QStringLiteral("EditZoom"));
    // Up to three digits and one decimal: "75" and "112.5" pass, "1000" and "12.55" do not. Empty
    // text and a lone point pass as well, so zoomEntered has to cope with text that is no number.
    EditZoom->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}(\\.[0-9]?)?")), EditZoom));
    EditZoom->setFixedWidth(56);
    EditZoom->setAlignment(Qt::AlignRight);
    tools->addWidget(EditZoom);
    tools->addWidget(new QLabel(ReportsStrings::ZoomPercent(), this));
    tools->addSeparator();
    tools->addActions({ActionFitWidth, ActionFitPage});
    connect(EditPage, &QLineEdit::returnPressed, this, &TRavePreviewFormModified::pageEntered);
    connect(EditZoom, &QLineEdit::returnPressed, this, &TRavePreviewFormModified::zoomEntered);
    // Both boxes are filtered so that letters, plus and minus work as window keys while the cursor
    // is in a box.
    EditPage->installEventFilter(this);
    EditZoom->installEventFilter(this);

    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(tools);
    layout->addWidget(m_view, 1);
    layout->addWidget(StatusBar);

    // An empty name means the user cancelled. The index reports which filter was chosen and is -1
    // if the dialog returns one that is not in the list, which SaveAs allows for.
    ChooseSaveFile = [this](const QStringList &filters, int *index) {
        QString selected = filters.value(0);
        const QString name = QFileDialog::getSaveFileName(this, ActionSave->text().remove(QLatin1Char('&')), QString(),
                                                          filters.join(QStringLiteral(";;")), &selected);
        *index = int(filters.indexOf(selected));
        return name;
    };
    ChooseOpenFile = [this] {
        return QFileDialog::getOpenFileName(this, ReportsStrings::OpenCaption(), QString(),
                                            dialogFilters(ReportsStrings::OpenFilter()).join(QStringLiteral(";;")));
    };
    ChoosePrinter = [this](QPrinter &printer) {
        // Checked before the dialog is built, so having no printer is reported as an error and not
        // as a cancelled choice.
        if (QPrinterInfo::availablePrinters().isEmpty())
            throw report::OutputError(ReportsStrings::NoPrinter());
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle(ReportsStrings::SetupTitle());
        return dialog.exec() == QDialog::Accepted;
    };
    // Returns false both when the dialog is cancelled and when the text is not a whole number, so
    // the caller may use the page just after true. Surrounding blanks are dropped: " 7 " gives 7.
    AskPage = [this](int current, int *page) {
        QInputDialog dialog(this);
        dialog.setObjectName(QStringLiteral("GoToPageDialog"));
        dialog.setWindowTitle(ReportsStrings::GoToPageCaption());
        dialog.setLabelText(ReportsStrings::GoToPagePrompt());
        dialog.setTextValue(QString::number(current));
        if (dialog.exec() != QDialog::Accepted)
            return false;
        bool ok = false;
        *page = dialog.textValue().trimmed().toInt(&ok);
        return ok;
    };

    // The default size and position come first, so that whatever ReadFormParameters applies
    // overrides them.
    resize(790, 590);
    move(535, 400);
    CommonFormPlacement::ReadFormParameters(*this);
    // Starts with the keyboard in the view and not in the page box.
    m_view->setFocus();
    UpdateActions();
}

TRavePreviewFormModified::~TRavePreviewFormModified() = default;

void TRavePreviewFormModified::Install()
{
    // The callback returns only after the window has closed, whichever way it was shown.
    TReportModule_Application::SetPreviewOpener([](const report::Document &document, TReportModule_Application &holder) {
        TRavePreviewFormModified window(holder, QApplication::activeWindow());
        // Replaces the general title set in the constructor, so it has to follow construction.
        window.setWindowTitle(holder.RvSystem_Application.previewTitle);
        window.SetDocument(document);
        if (holder.PreviewModal) {
            window.exec();
        } else {
            window.show();
            // The window is a local object, so even the modeless case must wait here until it is
            // hidden. Events are processed meanwhile, which leaves other windows usable, and
            // WaitForMoreEvents sleeps between them instead of spinning.
            while (window.isVisible())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    });
}

QAction *TRavePreviewFormModified::makeAction(const QString &caption, const QString &hint,
                                              const QList<QKeySequence> &keys, const std::function<void()> &run)
{
    auto *action = new QAction(caption, this);
    action->setToolTip(hint);
    action->setStatusTip(hint);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    // The function is captured by value because the parameter is gone by the time the action is
    // triggered.
    connect(action, &QAction::triggered, this, [run] { run(); });
    // Adding the action to the window itself makes its shortcuts work independently of the menu or
    // toolbar that shows it.
    addAction(action);
    return action;
}

void TRavePreviewFormModified::SetDocument(report::Document document)
{
    // The view gets a pointer to the member, not to the parameter, which dies on return. When a
    // document is replaced the address stays the same, so setDocument must be called again to tell
    // the view about the new content.
    m_document = std::move(document);
    m_view->setDocument(&m_document);
    // Before the window is shown the view does not have its final size; showEvent does the fitting
    // then.
    if (isVisible())
        m_view->fitPageWidth();
    UpdateActions();
}

// Recomputes the enabled state from the holder's permissions and the view's position. On page 3 of
// 3, next and last are off and first and previous on; with a single page all four are off. A
// document without pages can be neither saved nor printed.
void TRavePreviewFormModified::UpdateActions()
{
    const int page = m_view->page();
    const int count = m_view->pageCount();
    ActionSave->setEnabled(m_holder.AllowSaveFromPreview && count > 0);
    ActionPrint->setEnabled(m_holder.AllowPrintFromPreview && count > 0);
    ActionFirst->setEnabled(page > 1);
    ActionPrevious->setEnabled(page > 1);
    ActionNext->setEnabled(page < count);
    ActionLast->setEnabled(page < count);
}

void TRavePreviewFormModified::PageChange(int page, int count)
{
    EditPage->setText(QString::number(page));
    const QString text = ReportsStrings::PageCountLabel(count);
    LabelPageCount->setText(text);
    // Measured again at each change because the text grows with the count; the width is fixed so
    // the label takes just the text plus 8 pixels.
    LabelPageCount->setFixedWidth(LabelPageCount->fontMetrics().horizontalAdvance(text) + 8);
    StatusBar->showMessage(ReportsStrings::PageOf(page, count));
    UpdateActions();
}

void TRavePreviewFormModified::ZoomChange(double zoom)
{
    // Setting the text from code does not emit returnPressed, so this cannot loop back into
    // zoomEntered.
    EditZoom->setText(QString::number(zoom, 'f', 1));
}

void TRavePreviewFormModified::pageEntered()
{
    bool ok = false;
    const int page = EditPage->text().toInt(&ok);
    if (ok && page != m_view->page())
        m_view->setPage(page);
    // Written back from the view, so the box shows the page really displayed whatever was typed.
    // Selecting the text lets the next number overwrite it.
    EditPage->setText(QString::number(m_view->page()));
    EditPage->selectAll();
}

void TRavePreviewFormModified::zoomEntered()
{
    bool ok = false;
    const double zoom = EditZoom->text().toDouble(&ok);
    // Compared as displayed, with one decimal. After a fit the zoom may be 87.3642 while the box
    // shows "87.4"; Enter on the untouched box must not shift the zoom to 87.4.
    if (ok && zoom > 0 && QString::number(zoom, 'f', 1) != QString::number(m_view->zoom(), 'f', 1))
        m_view->setZoom(zoom);
    // Called directly because no signal comes when setZoom was skipped, and rejected text such as
    // "." or "0" still has to be replaced by the current zoom.
    ZoomChange(m_view->zoom());
    EditZoom->selectAll();
}

QStringList TRavePreviewFormModified::SaveFilters() const
{
    // The snapshot type goes first and is thus the one preselected in the dialog. Each renderer
    // then adds a name and pattern pair: a name N with pattern *.x becomes the entry "N (*.x)".
    QString pairs = ReportsStrings::SnapshotFilter();
    for (const auto &r : m_holder.Renderers())
        pairs += QLatin1Char('|') + r.displayName + QLatin1Char('|') + r.fileExtension;
    return dialogFilters(pairs);
}

void TRavePreviewFormModified::SaveAs()
{
    diagnostics::TraceRoutine t(traceName("SaveAs"));
    // The method can be called without going through the action, so the permission held in its
    // enabled state is checked here too.
    if (!ActionSave->isEnabled())
        return;
    const QStringList filters = SaveFilters();
    int index = 0;
    QString name = ChooseSaveFile(filters, &index);
    if (name.isEmpty())
        return;
    // A name typed with the extension of one of the offered types is saved
    // as that type ("order.pdf" is a PDF whatever type the list shows);
    // any other name gets the chosen type's extension.
    const QString suffix = QFileInfo(name).suffix();
    for (const QString &filter : filters)
        if (filterExtensions(filter).contains(suffix, Qt::CaseInsensitive))
            index = int(filters.indexOf(filter));
    // An index of -1 falls back to the first filter.
    const QStringList extensions = filterExtensions(filters.value(qMax(0, index)));
    // With a PDF filter chosen, "order" becomes "order.pdf". In "order.v2" the suffix v2 belongs
    // to no offered type, so the result is "order.v2.pdf". "ORDER.PDF" is left alone because case
    // is ignored.
    if (!extensions.isEmpty() && !extensions.contains(suffix, Qt::CaseInsensitive))
        name += QLatin1Char('.') + extensions.first();
    try {
        // The writer is told the file name but no type, so the extension settled above is what
        // carries the user's choice.
        report::ReportSystem::writeFile(m_document, name);
    } catch (const core::Exception &e) {
        Prompt::Error(e.message());
    }
}

// Asks for a printer, then prints page by page with an optional progress window. Cancelling the
// printer choice ends it without a message.
void TRavePreviewFormModified::PrintReport()
{
    diagnostics::TraceRoutine t(traceName("PrintReport"));
    if (!ActionPrint->isEnabled())
        return;
    try {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(m_holder.RvSystem_Application.printerJobTitle);
        if (!ChoosePrinter(printer))
            return;
        // The status window tells which page goes to the printer.
        std::unique_ptr<QProgressDialog> status;
        // Stays null when the holder wants no status window, which the page callback checks. Being
        // declared inside the try block, the window is gone before an error message appears.
        if (m_holder.ShowStatus) {
            status = std::make_unique<QProgressDialog>(this);
            status->setObjectName(QStringLiteral("ReportStatus"));
            status->setWindowTitle(ReportsStrings::StatusTitle());
            // A null button removes Cancel, as nothing here would react to it.
            status->setCancelButton(nullptr);
            status->setRange(0, m_document.pageCount());
            // Shows the window without the delay that QProgressDialog otherwise applies to short
            // jobs.
            status->setMinimumDuration(0);
        }
        m_document.print(printer, [&status](int page) {
            if (!status)
                return;
            status->setLabelText(ReportsStrings::StatusPrinting().replace(QLatin1String("%p"), QString::number(page)));
            // Counts finished pages: while page 3 of 3 prints the value is 2. The dialog resets
            // and hides on reaching its maximum, so setting 3 here would remove it during the last
            // page.
            status->setValue(page - 1);
        });
    } catch (const core::Exception &e) {
        Prompt::Error(e.message());
    }
}

void TRavePreviewFormModified::OpenReport()
{
    diagnostics::TraceRoutine t(traceName("OpenReport"));
    const QString name = ChooseOpenFile();
    if (name.isEmpty())
        return;
    try {
        // The file is read completely before SetDocument runs, so a failed read leaves the current
        // document and title in place.
        SetDocument(report::Document::readSnapshot(name));
        setWindowTitle(ReportsStrings::OpenedCaption(ApplicationGlobal::ApplicationTitle, name));
    } catch (const core::Exception &e) {
        Prompt::Error(e.message());
    }
}

void TRavePreviewFormModified::GoToPage()
{
    int page = 0;
    if (!AskPage(m_view->page(), &page))
        return;
    // Negative numbers are ignored; zero and numbers past the end go to the view as entered.
    if (page >= 0 && page != m_view->page())
        m_view->setPage(page);
}

// Covers a document set before the window was visible, for which SetDocument skipped the fit. The
// view has its real size by now.
void TRavePreviewFormModified::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    UpdateActions();
    // Every preview opens fitted to the page width.
    m_view->fitPageWidth();
}

// Closing the window normally passes through closeEvent and then, by way of QDialog, through done.
// The flag makes the second call do nothing, so the placement is written while the window is still
// open and just once.
void TRavePreviewFormModified::savePlacement()
{
    if (m_placementSaved)
        return;
    m_placementSaved = true;
    CommonFormPlacement::WriteFormParameters(*this);
}

void TRavePreviewFormModified::closeEvent(QCloseEvent *event)
{
    savePlacement();
    QDialog::closeEvent(event);
}

// Also reached when the dialog ends without a close event, so the placement has to be saved from
// here as well.
void TRavePreviewFormModified::done(int result)
{
    savePlacement();
    QDialog::done(result);
}

// Does not call QDialog's handler, which would reject the dialog on Escape and press a default
// button on Enter. Accepting the event also stops it from travelling on to a parent.
void TRavePreviewFormModified::keyPressEvent(QKeyEvent *event)
{
    // Keys that are no action are ignored; Escape is the Exit action's.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    event->accept();
}

bool TRavePreviewFormModified::eventFilter(QObject *watched, QEvent *event)
{
    // Qt first offers a key to the focused box as ShortcutOverride, and a box that accepts it
    // keeps the key for typing. Hiding the event from the box leaves the key free to match a
    // window shortcut.
    if ((watched == EditPage || watched == EditZoom) && event->type() == QEvent::ShortcutOverride) {
        // Letters, + and - are the window's keys even while a box has focus;
        // the boxes take only digits, the point, Enter and Backspace.
        if (isActionKey(static_cast<QKeyEvent *>(event)))
            return true;
    }
    // A letter without a shortcut, or one whose action is disabled, still arrives as a key press;
    // swallowing it here keeps it out of the box.
    if ((watched == EditPage || watched == EditZoom) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isActionKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
