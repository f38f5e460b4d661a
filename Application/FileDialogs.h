#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QWidget;

// Every file and folder dialog of the client goes through these functions: they
// share one look (detail view, the product name as the default caption) and start
// in the folder the user chose last in any of them.

/// The settings key of the remembered folder.
QString lastFileDialogDirectoryPathKey();
/// The remembered folder, or the home folder when none is remembered.
QString lastFileDialogDirectoryPath();
/// Remembers the folder holding @p path (the home folder when that folder is
/// empty or missing) and writes the store to disk.
void saveLastFileDialogDirectoryPath(const QString& path);

/// A save dialog proposing @p fileName; the chosen path or an empty string.
QString getSaveFileName(
    QWidget* parent, const QString& caption, const QString& fileName, const QString& dir = QString());
/// A folder dialog; the chosen folder with a trailing "/" or an empty string.
QString getSaveDirectory(QWidget* parent, const QString& caption, const QString& dir = QString());
/// An open dialog in @p mode; the selected paths or an empty list.
QStringList execFileDialog(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter, QFileDialog::FileMode mode);
QStringList getSelectedFiles(
    QWidget* parent, const QString& caption, const QString& dir = QString(), const QString& filter = QString());
QString getSelectedFile(
    QWidget* parent, const QString& caption, const QString& dir = QString(), const QString& filter = QString());
