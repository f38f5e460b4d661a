#pragma once

// One entry of the links page of a chat's information panel: the links of one message.

#include "ChatV2/Message.h"

#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

class QFrame;
class QLabel;

/// The links of @p message: a tile with the first link's site letter, the site's host name,
/// the message text when it says more than its links (two lines at most), and one clickable
/// line per link, each opened through the application's link handlers with the construction
/// parent as the widget. A line under the entry separates it from the next one.
class LinkWidget : public QWidget
{
    Q_OBJECT

public:
    LinkWidget(const ChatV2::Message& message, QWidget* parent);

    /// The links of @p message's link text objects, in the message's order.
    static QStringList linksOf(const ChatV2::Message& message);
    /// A link without its scheme and a leading "www.", cut at its first "/".
    static QString hostText(const QString& link);
    /// Whether the body says more than its text objects (they cut out, as UTF-8 byte ranges).
    static bool hasDescription(const ChatV2::Message& message);
    /// Whether a link of a message is opened: the web, file transfer, mail and chat addresses.
    static bool isOpenableLink(const QUrl& url);

    QString title() const;
    QString description() const;
    /// The link lines, in order.
    QList<QLabel*> linkLines() const { return m_links; }
    bool drawBorder() const { return m_drawBorder; }
    void setDrawBorder(bool draw);

private:
    void openLink(const QString& link);

    QPointer<QWidget> m_opener;
    QFrame* m_column = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
    QList<QLabel*> m_links;
    bool m_drawBorder = true;
};
