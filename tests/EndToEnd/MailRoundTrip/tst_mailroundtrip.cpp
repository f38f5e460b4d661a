// A mail round trip through the windows a person uses, against the loopback server over
// TLS: the sign-in dialog, the main window's mail page, the reader window and the composer.
// Alice signs in, opens INBOX, reads bob's message, replies with a file and an inline
// picture and sends; the reply reaches her Sent folder and bob's INBOX on the server. The
// same with the server gone while she presses Send, and back afterwards.

#include "../../Forms/MailWidget/Writer/WriterTestSupport.h"
#include "../../Support/WindowWaits.h"
#include "../Support/WindowWalkSupport.h"

#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/ModulePages/MainSidebar.h"
#include "MailReaderWidget.h"
#include "MailViewForm/MailViewForm.h"
#include "MailWidget.h"
#include "MailWriter/MailWriterWidget.h"
#include "RichTextEdit/RichTextEdit.h"
#include "RichTextEdit/Ui_RichTextEdit.h"
#include "Storage/StorageManager.h"
#include "Ui_MailReaderWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Folders/BaseMailboxItem.h"
#include "Forms/UtilityClasses/AttachmentsContainerWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Mail/MailTableModel.h"
#include "Mail/MailboxItemModel.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/PopupMenu.h>
#include <LibUi/ToolbarButton.h>

#include <QtCore/QDeadlineTimer>
#include <QtCore/QSettings>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtSql/QSqlQuery>
#include <QtTest>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTableView>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QTreeView>

using Kestrune::Environment::XIMSSAgent;
using Kestrune::Mail::Mailbox;

namespace {

/// Generous: the machine that runs the suite may be busy with other builds.
constexpr int Patience = 60000;

QByteArray fromBob(const QString& subject, const QString& messageId, const QString& text)
{
    return QStringLiteral("From: Bob Example <bob@example.test>\r\nTo: Alice Example <alice@example.test>\r\n"
                          "Subject: %1\r\nMessage-ID: %2\r\nDate: %3\r\nMIME-Version: 1.0\r\n"
                          "Content-Type: text/plain; charset=utf-8\r\n\r\n%4\r\n")
        .arg(subject, messageId, QDateTime::currentDateTimeUtc().toString(Qt::RFC2822Date), text)
        .toUtf8();
}

QList<QWidget*> visibleTopLevels(const char* className)
{
    QList<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits(className) && window->isVisible()) {
            found << window;
        }
    }
    return found;
}

} // namespace

class tst_MailRoundTrip : public QObject
{
    Q_OBJECT

private:
    AgentTest::Server m_server;
    QTemporaryDir m_dir;
    QSharedPointer<QSettings> m_settings;
    QPointer<XIMSSAgent> m_alice;
    MailManager* m_manager = nullptr;
    MailWidget* m_page = nullptr;
    int m_serial = 0;

    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(m_server.server.port()); }

    QList<QByteArray> bobInbox() const
    {
        QList<QByteArray> raws;
        if (const auto inbox = m_server.server.mailbox(QStringLiteral("bob"), QStringLiteral("INBOX"))) {
            for (const auto& message : inbox->messages) {
                raws << message.raw;
            }
        }
        return raws;
    }

    int serverCount(const QString& login, const QString& folder, const QByteArray& part) const
    {
        int count = 0;
        if (const auto mailbox = m_server.server.mailbox(login, folder)) {
            for (const auto& message : mailbox->messages) {
                count += message.raw.contains(part) ? 1 : 0;
            }
        }
        return count;
    }

    /// The messageSubmit requests the server received, as XML.
    QList<XimssTest::XmlElement> submits() const
    {
        QList<XimssTest::XmlElement> found;
        for (const auto& request : m_server.server.requests()) {
            for (const auto& element : request.ximssRequests()) {
                if (element.name() == QLatin1String("messageSubmit")) {
                    found << element;
                }
            }
        }
        return found;
    }

    /// "Subject|ObjectState" of alice's local rows in @p folder.
    QStringList localRows(const QString& folder) const
    {
        QStringList found;
        QSqlQuery query(m_manager->getDbEngine());
        query.prepare(QStringLiteral("SELECT Subject, ObjectState FROM Mails WHERE Mailbox = ? ORDER BY IID"));
        query.addBindValue(folder);
        query.exec();
        while (query.next()) {
            found << query.value(0).toString() + QLatin1Char('|') + query.value(1).toString();
        }
        return found;
    }

    /// "Command" of every journal row of alice's mail.
    QStringList journal() const
    {
        QStringList found;
        QSqlQuery query(m_manager->getDbEngine());
        query.exec(QStringLiteral("SELECT Command FROM Mails_OfflineChanges ORDER BY ID"));
        while (query.next()) {
            found << query.value(0).toString();
        }
        return found;
    }

    bool isLoaded(const QString& name) const
    {
        const auto folder = m_manager->getMailbox(name);
        return folder && folder->getState() == Mailbox::Loaded;
    }

    /// Clicks @p folder in the page's folder tree.
    bool clickFolder(const QString& folder)
    {
        auto* tree = child<QTreeView>(m_page, "treeViewFolders");
        const QModelIndexList found = tree->model()->match(tree->model()->index(0, 0),
            BaseMailboxItemModel::FullNameRole, folder, 1, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) {
            return false;
        }
        tree->scrollTo(found.first());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(found.first()).center());
        return m_page->selectedItem() && m_page->selectedItem()->fullName() == folder;
    }

    /// The row of the page's list showing @p subject, or an invalid index.
    QModelIndex rowOf(const QString& subject) const
    {
        MailTableModel* model = m_page->emailModel();
        if (!model) {
            return {};
        }
        for (int row = 0; row < model->rowCount(); ++row) {
            const auto email = model->fetchEmail(model->index(row, 0));
            if (email && email->getSubject() == subject) {
                return model->index(row, 0);
            }
        }
        return {};
    }

    /// Delivers a message of bob to alice's INBOX and waits until her list shows it.
    bool deliverToAlice(const QString& subject, const QString& text)
    {
        m_server.server.deliverMessage(QStringLiteral("alice"),
            fromBob(subject, QStringLiteral("<rt%1@example.test>").arg(++m_serial), text), {}, QStringLiteral("INBOX"));
        if (MaerluneTest::waitFor([&]() { return rowOf(subject).isValid(); }, Patience)) {
            return true;
        }
        QStringList shown;
        for (int row = 0; m_page->emailModel() && row < m_page->emailModel()->rowCount(); ++row) {
            const auto email = m_page->emailModel()->fetchEmail(m_page->emailModel()->index(row, 0));
            shown << (email ? email->getSubject() : QStringLiteral("-"));
        }
        qWarning() << "the list shows" << shown << localRows(QStringLiteral("INBOX")) << "in"
                   << (m_page->selectedItem() ? m_page->selectedItem()->fullName() : QString());
        return false;
    }

    /// Opens the message with @p subject from INBOX in the reader window by a double click.
    QPointer<MailReaderWidget> openInReader(const QString& subject)
    {
        if (!clickFolder(QStringLiteral("INBOX"))) {
            qWarning() << "INBOX not in the folder tree";
            return nullptr;
        }
        if (!MaerluneTest::waitFor([&]() { return rowOf(subject).isValid(); }, Patience)) {
            qWarning() << "the list does not show" << subject;
            return nullptr;
        }
        // The page shows its messages in the list or in the table, as its layout says.
        QAbstractItemView* view = child<QListView>(m_page, "listViewEmails");
        if (!view->isVisible()) {
            view = child<QTableView>(m_page, "tableViewEmails");
        }
        QPointer<MailReaderWidget> reader;
        const auto opened = [&]() {
            for (QWidget* window : visibleTopLevels("MailReaderWidget")) {
                auto* candidate = static_cast<MailReaderWidget*>(window);
                if (candidate->email() && candidate->email()->getSubject() == subject) {
                    reader = candidate;
                }
            }
            return !reader.isNull();
        };
        // A refresh of the list can move the row under the pointer between the two clicks;
        // as a person would, double-click the row again where it stands now.
        QDeadlineTimer deadline(MaerluneTest::scaledTimeout(Patience));
        while (!reader && !deadline.hasExpired()) {
            QModelIndex row = rowOf(subject);
            // The list view shows one column of the model, the subject: its rows live there.
            if (auto* list = qobject_cast<QListView*>(view)) {
                row = row.siblingAtColumn(list->modelColumn());
            }
            if (!row.isValid()) {
                // The list is refreshing: wait until the row is back.
                static_cast<void>(
                    MaerluneTest::waitFor([&]() { return rowOf(subject).isValid(); }, int(deadline.remainingTime())));
                continue;
            }
            view->scrollTo(row);
            const QPoint at = view->visualRect(row).center();
            // A double click is preceded by a click, as the platform delivers it.
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
            static_cast<void>(MaerluneTest::waitFor(opened, 5000)); // the loop checks again
        }
        return reader;
    }

    /// Replies from the reader, attaches a file through the Attach button and inserts a
    /// picture through the editor's image button; returns the composer ready to send.
    QPointer<MailWriterWidget> replyWithFileAndPicture(MailReaderWidget* reader)
    {
        const QList<MailWriterWidget*> before = MailWriterWidget::openWidgets();
        QTest::mouseClick(reader->form()->toolButtonReply, Qt::LeftButton);
        QPointer<MailWriterWidget> writer;
        static_cast<void>(MaerluneTest::waitFor(
            [&]() {
                for (MailWriterWidget* open : MailWriterWidget::openWidgets()) {
                    if (!before.contains(open) && open->isVisible()) {
                        writer = open;
                    }
                }
                return !writer.isNull();
            },
            Patience));
        if (!writer) {
            qWarning() << "Reply opened no composer";
            return nullptr;
        }

        const QString file = m_dir.filePath(QStringLiteral("agenda.txt"));
        {
            QFile out(file);
            out.open(QIODevice::WriteOnly);
            out.write("1. Budget\n2. Hiring\n");
        }
        {
            FileDialogAnswer pick(file);
            // The attachment button's menu: a file from the computer.
            for (QAction* source : writer->form().toolButtonAttachments->menu()->actions()) {
                if (source->text() == QLatin1String("Local Computer"))
                    source->trigger();
            }
            if (!pick.answered) {
                qWarning() << "Attach opened no file dialog";
                return nullptr;
            }
        }

        const QString picture = m_dir.filePath(QStringLiteral("chart.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(picture);
        {
            FileDialogAnswer pick(picture);
            writer->form().richTextEdit->form().insertIMGbtn->click();
            if (!pick.answered) {
                qWarning() << "the image button opened no file dialog";
                return nullptr;
            }
        }
        // Both uploads finish, the picture lands in the text.
        const bool ready = MaerluneTest::waitFor(
            [&]() {
                AttachmentsContainerWidget* strip = writer->attachmentsContainer();
                return !strip->isLoading() && strip->pendingUploads().isEmpty() && strip->hasAttachments()
                    && strip->hasInlineAttachments() && writer->getBody().contains(QStringLiteral("<img"));
            },
            Patience);
        if (!ready) {
            qWarning() << "the uploads did not finish:" << writer->getBody();
            return nullptr;
        }
        return writer;
    }

    void checkSubmittedReply(const QByteArray& raw, const QString& subject)
    {
        QVERIFY2(raw.contains("Subject: Re: " + subject.toUtf8()), raw.left(600).constData());
        QVERIFY(raw.contains("To: Bob Example <bob@example.test>") || raw.contains("To: bob@example.test"));
        QCOMPARE(WriterTest::mimeTree(raw),
            QStringLiteral("multipart/mixed[multipart/alternative[text/plain,multipart/related[text/html,image/png]],"
                           "text/plain]"));
        // The file travels under its name; the picture is a part the text refers to by "cid:".
        QVERIFY(raw.contains("agenda.txt"));
        const int cid = raw.indexOf("src=\"cid:");
        QVERIFY2(cid > 0, raw.constData());
        const QByteArray contentId = raw.mid(cid + 9, raw.indexOf('"', cid + 9) - cid - 9);
        QVERIFY(raw.contains("Content-ID: <" + contentId + ">"));
        // No link back to the session's upload leaks into the sent text.
        QVERIFY(!raw.contains("/Session/"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        StorageManager::registerPlugin();
        MailManager::registerPlugin();
        ThemeManager::registerResources();
        ThemeManager* themes = ThemeManager::instance();
        const auto schemes = themes->themes();
        for (int i = 0; i < schemes.size(); ++i) {
            if (schemes.at(i).name() == QLatin1String("Light")) {
                themes->setCurrentTheme(i);
            }
        }
        qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
        ThemePalette::applyCurrentThemeToKit();
        m_settings = QSharedPointer<QSettings>::create(m_dir.filePath(QStringLiteral("gui.ini")), QSettings::IniFormat);
        GuiApplicationSettings::instance()->installApplicationSettings(m_settings);

        QVERIFY(m_server.start(true));
        m_server.server.withState([](XimssTest::ServerState& state) {
            for (const auto& pref : { qMakePair(QStringLiteral("SentBox"), QStringLiteral("Sent")),
                     qMakePair(QStringLiteral("DraftsBox"), QStringLiteral("Drafts")),
                     qMakePair(QStringLiteral("TrashBox"), QStringLiteral("Trash")),
                     qMakePair(QStringLiteral("JunkBox"), QStringLiteral("Junk")) }) {
                state.defaultPrefs.insert(pref.first, XimssTest::XmlElement(pref.first).setText(pref.second));
            }
        });
        m_server.server.deliverMessage(QStringLiteral("alice"),
            fromBob(QStringLiteral("Budget"), QStringLiteral("<budget@example.test>"),
                QStringLiteral("Can we go over the budget on Monday?")),
            {}, QStringLiteral("INBOX"));
        // The program's own accounts folder, as a first start finds it: empty.
        QVERIFY(AgentManager::instance()->init(m_dir.filePath(QStringLiteral("data")), true));
    }

    void cleanupTestCase()
    {
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (qobject_cast<MailReaderWidget*>(window) || qobject_cast<MailWriterWidget*>(window)) {
                windows << window;
            }
        }
        for (const QPointer<QWidget>& window : qAsConst(windows)) {
            delete window.data();
        }
    }

    void signInAndOpenTheMailPage()
    {
        AuthorizationForm form;
        form.show();
        AuthFormLogin* login = form.loginPage();
        auto* hostBox = child<SavingComboBox>(login, "cbHost");
        hostBox->lineEdit()->clear();
        QTest::keyClicks(hostBox->lineEdit(), host());
        auto* userBox = child<SavingComboBox>(login, "cbUserName");
        userBox->lineEdit()->clear();
        QTest::keyClicks(userBox->lineEdit(), QStringLiteral("alice"));
        auto* password = child<QLineEdit>(login, "lineEditUnderlined");
        QTest::keyClicks(password, QStringLiteral("alice-password"));
        QTest::mouseClick(child<QAbstractButton>(login, "btnLogIn"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(form.result(), int(QDialog::Accepted), Patience);

        m_alice = AgentManager::instance()->getCurrentAgent();
        QVERIFY(m_alice);
        QCOMPARE(AgentManager::instance()->getCurrentAgentPeer(), QStringLiteral("alice@example.test"));
        m_manager = MailManager::of(m_alice);
        QVERIFY(m_manager);
        // The mail service keeps its own database in the accounts folder.
        QVERIFY(m_manager->getDbEngine().isOpen());

        CoreForm* window = CoreForm::instance();
        window->show();
        QVERIFY(MaerluneTest::waitForWindowExposed(window));
        QAbstractButton* mails = window->sidebar()->buttonBy(MainSidebar::WidgetType::Mails);
        QVERIFY(mails && mails->isVisible());
        QTest::mouseClick(mails, Qt::LeftButton);
        m_page = window->getMailWidget();
        QVERIFY(m_page);
        QTRY_COMPARE_WITH_TIMEOUT(window->stackedWidget()->currentWidget(), static_cast<QWidget*>(m_page), Patience);
        QTRY_VERIFY_WITH_TIMEOUT(isLoaded(QStringLiteral("INBOX")) && isLoaded(QStringLiteral("Sent")), Patience);
    }

    void readReplyWithFileAndPictureAndSend()
    {
        QVERIFY(m_page);
        QPointer<MailReaderWidget> reader = openInReader(QStringLiteral("Budget"));
        QVERIFY(reader);
        // The reader shows the message as bob wrote it.
        QCOMPARE(child<QLabel>(reader, "title")->text(), QStringLiteral("Budget"));
        QTRY_VERIFY_WITH_TIMEOUT(
            reader->emailView()->mainFrameHtml().contains(QStringLiteral("budget on Monday")), Patience);

        QPointer<MailWriterWidget> writer = replyWithFileAndPicture(reader);
        QVERIFY(writer);
        QCOMPARE(writer->subject(), QStringLiteral("Re: Budget"));
        QCOMPARE(writer->to(), QStringList { QStringLiteral("Bob Example <bob@example.test>") });
        QVERIFY2(writer->getBody().contains(QStringLiteral("budget on Monday")), qPrintable(writer->getBody()));

        QTest::mouseClick(writer->form().toolButtonSend, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(writer.isNull(), Patience);

        // One submission, kept in Sent, reaching bob with the text, the file and the picture.
        QTRY_COMPARE_WITH_TIMEOUT(serverCount("bob", "INBOX", "Subject: Re: Budget"), 1, Patience);
        QCOMPARE(submits().size(), 1);
        QCOMPARE(submits().first().attribute(QStringLiteral("targetMailbox")), QStringLiteral("Sent"));
        for (const QByteArray& raw : bobInbox()) {
            if (raw.contains("Subject: Re: Budget")) {
                checkSubmittedReply(raw, QStringLiteral("Budget"));
            }
        }
        QTRY_COMPARE_WITH_TIMEOUT(serverCount("alice", "Sent", "Subject: Re: Budget"), 1, Patience);
        QTRY_COMPARE_WITH_TIMEOUT(journal(), QStringList(), Patience);
        QCOMPARE(localRows(QStringLiteral("Sent")).filter(QStringLiteral("Re: Budget|")).size(), 1);

        // Alice sees it in her Sent folder.
        QVERIFY(clickFolder(QStringLiteral("Sent")));
        QTRY_VERIFY_WITH_TIMEOUT(rowOf(QStringLiteral("Re: Budget")).isValid(), Patience);
        delete reader.data();
    }

    void sendWhileTheServerIsGoneGoesOutOnceItIsBack()
    {
        QVERIFY(m_page);
        QVERIFY(clickFolder(QStringLiteral("INBOX")));
        QVERIFY(deliverToAlice(QStringLiteral("Agenda"), QStringLiteral("Here is the agenda for Thursday.")));
        QPointer<MailReaderWidget> reader = openInReader(QStringLiteral("Agenda"));
        QVERIFY(reader);
        QPointer<MailWriterWidget> writer = replyWithFileAndPicture(reader);
        QVERIFY(writer);
        m_server.server.clearRequests();

        // The connection is cut: the server stops listening and drops every open connection.
        const quint16 port = m_server.server.port();
        m_server.server.close();
        QTest::mouseClick(writer->form().toolButtonSend, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(writer.isNull(), Patience);

        // The account stays signed in while its server is away.
        QVERIFY(m_alice);
        QCOMPARE(MailManager::of(m_alice), m_manager);
        // The reply waits in Sent, new, with its send queued in the journal.
        const QStringList waiting = localRows(QStringLiteral("Sent")).filter(QStringLiteral("Re: Agenda|"));
        QCOMPARE(waiting.size(), 1);
        // The send is queued once; the Answered mark of the replied message waits beside it.
        QTRY_COMPARE_WITH_TIMEOUT(journal().count(QStringLiteral("send")), 1, Patience);
        QCOMPARE(serverCount("bob", "INBOX", "Subject: Re: Agenda"), 0);

        // The server comes back on the same address; the account reconnects, opens Sent
        // again and the queued send goes out, once.
        QVERIFY(m_server.server.listenTls(AgentTest::Server::certificates().serverCertificate(),
            AgentTest::Server::certificates().serverKey(), port));
        QTRY_COMPARE_WITH_TIMEOUT(serverCount("bob", "INBOX", "Subject: Re: Agenda"), 1, 2 * Patience);
        QTRY_COMPARE_WITH_TIMEOUT(journal(), QStringList(), Patience);
        QTRY_COMPARE_WITH_TIMEOUT(serverCount("alice", "Sent", "Subject: Re: Agenda"), 1, Patience);
        for (const QByteArray& raw : bobInbox()) {
            if (raw.contains("Subject: Re: Agenda")) {
                checkSubmittedReply(raw, QStringLiteral("Agenda"));
            }
        }
        // One submission after the restore: the journal row that drove it is gone, so
        // nothing is left to send it a second time.
        QCOMPARE(submits().size(), 1);
        QCOMPARE(serverCount("bob", "INBOX", "Subject: Re: Budget"), 1);
        delete reader.data();
    }
};

QTEST_MAIN(tst_MailRoundTrip)
#include "tst_mailroundtrip.moc"
