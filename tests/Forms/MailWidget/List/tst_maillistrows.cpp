/*
 * Feeds messages to the two row forms, the list row and the compact row, and reads the result back
 * from their child widgets by object name: text, style sheet, pixmap, visibility and position.
 * Most tests call setEmail() directly with an option from optionFor(), and the later ones go
 * through the delegates, which paint rows with one shared form. Because that form is reused,
 * several tests set different messages on the same form and check that nothing of the former row
 * remains. The forms are not shown on screen, which decides how visibility and layout have to be
 * queried. Only delegatesPaintRowsOfTheModel() stores messages and uses a real table model.
 */
#include "MailListTestSupport.h"

#include "Forms/MailWidget/MailsCompactItemDelegate.h"
#include "Forms/MailWidget/MailsCompactItemDelegateForm.h"
#include "Forms/MailWidget/MailsListItemDelegate.h"
#include "Forms/MailWidget/MailsListItemDelegateForm.h"

#include "Forms/MailWidget/FileAttachmentLabel.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Mail/MIME.h"

#include <QtGui/QPainter>
#include <QtGui/QStandardItemModel>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLayout>
#include <QtWidgets/QListView>

using namespace MailListTest;
using Kestrune::Mail::MIME;

namespace {

// Builds the option a view would hand to a delegate. The default width equals that of m_view, and
// the rectangle starts at 0,0, so positions within a form and within a painted image agree. A null
// view gets the default palette.
QStyleOptionViewItem optionFor(QWidget* view, bool selected, int width = 321)
{
    QStyleOptionViewItem option;
    option.widget = view;
    option.rect = QRect(0, 0, width, 120);
    option.palette = view ? view->palette() : QPalette();
    option.state = QStyle::State_Enabled;
    if (selected)
        option.state |= QStyle::State_Selected;
    return option;
}

QString labelText(QWidget* form, const char* name)
{
    auto* label = form->findChild<QLabel*>(QLatin1String(name));
    // A missing label gives a text that names it, so a renamed widget shows up in the failed
    // comparison instead of crashing the test.
    return label ? label->text() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
}

bool visible(QWidget* form, const char* name)
{
    auto* widget = form->findChild<QWidget*>(QLatin1String(name));
    // isVisible() would be false for every child, as the form itself is not shown. isHidden()
    // tells whether the child was hidden on its own account.
    return widget && !widget->isHidden();
}

bool hasPixmap(QWidget* form, const char* name)
{
    auto* label = form->findChild<QLabel*>(QLatin1String(name));
    // A label that shows text holds a null pixmap, which is how a placeholder bar is told from
    // real content.
    return label && !label->pixmap(Qt::ReturnByValue).isNull();
}

QString styleOf(QWidget* form, const char* name)
{
    auto* widget = form->findChild<QWidget*>(QLatin1String(name));
    // A missing widget gives an empty style sheet, which a check for an absent style would accept.
    // listRowTexts() therefore compares the label's text first, where a missing label is reported.
    return widget ? widget->styleSheet() : QString();
}

QString colorOf(ColorName role)
{
    // Asks the theme for the colour, so the tests do not depend on fixed colour values.
    return ThemeManager::instance()->colorString(role, false);
}

/// The chips of a list row's attachment line: visible names in order, "+n" chips as "+", hidden ones counted.
QString chipsOf(QWidget* form)
{
    // Writes the layout as one line: file names for visible chips, "[chip]" for a visible chip
    // without a name, "tags" for other widgets and "|" for an item without a widget. One file and
    // a tag give "report-1.pdf tags | hidden=0". The frame is used without a check, so the form
    // must contain it.
    auto* frame = form->findChild<QFrame*>(QStringLiteral("frameAttachmentTags"));
    QStringList parts;
    int hidden = 0;
    for (int i = 0; i < frame->layout()->count(); ++i) {
        QWidget* widget = frame->layout()->itemAt(i)->widget();
        // Spacer items hold no widget. They are written down too, so the result shows where the
        // free space lies in the line.
        if (!widget) {
            parts << QStringLiteral("|");
            continue;
        }
        if (auto* chip = qobject_cast<FileAttachmentLabel*>(widget)) {
            // Hidden chips stay in the layout and are only counted, so their names do not appear
            // in the result.
            if (chip->isHidden())
                ++hidden;
            else
                parts << (chip->fileName().isEmpty() ? QStringLiteral("[chip]") : chip->fileName());
        } else {
            parts << QStringLiteral("tags");
        }
    }
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" hidden=%1").arg(hidden);
}

// Names are numbered from 1 in file order, and the MIME parts stay empty. A count of 0 gives an
// empty list.
EMail::Files files(int count)
{
    EMail::Files list;
    for (int i = 1; i <= count; ++i)
        list << qMakePair(QStringLiteral("report-%1.pdf").arg(i), MIME());
    return list;
}

} // namespace

// The forms are mostly local to a test, so the tests share just the account and the view below.
class tst_MailListRows : public QObject
{
    Q_OBJECT

private:
    Account m_account;
    // Not shown. It supplies the palette and the width that the forms take from the option.
    QWidget m_view;

private Q_SLOTS:
    void initTestCase()
    {
        // Needed by the test that stores messages. A failure here skips the whole class.
        QVERIFY(m_account.start());
        m_view.resize(321, 600);
    }

    // The expected texts hold for both row forms. The italic columns mark placeholders, which
    // stand in for a missing value and must look different from real text.
    void listRowTexts_data()
    {
        QTest::addColumn<QSharedPointer<EMail>>("mail");
        QTest::addColumn<bool>("showSender");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("senderItalic");
        QTest::addColumn<QString>("subject");
        QTest::addColumn<bool>("subjectItalic");
        QTest::addColumn<QString>("date");

        const QDateTime today(QDate::currentDate(), QTime(9, 5));
        // One minute before midnight is often less than a day ago. The row must still show the
        // date, so the choice goes by calendar day and not by hours passed.
        const QDateTime yesterday(QDate::currentDate().addDays(-1), QTime(23, 59));
        QTest::newRow("sender and subject")
            << message(QStringLiteral("Budget"), today) << true << QStringLiteral("Bob Stone") << false
            << QStringLiteral("Budget") << false << QStringLiteral("09:05");
        QTest::newRow("yesterday shows the date")
            << message(QStringLiteral("Budget"), yesterday) << true << QStringLiteral("Bob Stone") << false
            << QStringLiteral("Budget") << false << yesterday.toString(QStringLiteral("dd.MM.yyyy"));

        auto noName = message(QStringLiteral("Plain"), today);
        // With no display name the address itself is shown, and not in italics, as it is real
        // data.
        noName->setFrom(Address(QStringLiteral("bob@example.test"), QString()));
        QTest::newRow("address without name") << noName << true << QStringLiteral("bob@example.test") << false
                                              << QStringLiteral("Plain") << false << QStringLiteral("09:05");

        auto noSender = message(QString(), today);
        // An empty address has neither a name nor an address to fall back on, so the placeholder
        // appears. The empty subject is handled in the same row.
        noSender->setFrom(Address());
        QTest::newRow("no sender, no subject")
            << noSender << true << QStringLiteral("No Sender specified") << true
            << QStringLiteral("No Subject specified") << true << QStringLiteral("09:05");

        // With showSender false the sender label carries the recipient instead, here the one that
        // message() sets by default.
        QTest::newRow("sent folder shows recipients")
            << message(QStringLiteral("Out"), today) << false << QStringLiteral("Me Myself") << false
            << QStringLiteral("Out") << false << QStringLiteral("09:05");
        auto noRecipient = message(QStringLiteral("Draft"), today);
        noRecipient->setTo(AddressCollection());
        QTest::newRow("sent folder without recipients")
            << noRecipient << false << QStringLiteral("No Recipient specified") << true << QStringLiteral("Draft")
            << false << QStringLiteral("09:05");

        // The label must keep the tags as characters. How they are drawn is checked by
        // markupInASubjectIsDrawnLiterally().
        QTest::newRow("markup stays text")
            << message(QStringLiteral("<b>x</b>"), today) << true << QStringLiteral("Bob Stone") << false
            << QStringLiteral("<b>x</b>") << false << QStringLiteral("09:05");
    }

    void listRowTexts()
    {
        QFETCH(QSharedPointer<EMail>, mail);
        QFETCH(bool, showSender);
        QFETCH(QString, sender);
        QFETCH(bool, senderItalic);
        QFETCH(QString, subject);
        QFETCH(bool, subjectItalic);
        QFETCH(QString, date);

        // Both forms run against the same expectations: kind 0 is the list row, kind 1 the compact
        // row.
        for (int kind = 0; kind < 2; ++kind) {
            // Owns whichever form is made, also when a comparison fails and returns early. The
            // typed pointers are kept beside it because setEmail() is not part of QWidget.
            std::unique_ptr<QWidget> form;
            if (kind == 0) {
                auto* list = new MailsListItemDelegateForm;
                form.reset(list);
                list->resize(321, 120);
                list->setEmail(optionFor(&m_view, false), mail, showSender);
            } else {
                auto* compact = new MailsCompactItemDelegateForm;
                form.reset(compact);
                compact->resize(321, 56);
                compact->setEmail(optionFor(&m_view, false), mail, showSender);
            }
            QCOMPARE(labelText(form.get(), "lblSender"), sender);
            QCOMPARE(styleOf(form.get(), "lblSender").contains(QLatin1String("font-style: italic")), senderItalic);
            QCOMPARE(labelText(form.get(), "lblSubject"), subject);
            QCOMPARE(styleOf(form.get(), "lblSubject").contains(QLatin1String("font-style: italic")), subjectItalic);
            QCOMPARE(labelText(form.get(), "lblDateTime"), date);
        }
    }

    // One form goes through unread, deleted, and deleted with selection, so each step must also
    // undo what the step before has set.
    void unreadDeletedAndSelectedLooks()
    {
        MailsListItemDelegateForm form;
        form.resize(321, 120);

        auto unread = message(QStringLiteral("New"));
        // Without the Seen flag the message counts as unread.
        unread->setFlagsString(QString());
        form.setEmail(optionFor(&m_view, false), unread, true);
        QVERIFY(visible(&form, "lblUnread"));
        QVERIFY(styleOf(&form, "lblSender").contains(QLatin1String("font-weight: 500")));
        QVERIFY(styleOf(&form, "lblSubject").contains(QLatin1String("font-weight: 500")));
        // The date keeps the normal weight, so the emphasis is limited to sender and subject.
        QVERIFY(styleOf(&form, "lblDateTime").contains(QLatin1String("font-weight: 400")));

        auto deleted = message(QStringLiteral("Gone"));
        deleted->setFlagsString(QStringLiteral("Seen,Deleted"));
        form.setEmail(optionFor(&m_view, false), deleted, true);
        // The message is read as well as deleted, so the unread mark of the former message must
        // go.
        QVERIFY(!visible(&form, "lblUnread"));
        for (const char* name : { "lblSender", "lblSubject", "lblAnno" }) {
            QVERIFY2(styleOf(&form, name).contains(QLatin1String("text-decoration: line-through")), name);
        }
        QVERIFY(styleOf(&form, "lblSubject")
                    .contains(QStringLiteral("color: %1;").arg(colorOf(ColorName::TxtAltSecondary))));
        QVERIFY(styleOf(&form, "lblSubject").contains(QLatin1String("font-weight: 400")));

        // The same deleted message, now selected: the subject takes the selection's text colour in
        // place of the secondary colour checked above.
        form.setEmail(optionFor(&m_view, true), deleted, true);
        // The background is set on the form itself, while the text colour is set on the single
        // labels.
        QVERIFY(form.styleSheet().contains(QStringLiteral("background-color: %1;").arg(colorOf(ColorName::Accent))));
        QVERIFY(
            styleOf(&form, "lblSubject").contains(QStringLiteral("color: %1;").arg(colorOf(ColorName::FgSelected))));
    }

    // The state column is a plain number that the test casts to ObjectState. 5 and 7 show no state
    // mark, while 0, 3 and 8 do. The names in shown must follow the order of the loop in
    // indicatorsAndState(), as the lists are compared in order.
    void indicatorsAndState_data()
    {
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("shown");

        QTest::newRow("plain, synced") << QStringLiteral("Seen") << 0 << 5 << QStringList();
        QTest::newRow("local store") << QStringLiteral("Seen") << 0 << 7 << QStringList();
        QTest::newRow("flagged, answered, redirected, high")
            << QStringLiteral("Seen,Flagged,Answered,Redirected") << 1 << 5
            << QStringList { "lblFlagFavorite", "lblFlagReplied", "lblFlagForwarded", "lblFlagImportant" };
        QTest::newRow("refused change") << QStringLiteral("Seen") << 0 << 8 << QStringList { "labelState" };
        QTest::newRow("record in error") << QStringLiteral("Seen") << 0 << 0 << QStringList { "labelState" };
        QTest::newRow("waiting for the server") << QStringLiteral("Seen") << 0 << 3 << QStringList { "labelState" };
    }

    void indicatorsAndState()
    {
        QFETCH(QString, flags);
        QFETCH(int, priority);
        QFETCH(int, state);
        QFETCH(QStringList, shown);

        MailsListItemDelegateForm form;
        form.resize(321, 120);
        auto mail = message(QStringLiteral("Flags"));
        mail->setFlagsString(flags);
        mail->setPriority(priority);
        mail->setObjectState(Kestrune::Environment::ObjectState(state));
        form.setEmail(optionFor(&m_view, false), mail, true);
        QStringList actual;
        // All seven indicators are asked for, so one that appears without being expected fails the
        // comparison just like one that is missing.
        for (const char* name : { "lblFlagFavorite", "lblFlagReplied", "lblFlagForwarded", "lblFlagImportant",
                 "lblFlagSheduled", "lblFlagCalendar", "labelState" }) {
            if (visible(&form, name))
                actual << QLatin1String(name);
        }
        QCOMPARE(actual, shown);
    }

    // An empty message pointer stands for a row whose message is not loaded yet. The form is first
    // filled with a message that has a flag, a tag and a file, to prove that the loading state
    // clears them.
    void loadingRowsShowBarsOnly()
    {
        MailsListItemDelegateForm list;
        list.resize(321, 120);
        auto full = message(QStringLiteral("Before"));
        full->setFlagsString(QStringLiteral("Flagged,$label1"));
        full->setFiles(files(1));
        list.setEmail(optionFor(&m_view, false), full, true);
        // Makes sure the icon was on before, so that finding it hidden afterwards means something.
        QVERIFY(visible(&list, "lblFlagFavorite"));

        list.setEmail(optionFor(&m_view, false), {}, true);
        // The placeholder bars are pixmaps set on the text labels.
        for (const char* name : { "lblAnno", "lblSubject", "lblSender", "lblDateTime" })
            QVERIFY2(hasPixmap(&list, name), name);
        for (const char* name : { "lblUnread", "labelState", "lblFlagFavorite", "lblFlagImportant", "lblFlagCalendar",
                 "lblFlagForwarded", "lblFlagReplied", "lblFlagSheduled" })
            QVERIFY2(!visible(&list, name), name);
        // Zero means the line is emptied completely. A loaded message without files still has one
        // spacer item there, which chipsOf() writes as "|".
        QCOMPARE(list.findChild<QFrame*>(QStringLiteral("frameAttachmentTags"))->layout()->count(), 0);

        MailsCompactItemDelegateForm compact;
        compact.resize(321, 56);
        // The compact form gets the same two steps, as it has its own code for loading rows.
        compact.setEmail(optionFor(&m_view, false), full, true);
        compact.setEmail(optionFor(&m_view, false), {}, true);
        for (const char* name : { "lblSubject", "lblSender", "lblDateTime" })
            QVERIFY2(hasPixmap(&compact, name), name);
        QVERIFY(!visible(&compact, "lblFlagFavorite"));
        QVERIFY(!visible(&compact, "lblUnread"));
    }

    // A message can be loaded before its text is known. In that case the preview alone shows a
    // bar, while the subject and the rest stay real.
    void previewWaitsForTheAnnotation()
    {
        MailsListItemDelegateForm form;
        form.resize(321, 120);
        auto mail = message(QStringLiteral("No text yet"));
        form.setEmail(optionFor(&m_view, false), mail, true);
        QCOMPARE(labelText(&form, "lblAnno"), QStringLiteral("The preview of No text yet"));
        // Emptying the text on the same message and form also shows that the former preview does
        // not linger.
        mail->setPlainText(QString());
        form.setEmail(optionFor(&m_view, false), mail, true);
        QVERIFY(hasPixmap(&form, "lblAnno"));
        QCOMPARE(labelText(&form, "lblSubject"), QStringLiteral("No text yet"));
    }

    void aListRowIsAsTallAsItsFullestContent()
    {
        // Given a selected row with a preview of two lines and a line of chips, at the
        // height the delegate gives every row.
        MailsListItemDelegate delegate;
        // Asked with an invalid index, so the height cannot come from the content of a message.
        const int height = delegate.sizeHint(optionFor(&m_view, true), QModelIndex()).height();
        MailsListItemDelegateForm form;
        form.resize(321, height);
        auto mail = message(QStringLiteral("Files"));
        mail->setPlainText(QStringLiteral("A preview long enough to fill two lines of the row and more, so that the "
                                          "second line is full and the rest is cut off at the row's end."));
        mail->setFiles(files(2));
        form.setEmail(optionFor(&m_view, true), mail, true);

        // Then the chips end at the row's bottom margin: no empty band of the selection
        // colour below the text, and the preview keeps its two whole lines.
        auto* chips = form.findChild<QWidget*>(QStringLiteral("frameAttachmentTags"));
        // The lower edge of the chip line, converted from its own coordinates to those of the
        // form, so that it can be compared with the row height.
        const int bottom = chips->mapTo(&form, QPoint(0, chips->height())).y();
        QVERIFY2(
            bottom <= height && bottom >= height - 8, qPrintable(QStringLiteral("%1 of %2").arg(bottom).arg(height)));
        auto* preview = form.findChild<QLabel*>(QStringLiteral("lblAnno"));
        // Applies the style sheet's font to the label first. Otherwise the line spacing could be
        // that of another font.
        preview->ensurePolished();
        QVERIFY(preview->height() >= 2 * preview->fontMetrics().lineSpacing());
    }

    // The chips column is in the notation of chipsOf(). A bare "| hidden=0" means that nothing but
    // the spacer is in the line.
    void attachmentChipsFitTheView_data()
    {
        QTest::addColumn<int>("fileCount");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("flags");
        QTest::addColumn<int>("viewWidth");
        QTest::addColumn<QString>("chips");
        QTest::addColumn<bool>("local");

        QTest::newRow("no attachments") << 0 << QString() << QStringLiteral("Seen") << 600
                                        << QStringLiteral("| hidden=0") << false;
        QTest::newRow("two files fit") << 2 << QString() << QStringLiteral("Seen") << 600
                                       << QStringLiteral("report-1.pdf report-2.pdf | hidden=0") << false;
        QTest::newRow("files before tags") << 1 << QString() << QStringLiteral("Seen,$label1") << 600
                                           << QStringLiteral("report-1.pdf tags | hidden=0") << false;
        // The content type tells of attachments whose names are not known yet, so one chip without
        // a name stands for them.
        QTest::newRow("multipart without names") << 0 << QStringLiteral("multipart/mixed") << QStringLiteral("Seen")
                                                 << 600 << QStringLiteral("[chip] | hidden=0") << false;
        // A mail of the local store (an imported PST mail is always "multipart/mixed") has all
        // its parts at hand: without a file it shows no chip.
        QTest::newRow("local multipart without files")
            << 0 << QStringLiteral("multipart/mixed") << QStringLiteral("Seen") << 600 << QStringLiteral("| hidden=0")
            << true;
        QTest::newRow("local multipart with a file") << 1 << QStringLiteral("multipart/mixed") << QStringLiteral("Seen")
                                                     << 600 << QStringLiteral("report-1.pdf | hidden=0") << true;
    }

    void attachmentChipsFitTheView()
    {
        QFETCH(int, fileCount);
        QFETCH(QString, contentType);
        QFETCH(QString, flags);
        QFETCH(int, viewWidth);
        QFETCH(QString, chips);
        QFETCH(bool, local);

        // A view of its own rather than m_view, since the number of chips that fit depends on the
        // view's width.
        QWidget view;
        view.resize(viewWidth, 400);
        MailsListItemDelegateForm form;
        form.resize(viewWidth, 120);
        auto mail = message(QStringLiteral("Files"));
        mail->setFlagsString(flags);
        mail->setFiles(files(fileCount));
        if (!contentType.isEmpty())
            mail->setContentType(contentType);
        // Set after the flags, files and content type, so the two local rows differ from the
        // others just in this state.
        if (local)
            mail->setObjectState(Kestrune::Environment::osIgnoreSync);
        form.setEmail(optionFor(&view, false, viewWidth), mail, true);
        QCOMPARE(chipsOf(&form), chips);
        // The compact row's indicator says the same.
        MailsCompactItemDelegateForm compact;
        compact.setEmail(optionFor(&view, false, viewWidth), mail, true);
        // isVisibleTo() answers whether the label would show if the form did, as the form is not
        // on screen. The expected value is derived from the chips: "report-1.pdf tags | hidden=0"
        // calls for the indicator, while "| hidden=0" or a line that starts with the tags does
        // not.
        QCOMPARE(compact.findChild<QLabel*>(QStringLiteral("lblFlagAttachment"))->isVisibleTo(&compact),
            chips != QLatin1String("| hidden=0") && !chips.startsWith(QLatin1String("tags")));
    }

    void chipsThatDoNotFitAreCounted()
    {
        // Given six files and a view of 321 pixels, the first chips stay in file order,
        // the rest are hidden and a chip without a name ("+n") follows the visible ones.
        QWidget view;
        view.resize(321, 400);
        MailsListItemDelegateForm form;
        form.resize(321, 120);
        auto mail = message(QStringLiteral("Files"));
        mail->setFiles(files(6));
        form.setEmail(optionFor(&view, false, 321), mail, true);

        const QString chips = chipsOf(&form);
        // At least one file name, then the chip without a name, then the spacer and the hidden
        // count. A single digit is enough for six files. The line "report-1.pdf report-2.pdf
        // [chip] | hidden=4", for example, gives two shown and four hidden.
        const QRegularExpression shape(QStringLiteral("^((?:report-\\d\\.pdf )+)\\[chip\\] \\| hidden=(\\d)$"));
        const QRegularExpressionMatch match = shape.match(chips);
        QVERIFY2(match.hasMatch(), qPrintable(chips));
        const QStringList shown = match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int hidden = match.captured(2).toInt();
        // With nothing hidden the test would not reach the case it is for.
        QVERIFY2(hidden > 0, qPrintable(chips));
        // Shown and hidden chips must add up to the six files, so none is lost or counted twice.
        QCOMPARE(shown.size() + hidden, 6);
        // The first name must be report-1.pdf and the rest must follow without a gap, so files are
        // hidden from the end.
        for (int i = 0; i < shown.size(); ++i)
            QCOMPARE(shown.at(i), QStringLiteral("report-%1.pdf").arg(i + 1));
        // Every visible chip lies within the view.
        form.layout()->activate();
        for (FileAttachmentLabel* chip : form.findChildren<FileAttachmentLabel*>()) {
            if (!chip->isHidden())
                QVERIFY(chip->mapTo(&form, QPoint(chip->width(), 0)).x() <= 321);
        }
    }

    void chipsAreDrawnWhenTheRowIsPainted()
    {
        // Given the shared form painting a row without files and then one with files and
        // a tag, the new chips are laid out in the attachment line and drawn.
        auto plain = message(QStringLiteral("Plain"));
        auto withFiles = message(QStringLiteral("Files"));
        withFiles->setFiles(files(2));
        withFiles->setFlagsString(QStringLiteral("Seen,$label2"));
        QStandardItemModel model(2, 1);
        // A plain item model has no messages of its own, so the delegate has to find them under
        // this role.
        model.setData(model.index(0, 0), QVariant::fromValue(plain), Qt::UserRole + 1);
        model.setData(model.index(1, 0), QVariant::fromValue(withFiles), Qt::UserRole + 1);
        QListView view;
        view.resize(460, 400);
        MailsListItemDelegate delegate;
        QImage image(460, 120, QImage::Format_ARGB32);
        for (int row = 0; row < 2; ++row) {
            // Clears the ink of the row before, so that what is measured after the loop belongs to
            // the row with files.
            image.fill(Qt::white);
            // Ends with each pass of the loop, so no painter is active when the image is filled
            // again or read.
            QPainter painter(&image);
            QStyleOptionViewItem option = optionFor(&view, false, 460);
            delegate.paint(&painter, option, model.index(row, 0));
        }
        // The shared form still holds the last painted row, so its chips are those of the message
        // with files.
        QWidget* form = delegate.delegateWidget(model.index(1, 0));
        const auto chips = form->findChildren<FileAttachmentLabel*>();
        // Exactly the two files: no chip left over and no extra one without a name.
        QCOMPARE(chips.size(), 2);
        for (FileAttachmentLabel* chip : chips) {
            // The row was painted at 0,0, so the chip's place in the form is also its place in the
            // image.
            const QRect area(chip->mapTo(form, QPoint(0, 0)), chip->size());
            QVERIFY2(chip->isVisibleTo(form), qPrintable(chip->fileName()));
            QVERIFY2(QRect(0, 0, 460, 120).contains(area),
                qPrintable(
                    QStringLiteral("%1,%2 %3x%4").arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height())));
            // Ink has to cover more than half of the chip's width, so a chip that was laid out but
            // left blank does not pass.
            QVERIFY2(inkWidth(image.copy(area)) > area.width() / 2, qPrintable(chip->fileName()));
        }
    }

    // One form shows four messages in turn: two tags, a draft, an unknown keyword and no keyword.
    // A pixmap or a visible label left from the row before would show up.
    void compactTagDots()
    {
        MailsCompactItemDelegateForm form;
        form.resize(321, 56);
        auto tagged = message(QStringLiteral("Tagged"));
        tagged->setFlagsString(QStringLiteral("Seen,$label1,$label2"));
        form.setEmail(optionFor(&m_view, false), tagged, true);
        QVERIFY(visible(&form, "labelSubjectFlags"));
        QVERIFY(hasPixmap(&form, "labelSubjectFlags"));

        auto draft = message(QStringLiteral("Draft"));
        draft->setFlagsString(QStringLiteral("Seen,Draft"));
        form.setEmail(optionFor(&m_view, false), draft, true);
        // The draft has no tag, yet the label is visible: it serves the draft mark as well as the
        // tag dots.
        QVERIFY(visible(&form, "labelSubjectFlags"));

        // A keyword that names no tag must not show the dots of the row before.
        auto unknown = message(QStringLiteral("Unknown keyword"));
        unknown->setFlagsString(QStringLiteral("Seen,$nosuchtag"));
        form.setEmail(optionFor(&m_view, false), unknown, true);
        // Either way is accepted, an empty label or a hidden one, as both keep the old dots off
        // the screen.
        QVERIFY(!hasPixmap(&form, "labelSubjectFlags") || !visible(&form, "labelSubjectFlags"));

        auto plain = message(QStringLiteral("Plain"));
        form.setEmail(optionFor(&m_view, false), plain, true);
        QVERIFY(!visible(&form, "labelSubjectFlags"));
    }

    // A row as narrow as the list at its least width, beside its scroll bar, keeps its right end
    // in the row: the compact row asked for 320 pixels and lost its date and icons at the right
    // ("05.06.202") in every language.
    void rowsKeepTheirRightEndInTheNarrowestList()
    {
        const int width = 272;
        auto mail = message(QStringLiteral("A subject long enough to be shortened in a narrow row"));
        mail->setFlagsString(QStringLiteral("Seen,Flagged"));
        MailsListItemDelegateForm list;
        MailsCompactItemDelegateForm compact;
        // The casts give the two form types a common element type for the list. The typed objects
        // are still needed for setEmail().
        for (QWidget* form : { static_cast<QWidget*>(&list), static_cast<QWidget*>(&compact) }) {
            // The width is set before the message, so that the text is shortened for the narrow
            // row.
            form->resize(width, form->maximumHeight());
            if (form == &list)
                list.setEmail(optionFor(&m_view, false, width), mail, true);
            else
                compact.setEmail(optionFor(&m_view, false, width), mail, true);
            form->layout()->activate();
            // A form whose minimum width is larger would not have shrunk to 272, and the positions
            // below would then be measured in too wide a row.
            QCOMPARE(form->width(), width);
            for (const char* name : { "lblDateTime", "lblFlagFavorite" }) {
                auto* label = form->findChild<QLabel*>(QString::fromLatin1(name));
                QVERIFY2(label, name);
                // A hidden label takes no part in the layout, so its position says nothing.
                if (!label->isVisibleTo(form))
                    continue;
                const QRect place(label->mapTo(form, QPoint(0, 0)), label->size());
                // QRect::right() is the last column inside the rectangle, so for a width of 272
                // the largest allowed value is 271.
                QVERIFY2(place.right() < width,
                    qPrintable(QStringLiteral("%1 of %2 ends at %3 of %4")
                                   .arg(QLatin1String(name), form->objectName())
                                   .arg(place.right())
                                   .arg(width)));
            }
        }
    }

    void markupInASubjectIsDrawnLiterally()
    {
        // Given two rows that differ only in the subject, "<b>x</b>" drawn as text is far
        // wider than the single "x" it would be as markup.
        const auto subjectInk = [this](const QString& subject) {
            MailsListItemDelegateForm form;
            form.resize(321, 120);
            form.setEmail(optionFor(&m_view, false), message(subject), true);
            QWidget* label = form.findChild<QWidget*>(QStringLiteral("lblSubject"));
            return inkWidth(label->grab().toImage());
        };
        const int markup = subjectInk(QStringLiteral("<b>x</b>"));
        const int plain = subjectInk(QStringLiteral("x"));
        // Drawn as text, the subject has eight characters against one, hence the factor of four.
        // Read as markup, both would show a single "x" of nearly equal width. A plain width of
        // zero would let the comparison pass on an empty drawing and is ruled out first.
        QVERIFY2(plain > 0 && markup > 4 * plain, qPrintable(QStringLiteral("%1 vs %2").arg(markup).arg(plain)));
    }

    void delegatesPaintRowsOfTheModel()
    {
        // Given a real message table with three messages, one an unread invitation.
        auto first = message(QStringLiteral("First"), QDateTime(QDate(2024, 5, 1), QTime(8, 0)));
        auto second = message(QStringLiteral("Second"), QDateTime(QDate(2024, 5, 2), QTime(8, 0)));
        second->setFlagsString(QString());
        QVERIFY(m_account.store({ first, second }));
        MailTableModel* model = m_account.selectedModel(this);
        QVERIFY(model);
        // Sorted upwards by date, row 0 is "First" and row 1 is "Second", which the checks in the
        // loop rely on.
        model->setSort(MailTableModel::Date, Qt::AscendingOrder);
        // Created before select(), so the end of the selection cannot be missed.
        QSignalSpy finished(model, &MailTableModel::selectFinished);
        model->select();
        QVERIFY(finished.wait(10000));
        QVERIFY(Account::loadAll(model));

        QListView view;
        view.resize(400, 300);
        // A view does not take ownership of its delegate, so both can live on the stack.
        MailsListItemDelegate listDelegate;
        MailsCompactItemDelegate compactDelegate;
        view.setModel(model);
        // The two delegates share the same checks through their base class.
        for (WidgetItemDelegate* delegate :
            { static_cast<WidgetItemDelegate*>(&listDelegate), static_cast<WidgetItemDelegate*>(&compactDelegate) }) {
            view.setItemDelegate(delegate);
            // The list row takes its height from the form's maximum height, the compact row is
            // fixed at 56 pixels.
            QCOMPARE(delegate->sizeHint(optionFor(&view, false), model->index(0, 0)).height(),
                delegate == &listDelegate ? MailsListItemDelegateForm().maximumHeight() : 56);
            QImage image(400, 120, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::white);
            QPainter painter(&image);
            for (int row = 0; row < 2; ++row) {
                // Row 1 is painted as selected, so both looks pass through the shared form one
                // after the other.
                QStyleOptionViewItem option = optionFor(&view, row == 1, 400);
                delegate->paint(&painter, option, model->index(row, 0));
                // Has to be read right after its own paint, because the next row overwrites the
                // content of the shared form.
                QWidget* form = delegate->delegateWidget(model->index(row, 0));
                QCOMPARE(labelText(form, "lblSubject"), row == 0 ? QStringLiteral("First") : QStringLiteral("Second"));
                // Only "Second" was stored without the Seen flag. As it is painted last, row 0
                // also shows that the mark is off for a read message.
                QCOMPARE(visible(form, "lblUnread"), row == 1);
            }
            // The painter must be finished before the image is read.
            painter.end();
            // The shared form was drawn: the row is not left blank.
            QVERIFY(inkWidth(image) > 100);
        }
        // The list delegate leaves every mouse event to the view.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 30), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QVERIFY(!listDelegate.editorEvent(&press, model, optionFor(&view, false), model->index(0, 0)));
        // showSender is read at every paint.
        listDelegate.showSender = false;
        // Fills the form without painting, which is enough to see that the changed setting is
        // picked up: the label now names the recipient.
        listDelegate.setDataIntoWidget(optionFor(&view, false), model->index(0, 0));
        QCOMPARE(labelText(listDelegate.delegateWidget(model->index(0, 0)), "lblSender"), QStringLiteral("Me Myself"));
    }
};

// Constructs the test object after the QApplication. The order matters here because the class
// holds a QWidget as a member, and a widget cannot be created without an application.
QTEST_MAIN(tst_MailListRows)
#include "tst_maillistrows.moc"
