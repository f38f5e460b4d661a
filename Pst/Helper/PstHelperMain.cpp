// MaerlunePstHelper <file> <archive name>: reads one PST file with libpst and writes its
// folders and messages as frames (PstFrames.h) to its standard output. The import runs it as
// a child process, so that a fault of the library in a damaged file ends this program only.
//
// Exit status: 0 when the file was read to its end, 3 when it cannot be read at all, 2 on
// wrong arguments or when the frames cannot be written.

#include "PstConverter.h"
#include "PstFrames.h"

#include <QCoreApplication>
#include <QStringList>

#include <cerrno>
#include <unistd.h>

namespace {

int g_frames = -1;

bool writeAll(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(g_frames, data, size_t(left));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // The frames get standard output to themselves: whatever else writes to it (a logger's
    // console, the library's own messages) goes to standard error.
    g_frames = ::dup(STDOUT_FILENO);
    if (g_frames < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        return 2;
    }
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        return 2;
    }
    PstConverter converter(arguments.at(1), arguments.at(2));
    converter.setTextsOnly(true);
    bool written = true;
    QObject::connect(&converter, &PstConverter::newMailbox, [&](QSharedPointer<Kestrune::Mail::Mailbox> mailbox) {
        written = written && writeAll(PstFrames::folderFrame(mailbox->fullName()));
        if (!written) {
            converter.stop();
        }
    });
    QObject::connect(&converter, &PstConverter::newMessageText, [&](const QByteArray& text, const QString& folder) {
        written = written && writeAll(PstFrames::messageFrame(folder, text));
        if (!written) {
            converter.stop();
        }
    });
    if (!converter.convert()) {
        return 3;
    }
    return written ? 0 : 2;
}
