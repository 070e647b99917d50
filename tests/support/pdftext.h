#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace testsupport {

// The pages of a PDF as text, one entry per page, read back with pdftotext
// (poppler-utils) keeping the layout; one entry naming the failure when
// pdftotext could not read it.
inline QStringList PdfPages(const QString &fileName)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), fileName, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {QStringLiteral("pdftotext failed: ") + QString::fromLocal8Bit(p.readAllStandardError())};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace testsupport
