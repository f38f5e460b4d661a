#pragma once

// What the composer's tests share: the server's data, the open composer, message boxes
// answered as they come, and the events the server stores.

#include "Forms/CalendarWidget/EventComposer/EventComposerDialog.h"

#include <XimssTestServer/XimssTestServer.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace ComposerTest {

/// One stored event of the fixture (iCalendar XML, escaped for a JSON string).
inline QString vevent(const QString& uid, const QString& summary, const QString& start, const QString& end,
    const QString& more = QString())
{
    return QStringLiteral(
        "<iCalendar xmlns=\\\"urn:ietf:params:xml:ns:xcal\\\"><vCalendar version=\\\"2.0\\\" method=\\\"PUBLISH\\\">"
        "<vevent organizer=\\\"yes\\\"><uid>%1</uid><dtstamp>20300101T080000Z</dtstamp>"
        "<dtstart>%3</dtstart><dtend>%4</dtend><summary>%2</summary>%5</vevent></vCalendar></iCalendar>")
        .arg(uid, summary, start, end, more);
}

/// The visible composer, or null.
inline EventComposerDialog* openComposer()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<EventComposerDialog*>(widget); found && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

/// The stored iCalendar texts of @p login's @p calendar.
inline QStringList storedEvents(const XimssTest::XimssTestServer& server, const QString& login, const QString& calendar)
{
    QStringList texts;
    if (const auto mailbox = server.mailbox(login, calendar)) {
        for (const auto& message : mailbox->messages) {
            const int body = message.raw.indexOf("\r\n\r\n");
            texts << QString::fromUtf8(message.raw.mid(body + 4));
        }
    }
    return texts;
}

/// The text of the first element @p name in @p xml.
inline QString element(const QString& xml, const QString& name)
{
    const QRegularExpression pattern(QStringLiteral("<%1(?:\\s[^>]*)?>([^<]*)</%1>").arg(name));
    return pattern.match(xml).captured(1);
}

/// The stored event whose summary is @p summary, or an empty text.
inline QString storedEvent(
    const XimssTest::XimssTestServer& server, const QString& login, const QString& calendar, const QString& summary)
{
    for (const QString& text : storedEvents(server, login, calendar)) {
        if (element(text, QStringLiteral("summary")) == summary) {
            return text;
        }
    }
    return QString();
}

/// Answers every message box that comes with the button of that text (Escape when there is
/// none), and keeps the texts it saw.
class BoxAnswers
{
public:
    explicit BoxAnswers(QStringList buttons)
        : m_buttons(std::move(buttons))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || m_answered.contains(box)) {
                return;
            }
            m_answered << box;
            texts << box->windowTitle() + QStringLiteral(": ") + box->text();
            const QString wanted = m_buttons.value(texts.size() - 1, m_buttons.value(m_buttons.size() - 1));
            for (QAbstractButton* candidate : box->buttons()) {
                if (candidate->text().remove(QLatin1Char('&')) == wanted) {
                    candidate->click();
                    return;
                }
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        m_timer.start();
    }

    QStringList texts;

private:
    QStringList m_buttons;
    QList<QPointer<QMessageBox>> m_answered;
    QTimer m_timer;
};

} // namespace ComposerTest
