/*
 * Runs backup or restore as a three-page wizard: choices, progress, result. Execute sets the
 * operation before showing the window, and the first showEvent opens page 0. Next raises
 * m_pageIndex, and FrameController hides the old page, which saves its choices in members, before
 * showing the new one. On reaching page 1 the process runs inside the click handler and then moves
 * on to page 2 by itself. Cancel, Escape and the title bar close the window only before the
 * process has started or after it is done; in between they ask it to terminate.
 */
#include "utilities/windows/form_backupandrestore.h"

#include "global/applicationglobal.h"
#include "global/frameclassregistry.h"
#include "data/appstartactivity.h"
#include "data/windows/entityform.h"
#include "data/datamodule_database.h"
#include "data/prompt.h"
#include "data/traceline.h"
#include "diagnostics/traceroutine.h"
#include "utilities/datamodule_backupandrestore.h"
#include "utilities/utilitiesstrings.h"
#include "utilities/windows/frame_backupandrestorepages.h"
#include "utilities/windows/wizardlayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

using namespace ApplicationGlobal;

namespace {

constexpr int HelpContextBackup = 1200;

// The test makes registration repeatable: every window built calls it again, and only the first
// call for a class adds it to the registry.
template <typename Frame>
void registerOnce()
{
    if (!FrameClassRegistry::IsRegistered(Frame::ClassName()))
        RegisterFrameClass<Frame>(Frame::ClassName());
}

// The last-backup date needs a data store to write to: the server while
// connected, or the briefcase files.
bool canRecordLastDate()
{
    if (DataStoreMode == DataStoreBriefcase)
        return true;
    // The module pointer is tested before its connection is asked for, so a missing database
    // module simply means that no date can be recorded.
    return DataStoreMode == DataStoreServer && DataModule_Database
        && DataModule_Database->SQLConnection_Application.Connected();
}

} // namespace

TForm_BackupAndRestore::TForm_BackupAndRestore(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_process(std::make_unique<TDataModule_BackupAndRestore>())
{
    setObjectName(QStringLiteral("Form_BackupAndRestore"));
    // Pages are later created from their class names, so the classes must be in the registry
    // before the first ShowFrame.
    RegisterFrameClasses();
    const WizardLayout parts =
        WizardLayout::Build(this, QStyle::SP_DriveHDIcon,
                            {QStringLiteral("BitBtn_Back"), QStringLiteral("BitBtn_Next"),
                             QStringLiteral("BitBtn_Cancel"), QStringLiteral("BitBtn_Help")});
    Image1 = parts.Image1;
    Bevel_Container = parts.Bevel_Container;
    BitBtn_ClearDebugWindow = parts.ClearDebugWindow;
    BitBtn_Back = parts.Back;
    BitBtn_Next = parts.Next;
    BitBtn_Cancel = parts.Cancel;
    BitBtn_Help = parts.Help;
    resize(560, 380);

    connect(BitBtn_Next, &QPushButton::clicked, this, &TForm_BackupAndRestore::BitBtn_NextClick);
    connect(BitBtn_Cancel, &QPushButton::clicked, this, &TForm_BackupAndRestore::BitBtn_CancelClick);
    setProperty("HelpContext", HelpContextBackup);
    connect(BitBtn_Help, &QPushButton::clicked, this, [] { TEntityForm::OpenHelp(HelpContextBackup); });
}

TForm_BackupAndRestore::~TForm_BackupAndRestore()
{
    // Set here so that the screen code returns to the main screen whichever way the window was
    // closed.
    ActiveScreenCode = ScreenCodeMain;
    if (diagnostics::DebugVisible() && DataModule_Debug)
        DataModule_Debug->SaveLogToFile(UtilitiesStrings::DebugLogFile());
}

void TForm_BackupAndRestore::RegisterFrameClasses()
{
    registerOnce<TFrame_BackupAndRestore_0_Page>();
    registerOnce<TFrame_BackupAndRestore_1_Page>();
    registerOnce<TFrame_BackupAndRestore_2_Page>();
}

void TForm_BackupAndRestore::Execute(QWidget *owner, int operation)
{
    TForm_BackupAndRestore window(owner);
    // Must come before exec(): showEvent reads the operation for the title and the first page. 0
    // is backup and 1 is restore.
    window.SetOperation(operation);
    window.exec();
}

void TForm_BackupAndRestore::SetOperation(int value)
{
    m_operation = value;
}

void TForm_BackupAndRestore::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Qt can send a show event more than once in a window's life. The flag limits the set-up to
    // the first, so a later one does not build the current page's content again.
    if (m_activated)
        return;
    m_activated = true;
    setWindowTitle(m_operation == 0 ? UtilitiesStrings::BackupCaption() : UtilitiesStrings::RestoreCaption());
    FrameController();
}

void TForm_BackupAndRestore::ShowFrame(const QString &name)
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_BackupAndRestore.ShowFrame"));
    const QString instanceName = name + QLatin1Char('1');
    auto *frame = Bevel_Container->findChild<QWidget *>(instanceName, Qt::FindDirectChildrenOnly);
    // A page is created on first use and found by its object name afterwards. Connecting in this
    // branch keeps DriveChanged from being connected twice. The container owns the page.
    if (!frame) {
        frame = FrameClassRegistry::CreateFrame(QLatin1Char('T') + name, Bevel_Container);
        frame->setObjectName(instanceName);
        Bevel_Container->layout()->addWidget(frame);
        m_frameList << instanceName;
        if (auto *page0 = qobject_cast<TFrame_BackupAndRestore_0_Page *>(frame))
            connect(page0, &TFrame_BackupAndRestore_0_Page::DriveChanged, this,
                    &TForm_BackupAndRestore::updateNextForDrive);
    }
    // This part runs each time a page is shown, new or reused, so its content follows the current
    // operation and result.
    if (auto *page0 = qobject_cast<TFrame_BackupAndRestore_0_Page *>(frame)) {
        page0->SetOperation(m_operation);
    } else if (auto *page1 = qobject_cast<TFrame_BackupAndRestore_1_Page *>(frame)) {
        page1->Label_FileName->clear();
        page1->wwDBRichEdit_Heading->setText(ApplicationTitle + UtilitiesStrings::DataIsBeing()
                                             + (m_operation == 0 ? UtilitiesStrings::BackedUp()
                                                                 : UtilitiesStrings::Restored()));
        page1->Label_FileProgress->setVisible(m_operation == 0);
        page1->fcProgressBar_FileProgress->setVisible(m_operation == 0);
    } else if (auto *page2 = qobject_cast<TFrame_BackupAndRestore_2_Page *>(frame)) {
        // The result page leaves one way forward: Next becomes Finished, and Cancel is disabled
        // because nothing is left to stop.
        BitBtn_Next->setText(UtilitiesStrings::FinishedButton());
        BitBtn_Cancel->setEnabled(false);
        // Reads m_errorText, which BeginProcess must have set before this page is shown; an empty
        // text means success.
        QString heading = UtilitiesStrings::ProcessCompleted()
                        + (m_errorText.isEmpty() ? UtilitiesStrings::Successfully()
                                                 : UtilitiesStrings::InErrorState() + QLatin1Char('\n') + m_errorText);
        if (!m_process->KeptDataFolder().isEmpty())
            heading += QLatin1Char('\n')
                     + UtilitiesStrings::PreviousDataKept().arg(QDir::toNativeSeparators(m_process->KeptDataFolder()));
        page2->wwDBRichEdit_Heading->setText(heading);
    }
    // The stored name includes the trailing 1, because HideFrame looks for the widget by exactly
    // this name.
    m_currentFrameName = instanceName;
    m_currentFrame = frame;
    frame->setVisible(true);
    frame->raise();
}

void TForm_BackupAndRestore::HideFrame(const QString &name)
{
    auto *frame = Bevel_Container->findChild<QWidget *>(name, Qt::FindDirectChildrenOnly);
    if (!frame)
        return;
    // The choices of page 0 are copied when the page is left. BeginProcess works from these
    // members, as m_currentFrame is page 1 by then.
    if (auto *page0 = qobject_cast<TFrame_BackupAndRestore_0_Page *>(frame)) {
        m_drive = page0->DriveText();
        m_logOption = page0->CheckBox_GenerateLogFile->isChecked();
        m_compressionLevel = page0->TrackBar_CompressLevel->value();
    }
    frame->lower();
    frame->setVisible(false);
}

void TForm_BackupAndRestore::FrameController()
{
    // Hiding comes first because ShowFrame overwrites m_currentFrameName, the only record of which
    // page is to be hidden.
    HideFrame(m_currentFrameName);
    switch (m_pageIndex) {
    case 0:
        ShowFrame(UtilitiesStrings::FramePage0());
        // Follows ShowFrame because it reads the folder from m_currentFrame, which ShowFrame has
        // just set.
        updateNextForDrive();
        break;
    case 1:
        ShowFrame(UtilitiesStrings::FramePage1());
        break;
    case 2:
        ShowFrame(UtilitiesStrings::FramePage2());
        break;
    default:
        break;
    }
}

void TForm_BackupAndRestore::updateNextForDrive()
{
    // No folder chosen: nothing to back up into or restore from.
    if (m_pageIndex != 0)
        return;
    auto *page0 = qobject_cast<TFrame_BackupAndRestore_0_Page *>(m_currentFrame);
    BitBtn_Next->setEnabled(page0 && !page0->DriveText().isEmpty());
}

void TForm_BackupAndRestore::BitBtn_NextClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_BackupAndRestore.BitBtn_NextClick"));
    // Each early return here comes before the page index is raised, so a missing folder or archive
    // leaves the user on page 0 with the choices intact.
    if (m_pageIndex == 0) {
        auto *page0 = qobject_cast<TFrame_BackupAndRestore_0_Page *>(m_currentFrame);
        if (!page0 || page0->DriveText().isEmpty())
            return;
        if (m_operation == 1
            && !QFileInfo(TDataModule_BackupAndRestore::ArchivePath(page0->DriveText())).isFile()) {
            Prompt::Error(UtilitiesStrings::BackupNotFound());
            return;
        }
        // Taken before the run and used only after a restore. For a first backup the file may not
        // exist yet; the time is then invalid but is never read.
        m_archiveTime = QFileInfo(TDataModule_BackupAndRestore::ArchivePath(page0->DriveText())).lastModified();
    }
    ++m_pageIndex;
    // Finished on page 2 raises the index to 3, which has no page: it means close, and makes
    // BitBtn_CancelClick report Accepted.
    if (m_pageIndex == 3) {
        BitBtn_CancelClick();
        return;
    }
    // Next is off while page 1 runs the process and on again for page 2.
    BitBtn_Next->setEnabled(m_pageIndex != 1);
    FrameController();
    // Comes after FrameController, since BeginProcess takes its progress display from the page now
    // current. It calls BitBtn_NextClick itself before returning, so nothing may follow here that
    // relies on the index still being 1.
    if (m_pageIndex == 1)
        BeginProcess();
}

void TForm_BackupAndRestore::BeginProcess()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_BackupAndRestore.BeginProcess"));
    auto *progress = dynamic_cast<IBackupProgress *>(m_currentFrame);
    // The application's connection is closed for the run and opened again on both ways out. An
    // exception is passed on only after reconnecting, so the rest of the program is not left
    // without its database.
    m_process->IB_disconnect();
    QString error;
    try {
        m_process->BeginDatabaseProcess(m_operation, m_drive, error, progress, m_compressionLevel, m_logOption);
    } catch (...) {
        m_process->IB_connect();
        throw;
    }
    m_process->IB_connect();
    m_errorText = error;
    if (m_errorText.isEmpty() && canRecordLastDate()) {
        // The restored data are as fresh as the archive they came from, not
        // as the backup record they carry (made before that archive).
        if (m_operation == 0)
            APPSTARTACTIVITY::UpdateLastDate();
        else
            APPSTARTACTIVITY::UpdateLastDate(m_archiveTime);
    }
    // A direct call, so the disabled Next button does not matter. The index goes from 1 to 2 and
    // the result page appears, after a failed run too.
    BitBtn_NextClick();
}

void TForm_BackupAndRestore::BitBtn_CancelClick()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_BackupAndRestore.BitBtn_CancelClick"));
    // While the process runs, the window stays open and only a termination is requested;
    // BeginProcess shows the result page once the run returns.
    if (m_process->ProcessDone() || !m_process->ProcessStarted()) {
        // Set before done(), so that a close or reject raised while closing goes straight to
        // QDialog and not back through this method. Accepted needs index 3, reached through
        // Finished; Escape on page 2 gives Rejected.
        m_closing = true;
        done(m_pageIndex >= 3 ? QDialog::Accepted : QDialog::Rejected);
        return;
    }
    m_process->TerminateProcess();
}

void TForm_BackupAndRestore::reject()
{
    // Escape and the title bar's close go through Cancel's rule.
    if (m_closing)
        QDialog::reject();
    else
        BitBtn_CancelClick();
}

void TForm_BackupAndRestore::closeEvent(QCloseEvent *event)
{
    // QDialog::closeEvent calls reject() for a visible window, which leads to BitBtn_CancelClick
    // and done(). During a run the event is ignored instead, keeping the window and its process
    // object alive until the run has ended.
    if (m_closing || m_process->ProcessDone() || !m_process->ProcessStarted()) {
        QDialog::closeEvent(event);
        return;
    }
    m_process->TerminateProcess();
    event->ignore();
}
