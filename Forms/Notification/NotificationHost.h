#pragma once

#include <QtCore/QSharedPointer>
#include <QtCore/QString>

namespace Kestrune::Environment {
class XIMSSAgent;
}
namespace Kestrune::Mail {
class EMail;
}

/// What the cards ask of the main window when the user acts on them: bring a module page
/// forward or open a mail. The main window registers itself with setInstance(); without a
/// host the cards still end, and nothing else happens.
class NotificationHost
{
public:
    virtual ~NotificationHost();

    virtual void activateCoreWindow() = 0;
    virtual void activateMail() = 0;
    virtual void activateTalk() = 0;
    virtual void activateChatV2() = 0;
    /// Whether the talk page is the active, visible window and shows the dialog with @p peer.
    virtual bool isTalkDialogShown(const QString& peer) const = 0;
    /// Selects the existing dialog with @p peer on the talk page.
    virtual void activateDialog(const QString& peer) = 0;
    /// Shows @p email of @p agent's account in a reader window of its own.
    virtual void openEmail(Kestrune::Environment::XIMSSAgent* agent, QSharedPointer<Kestrune::Mail::EMail> email) = 0;

    static NotificationHost* instance();
    static void setInstance(NotificationHost* host);
};
