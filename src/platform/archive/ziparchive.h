#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace archive {

// Result codes of an archive run; 0 is success. The numbers are those the
// program shows texts for.
enum ResultCode : int {
    Success = 0,
    IllegalParameters = 1,
    DiskFull = 2,
    CompressionError = 3,
    FileHeldOpen = 4,
    FileReadError = 5,
    ArchiveWriteError = 6,
    ArchiveCreateError = 7,
    NoValidHeader = 8,
    ArchiveReadError = 9,
    TemporaryFileError = 11,
    TerminatedByUser = 12,
    VerificationError = 98,
    OtherError = 99,
};

// Told while a file's bytes go by: the file's name (no folder), the bytes
// of it done and its size. Answers false to stop the run (which then ends
// with TerminatedByUser). Byte counts are 64-bit throughout.
using BlockHandler = std::function<bool(const QString &fileName, qint64 done, qint64 total)>;

enum class Compression { None, Quick, Maximum };

struct RunResult {
    ResultCode code = Success;
    QString detail;   // the library's or the system's words, for the trace
};

// Writes `files` (absolute paths; stored flat under their own names) into
// the ZIP archive `archivePath` with `comment`. The archive is built under a
// hidden temporary name in the same folder, read back and checked entry by
// entry, and only then renamed over `archivePath`; on any failure or cancel
// the temporary file is removed and an archive already at `archivePath` is
// left as it was. Left-over temporary files of an earlier run that was
// killed are removed first.
RunResult WriteArchive(const QStringList &files, const QString &archivePath, const QString &comment,
                       Compression compression, const BlockHandler &onBlock);

// Extracts every entry of the archive into `targetFolder` (which must
// exist), flat, after checking that the file is a ZIP archive whose comment
// starts with `commentPrefix` and whose entries are plain file names. Every
// entry's checksum is checked as it is read; on any failure the files
// written so far stay in `targetFolder` (the caller's staging folder) and
// the code says what went wrong. `names` receives the entries' names.
RunResult ExtractArchive(const QString &archivePath, const QString &commentPrefix, const QString &targetFolder,
                         const BlockHandler &onBlock, QStringList *names = nullptr);

// The bytes the archive's entries hold once extracted; 0 when it cannot be
// read as an archive.
qint64 ContentSize(const QString &archivePath);

// The hidden temporary name WriteArchive builds `archivePath` under, without
// its random tail.
QString TemporaryPrefix(const QString &archivePath);

} // namespace archive
