/*
 * Drives two small dialogs, one that asks for a link and one that picks the addresses a message is
 * redirected to, with the keys and clicks of a user. Each test creates its own dialog on the
 * stack, works on the child widgets reached through form(), and reads the outcome from the
 * accepted signal, the dialog result or the getters. Tests that ask for the focus widget first
 * wait until the window is active, because Qt reports one only then. The dialogs are opened with
 * show() and not exec(), so no nested event loop holds up the test.
 */
#include "../../../Support/WindowWaits.h"
#include "Forms/MailWidget/MailRedirectSelectorDialog.h"
#include "RichTextEdit/InsertLinkWidget.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/PeerListSelectorWidget.h"
#include "Types/Mail/Address.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

class TestComposerDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Insert stays disabled while there is no link, and the link field has the focus from the
    // start, so typing can begin at once.
    void freshLinkFormWaitsForALink()
    {
        InsertLinkWidget form;
        form.show();
        QVERIFY(MaerluneTest::waitForWindowActive(&form));
        QVERIFY(!form.form().toolButtonInsert->isEnabled());
        QCOMPARE(QApplication::focusWidget(), form.form().lineEditLink);
        QCOMPARE(form.form().lineEditLink->objectName(), QStringLiteral("boxedInput"));
    }

    // A host name without a scheme is enough, but a field of blanks counts as empty. The refused
    // script rows show that a scheme is still recognised in mixed case, with a blank before the
    // colon or with a tab inside the word.
    void typedLinks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("insertable");
        QTest::newRow("blanks") << "   " << false;
        QTest::newRow("host name") << "example.com" << true;
        QTest::newRow("web address") << "  https://example.com/a?b=1&c=2  " << true;
        QTest::newRow("mail address") << "mailto:bob@example.com" << true;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("script, mixed case and blanks") << " JavaScript :alert(1)" << false;
        QTest::newRow("script with a tab") << "java\tscript:alert(1)" << false;
        QTest::newRow("vbscript") << "vbscript:msgbox" << false;
        QTest::newRow("data") << "data:text/html,<script>x</script>" << false;
        QTest::newRow("local file") << "file:///etc/passwd" << false;
    }

    void typedLinks()
    {
        QFETCH(QString, typed);
        QFETCH(bool, insertable);
        InsertLinkWidget form;
        QSignalSpy accepted(&form, &InsertLinkWidget::accepted);
        // The events go straight to the field, so the form needs neither a visible window nor the
        // focus here.
        QTest::keyClicks(form.form().lineEditLink, typed);
        QCOMPARE(form.form().toolButtonInsert->isEnabled(), insertable);
        // Return is pressed for refused links as well, since the key must not accept what the
        // disabled button would not.
        QTest::keyClick(form.form().lineEditLink, Qt::Key_Return);
        QCOMPARE(accepted.size(), insertable ? 1 : 0);
        if (insertable) {
            // Only the outer blanks go: the web address typed with two blanks at either end comes
            // back without them, its query unchanged.
            QCOMPARE(form.link(), typed.trimmed());
            QCOMPARE(form.displayText(), QString()); // the editor then gets an empty text
        }
    }

    void displayTextKeepsItsBlanksAndLinkHtmlEscapes()
    {
        InsertLinkWidget form;
        form.setDisplayText(QStringLiteral(" <b>me</b> "));
        QCOMPARE(form.displayText(), QStringLiteral(" <b>me</b> "));
        // Link and text are both escaped; a bare quote in the link would end the href attribute
        // early.
        QCOMPARE(InsertLinkWidget::linkHtml(QStringLiteral("https://e.com/?a=1&b=\"2\""), form.displayText()),
            QStringLiteral("<a href=\"https://e.com/?a=1&amp;b=&quot;2&quot;\"> &lt;b&gt;me&lt;/b&gt; </a>"));
        // With no display text the escaped link serves as the text too, so the anchor is never
        // empty.
        QCOMPARE(InsertLinkWidget::linkHtml(QStringLiteral("https://e.com/<x>"), QString()),
            QStringLiteral("<a href=\"https://e.com/&lt;x&gt;\">https://e.com/&lt;x&gt;</a>"));
        // The function is static and can be called without a form, so it refuses a script link by
        // itself and returns no HTML at all.
        QCOMPARE(InsertLinkWidget::linkHtml(QStringLiteral("javascript:alert(1)"), QStringLiteral("x")), QString());
    }

    // Return in the text field depends on the link: while that is missing, the key only moves the
    // focus to the link field, and once it is there, the key accepts and closes the form.
    void returnInTheTextField()
    {
        InsertLinkWidget form;
        form.show();
        QVERIFY(MaerluneTest::waitForWindowActive(&form));
        QSignalSpy accepted(&form, &InsertLinkWidget::accepted);
        form.form().lineEditDisplayText->setFocus();
        QTest::keyClicks(form.form().lineEditDisplayText, QStringLiteral("text"));
        QTest::keyClick(form.form().lineEditDisplayText, Qt::Key_Return);
        QCOMPARE(accepted.size(), 0);
        QCOMPARE(QApplication::focusWidget(), form.form().lineEditLink);

        QTest::keyClicks(form.form().lineEditLink, QStringLiteral("example.com"));
        // The key is sent to the text field although the focus is in the link field, so the same
        // handler is tried again, now with a link.
        QTest::keyClick(form.form().lineEditDisplayText, Qt::Key_Return);
        QCOMPARE(accepted.size(), 1);
        QVERIFY(!form.isVisible());
    }

    void cancelClosesWithoutAccepting()
    {
        InsertLinkWidget form;
        form.show();
        QSignalSpy accepted(&form, &InsertLinkWidget::accepted);
        // A valid link is typed first, so that accepting would be possible and the missing signal
        // is due to Cancel.
        QTest::keyClicks(form.form().lineEditLink, QStringLiteral("example.com"));
        QTest::mouseClick(form.form().toolButtonCancel, Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(accepted.size(), 0);
    }

    void redirectDialogForm()
    {
        MailRedirectSelectorDialog dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Redirect Email"));
        // Qt 5 gives dialogs a context help button by default, so the hint has to be cleared for
        // this to hold.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QCOMPARE(dialog.form().label->text(), QStringLiteral("Select contacts"));
        QCOMPARE(dialog.form().toolButtonOk->text(), QStringLiteral("Ok"));
        QCOMPARE(dialog.form().toolButtonOk->size(), QSize(85, 28));
        QCOMPARE(dialog.form().contactSelector->minimumWidth(), 350);
        QVERIFY(dialog.form().contactSelector->findChild<QWidget*>(QStringLiteral("boxedInput")));
    }

    void redirectDialogReturnsBareAddresses()
    {
        MailRedirectSelectorDialog dialog;
        // One address has a display name and one has none; the list returned holds the bare
        // address for both, so "Carol" must not appear in it.
        dialog.form().contactSelector->addAddresses(
            { Kestrune::Mail::Address::create(QStringLiteral("carol@example.test"), QStringLiteral("Carol")),
                Kestrune::Mail::Address::create(QStringLiteral("dan@example.test")) });
        dialog.show();
        QTest::mouseClick(dialog.form().toolButtonOk, Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // In the selector's order, which is its own.
        QStringList addresses = dialog.getEmailsList();
        addresses.sort();
        // The outer parentheses keep the comma between the braces from splitting the macro's
        // arguments.
        QCOMPARE(addresses, (QStringList { QStringLiteral("carol@example.test"), QStringLiteral("dan@example.test") }));
    }

    void redirectDialogOkWithoutAddressesAndWaysToCancel_data()
    {
        // The number selects a branch of the switch in the test; 3 falls to its default branch.
        QTest::addColumn<int>("way");
        QTest::newRow("ok, nothing chosen") << 0;
        QTest::newRow("cancel") << 1;
        QTest::newRow("escape") << 2;
        QTest::newRow("close") << 3;
    }

    // Ok with nothing chosen still closes as accepted, so a caller must look at the list as well
    // and cannot take Accepted as a sign that there is an address. Escape and closing the window
    // count as a rejection, like Cancel.
    void redirectDialogOkWithoutAddressesAndWaysToCancel()
    {
        QFETCH(int, way);
        MailRedirectSelectorDialog dialog;
        dialog.show();
        QVERIFY(MaerluneTest::waitForWindowExposed(&dialog));
        switch (way) {
        case 0:
            QTest::mouseClick(dialog.form().toolButtonOk, Qt::LeftButton);
            break;
        case 1:
            QTest::mouseClick(dialog.form().toolButtonCancel, Qt::LeftButton);
            break;
        case 2:
            QTest::keyClick(&dialog, Qt::Key_Escape);
            break;
        default:
            dialog.close();
        }
        QCOMPARE(dialog.result(), way == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(dialog.getEmailsList(), QStringList());
    }
};

QTEST_MAIN(TestComposerDialogs)
#include "tst_composerdialogs.moc"
