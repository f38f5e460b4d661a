// The notify block the mail reader shows above a message that another module
// recognises, and the registry of the factories that make such blocks.

#include "MainWindowTestSupport.h"

#include "BaseEmailNotifyBlock.h"
#include "Forms/UtilityClasses/ElidedLabel.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"
#include "NotifyBlockFactory.h"

#include <LibUi/ButtonMain.h>
#include <QtCore/QPointer>
#include <QtGui/QImage>
#include <QtTest/QtTest>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

/// Accepts the bodies that start with its prefix; records what it saw.
class PrefixFactory : public NotifyBlockFactory::Factory
{
public:
    explicit PrefixFactory(QByteArray prefix)
        : m_prefix(std::move(prefix))
    {
    }

    // Both a refusal and an acceptance are counted, so the tests can tell a factory that refused
    // from one that was never asked.
    bool canHandle(const QByteArray& body, Context& context) const override
    {
        ++asked;
        // Copied before the append below, so it holds only what the context carried on arrival and
        // not this factory's own mark.
        seenData = context.data;
        if (!body.startsWith(m_prefix))
            return false;
        // The mark is left only on acceptance; a factory that refuses passes the context on as it
        // found it.
        context.data.append(QString::fromLatin1(m_prefix));
        return true;
    }

    BaseEmailNotifyBlock* create(Context context) const override
    {
        ++created;
        auto* block = new BaseEmailNotifyBlock;
        block->setObjectName(QString::fromLatin1(m_prefix));
        // Mailbox and uid go into the two labels so that a test can read back which email reached
        // the factory: "INBOX" as the title and "42" as the text.
        block->setText(context.email.mailbox, QString::number(context.email.uid));
        return block;
    }

    // Mutable because canHandle() and create() are const in the interface, yet have to record
    // their calls.
    mutable int asked = 0;
    mutable int created = 0;
    mutable QVariantList seenData;

private:
    QByteArray m_prefix;
};

// Renders the icon label into an image, so two icons are compared by their pixels and a change of
// glyph or of colour both count as a difference.
QImage iconImage(const BaseEmailNotifyBlock& block)
{
    return block.form().labelIcon->grab().toImage();
}

} // namespace

// Drives the block on its own first (layout, texts, icon, buttons, end of life) and then through
// NotifyBlockFactory, where PrefixFactory objects stand for the modules. The blocks are
// independent in each test, but the factory registry is shared by the process, so the test that
// fills it also empties it.
class EmailNotifyBlockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        LibFontAwesome::InitializeResources();
        ThemeManager::registerResources();
        MainWindowTest::setTheme(QStringLiteral("Light"));
    }

    void theFormIsBuiltAsTheReaderExpects()
    {
        BaseEmailNotifyBlock block;
        QCOMPARE(block.objectName(), QStringLiteral("BaseEmailNotifyBlock"));
        // With the Maximum policy the size hint is the upper limit, so a layout with spare height
        // does not stretch the block.
        QCOMPARE(block.sizePolicy().verticalPolicy(), QSizePolicy::Maximum);
        const Ui_BaseEmailNotifyBlock& form = block.form();
        QCOMPARE(form.labelIcon->minimumSize(), QSize(40, 40));
        QCOMPARE(form.labelIcon->maximumSize(), QSize(40, 40));
        QCOMPARE(form.gridLayout->contentsMargins(), QMargins(32, 12, 16, 12));
        QCOMPARE(form.gridLayout->horizontalSpacing(), 20);
        QCOMPARE(form.gridLayout->verticalSpacing(), 8);
        QCOMPARE(form.layoutButtons->spacing(), 12);
        QVERIFY(block.findChild<ElidedLabel*>(QStringLiteral("labelTitle")));
        QVERIFY(block.findChild<ElidedLabel*>(QStringLiteral("labelText")));
    }

    void textsShowOnlyWhenNotEmpty_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("both") << QStringLiteral("Invitation") << QStringLiteral("Monday 10:00");
        QTest::newRow("no title") << QString() << QStringLiteral("Monday 10:00");
        QTest::newRow("no text") << QStringLiteral("Invitation") << QString();
        QTest::newRow("neither") << QString() << QString();
    }

    void textsShowOnlyWhenNotEmpty()
    {
        QFETCH(QString, title);
        QFETCH(QString, text);
        BaseEmailNotifyBlock block;
        // Old texts come first, so the rows with an empty string prove that a label is hidden
        // again and its text cleared, not merely that it was never filled.
        block.setText(QStringLiteral("old title"), QStringLiteral("old text"));
        // isVisible() is true only when the parents are shown too; without this the visible cases
        // would fail.
        block.show();
        block.setText(title, text);
        QCOMPARE(block.form().labelTitle->isVisible(), !title.isEmpty());
        QCOMPARE(block.form().labelText->isVisible(), !text.isEmpty());
        QCOMPARE(block.form().labelTitle->text(), title);
        QCOMPARE(block.form().labelText->text(), text);
    }

    void anIconWithoutGlyphKeepsTheOldOne()
    {
        BaseEmailNotifyBlock block;
        block.show();
        const QImage placeholder = iconImage(block);
        block.setIcon(LibFontAwesome::Glyph(0xF073));
        const QImage calendar = iconImage(block);
        QVERIFY(calendar != placeholder);
        // Without a glyph the colour is ignored as well: the image stays equal to the calendar
        // drawn before. The red glyph that follows does differ, which shows that the colour would
        // have been noticed.
        block.setIcon(std::nullopt, Qt::red);
        QCOMPARE(iconImage(block), calendar);
        block.setIcon(LibFontAwesome::Glyph(0xF073), Qt::red);
        QVERIFY(iconImage(block) != calendar);
    }

    void buttonsStayLeftAlignedInOrder()
    {
        BaseEmailNotifyBlock block;
        block.setText(QStringLiteral("Invitation"), QStringLiteral("Monday 10:00"));
        block.resize(506, 101);
        block.show();
        const int withoutButtons = block.sizeHint().height();
        const Ui_BaseEmailNotifyBlock& form = block.form();
        const QMargins margins = form.gridLayout->contentsMargins();
        // The empty button row already costs one vertical spacing: 12 + 12 for the margins and 8
        // for the spacing make the hint 32 pixels higher than the text column. Adding buttons
        // therefore adds just their own height, as checked at the end.
        QCOMPARE(withoutButtons,
            margins.top() + margins.bottom() + form.verticalLayout->sizeHint().height()
                + form.gridLayout->verticalSpacing());

        QList<LibUi::ButtonMain*> buttons;
        for (const char* text : { "Accept", "Tentative", "Decline" }) {
            auto* button = new LibUi::ButtonMain(&block);
            button->setText(QString::fromLatin1(text));
            // Hidden explicitly, so that the visibility check below proves that addButton() shows
            // the button.
            button->hide();
            block.addButton(button);
            buttons.append(button);
        }
        // Three buttons and one spacer. The spacer has to stay last, at index 3, since it takes
        // the free width and so keeps the buttons at the left.
        QCOMPARE(form.layoutButtons->count(), 4);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(form.layoutButtons->itemAt(i)->widget(), buttons.at(i));
            QVERIFY(buttons.at(i)->isVisible());
        }
        QVERIFY(form.layoutButtons->itemAt(3)->spacerItem());
        // The layout may place the new buttons only once events are processed, hence the waiting
        // check.
        QTRY_VERIFY(buttons.at(0)->x() < buttons.at(1)->x() && buttons.at(1)->x() < buttons.at(2)->x());
        QCOMPARE(block.sizeHint().height(), withoutButtons + buttons.at(0)->height());
        QCOMPARE(block.sizeHint().width(), block.width());
    }

    void finishingHidesAndDeletesTheBlock()
    {
        auto* host = new QWidget;
        auto* layout = new QVBoxLayout(host);
        // The QPointer turns null when the block is destroyed, which is how the test sees the
        // deletion.
        QPointer<BaseEmailNotifyBlock> block = new BaseEmailNotifyBlock(host);
        layout->addWidget(block);
        host->show();
        QVERIFY(block->isVisible());
        Q_EMIT block->notifyFinished();
        // The block is hidden at once but must outlive the signal, because its emitter is still on
        // the stack; the deletion comes later, from the event loop that the waiting check runs.
        QVERIFY(block);
        QVERIFY(!block->isVisible());
        QTRY_VERIFY(!block);
        // Deleted only after the block has gone, as a parent deletes its children and would
        // otherwise clear the pointer itself.
        delete host;
    }

    void theFirstFactoryThatAcceptsMakesTheBlock()
    {
        // "BEGIN" is a prefix of the other two, so the greedy factory accepts whatever they
        // accept, and the order of registration alone decides who makes the block.
        auto invitation = QSharedPointer<PrefixFactory>::create("BEGIN:VCALENDAR");
        auto greedy = QSharedPointer<PrefixFactory>::create("BEGIN");
        auto task = QSharedPointer<PrefixFactory>::create("BEGIN:VTODO");
        NotifyBlockFactory::Register(invitation);
        NotifyBlockFactory::Register(greedy);
        NotifyBlockFactory::Register(task);

        NotifyBlockFactory::EmailData email;
        email.mailbox = QStringLiteral("INBOX");
        email.uid = 42;
        std::unique_ptr<BaseEmailNotifyBlock> block(
            NotifyBlockFactory::Create(nullptr, email, QByteArrayLiteral("BEGIN:VCALENDAR\r\n")));
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("BEGIN:VCALENDAR"));
        QCOMPARE(block->form().labelTitle->text(), QStringLiteral("INBOX"));
        QCOMPARE(block->form().labelText->text(), QStringLiteral("42"));
        // The search stops at the first factory that accepts; later ones are not even asked.
        QCOMPARE(greedy->asked, 0);

        // Both the greedy and the task factory accept: only the first registered makes it,
        // and it saw what the refusing factory before it left in the context.
        block.reset(NotifyBlockFactory::Create(nullptr, email, QByteArrayLiteral("BEGIN:VTODO\r\n")));
        QVERIFY(block);
        QCOMPARE(block->objectName(), QStringLiteral("BEGIN"));
        QCOMPARE(task->asked, 0);
        QCOMPARE(task->created, 0);
        // Empty also because each Create() starts with a fresh context: the mark "BEGIN:VCALENDAR"
        // from the first call would show up here.
        QCOMPARE(greedy->seenData, QVariantList());

        // Nobody accepts: no block.
        QVERIFY(!NotifyBlockFactory::Create(nullptr, email, QByteArrayLiteral("plain text")));
        QCOMPARE(task->asked, 1);

        // The registry outlives this test, so each factory is taken out again. The last check uses
        // a body that two of them would accept if still registered.
        NotifyBlockFactory::Remove(invitation);
        NotifyBlockFactory::Remove(greedy);
        NotifyBlockFactory::Remove(task);
        QVERIFY(!NotifyBlockFactory::Create(nullptr, email, QByteArrayLiteral("BEGIN:VTODO")));
    }
};

QTEST_MAIN(EmailNotifyBlockTest)

#include "tst_emailnotifyblock.moc"
