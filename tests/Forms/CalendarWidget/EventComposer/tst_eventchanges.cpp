/*
 * Pins down which differences between an old and a new form count as a change. Each data row gives
 * a form derived from one base and the answer expected for it; the test sets that base as the old
 * side and the row's form as the new side, then asks for the verdict. The base is written out in
 * both functions and must stay equal in them, or the row for the same form would fail.
 */
#include "Forms/CalendarWidget/EventComposer/EventChanges.h"

#include <QTest>

using Kestrune::Mail::Address;
using Kestrune::Mail::AddressCollection;
using Kestrune::Mail::MIME;

namespace {

// The name serves as the content too, so two calls with the same name give parts alike in both,
// while a.pdf and b.pdf differ in both.
MIME file(const QString& name)
{
    MIME part = MIME::asData(MimeType::Application, MimeSubtype::Data, name.toUtf8(), QString());
    part.setDispositionName(name);
    return part;
}

const Address bob(QStringLiteral("bob@example.test"), QStringLiteral("Bob"));
const Address carol(QStringLiteral("carol@example.test"), QStringLiteral("Carol"));

} // namespace

Q_DECLARE_METATYPE(EventChangesInfo)

class TestEventChanges : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void comparesTheFourFields_data()
    {
        QTest::addColumn<EventChangesInfo>("changed");
        QTest::addColumn<bool>("hasChanges");
        const EventChangesInfo base(QStringLiteral("Review"), AddressCollection({ bob, carol }),
            QStringLiteral("Agenda"), { file(QStringLiteral("a.pdf")) });
        QTest::newRow("the same form") << base << false;
        EventChangesInfo subject = base;
        subject.setSubject(QStringLiteral("Review "));
        QTest::newRow("a trailing blank in the subject") << subject << true;
        EventChangesInfo swapped = base;
        swapped.setAttendees(AddressCollection({ carol, bob }));
        QTest::newRow("two attendees swapped") << swapped << true;
        EventChangesInfo renamed = base;
        renamed.setAttendees(AddressCollection({ bob, Address(carol.getPeer(), QStringLiteral("C.")) }));
        QTest::newRow("an attendee's name changed") << renamed << true;
        // Built field by field so that Carol comes in through addAttendees(). No change is
        // expected: the combined list, Bob then Carol, is what counts, not how it was put
        // together.
        EventChangesInfo moved;
        moved.setSubject(base.subject());
        moved.setAttendees(AddressCollection({ bob }));
        moved.addAttendees(AddressCollection({ carol }));
        moved.setDescription(base.description());
        moved.setAttachments(base.attachments());
        QTest::newRow("the last attendee moved to the optional field") << moved << false;
        EventChangesInfo description = base;
        description.setDescription(QStringLiteral("agenda"));
        QTest::newRow("the description's case") << description << true;
        EventChangesInfo files = base;
        files.setAttachments({ file(QStringLiteral("a.pdf")), file(QStringLiteral("b.pdf")) });
        QTest::newRow("an attachment added") << files << true;
    }
    void comparesTheFourFields()
    {
        QFETCH(EventChangesInfo, changed);
        QFETCH(bool, hasChanges);
        EventChanges changes;
        changes.setOld(EventChangesInfo(QStringLiteral("Review"), AddressCollection({ bob, carol }),
            QStringLiteral("Agenda"), { file(QStringLiteral("a.pdf")) }));
        changes.setNew(changed);
        QCOMPARE(changes.hasChanges(), hasChanges);
    }

    // With no old side set, an empty new side equals it; a single character of description is
    // already a difference.
    void anEmptyOldSideMakesAnyContentAChange()
    {
        EventChanges changes;
        changes.setNew(EventChangesInfo());
        QVERIFY(!changes.hasChanges());
        EventChangesInfo typed;
        typed.setDescription(QStringLiteral("x"));
        changes.setNew(typed);
        QVERIFY(changes.hasChanges());
    }
};

QTEST_APPLESS_MAIN(TestEventChanges)
#include "tst_eventchanges.moc"
