#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <variant>

class MailReaderWidget;
class QWidget;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Opens a message saved as an .eml file in a read-only reader window: the mail
/// page's "open e-mail file" command and the command line option "eml" lead here.
///
/// A file that is missing, is not a message ("message/rfc822" by name and content),
/// cannot be read or is empty is refused with a warning titled "Open eml file
/// error"; no window opens then. The texts are the mail page's (context "MailWidget").
class EmlFileOpener
{
public:
    struct Refusal
    {
        QString text;
    };

    /// The bytes of the message file at @p path, or the reason it is refused.
    [[nodiscard]] static std::variant<QByteArray, Refusal> read(const QString& path);

    /// Opens @p path in a new reader window of @p agent, shown, read-only and
    /// without parent; warns with @p parent as the box's parent on a refusal. An
    /// empty path does nothing. Returns the window, or null.
    static MailReaderWidget* open(const QString& path, Kestrune::Environment::XIMSSAgent* agent, QWidget* parent);
    /// The same for the current account.
    static MailReaderWidget* open(const QString& path, QWidget* parent);

    static QString warningTitle();
};
