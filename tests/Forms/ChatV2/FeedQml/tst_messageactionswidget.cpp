// The selection bar: which buttons a selection and the chat's capabilities allow, and what
// the buttons report.

#include "../ChatModelsTestSupport.h"
#include "Forms/ChatV2/MessageItemModel.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/SelectionBar/MessageActionsWidget.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/SelectionBar/Ui_MessageActionsWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include <QSignalSpy>
#include <QtTest/QtTest>

using namespace ChatModelsTest;

class MessageActionsWidgetTest : public QObject
{
    Q_OBJECT

    const QString Bob = QStringLiteral("bob@example.test");

    static QString shown(const MessageActionsWidget& bar)
    {
        QStringList names;
        const Ui_MessageActionsWidget& ui = bar.ui();
        for (QWidget* button : { static_cast<QWidget*>(ui.btnDelete), static_cast<QWidget*>(ui.btnCancel),
                 static_cast<QWidget*>(ui.btnReply), static_cast<QWidget*>(ui.btnForward) }) {
            if (!button->isHidden()) {
                names << button->objectName();
            }
        }
        return names.join(QLatin1Char(' '));
    }

private Q_SLOTS:
    void buttonsByRule()
    {
        Account account;
        ChatItem& chat = account.add(ChatModelsTest::chat(Bob));
        for (qint64 id = 1; id <= 3; ++id) {
            chat.messageModel()->createItem(message(Bob, id, Bob));
        }
        ChatV2::Message gone = message(Bob, 4, Bob);
        gone.deleted = true;
        chat.messageModel()->createItem(gone);
        const Capabilities all = chat.capabilities();
        QVERIFY(all.canSendMessage() && all.canForwardMessages() && all.canDeleteMessage());

        MessageActionsWidget bar;
        QCOMPARE(bar.ui().btnCancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(shown(bar), QStringLiteral("btnDelete btnCancel btnReply btnForward")); // as the form has them

        bar.setMessages({ chat.message(1) }); // capabilities still all false
        QCOMPARE(shown(bar), QStringLiteral("btnCancel"));
        QCOMPARE(bar.ui().btnCancel->text(), QStringLiteral("1 message(s) selected"));

        bar.setCapabilities(all);
        QCOMPARE(shown(bar), QStringLiteral("btnDelete btnCancel btnReply btnForward"));
        bar.setMessages({ chat.message(1), chat.message(2) });
        QCOMPARE(shown(bar), QStringLiteral("btnDelete btnCancel btnForward"));
        bar.setMessages({ chat.message(1), chat.message(4) });
        QCOMPARE(shown(bar), QStringLiteral("btnDelete btnCancel"));
    }

    void buttonsReportTheSelectionInItsOrder()
    {
        Account account;
        ChatItem& chat = account.add(ChatModelsTest::chat(Bob));
        for (qint64 id = 1; id <= 3; ++id) {
            chat.messageModel()->createItem(message(Bob, id, Bob));
        }
        MessageActionsWidget bar;
        bar.setCapabilities(chat.capabilities());
        bar.setMessages({ chat.message(3), chat.message(1) });
        QSignalSpy forward(&bar, &MessageActionsWidget::forwardMessages);
        QSignalSpy remove(&bar, &MessageActionsWidget::deleteMessages);
        QSignalSpy clear(&bar, &MessageActionsWidget::clear);
        QSignalSpy reply(&bar, &MessageActionsWidget::replyToMessage);
        bar.ui().btnForward->click();
        bar.ui().btnDelete->click();
        bar.ui().btnCancel->click();
        QCOMPARE(forward.first().first().value<ChatV2::MessageIds>(), (ChatV2::MessageIds { 3, 1 }));
        QCOMPARE(remove.first().first().value<ChatV2::MessageIds>(), (ChatV2::MessageIds { 3, 1 }));
        QCOMPARE(clear.count(), 1);
        bar.setMessages({ chat.message(2) });
        bar.ui().btnReply->click();
        QCOMPARE(reply.first().first().toLongLong(), 2);
    }
};

QTEST_MAIN(MessageActionsWidgetTest)
#include "tst_messageactionswidget.moc"
