#pragma once

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;

// The splash window shown while the program starts: a frameless, stay-on-top
// window centred on the screen with the header text, the picture, an
// information line and the footer text, never larger than SplashMaxWidth x
// SplashMaxHeight (a larger picture is scaled down to fit). The main window
// announces each start-up step in it and releases it on its first activation.
// A start-up step may ask or warn (backup age, screen resolution, a failed
// login): while any modal window is shown the splash is hidden, so the
// question is never under it, and it comes back when the last one closes.
class TSplashDlg : public QWidget {
    Q_OBJECT
public:
    // From the program's enciphered resources "AppSplashHeader",
    // "AppSplashFooter" (HTML) and "AppBitmapImage", with the installation's
    // pass phrase. Raises core::Exception when a resource is missing or
    // cannot be read.
    static TSplashDlg *CreateFromResources(const QString &passPhrase, QWidget *parent = nullptr);

    // Raises core::Exception when the picture cannot be decoded.
    TSplashDlg(const QString &headerHtml, const QString &footerHtml, const QByteArray &picture,
               QWidget *parent = nullptr);
    ~TSplashDlg() override;

    // Centres the window, shows it blending in over `blendMs` milliseconds
    // (0: at once) and paints it at once.
    void ShowSplash(int blendMs = 1000);
    // Traces the text, shows it in the information line and repaints at once.
    void SetSplashInformation(const QString &text);

    QLabel *RichEdit_Header = nullptr;
    QLabel *Image_Splash = nullptr;
    QLabel *Label_Information = nullptr;
    QLabel *RichEdit_Footer = nullptr;

    // A hide by anyone but the splash itself (its release) ends stepping
    // aside: no closing window shows it again.
    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitToPicture(const QPixmap &picture);
    // Shows the splash again when it stepped aside and no modal window is
    // left.
    void modalWindowGone(QWidget *window);

    // The modal windows shown while the splash was up; while any is
    // visible the splash has stepped aside (is hidden until they close).
    QList<QWidget *> m_modalWindows;
    bool m_steppedAside = false;
    bool m_steppingAside = false;
};

// The one splash window: set while it is shown, null once it is released.
extern TSplashDlg *SplashDlg;
