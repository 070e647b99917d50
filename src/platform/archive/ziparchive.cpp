/*
 * Writes, extracts and measures flat ZIP archives through libzip, with progress and cancel going
 * through one BlockHandler. When writing, the input files are first only registered as callback
 * sources; their bytes are read inside zip_close, and the sources share one failure variable so
 * that the first cause is not lost behind libzip's own error. Writing and extracting share
 * readEntries: without a sink it verifies the new archive, with one it stores the bytes. Failures
 * are handed back as RunResult values, whose texts are copied before the archive handle they come
 * from is released.
 */
#include "platform/archive/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <zip.h>

namespace archive {

namespace {

// The buffer for reading entries back, and so the longest stretch between two progress calls
// there: an entry of 600 KiB takes at least three reads. While writing, libzip chooses the block
// length instead.
constexpr qint64 BlockSize = 256 * 1024;

// The state of one file handed to libzip as a source. libzip reads it while
// the archive is closed (compression happens then), so progress, read
// errors and the user's cancel are seen here.
struct FileSource {
    QString path;
    QString name;
    qint64 size = 0;
    qint64 done = 0;
    // Set only between the OPEN and CLOSE commands, so registering a long list of files does not
    // hold a handle for each.
    std::unique_ptr<QFile> file;
    // Borrowed, like `failure`, from the running WriteArchive call, which closes or discards the
    // archive before it returns.
    const BlockHandler *onBlock = nullptr;
    ResultCode *failure = nullptr;   // the run's first own failure
    // Initialised by WriteArchive and finished by the FREE command; libzip fetches it with the
    // ERROR command.
    zip_error_t error;
};

// Records the code only while none is set, so a later error cannot hide the first. The libzip
// error is set each time, because libzip asks for it after every failed command.
void setFailure(FileSource &source, ResultCode code, int zipError, int systemError = 0)
{
    if (*source.failure == Success)
        *source.failure = code;
    zip_error_set(&source.error, zipError, systemError);
}

// Follows libzip's source protocol: a negative result means failure with the details in
// source.error, and READ answers the number of bytes, 0 at the end of the file. The state belongs
// to libzip once the source has been created.
zip_int64_t fileSourceCallback(void *state, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto &source = *static_cast<FileSource *>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        source.file = std::make_unique<QFile>(source.path);
        if (!source.file->open(QIODevice::ReadOnly)) {
            // Whatever kept the file from opening, the run reports FileHeldOpen, and libzip is
            // given EACCES as the system error.
            setFailure(source, FileHeldOpen, ZIP_ER_OPEN, EACCES);
            return -1;
        }
        source.done = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // After a cancel, further reads fail at once and the handler is not asked again.
        if (*source.failure == TerminatedByUser) {
            zip_error_set(&source.error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        const qint64 got = source.file->read(static_cast<char *>(data), static_cast<qint64>(length));
        if (got < 0) {
            setFailure(source, FileReadError, ZIP_ER_READ, EIO);
            return -1;
        }
        source.done += got;
        // An empty handler has to be tested for, since calling an empty std::function throws. At
        // the end of the file `got` is 0 and the handler is told the final count once more.
        if (*source.onBlock && !(*source.onBlock)(source.name, source.done, source.size)) {
            setFailure(source, TerminatedByUser, ZIP_ER_CANCELLED);
            return -1;
        }
        return got;
    }
    case ZIP_SOURCE_CLOSE:
        source.file.reset();
        return 0;
    case ZIP_SOURCE_STAT: {
        // The macro checks that libzip's buffer can hold a zip_stat_t; otherwise it sets the error
        // and gives null.
        auto *st = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &source.error);
        if (!st)
            return -1;
        zip_stat_init(st);
        // The size is the one noted when the file was added, the same total the progress calls
        // report. Only fields flagged in `valid` are taken into account by libzip.
        st->size = static_cast<zip_uint64_t>(source.size);
        st->mtime = static_cast<time_t>(QFileInfo(source.path).lastModified().toSecsSinceEpoch());
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&source.error, data, length);
    // The last command for a source: it ends the ownership that began in WriteArchive, so nothing
    // may touch the state afterwards.
    case ZIP_SOURCE_FREE:
        zip_error_fini(&source.error);
        delete &source;
        return 0;
    // Declares plain sequential reading without seeking, which covers the commands handled above.
    case ZIP_SOURCE_SUPPORTS:
        return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
        zip_error_set(&source.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

QString zipErrorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

// A failed write of the archive file: a full disk has its own code.
ResultCode writeFailureCode(zip_error_t *error, ResultCode whenOther)
{
    // The system error is looked at first because a full disk can arrive under different libzip
    // codes: ZIP_ER_WRITE with ENOSPC gives DiskFull, with EIO it gives `whenOther`. An exhausted
    // quota counts as a full disk.
    if (zip_error_code_system(error) == ENOSPC || zip_error_code_system(error) == EDQUOT)
        return DiskFull;
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_CANCELLED:
        return TerminatedByUser;
    case ZIP_ER_TMPOPEN:
        return TemporaryFileError;
    case ZIP_ER_COMPRESSED_DATA:
    case ZIP_ER_ZLIB:
        return CompressionError;
    default:
        return whenOther;
    }
}

// Extraction joins the name to the target folder, so a name must not be able to lead elsewhere:
// "../x" fails on the slash and ".." on the last test, while "a..b" passes.
bool plainEntryName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

// Reads every entry of an open archive to its end, which makes libzip check
// each entry's checksum; hands the bytes to `sink` when given.
RunResult readEntries(zip_t *zip, const BlockHandler &onBlock,
                      const std::function<bool(zip_int64_t index, const QString &name, const char *data,
                                               qint64 size)> &sink)
{
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    std::unique_ptr<char[]> buffer(new char[BlockSize]);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) != 0)
            return {ArchiveReadError, zipErrorText(zip_get_error(zip))};
        const QString name = QString::fromUtf8(st.name);
        // From here on each way out of the loop body has to close the entry.
        zip_file_t *entry = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!entry)
            return {ArchiveReadError, zipErrorText(zip_get_error(zip))};
        const qint64 total = static_cast<qint64>(st.size);
        qint64 done = 0;
        for (;;) {
            const zip_int64_t got = zip_fread(entry, buffer.get(), BlockSize);
            // A checksum that does not match also shows up here, as a failed read at the end of
            // the entry.
            if (got < 0) {
                RunResult result{ArchiveReadError, name + QStringLiteral(": ") + zipErrorText(zip_file_get_error(entry))};
                zip_fclose(entry);
                return result;
            }
            if (got == 0)
                break;
            done += got;
            // The sink comes before the progress call, so reported bytes have already been handed
            // on. Its refusal is coded ArchiveWriteError, which ExtractArchive translates for its
            // own case.
            if (sink && !sink(i, name, buffer.get(), got)) {
                zip_fclose(entry);
                return {ArchiveWriteError, name};
            }
            if (onBlock && !onBlock(name, done, total)) {
                zip_fclose(entry);
                return {TerminatedByUser, {}};
            }
        }
        zip_fclose(entry);
        // Compares with the size in the archive's directory. An empty entry passes with 0 and 0,
        // having called neither the sink nor the handler.
        if (done != total)
            return {ArchiveReadError, name + QStringLiteral(": short entry")};
    }
    return {};
}

} // namespace

qint64 ContentSize(const QString &archivePath)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error);
    if (!zip)
        return 0;
    qint64 total = 0;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        // Entries whose size libzip does not know are left out of the sum.
        if (zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE))
            total += static_cast<qint64>(st.size);
    }
    // Discard releases the handle without writing anything, which suits an archive that was only
    // read.
    zip_discard(zip);
    return total;
}

// For "/data/a.zip" this gives "/data/.a.zip.partial-". Staying in the same folder keeps the later
// rename within one file system, where it can replace the target in a single step.
QString TemporaryPrefix(const QString &archivePath)
{
    const QFileInfo info(archivePath);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".partial-");
}

RunResult WriteArchive(const QStringList &files, const QString &archivePath, const QString &comment,
                       Compression compression, const BlockHandler &onBlock)
{
    // A path that ends in a slash has an empty file name and is refused here too.
    if (archivePath.isEmpty() || QFileInfo(archivePath).fileName().isEmpty())
        return {IllegalParameters, QStringLiteral("no archive name")};
    const QFileInfo target(archivePath);
    if (!target.absoluteDir().exists())
        return {ArchiveCreateError, target.absolutePath() + QStringLiteral(": no such folder")};

    // Files left by a run that was killed: ours by their name, and files only.
    const QString prefix = TemporaryPrefix(archivePath);
    // The directory listing filters by bare file names, so the folder part has to come off the
    // prefix.
    const QFileInfo prefixInfo(prefix);
    for (const QFileInfo &stale : target.absoluteDir().entryInfoList(
             {prefixInfo.fileName() + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(stale.absoluteFilePath());

    const QString temporary =
        prefix + QString::number(QRandomGenerator::global()->generate64(), 16) + QStringLiteral(".zip");
    int error = 0;
    // ZIP_EXCL turns a clash with an existing file into an error instead of opening that file. The
    // archive itself is written only by zip_close.
    zip_t *zip = zip_open(QFile::encodeName(temporary).constData(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        RunResult result{writeFailureCode(&ze, ArchiveCreateError), zipErrorText(&ze)};
        if (result.code == ArchiveWriteError)
            result.code = ArchiveCreateError;
        zip_error_fini(&ze);
        return result;
    }

    // Shared by all sources through their pointers, so it has to live until the archive is closed
    // or discarded.
    ResultCode failure = Success;
    // zip_discard also frees the sources already added, and with them their FileSource states. The
    // result is built by the caller beforehand, as the error text is read from the archive that
    // goes away here.
    auto discard = [&](RunResult result) {
        zip_discard(zip);
        QFile::remove(temporary);
        return result;
    };
    for (const QString &path : files) {
        const QFileInfo info(path);
        // Ownership moves in steps: the state is deleted by hand while no source exists, then
        // belongs to the source, and the source belongs to the archive once zip_file_add succeeds.
        auto *state = new FileSource;
        state->path = path;
        state->name = info.fileName();
        state->size = info.size();
        state->onBlock = &onBlock;
        state->failure = &failure;
        zip_error_init(&state->error);
        zip_error_t createError;
        zip_error_init(&createError);
        zip_source_t *source = zip_source_function_create(fileSourceCallback, state, &createError);
        if (!source) {
            zip_error_fini(&state->error);
            delete state;
            RunResult result{OtherError, zipErrorText(&createError)};
            zip_error_fini(&createError);
            return discard(result);
        }
        zip_error_fini(&createError);
        // Without an overwrite flag libzip refuses a name that is already there, so two files of
        // the same name from different folders end the run with IllegalParameters.
        const zip_int64_t index = zip_file_add(zip, state->name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            // A failed add leaves the source with the caller; freeing it sends the FREE command,
            // which deletes the state.
            zip_source_free(source);
            return discard({IllegalParameters, zipErrorText(zip_get_error(zip))});
        }
        // Quick is deflate level 1 and Maximum level 9; None stores the bytes as they are.
        const bool set = compression == Compression::None
                             ? zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) == 0
                             : zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                                        compression == Compression::Quick ? 1 : 9) == 0;
        if (!set)
            return discard({CompressionError, zipErrorText(zip_get_error(zip))});
    }
    const QByteArray commentBytes = comment.toUtf8();
    if (zip_set_archive_comment(zip, commentBytes.constData(), static_cast<zip_uint16_t>(commentBytes.size())) != 0)
        return discard({IllegalParameters, zipErrorText(zip_get_error(zip))});

    // With no entry libzip writes no file at all; the archive of an empty
    // folder still has to exist.
    if (files.isEmpty() && zip_dir_add(zip, ".empty", ZIP_FL_ENC_UTF_8) < 0)
        return discard({OtherError, zipErrorText(zip_get_error(zip))});

    // The input files are read, compressed and written here. A failure noted by a source goes
    // before libzip's code, so an input that cannot be opened ends as FileHeldOpen and not as
    // ArchiveWriteError. A failed close leaves the archive open, hence the discard.
    if (zip_close(zip) != 0) {
        RunResult result{failure != Success ? failure : writeFailureCode(zip_get_error(zip), ArchiveWriteError),
                         zipErrorText(zip_get_error(zip))};
        return discard(result);
    }

    // Read back what was written before it takes the archive's name.
    zip_t *check = zip_open(QFile::encodeName(temporary).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!check) {
        QFile::remove(temporary);
        return {VerificationError, QStringLiteral("written archive cannot be opened (libzip error %1)").arg(error)};
    }
    // The same handler is used again, so progress runs through the files a second time and the
    // user can still cancel.
    RunResult verified = readEntries(check, onBlock, {});
    // The placeholder folder counts as one entry when there were no files.
    if (verified.code == Success && zip_get_num_entries(check, 0) != (files.isEmpty() ? 1 : files.size()))
        verified = {VerificationError, QStringLiteral("entry count differs")};
    zip_discard(check);
    if (verified.code != Success) {
        QFile::remove(temporary);
        // A cancel keeps its own code; other trouble while reading back becomes VerificationError.
        if (verified.code != TerminatedByUser)
            verified.code = VerificationError;
        return verified;
    }
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(archivePath).constData()) != 0) {
        // errno is saved first because removing the file may change it.
        const int saved = errno;
        QFile::remove(temporary);
        return {saved == ENOSPC ? DiskFull : ArchiveWriteError, QString::fromLocal8Bit(std::strerror(saved))};
    }
    return {};
}

RunResult ExtractArchive(const QString &archivePath, const QString &commentPrefix, const QString &targetFolder,
                         const BlockHandler &onBlock, QStringList *names)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!zip) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        // Trouble reaching or reading the file is kept apart from content that libzip does not
        // accept as a ZIP archive.
        const ResultCode code = error == ZIP_ER_OPEN || error == ZIP_ER_READ || error == ZIP_ER_NOENT
                                    ? ArchiveReadError
                                    : NoValidHeader;
        RunResult result{code, zipErrorText(&ze)};
        zip_error_fini(&ze);
        return result;
    }
    // Releases the archive on each of the returns below.
    struct Closer {
        zip_t *zip;
        ~Closer() { zip_discard(zip); }
    } closer{zip};

    int commentLength = 0;
    const char *comment = zip_get_archive_comment(zip, &commentLength, ZIP_FL_ENC_GUESS);
    if (!comment || !QString::fromUtf8(comment, commentLength).startsWith(commentPrefix))
        return {NoValidHeader, QStringLiteral("not an archive of this program")};
    // All names are checked before the first file is created, so a refused archive leaves the
    // target folder untouched.
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    QStringList entries;
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(zip, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        const QString name = raw ? QString::fromUtf8(raw) : QString();
        // The placeholder WriteArchive adds for an empty folder; libzip stores folder names with a
        // closing slash. Such an archive extracts to nothing and succeeds.
        if (name == QLatin1String(".empty/"))
            continue;
        // A name that could not be read is empty and is refused here as well. Of two equal names,
        // the later would overwrite the earlier.
        if (!plainEntryName(name) || entries.contains(name))
            return {NoValidHeader, QStringLiteral("unexpected entry %1").arg(name)};
        entries << name;
    }

    const QString folder = QDir(targetFolder).absolutePath() + QLatin1Char('/');
    std::unique_ptr<QFile> out;
    // Matches no entry index, so the first block opens its file.
    zip_int64_t outIndex = -1;
    bool writeFailed = false;
    // Blocks arrive entry by entry, so a change of index means the previous file is complete and
    // one open file is enough.
    auto sink = [&](zip_int64_t index, const QString &name, const char *data, qint64 size) {
        if (index != outIndex) {
            if (out)
                out->close();
            out = std::make_unique<QFile>(folder + name);
            outIndex = index;
            if (!out->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
                writeFailed = true;
                return false;
            }
        }
        if (out->write(data, size) != size) {
            writeFailed = true;
            return false;
        }
        return true;
    };
    // Empty entries never reach the sink: create every file first.
    for (const QString &name : entries) {
        QFile file(folder + name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {TemporaryFileError, folder + name};
    }
    RunResult result = readEntries(zip, onBlock, sink);
    if (out) {
        out->flush();
        if (out->error() != QFileDevice::NoError)
            writeFailed = true;
        out->close();
    }
    // readEntries reports a refusing sink as ArchiveWriteError, but here it was an extracted file
    // that could not be written.
    if (result.code == ArchiveWriteError && writeFailed)
        result.code = TemporaryFileError;
    // Filled even when reading failed part-way, so the list may name files that are incomplete;
    // the earlier returns leave it unchanged.
    if (names)
        *names = entries;
    return result;
}

} // namespace archive
