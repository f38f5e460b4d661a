// A language switch with a message open in the mail page's reader: the message shown speaks the
// new language at once, as a message opened after the switch does: the recipients' headings, the
// header's date, the summary and field labels of an invitation in the body, the notice block's
// texts. The body is not loaded again (its scroll position stays) and nothing is fetched again.

#include "../../Support/MailTestSupport.h"
#include "../../Support/WindowWaits.h"
#include "../MainWindow/MainWindowTestSupport.h"

#include "BaseEmailNotifyBlock.h"
#include "Forms/CalendarWidget/MaerluneSdk/EventTextFactories.h"
#include "MailViewForm/LimitedParticipantFrame.h"
#include "MailViewForm/MailViewForm.h"
#include "MailWidget.h"

#include "Mail/MailTableModel.h"
#include "Utils/LanguageManager.h"

#include <LibUi/AbstractButton.h>

#include <QLabel>
#include <QScopeGuard>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebView>

using namespace MailTest;

namespace {

/// What one language shows: the compact frame's headings, a word of the date's month, the
/// invitation's day and its field label, the read request's question.
struct Shown
{
    QString language;
    QLocale::Language locale;
    QStringList headings;
    QString month;
    QString day;
    QString attendees;
    QString question;
};

const Shown English { QStringLiteral("English"), QLocale::English, { QStringLiteral("To:"), QStringLiteral("CC:") },
    QStringLiteral("Jun"), QStringLiteral("Monday, 22 January"), QStringLiteral("Attendees:"),
    QStringLiteral("Send a confirmation?") };
const Shown German { QStringLiteral("German"), QLocale::German, { QStringLiteral("An:"), QStringLiteral("Cc:") },
    QStringLiteral("Juni"), QStringLiteral("Montag, 22 Januar"), QStringLiteral("Teilnehmer:"),
    QString::fromUtf8("Bestätigung senden?") };
const Shown Russian { QStringLiteral("Russian"), QLocale::Russian,
    { QString::fromUtf8("Кому:"), QString::fromUtf8("Копия:") }, QString::fromUtf8("июн"),
    QString::fromUtf8("Понедельник, 22 января"), QString::fromUtf8("Участники:"),
    QString::fromUtf8("Отправить подтверждение?") };

QByteArray plainMessage()
{
    return QByteArrayLiteral("From: Bob Builder <bob@example.test>\r\nTo: Alice Example <alice@example.test>\r\n"
                             "Cc: Carol <carol@example.test>\r\nSubject: Quarterly report\r\n"
                             "Message-ID: <report@example.test>\r\nDate: Tue, 02 Jun 2026 15:45:00 +0000\r\n"
                             "Disposition-Notification-To: bob@example.test\r\n\r\n")
        + QByteArray("Figures attached.\r\n").repeated(200);
}

QByteArray invitation()
{
    return QByteArrayLiteral(
        "From: Bob Builder <bob@example.test>\r\nTo: Alice Example <alice@example.test>\r\n"
        "Subject: Design review\r\nMessage-ID: <review@example.test>\r\nDate: Wed, 03 Jun 2026 08:00:00 +0000\r\n"
        "MIME-Version: 1.0\r\nContent-Type: text/calendar; charset=utf-8; method=REQUEST\r\n\r\n"
        "<iCalendar><vCalendar method=\"REQUEST\" version=\"2.0\"><vevent><uid>review@example.test</uid>"
        "<dtstamp>20240101T080000Z</dtstamp><dtstart>20240122T120000Z</dtstart><dtend>20240122T130000Z</dtend>"
        "<summary>Design review</summary><organizer CN=\"Bob Builder\">MAILTO:bob@example.test</organizer>"
        "<attendee CN=\"Alice Example\" PARTSTAT=\"NEEDS-ACTION\">MAILTO:alice@example.test</attendee>"
        "<location>Room Aster</location></vevent></vCalendar></iCalendar>\r\n");
}

QStringList headings(const MailViewForm& reader)
{
    QStringList found;
    auto* frame = reader.findChild<LimitedParticipantFrame*>(QStringLiteral("frameLimitedParticipant"));
    for (QLabel* label : frame->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The headings are the frame's plain labels; the participants and the spoiler are its own kinds.
        if (label->metaObject() == &QLabel::staticMetaObject && label->isVisibleTo(&reader)
            && !label->geometry().isEmpty())
            found << label->text();
    }
    return found;
}

QString dateShown(const MailViewForm& reader)
{
    return reader.findChild<QLabel*>(QStringLiteral("lblDateTime"))->text();
}

QString bodyText(const MailViewForm& reader)
{
    return reader.findChild<QWebView*>(QStringLiteral("emailView"))->page()->mainFrame()->toPlainText();
}

QString questionShown(const MailViewForm& reader)
{
    auto* block = reader.findChild<BaseEmailNotifyBlock*>(QStringLiteral("ReadRequestNotifyBlock"));
    return block ? block->text() : QString();
}

} // namespace

class tst_ReaderLanguage : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindowTest::Environment> m_env;
    std::unique_ptr<Fixture> m_fixture;
    const QString m_english = QLocale::languageToString(QLocale::English);

    bool deliver(const QByteArray& raw, const QDateTime& date)
    {
        Fixture& f = *m_fixture;
        const int uid = f.server.server.deliverMessage(QStringLiteral("alice"), raw, {}, QStringLiteral("INBOX"), date);
        return uid > 0 && MaerluneTest::waitFor([&f, uid] {
            return !MailDbProvider(f.manager->getDbEngine()).selectByUid(QStringLiteral("INBOX"), uid).isNull();
        });
    }

    /// Shows the row of @p subject in @p page's reader and waits for its body.
    static bool open(MailWidget& page, const QString& subject)
    {
        MailTableModel* model = nullptr;
        int row = -1;
        const bool listed = MaerluneTest::waitFor([&] {
            model = page.emailModel();
            for (int i = 0; model && i < model->rowCount(); ++i) {
                const auto email = model->fetchEmail(model->index(i, 0));
                if (email && email->getSubject() == subject) {
                    row = i;
                    return true;
                }
            }
            return false;
        });
        if (!listed)
            return false;
        page.emailSelectionModel()->setCurrentIndex(model->index(row, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Current | QItemSelectionModel::Rows);
        auto* reader = page.findChild<MailViewForm*>(QStringLiteral("widgetEmailContent"));
        return reader && MaerluneTest::waitFor([reader, subject] {
            return reader->email() && reader->email()->getSubject() == subject && !reader->bodyHtml().isEmpty()
                && !bodyText(*reader).isEmpty();
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<QSharedPointer<Kestrune::Mail::EMail>>();
        m_env = std::make_unique<MainWindowTest::Environment>();
        m_fixture = std::make_unique<Fixture>();
        m_fixture->arrival = Arrival::Synced;
        // The invitation's summary in the body, as the program registers it.
        EventTextFactory::registerOnce();
    }

    void init()
    {
        m_env->reset();
        QVERIFY(m_fixture->start(Account::Current));
        QVERIFY(deliver(plainMessage(), QDateTime(QDate(2026, 6, 2), QTime(15, 45), Qt::UTC)));
        QVERIFY(deliver(invitation(), QDateTime(QDate(2026, 6, 3), QTime(8, 0), Qt::UTC)));
    }

    void cleanup()
    {
        LanguageManager::instance().setCurrentLanguage(m_english);
        m_fixture->stop();
    }

    // Given a message and then an invitation shown in the reader, each switch of the language
    // changes what the reader shows to what that language shows, without reloading the body.
    void theShownMessageFollowsEachSwitch()
    {
        auto page = std::make_unique<MailWidget>();
        page->resize(1400, 800);
        page->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(page.get()));
        auto* reader = page->findChild<MailViewForm*>(QStringLiteral("widgetEmailContent"));
        const QString shots = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");

        for (const QString& subject : { QStringLiteral("Quarterly report"), QStringLiteral("Design review") }) {
            LanguageManager::instance().setCurrentLanguage(m_english);
            QVERIFY2(open(*page, subject), qPrintable(subject));
            reader = page->findChild<MailViewForm*>(QStringLiteral("widgetEmailContent"));
            QVERIFY(reader);
            const bool isInvitation = subject == QLatin1String("Design review");
            const QDateTime date = reader->email()->dateTime();
            auto* view = reader->findChild<QWebView*>(QStringLiteral("emailView"));
            QWebFrame* frame = view->page()->mainFrame();
            // The long plain body is scrolled down a way; a reload would put it back at the top.
            if (!isInvitation) {
                QTRY_VERIFY(frame->scrollBarMaximum(Qt::Vertical) > 100);
                frame->setScrollPosition(QPoint(0, 100));
                QCOMPARE(frame->scrollPosition().y(), 100);
                // And the reader has chosen its text: the choice outlasts the switches.
                view->triggerPageAction(QWebPage::SelectAll);
                QVERIFY(view->selectedText().contains(QStringLiteral("Figures attached.")));
            }
            const QString selected = view->selectedText();
            QSignalSpy reloaded(view, &QWebView::loadStarted);
            const int reads = m_fixture->requestCount(QStringLiteral("folderRead"), reader->email()->uid());

            int step = 0;
            for (const Shown& shown : { English, German, Russian, English }) {
                ++step;
                LanguageManager::instance().setCurrentLanguage(shown.language);
                QCOMPARE(LanguageManager::instance().currentLanguage(), shown.language);
                const QLocale locale(shown.locale);
                const QString expectedDate = locale.toString(date, QStringLiteral("HH:mm, dd MMM yyyy"));
                QVERIFY2(
                    expectedDate.contains(shown.month, Qt::CaseInsensitive) || isInvitation, qPrintable(expectedDate));
                if (isInvitation) {
                    QTRY_VERIFY2(bodyText(*reader).contains(shown.day), qPrintable(bodyText(*reader)));
                    QVERIFY2(bodyText(*reader).contains(shown.attendees), qPrintable(bodyText(*reader)));
                    QTRY_COMPARE(headings(*reader), QStringList { shown.headings.first() });
                } else {
                    QTRY_COMPARE(headings(*reader), shown.headings);
                    QTRY_COMPARE(questionShown(*reader), shown.question);
                    QCOMPARE(frame->scrollPosition().y(), 100);
                }
                QTRY_COMPARE(dateShown(*reader), expectedDate);
                if (!shots.isEmpty()) {
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                    QVERIFY(reader->grab().save(
                        QStringLiteral("%1/reader-%2-%3-%4.png")
                            .arg(shots, isInvitation ? QStringLiteral("invitation") : QStringLiteral("message"))
                            .arg(step)
                            .arg(shown.language.toLower())));
                }
            }
            if (!isInvitation)
                QCOMPARE(view->selectedText(), selected);
            // The body was made again in place: never loaded anew, nor read from the server.
            QCOMPARE(reloaded.count(), 0);
            QCOMPARE(m_fixture->requestCount(QStringLiteral("folderRead"), reader->email()->uid()), reads);
        }
    }
};

QTEST_MAIN(tst_ReaderLanguage)
#include "tst_readerlanguage.moc"
