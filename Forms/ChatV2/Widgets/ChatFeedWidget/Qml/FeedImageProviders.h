#pragma once

// The pictures a QML feed asks of the application: user avatars ("image://avatar/<address>"),
// file-type tiles ("image://icons/<file name>") and message status icons
// ("image://messagestatus/?&status=<n>&selected=<true|false>"). Each provider answers on the
// GUI thread and returns pixmaps of device pixel ratio 1.

#include "Forms/ChatV2/MessageStatus.h"

#include <QHash>
#include <QPointer>
#include <QQuickImageProvider>
#include <QSize>

class ChatGlobalContext;

class AvatarProvider : public QQuickImageProvider
{
public:
    /// @p context may be destroyed before the provider: then a generated avatar without a name.
    explicit AvatarProvider(const ChatGlobalContext& context);
    /// Without a context (no account yet): generated avatars without names.
    explicit AvatarProvider(const ChatGlobalContext* context);

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    QPointer<const ChatGlobalContext> m_context;
};

class FileExtentionProvider : public QQuickImageProvider
{
public:
    FileExtentionProvider();

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;
};

class MessageStatusProvider : public QQuickImageProvider
{
public:
    MessageStatusProvider();

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

    /// The status and the selected flag an id names (status 0 when absent or not a number;
    /// selected only for the exact text "true").
    static std::pair<int, bool> parseId(const QString& id);

    /// The status icon: transparent for None, else the status's template recoloured in the theme
    /// colour ("txt-alt", "accent" for Read, "fg-selected" when selected) and rendered to fit
    /// @p size at the screen's device pixel ratio. (The chat list's status icon, with other size
    /// rules, is ImageHelpers::MessageStatusIndicator.)
    static QPixmap indicator(MessageStatus::Value status, bool selected, const QSize& size);
};
