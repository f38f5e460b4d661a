/*
 * Runs the save, folder and open dialogs and keeps the folder they start in. Each dialog opens in
 * the folder given by the caller or, if that is empty, in the remembered one. An accepted choice
 * updates the remembered folder through saveLastFileDialogDirectoryPath, while a cancelled dialog
 * returns an empty result and leaves it alone. The functions block until the dialog closes.
 */
#include "FileDialogs.h"

#include "Application/Settings/GuiApplicationSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

namespace {

QString captionOrDefault(const QString& caption)
{
    return caption.isEmpty() ? QStringLiteral("Maerlune") : caption;
}

QString dirOrRemembered(const QString& dir)
{
    return dir.isEmpty() ? lastFileDialogDirectoryPath() : dir;
}

} // namespace

QString lastFileDialogDirectoryPathKey()
{
    return QStringLiteral("General/LastFileDialogDirectoryPath");
}

QString lastFileDialogDirectoryPath()
{
    return GuiApplicationSettings::instance()->value(lastFileDialogDirectoryPathKey(), QDir::homePath()).toString();
}

void saveLastFileDialogDirectoryPath(const QString& path)
{
    // dir() is the folder part of the path: "/a/b/c.txt" gives "/a/b", and "/a/b/" also gives
    // "/a/b", whereas "/a/b" gives "/a". A caller that wants a folder itself remembered has to
    // pass it with a trailing slash.
    const QDir folder = QFileInfo(path).dir();
    // Hidden and system entries count as content, so a folder holding nothing but a dot file is
    // still remembered.
    const bool usable
        = folder.exists() && !folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    GuiApplicationSettings* store = GuiApplicationSettings::instance();
    store->setValue(lastFileDialogDirectoryPathKey(), usable ? folder.absolutePath() : QDir::homePath());
    store->sync();
}

QString getSaveFileName(QWidget* parent, const QString& caption, const QString& fileName, const QString& dir)
{
    QFileDialog dialog(parent, captionOrDefault(caption), dirOrRemembered(dir));
    dialog.setModal(true);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.selectFile(fileName);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setOption(QFileDialog::HideNameFilterDetails, false);
    QStringList filters;
    const QMimeDatabase mimes;
    // The filters come from the proposed name, so a name ending in .pdf offers the PDF filter
    // first. The catch-all entry is added last and is the only one when no type matches.
    for (const QMimeType& type : mimes.mimeTypesForFileName(fileName))
        filters.append(type.filterString());
    filters.append(QFileDialog::tr("Any files (*)"));
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    saveLastFileDialogDirectoryPath(chosen);
    return chosen;
}

QString getSaveDirectory(QWidget* parent, const QString& caption, const QString& dir)
{
    QFileDialog dialog(parent, captionOrDefault(caption), dirOrRemembered(dir));
    dialog.setModal(true);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setOption(QFileDialog::HideNameFilterDetails, false);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    // The slash makes saveLastFileDialogDirectoryPath remember the chosen folder and not its
    // parent; callers can also append a file name directly.
    const QString chosen = dialog.selectedFiles().constFirst() + QLatin1Char('/');
    saveLastFileDialogDirectoryPath(chosen);
    return chosen;
}

QStringList execFileDialog(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter, QFileDialog::FileMode mode)
{
    QFileDialog dialog(parent, captionOrDefault(caption), dirOrRemembered(dir), filter);
    dialog.setFileMode(mode);
    dialog.setViewMode(QFileDialog::Detail);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    const QStringList chosen = dialog.selectedFiles();
    // With several files selected, the first one decides which folder is remembered. The list is
    // known not to be empty here.
    saveLastFileDialogDirectoryPath(chosen.constFirst());
    return chosen;
}

QStringList getSelectedFiles(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return execFileDialog(parent, caption, dir, filter, QFileDialog::ExistingFiles);
}

QString getSelectedFile(QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    // value(0) yields an empty string for the empty list of a cancelled dialog, where first()
    // would need an element to exist.
    return execFileDialog(parent, caption, dir, filter, QFileDialog::ExistingFile).value(0);
}
