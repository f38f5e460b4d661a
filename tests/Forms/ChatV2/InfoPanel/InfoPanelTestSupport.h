/*
 * Builds the JSON state that the loopback test server is loaded from, and supplies helpers that
 * drive the panel from outside and record what it hands on. A test loads the fixture first, then
 * works on real widgets and compares the result with the server's state or its request list. The
 * menu helper has to exist before the call that opens a menu, because it answers from a timer
 * inside the menu's own event loop. The composer helper has to live as long as the clicks it
 * records, since it registers itself on construction and withdraws on destruction.
 */
#pragma once

// What the information panel tests share: a fixture of groups (Team with 45 members, pending
// invitations, 120 files, pictures and voice messages; groups where alice is a plain member,
// an admin, alone), answering the panel's modal menus, and the composers' payloads caught.

#include "../Bridge/BridgeTestSupport.h"
#include "../Creation/CreationTestSupport.h"

#include "SDK/ComposeSdk.h"

#include <LibUi/PopupMenu.h>
#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace InfoPanelTest {

using BridgeTest::user;

// Gives "m01" for 1 and "m41" for 41. The padding makes the order by text equal to the order by
// number; without it "m10" would come before "m2".
inline QString member(int n)
{
    return QStringLiteral("m%1").arg(n, 2, 10, QLatin1Char('0'));
}

inline QByteArray png(int width, int height)
{
    return BridgeTest::stripes(width, height);
}

/// The fixture: Team has alice (owner), dave (admin), bob, carol and m01..m41; p1 and p2 are
/// invited by alice. Its messages: 120 text files, then 3 pictures, then 2 voice messages.
inline QByteArray fixture(bool conferences = true)
{
    QJsonArray accounts;
    // The password is derived from the login, so adding a person to the fixture takes a single
    // call and no second table.
    const auto account = [&accounts](const QString& login, const QString& realName) {
        accounts.append(QJsonObject { { QStringLiteral("login"), login },
            { QStringLiteral("password"), QString(login + QStringLiteral("-password")) },
            { QStringLiteral("realName"), realName } });
    };
    account(QStringLiteral("alice"), QStringLiteral("Alice Example"));
    account(QStringLiteral("bob"), QStringLiteral("Bob Example"));
    account(QStringLiteral("carol"), QStringLiteral("Carol Example"));
    account(QStringLiteral("dave"), QStringLiteral("Dave Example"));
    account(QStringLiteral("p1"), QStringLiteral("Pending One"));
    // The real name carries markup, so a view that took names as rich text would show something
    // else than one that draws them as plain text.
    account(QStringLiteral("p2"), QStringLiteral("Pending <b>Two</b>"));
    // The owner is not in this object but under the group's "owner" key. The 45 members are the
    // three here, the 41 added by the loop and alice.
    QJsonObject teamMembers { { "bob", "member" }, { "carol", "member" }, { "dave", "admin" } };
    for (int n = 1; n <= 41; ++n) {
        account(member(n), QStringLiteral("Member %1").arg(n));
        teamMembers.insert(member(n), QStringLiteral("member"));
    }
    QJsonArray messages;
    // Odd numbers come from alice and even ones from bob. Names are padded to three digits, from
    // "file-001.txt" to "file-120.txt", and the content carries the bare number, so a downloaded
    // file can be matched to its message.
    for (int n = 1; n <= 120; ++n) {
        messages.append(QJsonObject { { "from", n % 2 ? "alice" : "bob" }, { "body", QStringLiteral("file %1").arg(n) },
            { "files",
                QJsonArray { QJsonObject { { "name", QStringLiteral("file-%1.txt").arg(n, 3, 10, QLatin1Char('0')) },
                    { "type", "text/plain" }, { "text", QStringLiteral("content %1").arg(n) } } } } });
    }
    for (int n = 1; n <= 3; ++n) {
        messages.append(QJsonObject { { "from", "bob" }, { "body", QStringLiteral("picture %1").arg(n) },
            { "files",
                QJsonArray { QJsonObject { { "name", QStringLiteral("picture-%1.png").arg(n) }, { "type", "image/png" },
                    { "base64", QString::fromLatin1(png(400, 200).toBase64()) } } } } });
    }
    // The attribute marks these as voice messages. The slash and the question mark sit in the file
    // name's suffix, where code that builds a path from the name has to cope with them.
    for (int n = 1; n <= 2; ++n) {
        messages.append(QJsonObject { { "from", "carol" }, { "body", QString() },
            { "files",
                QJsonArray { QJsonObject { { "name", QStringLiteral("voice-%1.o/g?g").arg(n) }, { "type", "audio/ogg" },
                    { "attr", "audioMsg" }, { "text", QStringLiteral("voice %1").arg(n) } } } } });
    }
    // Alice has a different standing in each group: owner in "team" and "solo", member in "bobs",
    // admin in "admins", and absent from "outside". "bobs" counts three members, as its owner is
    // added to the two listed, and "solo" lists none beside its owner.
    const QJsonArray chats {
        QJsonObject { { "users", QJsonArray { "alice", "bob" } },
            { "messages", QJsonArray { QJsonObject { { "from", "bob" }, { "body", "Hello Alice" } } } } },
        QJsonObject { { "group", "team" }, { "subject", "Team" }, { "description", "Line one\nline two" },
            { "owner", "alice" }, { "members", teamMembers },
            { "invitations", QJsonObject { { "p1", "alice" }, { "p2", "alice" } } }, { "messages", messages } },
        QJsonObject { { "group", "bobs" }, { "subject", "Bob's" }, { "owner", "bob" },
            { "members", QJsonObject { { "alice", "member" }, { "carol", "member" } } },
            { "invitations", QJsonObject { { "p1", "bob" } } }, { "invites", QJsonArray { "bobscode" } } },
        QJsonObject { { "group", "admins" }, { "subject", "Admins" }, { "owner", "bob" },
            { "members", QJsonObject { { "alice", "admin" }, { "carol", "member" } } } },
        QJsonObject { { "group", "solo" }, { "subject", "Solo" }, { "owner", "alice" } },
        QJsonObject { { "group", "outside" }, { "subject", "Outside" }, { "owner", "bob" },
            { "members", QJsonObject { { "carol", "member" } } }, { "invites", QJsonArray { "outsidecode" } } },
    };
    const QJsonObject document {
        { "server",
            QJsonObject { { "domain", "example.test" }, { "messengerTaskName", "messenger" },
                { "chatService",
                    QJsonObject { { "version", "v1.0.5" }, { "conferences", conferences },
                        { "limits",
                            QJsonObject { { "msgEditPeriod", 315360000 }, { "maxChatPhotoSize", 20000 } } } } } } },
        { "accounts", accounts }, { "chats", chats }
    };
    return QJsonDocument(document).toJson();
}

/// Answers the next modal menu: notes its entries and triggers @p choice (closes it when
/// @p choice is empty or missing).
class MenuAnswer : public QObject
{
public:
    // A modal menu blocks its caller, so the answer must come from a timer that fires while the
    // menu's loop runs. Create the object before the call that opens the menu. It serves one menu;
    // a second menu needs a second object.
    explicit MenuAnswer(QString choice)
        : m_choice(std::move(choice))
    {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* menu = qobject_cast<LibUi::PopupMenu*>(widget);
                if (!menu || !menu->isVisible()) {
                    continue;
                }
                // Stopped before anything else, because the triggered action may open a dialog
                // with an event loop of its own, in which a running timer would fire again.
                m_timer.stop();
                ++shown;
                QAction* chosen = nullptr;
                for (QAction* action : menu->actions()) {
                    entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
                    if (!action->isSeparator() && action->text() == m_choice) {
                        chosen = action;
                    }
                }
                // The menu closes before the action runs, so a question asked by the action's
                // handler appears with the menu already gone.
                menu->close();
                if (chosen) {
                    chosen->trigger();
                }
                return;
            }
        });
        m_timer.start();
    }

    // Stays 0 when no menu came up. A test for absence has to let the event loop run for a few
    // ticks of the timer before it reads this.
    int shown = 0;
    QStringList entries;

private:
    QString m_choice;
    QTimer m_timer;
};

/// Catches what is handed to the mail and event composers while it lives.
struct Composers
{
    struct Mail : EmailComposeSdk::Factory
    {
        QList<EmailComposePayload> payloads;
        void compose(EmailComposePayload payload) override { payloads << payload; }
    };
    struct Event : EventComposeSdk::Factory
    {
        QList<EventComposePayload> payloads;
        void compose(EventComposePayload payload) override { payloads << payload; }
    };

    // The two factories are members initialised in their declarations, which happens before this
    // body runs, so both exist when they are registered.
    Composers()
    {
        EmailComposeSdk::Register(mail);
        EventComposeSdk::Register(event);
    }
    ~Composers()
    {
        EmailComposeSdk::Remove(mail);
        EventComposeSdk::Remove(event);
    }

    // Writes one entry as the peer, a bar and the real name, so a test can compare whole lists in
    // order or cut off the part before the bar.
    static QStringList addresses(const Kestrune::Mail::AddressCollection& collection)
    {
        QStringList list;
        for (const Kestrune::Mail::Address& address : collection) {
            list << address.getPeer() + QLatin1Char('|') + address.getRealName();
        }
        return list;
    }

    QSharedPointer<Mail> mail = QSharedPointer<Mail>::create();
    QSharedPointer<Event> event = QSharedPointer<Event>::create();
};

/// The chat commands named in @p events that the server received, in order: the name, a blank and
/// the command's JSON without the chat's name.
inline QStringList commandLog(const XimssTest::XimssTestServer& server, const QStringList& events)
{
    QStringList log;
    for (const auto& request : server.requests()) {
        for (const auto& element : request.ximssRequests()) {
            if (element.name() != QLatin1String("taskSendEvent")) {
                continue;
            }
            const QString event = element.attribute(QStringLiteral("eventName"));
            if (!events.contains(event)) {
                continue;
            }
            // The JSON object keeps its keys sorted, so the compact text does not depend on the
            // order in which the client wrote them. Text that is no JSON object ends up as "{}".
            QJsonObject body = QJsonDocument::fromJson(element.text().toUtf8()).object();
            body.remove(QStringLiteral("chatName"));
            log << event + QLatin1Char(' ') + QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact));
        }
    }
    return log;
}

} // namespace InfoPanelTest
