/*
 * Turns a help context into a local HTML page and hands it to the desktop, returning false when
 * the page is missing or cannot be opened.
 */
#include "tapecalc/windows/tapecalchelp.h"

#include "global/applicationglobal.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace tapecalchelp {

bool ShowHelp(int context)
{
    // HelpFolder must end in a separator, as none is added here.
    const QString folder = ApplicationGlobal::HelpFolder + QStringLiteral("VERDANTA/");
    // Context 10 gives tapecalc-10.html.
    const QString page = context == Contents ? QStringLiteral("tapecalc.html")
                                             : QStringLiteral("tapecalc-%1.html").arg(context);
    const QFileInfo file(folder + page);
    if (!file.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

} // namespace tapecalchelp
