/*
 * Runs the update wizard as a chain of pages inside one dialog, with TUpdateCheck doing the
 * searching and downloading. FrameController maps m_pageIndex and m_finished to a page name, and
 * ShowFrame creates that page through FrameClassRegistry on first use and keeps it for later.
 * Pages 1 and 3 start work and switch Next off; the signals of the check then set the result flags
 * and call oxButton_NextClick themselves, so the wizard moves on without a press. Those flags have
 * to be set before the step, because the next page is chosen and worded from them.
 */
#include "utilities/windows/form_checkforupdate.h"

#include "global/applicationglobal.h"
#include "global/frameclassregistry.h"
#include "data/installationsettings.h"
#include "data/windows/entityform.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "utilities/updatecheck.h"
#include "utilities/utilitiesstrings.h"
#include "utilities/versioninformation.h"
#include "utilities/windows/wizardlayout.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace ApplicationGlobal;

namespace {

constexpr int HelpContextUpdate = 1210;

// The texts are functions rather than strings, so they are fetched when a page is created and not
// when the table is set up.
struct PageClass {
    const char *name;
    QString (*heading)();
    QString (*footing)();
    bool gauge;
};

// Fills the footing slot of a page without one; the factory calls the pointer without testing it,
// so the slot can't be null.
QString noText() { return {}; }

// pageName refers to these rows by position, so reordering or inserting a row means changing its
// indexes as well.
const PageClass PageClasses[] = {
    {"Frame_CheckForUpdate_0_Page", UtilitiesStrings::UpdateHeading0, UtilitiesStrings::UpdateFooting0, false},
    {"Frame_CheckForUpdate_1_Page", UtilitiesStrings::UpdateHeading1, UtilitiesStrings::BePatient, true},
    {"Frame_CheckForUpdate_2_Continue_Page", UtilitiesStrings::UpdateHeading2Continue, UtilitiesStrings::UpdateFooting2,
     false},
    {"Frame_CheckForUpdate_2_Finished_Page", UtilitiesStrings::UpdateHeading2Finished, noText, false},
    {"Frame_CheckForUpdate_3_Page", UtilitiesStrings::UpdateHeading3, UtilitiesStrings::BePatient, true},
    {"Frame_CheckForUpdate_4_Page", UtilitiesStrings::UpdateHeading4, UtilitiesStrings::UpdateFooting4, false},
};

// Page 2 has two rows, so the later pages sit one row further down than their index: page 3 is row
// 4 and page 4 is row 5. An index outside 0 to 4 gives an empty name, for which FrameController
// shows nothing.
QString pageName(int index, bool finished)
{
    switch (index) {
    case 0: return QString::fromLatin1(PageClasses[0].name);
    case 1: return QString::fromLatin1(PageClasses[1].name);
    case 2: return QString::fromLatin1(PageClasses[finished ? 3 : 2].name);
    case 3: return QString::fromLatin1(PageClasses[4].name);
    case 4: return QString::fromLatin1(PageClasses[5].name);
    default: return {};
    }
}

} // namespace

TFrame_CheckForUpdatePage::TFrame_CheckForUpdatePage(const QString &heading, const QString &footing, bool gauge,
                                                     QWidget *parent)
    : QFrame(parent)
{
    // replace() changes the string it is called on, so it works on a copy of the const heading.
    Heading = WizardHeading(this, QString(heading).replace(QLatin1String("%s"), ApplicationTitle));
    Heading->setObjectName(QStringLiteral("Heading"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Heading);
    layout->addStretch(1);
    // On pages without a gauge both pointers stay null, which is why the Progress handler tests
    // oxGauge_Lookup before using it.
    if (gauge) {
        Label_Progress = new QLabel(UtilitiesStrings::Progress(), this);
        Label_Progress->setAlignment(Qt::AlignCenter);
        oxGauge_Lookup = new QProgressBar(this);
        oxGauge_Lookup->setObjectName(QStringLiteral("oxGauge_Lookup"));
        oxGauge_Lookup->setFormat(QStringLiteral("%p%"));
        oxGauge_Lookup->setValue(0);
        layout->addWidget(Label_Progress);
        layout->addWidget(oxGauge_Lookup);
    }
    Label_Failure = new QLabel(this);
    Label_Failure->setObjectName(QStringLiteral("Label_Failure"));
    Label_Failure->setWordWrap(true);
    Label_Failure->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0)"));
    // Plain text keeps characters such as < in a message from being read as markup.
    Label_Failure->setTextFormat(Qt::PlainText);
    Label_Failure->hide();
    layout->addWidget(Label_Failure);
    layout->addStretch(1);
    Footing = new QLabel(footing, this);
    Footing->setObjectName(QStringLiteral("Footing"));
    Footing->setWordWrap(true);
    layout->addWidget(Footing);
}

TForm_CheckForUpdate::TForm_CheckForUpdate(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("Form_CheckForUpdate"));
    setWindowTitle(UtilitiesStrings::CheckForUpdateCaption());
    RegisterFrameClasses();
    // Has to stay ahead of SetLocalVersion below, which passes on VERSIONINFORMATION::FileVersion
    // for the running program.
    VERSIONINFORMATION::FileVersionInformation(QCoreApplication::applicationFilePath());
    const InstallationSettings settings = InstallationSettings::read(ApplicationFolder);
    // Owned by the dialog as its child, so it is deleted by the QObject destructor, after the body
    // of ~TForm_CheckForUpdate has used it.
    m_check = new TUpdateCheck(settings.updateLocation(), settings.updatePublicKey(),
                               TUpdateCheck::DefaultPrivateFolder(), this);
    m_check->SetLocalVersion(VERSIONINFORMATION::FileVersion);

    const WizardLayout parts =
        WizardLayout::Build(this, QStyle::SP_BrowserReload,
                            {QStringLiteral("oxButton_Back"), QStringLiteral("oxButton_Next"),
                             QStringLiteral("oxButton_Cancel"), QStringLiteral("oxButton_Help")});
    Image1 = parts.Image1;
    Bevel_Container = parts.Bevel_Container;
    BitBtn_ClearDebugWindow = parts.ClearDebugWindow;
    oxButton_Back = parts.Back;
    oxButton_Next = parts.Next;
    oxButton_Cancel = parts.Cancel;
    oxButton_Help = parts.Help;
    resize(560, 360);

    connect(oxButton_Next, &QPushButton::clicked, this, &TForm_CheckForUpdate::oxButton_NextClick);
    connect(oxButton_Cancel, &QPushButton::clicked, this, &TForm_CheckForUpdate::oxButton_CancelClick);
    setProperty("HelpContext", HelpContextUpdate);
    connect(oxButton_Help, &QPushButton::clicked, this, [] { TEntityForm::OpenHelp(HelpContextUpdate); });
    connect(m_check, &TUpdateCheck::Progress, this, [this](qint64 total, qint64 read) {
        if ((m_pageIndex == 1 || m_pageIndex == 3) && m_currentFrame && m_currentFrame->oxGauge_Lookup) {
            QProgressBar *gauge = m_currentFrame->oxGauge_Lookup;
            // Sizes scaled to the gauge's int range; an unknown total shows busy.
            const int max = total > 0 ? 1000 : 0;
            // A maximum of 0 together with the minimum of 0 is what makes a QProgressBar show its
            // busy state. Otherwise 500000 of 2000000 bytes gives 500000 * 1000 / 2000000 = 250 of
            // 1000, shown as 25%. Multiplying first matters, since the integer division alone
            // would give 0 until the end.
            if (gauge->maximum() != max)
                gauge->setMaximum(max);
            if (total > 0)
                gauge->setValue(static_cast<int>(read * 1000 / total));
        }
    });
    // DetermineNeedToUpdate comes first because page 2 is picked by m_finished: true selects the
    // "Finished" page, false the "Continue" page.
    connect(m_check, &TUpdateCheck::VersionChecked, this, [this](bool updateExists) {
        DetermineNeedToUpdate(updateExists);
        oxButton_NextClick();
    });
    connect(m_check, &TUpdateCheck::InstallerKept, this, [this] {
        // ShowFrame reads this flag while page 4 is being shown, so it is set before the step from
        // page 3.
        m_verified = true;
        DownloadComplete();
        oxButton_NextClick();
    });
    connect(m_check, &TUpdateCheck::Failed, this, &TForm_CheckForUpdate::downloadFailed);
    // A rejected installer also leads to page 4, unlike Failed, which keeps the current page.
    // m_failure and m_verified are set first because ShowFrame takes the heading from them.
    connect(m_check, &TUpdateCheck::InstallerRejected, this, [this](const QString &message) {
        // Page 4 says that the update could not be verified.
        m_failure = message;
        m_verified = false;
        DownloadComplete();
        oxButton_NextClick();
    });
}

TForm_CheckForUpdate::~TForm_CheckForUpdate()
{
    // Stops a running check while m_check still exists; the global screen code then goes back to
    // the main screen.
    m_check->Abort();
    ActiveScreenCode = ScreenCodeMain;
}

void TForm_CheckForUpdate::RegisterFrameClasses()
{
    for (const PageClass &page : PageClasses) {
        // The registry key is the page name with a leading T, the same key ShowFrame builds. Each
        // new window calls this method, and the IsRegistered test lets repeated calls pass without
        // registering again.
        const QString className = QLatin1Char('T') + QString::fromLatin1(page.name);
        if (!FrameClassRegistry::IsRegistered(className))
            FrameClassRegistry::RegisterFrameClass(className, [page](QWidget *parent) -> QWidget * {
                return new TFrame_CheckForUpdatePage(page.heading(), page.footing(), page.gauge, parent);
            });
    }
}

void TForm_CheckForUpdate::Execute(QWidget *owner)
{
    // The window lives on the stack: exec() blocks until done() is called, and the destructor runs
    // on return.
    TForm_CheckForUpdate window(owner);
    window.exec();
}

void TForm_CheckForUpdate::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A dialog can get further show events, for instance after being hidden; only the first one
    // brings up the page.
    if (m_activated)
        return;
    m_activated = true;
    FrameController();
}

// Takes the bare page name, while HideFrame takes the instance name with the trailing 1. For page
// 0 the class is TFrame_CheckForUpdate_0_Page and the object is Frame_CheckForUpdate_0_Page1.
void TForm_CheckForUpdate::ShowFrame(const QString &name)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_CheckForUpdate.ShowFrame"));
    const QString instanceName = name + QLatin1Char('1');
    auto *frame = Bevel_Container->findChild<TFrame_CheckForUpdatePage *>(instanceName, Qt::FindDirectChildrenOnly);
    if (!frame) {
        // The cast relies on RegisterFrameClasses, whose factories create a
        // TFrame_CheckForUpdatePage for each of these names.
        frame = static_cast<TFrame_CheckForUpdatePage *>(
            FrameClassRegistry::CreateFrame(QLatin1Char('T') + name, Bevel_Container));
        frame->setObjectName(instanceName);
        Bevel_Container->layout()->addWidget(frame);
        m_frameList << instanceName;
    }
    // oxButton_NextClick has already raised the index, so this sees the page being shown, not the
    // one being left.
    if (m_pageIndex == 4 && !m_verified) {
        frame->Heading->setText(m_failure);
        frame->Footing->clear();
    }
    m_currentFrameName = instanceName;
    m_currentFrame = frame;
    frame->setVisible(true);
    frame->raise();
}

void TForm_CheckForUpdate::HideFrame(const QString &name)
{
    if (auto *frame = Bevel_Container->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly)) {
        frame->lower();
        frame->setVisible(false);
    }
}

void TForm_CheckForUpdate::FrameController()
{
    HideFrame(m_currentFrameName);
    const QString name = pageName(m_pageIndex, m_finished);
    if (!name.isEmpty())
        ShowFrame(name);
}

// Called by the button and directly by the handlers of the check, so it also advances while Next
// is disabled. The page is shown before the work starts, so that early progress or a failure finds
// the right m_currentFrame.
void TForm_CheckForUpdate::oxButton_NextClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_CheckForUpdate.oxButton_NextClick"));
    if ((m_pageIndex == 2 && m_finished) || m_pageIndex == 4) {
        done(QDialog::Accepted);
        return;
    }
    ++m_pageIndex;
    FrameController();
    if (m_pageIndex == 1)
        SearchForUpdates();
    else if (m_pageIndex == 3)
        RetrieveUpdates();
}

void TForm_CheckForUpdate::SearchForUpdates()
{
    oxButton_Next->setEnabled(false);
    m_check->SearchForUpdates();
}

void TForm_CheckForUpdate::RetrieveUpdates()
{
    oxButton_Next->setEnabled(false);
    m_check->RetrieveUpdates();
}

// Without an update, page 2 is the last one: Cancel goes off and the next press of Next closes the
// window. With an update, Next leads on to the download.
void TForm_CheckForUpdate::DetermineNeedToUpdate(bool updateExists)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_CheckForUpdate.DetermineNeedToUpdate"));
    if (!updateExists) {
        m_finished = true;
        oxButton_Cancel->setEnabled(false);
        oxButton_Next->setText(UtilitiesStrings::FinishedButton());
    }
    oxButton_Next->setEnabled(true);
}

// Ends the wizard for a kept and a rejected installer alike; m_verified alone tells the two apart.
void TForm_CheckForUpdate::DownloadComplete()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_CheckForUpdate.DownloadComplete"));
    m_finished = true;
    oxButton_Cancel->setEnabled(false);
    oxButton_Next->setText(UtilitiesStrings::FinishedButton());
    oxButton_Next->setEnabled(true);
}

// m_pageIndex stays as it is and Next stays off, so the user leaves through Cancel or by closing
// the window.
void TForm_CheckForUpdate::downloadFailed(const QString &message)
{
    m_failure = message;
    // No error page: the page stays, says what went wrong, Next stays off.
    if (m_currentFrame) {
        m_currentFrame->Label_Failure->setText(message);
        m_currentFrame->Label_Failure->show();
    }
    oxButton_Next->setEnabled(false);
}

void TForm_CheckForUpdate::oxButton_CancelClick()
{
    if (m_check->Running())
        m_check->Abort();
    // Calls done() and not reject(), because reject() is overridden to call this method and would
    // recurse.
    done(QDialog::Rejected);
}

// QDialog comes here for Escape and the title bar's close button, so those stop a running check
// too, even when the Cancel button is disabled.
void TForm_CheckForUpdate::reject()
{
    oxButton_CancelClick();
}
