#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QString>
#include <QWidget>

class QLabel;

// The splash window shown while the program starts: a frameless, stay-on-top
// window centred on the screen with the header text, the picture, an
// information line and the footer text, never larger than SplashMaxWidth x
// SplashMaxHeight (a larger picture is scaled down to fit). The main window
// announces each start-up step in it and releases it on its first activation.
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

private:
    void fitToPicture(const QPixmap &picture);
};

// The one splash window: set while it is shown, null once it is released.
extern TSplashDlg *SplashDlg;
