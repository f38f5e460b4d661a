/*
 * Decides whether a file may run code, asks the user if so, and hands it to the desktop. open()
 * chains the steps: mayRunCode() picks the files that need a question, askToRun() puts it, and
 * openUnasked() does the opening and reports a failure. No state is kept between calls, so a
 * caller using the last two directly has to make the mayRunCode() check itself.
 */
#include "Forms/UtilityClasses/DownloadedFileOpener.h"

#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Utils/FileSystemUtils.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>

namespace DownloadedFileOpener {

namespace {

// There is no QObject class here to supply a translation context, so it is named explicitly;
// renaming it detaches the existing translations.
QString tr(const char* text)
{
    return QCoreApplication::translate("DownloadedFileOpener", text);
}

} // namespace

bool mayRunCode(const QString& path)
{
    // By name and by content: either may be what the desktop goes by.
    static const char* const programTypes[] = { "application/x-executable", "application/x-sharedlib",
        "application/x-pie-executable", "application/x-shellscript", "application/x-desktop",
        "application/x-ms-dos-executable", "application/x-msdownload", "application/x-msi", "application/x-ms-shortcut",
        "application/x-bat", "application/x-perl", "text/x-python", "text/x-python3", "application/x-ruby",
        "application/java-archive", "application/x-java-jnlp-file", "application/vnd.debian.binary-package",
        "application/x-rpm", "application/vnd.appimage", "application/x-iso9660-appimage", "application/vnd.flatpak",
        "application/vnd.flatpak.ref", "application/x-executable-script", "application/javascript",
        "application/x-powershell" };
    const QMimeDatabase mimes;
    for (const QMimeType& type : { mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension),
             mimes.mimeTypeForFile(path, QMimeDatabase::MatchContent) }) {
        // inherits() also matches a type's ancestors, so subtypes of a listed type need no entry.
        for (const char* program : programTypes)
            if (type.inherits(QLatin1String(program)))
                return true;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray head = file.read(64);
        // The ELF literal is split because \x takes every hex digit after it, and E is one. A text
        // starting "MZ" matches too, which costs only a question.
        if (head.startsWith("#!")
            || head.startsWith("\x7f"
                               "ELF")
            || head.startsWith("MZ") || head.trimmed().startsWith("[Desktop Entry]"))
            return true;
    }
    // Also decides for a file that could not be read above.
    return QFileInfo(path).isExecutable();
}

bool askToRun(const QString& path, const QString& title, QWidget* parent)
{
    // Any answer but Yes counts as a refusal.
    return StyledMessageBox::question(parent, title,
               tr("\"%1\" is a program or a launcher and may run on this computer. Open it anyway?")
                   .arg(QFileInfo(path).fileName()),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

bool openUnasked(const QString& path, QWidget* parent)
{
    if (AppUtils::FileSystem::osOpenFile(path)) {
        return true;
    }
    StyledMessageBox::critical(parent, tr("Error"), tr("Couldn't open file '%1'.").arg(QFileInfo(path).fileName()));
    return false;
}

Outcome open(const QString& path, const QString& title, QWidget* parent)
{
    if (mayRunCode(path) && !askToRun(path, title, parent)) {
        return Outcome::Declined;
    }
    return openUnasked(path, parent) ? Outcome::Opened : Outcome::Failed;
}

} // namespace DownloadedFileOpener
