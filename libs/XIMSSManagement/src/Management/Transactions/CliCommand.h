#pragma once

#include <QString>

/// One command of the server's command-line interface, sent inside a
/// "cliExecute" request. Shared as QSharedPointer<CliCommand>.
class CliCommand
{
public:
    virtual ~CliCommand();

    /// The command word.
    virtual QString name() const = 0;
    /// The parameter text, quoted and escaped as the command needs it.
    virtual QString params() const = 0;

    /// The command line: the word, one blank and the parameters.
    QString toXml() const;

    /// @p value as the content of a quoted string of the command line: every
    /// double quote and backslash preceded by a backslash, so the value cannot
    /// end the quoted string.
    static QString escapeQuoted(const QString& value);
    /// Whether @p value may stand in a quoted string of the command line: it holds no
    /// control character (a line break or tab would end or split the command).
    static bool isQuotable(const QString& value);
};
