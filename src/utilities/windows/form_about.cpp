/*
 * Builds the About dialog, fills it from the version values and installation settings, and watches
 * the keyboard for two hidden words. The constructor creates the widgets first, lets FormCreate
 * fill them, and then installs the window as an event filter on the whole application; the
 * destructor removes it. Key presses with Alt held pass from eventFilter to MatchHiddenWord, which
 * keeps one position counter per word. A completed word triggers its action, and releasing Alt
 * starts both words over.
 */
#include "utilities/windows/form_about.h"

#include "global/applicationglobal.h"
#include "data/installationsettings.h"
#include "data/resretrieve.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "diagnostics/traceroutine.h"
#include "utilities/utilitiesstrings.h"
#include "utilities/versioninformation.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace ApplicationGlobal;

TForm_About::TForm_About(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_About"));
    setWindowTitle(UtilitiesStrings::AboutCaption());
    // The dialog is the parent of each label and deletes it, so the member pointers need no
    // cleanup of their own.
    auto label = [this](const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    ProgramPicture = label(QStringLiteral("ProgramPicture"));
    ProgramPicture->setAlignment(Qt::AlignCenter);
    oxLabel_FullAppName = label(QStringLiteral("oxLabel_FullAppName"));
    QFont big = oxLabel_FullAppName->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    oxLabel_FullAppName->setFont(big);
    DemoLabel = label(QStringLiteral("DemoLabel"));
    DemoLabel->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold"));
    Version = label(QStringLiteral("Version"));
    Copyright = label(QStringLiteral("Copyright"));
    Comments = label(QStringLiteral("Comments"));
    Comments->setWordWrap(true);
    Label_BuildDate = label(QStringLiteral("Label_BuildDate"));
    Label_BuildTime = label(QStringLiteral("Label_BuildTime"));
    oxLabel_WebPage = label(QStringLiteral("oxLabel_WebPage"));
    oxLabel_WebPage->setAlignment(Qt::AlignRight);
    oxLabel_WebPage->setCursor(Qt::PointingHandCursor);
    oxLabel_WebPage->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); text-decoration: underline"));
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    layout->addWidget(ProgramPicture, 0, 0, 1, 2);
    layout->addWidget(oxLabel_FullAppName, 1, 0);
    layout->addWidget(DemoLabel, 1, 1, Qt::AlignRight);
    layout->addWidget(Version, 2, 0, 1, 2);
    layout->addWidget(Copyright, 3, 0, 1, 2);
    layout->addWidget(Label_BuildDate, 4, 0);
    layout->addWidget(Label_BuildTime, 4, 1);
    layout->addWidget(Comments, 5, 0, 1, 2);
    // Its right edge lines up with that of Comments.
    layout->addWidget(oxLabel_WebPage, 6, 0, 1, 2);
    layout->addWidget(OKButton, 7, 1, Qt::AlignRight);
    // FormCreate writes into the labels, so it has to follow their creation. The filter goes in
    // last, when the members that eventFilter reads are set.
    FormCreate();
    qApp->installEventFilter(this);
}

TForm_About::~TForm_About()
{
    // Removed while the object is still a complete TForm_About, before the base class destroys the
    // child widgets.
    qApp->removeEventFilter(this);
}

void TForm_About::Execute(QWidget *owner)
{
    // The window lives on the stack: exec() returns when it is closed, and leaving the function
    // destroys it and takes its event filter off the application.
    TForm_About window(owner);
    window.exec();
}

void TForm_About::FormCreate()
{
    diagnostics::TraceRoutine t(QStringLiteral("TForm_About.FormCreate"));
    DemoLabel->setText(DataStoreMode == DataStoreBriefcase ? UtilitiesStrings::DemoLabel() : QString());
    // Has to run before the labels below are set, since the version values are global and stay
    // empty until this call fills them.
    VERSIONINFORMATION::FileVersionInformation(QCoreApplication::applicationFilePath());
    Version->setText(UtilitiesStrings::VersionPrefix() + VERSIONINFORMATION::FileVersion);
    Copyright->setText(VERSIONINFORMATION::LegalCopyright);
    Comments->setText(VERSIONINFORMATION::Comments);
    Label_BuildDate->setText(UtilitiesStrings::BuildDatePrefix() + UtilitiesStrings::BuildDate());
    Label_BuildTime->setText(UtilitiesStrings::BuildTimePrefix() + UtilitiesStrings::BuildTime());
    oxLabel_FullAppName->setText(ApplicationTitle);
    // Unreadable settings do not stop the window from opening. The address is then empty, the
    // label shows nothing, and a click on it does nothing.
    try {
        m_productPage = InstallationSettings::read(ApplicationFolder).productPage();
    } catch (const core::Exception &) {
        m_productPage.clear();
    }
    oxLabel_WebPage->setText(m_productPage);
    SetBackgroundBitMap();
    CreateHiddenKeyButtons(UtilitiesStrings::DebugWord());
    CreateHiddenKeyButtons(UtilitiesStrings::TestWord());
    m_debugCounter = 1;
    m_testCounter = 1;
}

void TForm_About::SetBackgroundBitMap()
{
    // The picture is installation data; any failure leaves it out, silently.
    try {
        const InstallationSettings settings = InstallationSettings::read(ApplicationFolder);
        QBuffer buffer;
        // GetAppStream writes the picture into this buffer. data() returns all its bytes whatever
        // the current position, so no seek back to the start is needed.
        buffer.open(QIODevice::ReadWrite);
        TResRetrieve::GetAppStream(buffer, UtilitiesStrings::PictureResource(), settings.resourcePassPhrase());
        QPixmap picture;
        // Data that are not an image make loadFromData return false. A picture wider than 360
        // pixels is reduced in proportion, so 720 by 400 becomes 360 by 200; a narrower one keeps
        // its size.
        if (picture.loadFromData(buffer.data()))
            ProgramPicture->setPixmap(picture.scaledToWidth(std::min(picture.width(), 360), Qt::SmoothTransformation));
        else
            ProgramPicture->clear();
    } catch (const std::exception &) {
        ProgramPicture->clear();
    }
}

void TForm_About::CreateHiddenKeyButtons(const QString &word)
{
    // Alt with each letter becomes a mnemonic of the window, so the keys
    // reach it and go nowhere else.
    for (const QChar letter : word) {
        // Mnemonics work only for visible buttons, so these are shown with zero width instead of
        // being hidden. NoFocus keeps them out of the Tab order. They have no click handler: the
        // words are recognised in eventFilter.
        auto *button = new QPushButton(QStringLiteral("&") + letter, this);
        // The word is part of the name because both words contain K: HiddenKey_KWERP_K and
        // HiddenKey_JOLK7_K stay distinct.
        button->setObjectName(QStringLiteral("HiddenKey_") + word + QStringLiteral("_") + letter);
        button->setFixedWidth(0);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setVisible(true);
    }
}

bool TForm_About::MatchHiddenWord(int key, const QString &word, int &counter)
{
    // The range is tested first, so at() is not reached with a bad counter. A wrong key only
    // resets the counter and is not tried again as the first letter: K, K, W, E, R, P does not
    // complete "KWERP", because the second K resets it and the W then fails against K.
    if (counter < 1 || counter > word.size() || key != word.at(counter - 1).unicode()) {
        counter = 1;
        return false;
    }
    // For "KWERP" the first four keys move the counter from 1 to 5; the P, met at 5, equals the
    // word's length and completes it.
    if (counter < word.size()) {
        ++counter;
        return false;
    }
    counter = 1;
    return true;
}

void TForm_About::DebugWordTyped()
{
    if (!DataModule_Debug)
        return;
    if (DataModule_Debug->qdxDebugBox1)
        DataModule_Debug->qdxDebugBox1->SetVisible(!DataModule_Debug->qdxDebugBox1->Visible());
}

void TForm_About::TestWordTyped()
{
    QMessageBox::information(this, ApplicationTitle, UtilitiesStrings::TestWord() + UtilitiesStrings::HitSuffix());
}

bool TForm_About::eventFilter(QObject *watched, QEvent *event)
{
    // As the filter sits on the application, events of all its windows arrive here. Those outside
    // this window, including the message box opened by TestWordTyped, go on untouched.
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    if (watched == oxLabel_WebPage && event->type() == QEvent::MouseButtonRelease) {
        oxLabel_WebPageClick();
        return true;
    }
    // Mouse, paint and the rest pass through; only key events are looked at below.
    auto *key = dynamic_cast<QKeyEvent *>(event);
    if (!key)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Alt with a letter: taken as a key press here, not as a mnemonic.
        if (key->modifiers() == Qt::AltModifier)
            event->accept();
        return false;
    case QEvent::KeyPress:
        // Auto-repeat is left out, as a key held a little long would otherwise count as a second,
        // wrong letter. Alt must be the only modifier.
        if (key->modifiers() == Qt::AltModifier && !key->isAutoRepeat()) {
            // Both words are tested for every key, since each counter must see all of them. In J,
            // O, L, K, 7 the K takes the debug counter to 2 and the test counter to 5; the 7 then
            // resets the first and completes the second.
            if (MatchHiddenWord(key->key(), UtilitiesStrings::DebugWord(), m_debugCounter))
                DebugWordTyped();
            if (MatchHiddenWord(key->key(), UtilitiesStrings::TestWord(), m_testCounter))
                TestWordTyped();
            return true;
        }
        return false;
    case QEvent::KeyRelease:
        // A word therefore has to be typed in one hold of Alt; letting go halfway loses the
        // progress in both words.
        if (key->key() == Qt::Key_Alt) {
            m_debugCounter = 1;
            m_testCounter = 1;
        }
        return false;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void TForm_About::oxLabel_WebPageClick()
{
    if (!m_productPage.isEmpty())
        QDesktopServices::openUrl(QUrl(m_productPage));
}
