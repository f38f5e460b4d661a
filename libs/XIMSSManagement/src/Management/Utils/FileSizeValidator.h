#pragma once

#include <QObject>
#include <QString>

/// A one-shot check that the folder of a target file exists and that its
/// volume has room for a file of the given size. Network paths ("//...") are
/// not checked for space.
class FileSizeValidator : public QObject
{
    Q_OBJECT

public:
    enum Error { NoError = 0, EmptyPath = 1, NegativeSize = 2, InvalidPath = 3, NoSpace = 4 };

    FileSizeValidator(const QString& path, qint64 size);

    /// True when the file fits; a size equal to the free space does not.
    /// A passing validation leaves the last error in place.
    bool validate();
    int error() const;
    /// The error's text, untranslated; a null string for an unknown value.
    QString errorText() const;
    /// The error's text translated in the context "FileSizeValidator".
    QString localeErrorText() const;

private:
    QString m_path;
    qint64 m_size = 0;
    int m_error = NoError;
};
