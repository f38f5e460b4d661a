#pragma once

#include <QObject>
#include <QString>

/// A one-shot check of a path chosen for saving a file: its file name must be
/// non-empty, not reserved, and already safe (sanitising would not change it).
/// Build it for one path, validate() once, then read error() and its text.
class PathValidator : public QObject
{
    Q_OBJECT

public:
    enum Error { NoError = 0, EmptyPath = 1, ReservedName = 2, IllegalSymbols = 3 };

    explicit PathValidator(const QString& path);

    /// True when the path passes. A passing validation leaves the last error in place.
    bool validate();
    int error() const;
    /// The error's text, untranslated; a null string for an unknown value.
    QString errorText() const;
    /// The error's text translated in the context "PathValidator".
    QString localeErrorText() const;
    /// The path with its file name made safe (AppUtils::FileSystem::sanitizeAsFilename).
    QString sanitizedPath() const;

private:
    QString m_path;
    int m_error = NoError;
};
