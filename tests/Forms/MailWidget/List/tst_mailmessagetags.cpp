#include "MailListTestSupport.h"

#include "Forms/MailWidget/MailLabelWidget.h"
#include "Forms/MailWidget/MessageTagLabel.h"
#include "Forms/MailWidget/MessageTagWidgetAction.h"
#include "Forms/MailWidget/MessageTagsFilterWidget.h"

#include "Forms/UtilityClasses/QFontIconButton.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>

using namespace MailListTest;
using Kestrune::Mail::MessageTag;

namespace {

QString titles(const QVector<MessageTag>& tags)
{
    QStringList list;
    for (const MessageTag& tag : tags)
        list << tag.title();
    return list.join(QLatin1Char(','));
}

/// Records the "selected" emissions of a filter, one line of titles each.
struct SelectionRecorder
{
    explicit SelectionRecorder(MessageTagsFilterWidget& filter)
    {
        QObject::connect(&filter, &MessageTagsFilterWidget::selected, &filter,
            [this](const QVector<MessageTag>& tags) { lines << titles(tags); });
    }
    QStringList lines;
};

MessageTagLabel* chip(MessageTagsFilterWidget& filter, const QString& title)
{
    for (MessageTagLabel* label : filter.findChildren<MessageTagLabel*>()) {
        if (label->messageTag().title() == title)
            return label;
    }
    return nullptr;
}

} // namespace

class tst_MailMessageTags : public QObject
{
    Q_OBJECT

private:
    Account m_account;

    void setCustomTags(int count, const QString& prefix = QStringLiteral("Tag"))
    {
        QVector<MessageTag> tags;
        for (int i = 1; i <= count; ++i)
            tags << MessageTag(QStringLiteral("$custom%1").arg(i), QColor::fromHsv(i * 30 % 360, 200, 200),
                QStringLiteral("%1 %2").arg(prefix).arg(i));
        m_account.manager->getSettings()->setCustomMessageTags(tags);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_account.start()); }

    void init() { setCustomTags(0); }

    void chipTitleIsCutAfterFifteenCharacters_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shown");
        QTest::newRow("15 characters whole") << QStringLiteral("abcdefghijklmno") << QStringLiteral("abcdefghijklmno");
        QTest::newRow("16 characters cut") << QStringLiteral("abcdefghijklmnop") << QStringLiteral("abcdefghijkl...");
        QTest::newRow("markup as text") << QStringLiteral("<b>x</b>") << QStringLiteral("<b>x</b>");
    }

    void chipTitleIsCutAfterFifteenCharacters()
    {
        QFETCH(QString, title);
        QFETCH(QString, shown);
        MessageTagLabel label(MessageTag(QStringLiteral("$a"), Qt::red, title));
        QCOMPARE(label.text(), shown);
        QCOMPARE(label.textFormat(), Qt::PlainText);
    }

    void chipPressesAndLooks()
    {
        MessageTagLabel label(MessageTag(QStringLiteral("$a"), QColor(0x11, 0x22, 0x33), QStringLiteral("A")));
        label.resize(60, 24);
        QSignalSpy clicked(&label, &MessageTagLabel::clicked);
        QVERIFY(label.styleSheet().contains(QLatin1String(":hover")));

        QTest::mouseClick(&label, Qt::RightButton);
        QVERIFY(!label.isClicked());
        QCOMPARE(clicked.count(), 0);

        QTest::mousePress(&label, Qt::LeftButton);
        QVERIFY(label.isClicked());
        QCOMPARE(clicked.count(), 1);
        QVERIFY(label.styleSheet().contains(QLatin1String("background-color: #ff112233")));
        QVERIFY(!label.styleSheet().contains(QLatin1String(":hover")));

        label.setClicked(false);
        QVERIFY(!label.isClicked());
        QCOMPARE(clicked.count(), 1);
        label.setClicked(true);
        QCOMPARE(clicked.count(), 2);
    }

    void filterSelectionFollowsTheChips()
    {
        MessageTagsFilterWidget filter;
        const auto all = m_account.manager->getSettings()->allMessageTags();
        QCOMPARE(filter.findChildren<MessageTagLabel*>().size(), all.size());
        SelectionRecorder selected(filter);

        QTest::mousePress(chip(filter, QStringLiteral("Work")), Qt::LeftButton);
        QTest::mousePress(chip(filter, QStringLiteral("Later")), Qt::LeftButton);
        QTest::mousePress(chip(filter, QStringLiteral("Work")), Qt::LeftButton);
        QCOMPARE(selected.lines, (QStringList { "Work", "Work,Later", "Later" }));

        // setClicked(false) changes the chip's look only.
        chip(filter, QStringLiteral("Later"))->setClicked(false);
        QCOMPARE(titles(filter.selection()), QStringLiteral("Later"));
    }

    void sameNameAndColourWithAnotherTitleIsAnotherTag()
    {
        auto settings = m_account.manager->getSettings();
        settings->setCustomMessageTags({ MessageTag(QStringLiteral("$twin"), Qt::darkCyan, QStringLiteral("One")),
            MessageTag(QStringLiteral("$twin"), Qt::darkCyan, QStringLiteral("Two")) });
        MessageTagsFilterWidget filter;
        QTest::mousePress(chip(filter, QStringLiteral("One")), Qt::LeftButton);
        QTest::mousePress(chip(filter, QStringLiteral("Two")), Qt::LeftButton);
        QCOMPARE(titles(filter.selection()), QStringLiteral("One,Two"));
    }

    void rebuildKeepsTheTagsThatStillExist()
    {
        setCustomTags(2);
        MessageTagsFilterWidget filter;
        QTest::mousePress(chip(filter, QStringLiteral("Tag 2")), Qt::LeftButton);
        QTest::mousePress(chip(filter, QStringLiteral("Work")), Qt::LeftButton);
        SelectionRecorder selected(filter);

        // Given the custom tags change, "Tag 2" goes; "Work" is selected again, in tag order.
        setCustomTags(1);
        QCOMPARE(
            filter.findChildren<MessageTagLabel*>().size(), m_account.manager->getSettings()->allMessageTags().size());
        QCOMPARE(titles(filter.selection()), QStringLiteral("Work"));
        QCOMPARE(selected.lines, QStringList { "Work" });
        QVERIFY(chip(filter, QStringLiteral("Work"))->isClicked());
    }

    void foldedSummary()
    {
        setCustomTags(6);
        MessageTagsFilterWidget filter;
        filter.resize(375, 300);
        filter.show();
        auto* button = filter.findChild<QFontIconButton*>(QStringLiteral("toolButtonTags"));
        auto* labelTags = filter.findChild<QLabel*>(QStringLiteral("labelTags"));
        auto* labelNum = filter.findChild<QLabel*>(QStringLiteral("labelNum"));
        auto* view = filter.findChild<QWidget*>(QStringLiteral("messageTagsView"));
        QVERIFY(button && labelTags && labelNum && view);
        QVERIFY(!view->isVisible());

        // Folding with nothing selected shows neither summary label.
        button->click();
        QVERIFY(view->isVisible());
        button->click();
        QVERIFY(!labelTags->isVisible() && !labelNum->isVisible());

        // Eleven selected tags, folded: the dots and "+1".
        button->click();
        const auto chips = filter.findChildren<MessageTagLabel*>();
        QCOMPARE(chips.size(), 11);
        for (MessageTagLabel* label : chips)
            QTest::mousePress(label, Qt::LeftButton);
        button->click();
        QVERIFY(labelTags->isVisible());
        QVERIFY(labelNum->isVisible());
        QCOMPARE(labelNum->text(), QStringLiteral("+1"));

        // One deselected while unfolded, folded again: no count.
        button->click();
        QTest::mousePress(chips.first(), Qt::LeftButton);
        button->click();
        QVERIFY(labelTags->isVisible());
        QVERIFY(!labelNum->isVisible());
    }

    void menuEntryClicksAndChecks()
    {
        MailLabelWidget entry(Qt::red, QStringLiteral("Work"));
        QCOMPARE(entry.sizeHint(), QSize(180, 32));
        entry.resize(180, 32);
        QSignalSpy clicked(&entry, &MailLabelWidget::clicked);
        QTest::mousePress(&entry, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseRelease(&entry, Qt::LeftButton, {}, QPoint(300, 10));
        QCOMPARE(clicked.count(), 0);
        QTest::mousePress(&entry, Qt::LeftButton, {}, QPoint(20, 10));
        QTest::mouseRelease(&entry, Qt::LeftButton, {}, QPoint(60, 10));
        QCOMPARE(clicked.count(), 1);

        // The check mark is drawn only when checked, in the space kept free for it.
        const auto checkArea = [&entry] { return entry.grab().toImage().copy(180 - 36, 6, 20, 20); };
        const QImage unchecked = checkArea();
        entry.setChecked(true);
        QVERIFY(checkArea() != unchecked);
    }

    void menuEntryTitleIsText()
    {
        const auto ink = [](const QString& text) {
            MailLabelWidget entry(Qt::red, text);
            entry.resize(300, 32);
            return inkWidth(entry.grab().toImage().copy(42, 0, 200, 32));
        };
        QVERIFY(ink(QStringLiteral("<b>x</b>")) > 4 * ink(QStringLiteral("x")));
    }

    void widgetActionForwardsClicksAndMarks()
    {
        QMenu menu;
        MessageTagWidgetAction action(Qt::blue, QStringLiteral("Later"), &menu);
        menu.addAction(&action);
        menu.show();
        auto* entry = menu.findChild<MailLabelWidget*>();
        QVERIFY(entry);
        QCOMPARE(entry->text(), QStringLiteral("Later"));
        QSignalSpy clicked(&action, &MessageTagWidgetAction::clicked);
        QSignalSpy triggered(&action, &QAction::triggered);
        QTest::mouseClick(entry, Qt::LeftButton, {}, QPoint(30, 10));
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(triggered.count(), 0);
        QVERIFY(menu.isVisible());

        action.setHasTag(true);
        QVERIFY(entry->isChecked());
        action.setHasTag(false);
        QVERIFY(!entry->isChecked());
    }
};

QTEST_MAIN(tst_MailMessageTags)
#include "tst_mailmessagetags.moc"
