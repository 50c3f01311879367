/*
 * Reads a whole file into memory under a byte limit and reports a refusal as an Exception that
 * names the path. A path starting with a colon goes to the Qt reader, any other to the local
 * reader built for the platform. Outside Windows that reader opens first and then asks the open
 * descriptor what it is, so the file checked is the file read. On Windows the path is checked and
 * then handed to the Qt reader.
 */
#include "platform/FileRead.h"

#include "raster/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#if !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

std::string Unreadable(const std::string& what, const QString& path, const std::string& why) {
    return what + " cannot be read from " + path.toStdString() + ": " + why;
}

std::string TooLarge(const std::string& what, const QString& path, qint64 limit) {
    return what + " in " + path.toStdString() + " is larger than the " + std::to_string(limit) +
           " bytes allowed";
}

#if !defined(_WIN32)
// Closes the descriptor on every way out of the reader, throws included. Copying is deleted
// because two owners would close the same number twice.
class TFileDescriptor {
public:
    explicit TFileDescriptor(int fd) : fd_(fd) {}
    TFileDescriptor(const TFileDescriptor&) = delete;
    TFileDescriptor& operator=(const TFileDescriptor&) = delete;
    ~TFileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int Get() const { return fd_; }

private:
    int fd_;
};
#endif

// Through Qt: for the program's own resources, and for files where the checks below are made
// beforehand.
QByteArray ReadThroughQt(const QString& path, qint64 limit, const std::string& what) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw Exception(Unreadable(what, path, file.errorString().toStdString()));
    }
    // One byte more than allowed is asked for, so that too long a file shows: with a limit of 100,
    // a file of 100 bytes passes, while a longer one gives 101 and is refused.
    QByteArray bytes = file.read(limit + 1);
    if (bytes.size() > limit) {
        throw Exception(TooLarge(what, path, limit));
    }
    return bytes;
}

#if defined(_WIN32)
// Windows has no FIFOs or devices among files; the checks are made on the path right before it
// is opened.
QByteArray ReadLocalFile(const QString& path, qint64 limit, const std::string& what) {
    const QFileInfo info(path);
    // Links are looked for first, because exists() and isFile() follow a link and answer for its
    // target.
    if (info.isSymLink() || info.isShortcut() || info.isJunction()) {
        throw Exception(Unreadable(what, path, "it is a symbolic link"));
    }
    if (!info.exists()) {
        throw Exception(Unreadable(what, path, std::strerror(ENOENT)));
    }
    if (!info.isFile()) {
        throw Exception(Unreadable(what, path, "it is not a regular file"));
    }
    return ReadThroughQt(path, limit, what);
}
#else
QByteArray ReadLocalFile(const QString& path, qint64 limit, const std::string& what) {
    const QByteArray native = QFile::encodeName(path);
    // Not blocking: opening a FIFO for reading would otherwise wait for a writer.
    const TFileDescriptor file(
        ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) {
        // Copied at once, since building the message may change errno. ELOOP is what O_NOFOLLOW
        // gives when the path ends in a link.
        const int error = errno;
        throw Exception(what + " cannot be read from " + path.toStdString() + ": " +
                        (error == ELOOP ? std::string("it is a symbolic link")
                                        : std::string(std::strerror(error))));
    }
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) {
        throw Exception(what + " cannot be read from " + path.toStdString() + ": " +
                        std::strerror(errno));
    }
    // Opening a folder or a device for reading can succeed too, so the type is tested before the
    // first byte is read.
    if (!S_ISREG(status.st_mode)) {
        throw Exception(what + " cannot be read from " + path.toStdString() +
                        ": it is not a regular file");
    }
    QByteArray bytes;
    char chunk[64 * 1024];
    while (true) {
        const ssize_t got = ::read(file.Get(), chunk, sizeof chunk);
        if (got < 0) {
            // A signal came before any byte was read; nothing is lost and the read is tried again.
            if (errno == EINTR) {
                continue;
            }
            throw Exception(what + " cannot be read from " + path.toStdString() + ": " +
                            std::strerror(errno));
        }
        if (got == 0) {
            return bytes;
        }
        // Tested before the chunk is added, so the result never grows past the limit. The count is
        // of bytes really read, so a file that grows meanwhile is still refused.
        if (bytes.size() + got > limit) {
            throw Exception(TooLarge(what, path, limit));
        }
        bytes.append(chunk, static_cast<qsizetype>(got));
    }
}
#endif

} // namespace

QByteArray ReadCappedFile(const QString& path, qint64 limit, const std::string& what) {
    if (path.startsWith(QLatin1Char(':'))) {
        return ReadThroughQt(path, limit, what);
    }
    return ReadLocalFile(path, limit, what);
}
