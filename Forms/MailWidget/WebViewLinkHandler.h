#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>

#include <functional>

class QWidget;
namespace Kestrune::Environment {
class XIMSSAgent;
}

/// Acts on a link clicked in a message or in the composer's view. Links come from
/// received mail, so only what is safe opens without a question:
/// - "http:"/"https:" go to the program's URL handlers, else the browser;
/// - "mailto:" opens a composer (no or several recipients) or the contact card of
///   the one recipient. Its "attachment" item is ignored: a mail must not make the
///   composer attach the reader's local files;
/// - "tel:"/"callto:" start an audio call after confirmation (through the call
///   starter the main window sets);
/// - "file:", "data:", "javascript:" and "vbscript:" are refused;
/// - any other scheme opens only after the user agreed to it.
/// Built on the stack for one click.
class WebViewLinkHandler
{
public:
    using CallStarter = std::function<void(const QString& number, QWidget* parent)>;
    using Confirmation = std::function<bool(const QUrl& url, QWidget* parent)>;

    explicit WebViewLinkHandler(Kestrune::Environment::XIMSSAgent* agent);

    void handle(const QUrl& url, QWidget* widget);

    /// What starts an audio call with the calls page's confirmation; set by the main window.
    static void setCallStarter(CallStarter starter);
    /// Asks whether a link of an unknown scheme may open; a question box by default.
    static void setConfirmation(Confirmation confirmation);
    /// Whether @p url is refused outright.
    static bool isRefused(const QUrl& url);

private:
    void openMailto(const QString& link, QWidget* widget);

    Kestrune::Environment::XIMSSAgent* _agent = nullptr;
};
