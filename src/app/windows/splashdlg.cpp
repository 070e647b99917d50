/*
 * Loads the splash's texts and picture, stacks them in one column sized to the picture, and fades
 * the window in before start-up goes on. A filter on the application object follows modal windows
 * through their Show and Hide events: the splash hides when one opens and returns once the list of
 * them is empty. m_steppedAside records that the splash hid itself, and m_steppingAside marks that
 * hide while it runs, so setVisible can tell it from a release by other code. ShowSplash and
 * SetSplashInformation process events without user input, so their changes reach the screen before
 * the next step.
 */
#include "app/windows/splashdlg.h"

#include "app/appstrings.h"
#include "global/applicationglobal.h"
#include "data/resretrieve.h"
#include "diagnostics/datamodule_debug.h"
#include "diagnostics/debugbox.h"
#include "platform/core/exception.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QVBoxLayout>

TSplashDlg *SplashDlg = nullptr;

namespace {

// GetAppStream writes into the buffer; data() returns the whole content whatever the write
// position is, so no seek back to the start is needed.
QByteArray readResource(const QString &name, const QString &passPhrase)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    TResRetrieve::GetAppStream(buffer, name, passPhrase);
    return buffer.data();
}

// Word wrap makes the text's height depend on the width given, which fitToPicture measures with
// heightForWidth.
QLabel *richTextLabel(const QString &html, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::RichText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setText(html);
    return label;
}

} // namespace

TSplashDlg *TSplashDlg::CreateFromResources(const QString &passPhrase, QWidget *parent)
{
    const QString header = QString::fromUtf8(readResource(AppStrings::SplashHeaderResource(), passPhrase));
    const QString footer = QString::fromUtf8(readResource(AppStrings::SplashFooterResource(), passPhrase));
    const QByteArray picture = readResource(AppStrings::SplashPictureResource(), passPhrase);
    return new TSplashDlg(header, footer, picture, parent);
}

TSplashDlg::TSplashDlg(const QString &headerHtml, const QString &footerHtml, const QByteArray &picture,
                       QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashDlg"));
    QPixmap pixmap;
    // Decoded before a label is made or the filter is installed, so an unreadable picture leaves
    // nothing to undo.
    if (!pixmap.loadFromData(picture))
        throw core::Exception(AppStrings::UnreadablePicture().arg(AppStrings::SplashPictureResource()));

    RichEdit_Header = richTextLabel(headerHtml, this);
    RichEdit_Header->setObjectName(QStringLiteral("RichEdit_Header"));
    Image_Splash = new QLabel(this);
    Image_Splash->setObjectName(QStringLiteral("Image_Splash"));
    Image_Splash->setAlignment(Qt::AlignCenter);
    Label_Information = new QLabel(this);
    Label_Information->setObjectName(QStringLiteral("Label_Information"));
    Label_Information->setText(QStringLiteral("  ") + AppStrings::SplashLoading());
    RichEdit_Footer = richTextLabel(footerHtml, this);
    RichEdit_Footer->setObjectName(QStringLiteral("RichEdit_Footer"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(RichEdit_Header);
    layout->addWidget(Image_Splash);
    layout->addWidget(Label_Information);
    layout->addWidget(RichEdit_Footer);

    setMaximumSize(ApplicationGlobal::SplashMaxWidth, ApplicationGlobal::SplashMaxHeight);
    // On the application object the filter also sees windows opened by other code. Qt removes it
    // when the splash is destroyed.
    qApp->installEventFilter(this);
    fitToPicture(pixmap);
}

TSplashDlg::~TSplashDlg()
{
    // A splash that is not the registered one must leave the pointer to the other alone.
    if (SplashDlg == this)
        SplashDlg = nullptr;
}

bool TSplashDlg::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
        return false;
    auto *window = static_cast<QWidget *>(watched);
    if (window == this || !window->isWindow())
        return false;
    // The second condition also catches a box opened while the splash is already hidden. With box
    // B opened over box A the list holds both; closing B leaves A, so the splash returns only
    // after A closes.
    if (type == QEvent::Show && window->isModal() && (isVisible() || m_steppedAside)) {
        if (!m_modalWindows.contains(window)) {
            m_modalWindows.append(window);
            // Covers a window destroyed without a Hide being seen, which would leave a dead
            // pointer in the list and keep the splash hidden. The pointer is only compared by
            // then, not dereferenced.
            connect(window, &QObject::destroyed, this, [this, window] { modalWindowGone(window); });
        }
        if (isVisible()) {
            m_steppedAside = true;
            // hide() calls setVisible(false), which would clear m_steppedAside without this mark,
            // and the splash would not come back.
            m_steppingAside = true;
            hide();
            m_steppingAside = false;
        }
    } else if (type == QEvent::Hide && m_modalWindows.contains(window)) {
        // A window that is shown again later would otherwise collect a second connection.
        disconnect(window, &QObject::destroyed, this, nullptr);
        modalWindowGone(window);
    }
    return false;
}

void TSplashDlg::setVisible(bool visible)
{
    // Hidden by anyone else (released at the main window's activation), it
    // stays hidden, also when it was hidden already.
    if (!visible && !m_steppingAside)
        m_steppedAside = false;
    QWidget::setVisible(visible);
}

void TSplashDlg::modalWindowGone(QWidget *window)
{
    m_modalWindows.removeAll(window);
    if (m_modalWindows.isEmpty() && m_steppedAside) {
        m_steppedAside = false;
        show();
    }
}

void TSplashDlg::fitToPicture(const QPixmap &picture)
{
    // The window is as wide as the picture and as high as picture, header,
    // information line and footer together, within the caps; a picture that
    // would push it past them is scaled down, keeping its proportions.
    const int width = qMin(picture.width(), ApplicationGlobal::SplashMaxWidth);
    const int textHeight = RichEdit_Header->heightForWidth(width) + Label_Information->sizeHint().height()
        + RichEdit_Footer->heightForWidth(width);
    // At least 1, because scaling to a height of zero or less gives an empty picture. With caps
    // of, say, 600 x 400 and 100 of text, a 1200 x 600 picture has room for 300, is halved to 600
    // x 300, and the window becomes 600 x 400.
    const int pictureRoom = qMax(1, ApplicationGlobal::SplashMaxHeight - textHeight);
    QPixmap shown = picture;
    if (picture.width() > width || picture.height() > pictureRoom)
        shown = picture.scaled(width, pictureRoom, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    Image_Splash->setPixmap(shown);
    resize(width, qMin(shown.height() + textHeight, ApplicationGlobal::SplashMaxHeight));
}

void TSplashDlg::ShowSplash(int blendMs)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    if (blendMs > 0) {
        // Transparent before show(), so the window does not flash at full strength ahead of the
        // blend.
        setWindowOpacity(0.0);
        show();
        QPropertyAnimation blend(this, "windowOpacity");
        blend.setDuration(blendMs);
        blend.setStartValue(0.0);
        blend.setEndValue(1.0);
        QEventLoop loop;
        connect(&blend, &QPropertyAnimation::finished, &loop, &QEventLoop::quit);
        blend.start();
        // The animation is a local object, so the function has to wait here until it has finished.
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    } else {
        show();
    }
    setWindowOpacity(1.0);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TSplashDlg::SetSplashInformation(const QString &text)
{
    if (DataModule_Debug && DataModule_Debug->qdxDebugBox1)
        DataModule_Debug->qdxDebugBox1->AddLine(AppStrings::SplashInformationTrace() + text);
    Label_Information->setText(QStringLiteral("  ") + text);
    repaint();
    // User input waits: a click must not run a handler in the middle of a
    // start-up step.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
