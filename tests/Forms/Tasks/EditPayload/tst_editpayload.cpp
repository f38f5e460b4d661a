// The publish payload of an edit, built from a stored task: every field the edit keeps, the
// file lists left out, and a new uuid each time.

#include "Forms/Tasks/OfflineActions/ActionPayloads.h"

#include <QtTest/QtTest>

using namespace TasksUi;

namespace {

Tasks::Task fullTask()
{
    Tasks::Task task;
    task.mailbox = QStringLiteral("Tasks");
    task.uid = 12;
    task.origUid = 10;
    task.taskUid = QStringLiteral("t-1@example.test");
    task.sequence = 4;
    task.endAt = QDateTime(QDate(2024, 3, 5), QTime(9, 30), Qt::UTC);
    task.isOrganizer = true;
    task.organizer = { QStringLiteral("alice@example.test"), QStringLiteral("Alice") };
    task.participants = { Kestrune::Calendars::Attendee(
                              Kestrune::Mail::Address(QStringLiteral("bob@example.test"), QStringLiteral("Bob"))),
        Kestrune::Calendars::Attendee(
            Kestrune::Mail::Address(QStringLiteral("carol@example.test"), QStringLiteral("Carol"))) };
    task.subject = QStringLiteral("Write the report");
    task.description = QStringLiteral("Two pages");
    task.completed = 50;
    task.priority = Tasks::Priority::High;
    task.files = { Tasks::File { QStringLiteral("a.pdf"), QStringLiteral("2"), 300 } };
    return task;
}

/// The payload's fields but the uuid, one line.
QString fields(const PublishActionPayload& payload)
{
    const auto opt = [](const auto& value, auto show) -> QString {
        return value ? QString(show(*value)) : QStringLiteral("unset");
    };
    const auto number = [](auto value) { return QString::number(static_cast<int>(value)); };
    return QStringList {
        QStringLiteral("mailbox=") + payload.mailbox,
        QStringLiteral("subject=") + payload.subject,
        QStringLiteral("description=") + payload.description,
        QStringLiteral("priority=") + opt(payload.priority, number),
        QStringLiteral("deadline=")
            + opt(payload.deadline,
                [](const QDateTime& d) -> QString {
                    return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("invalid");
                }),
        QStringLiteral("organizer=") + payload.organizer.getPeer() + QLatin1Char('/') + payload.organizer.getRealName(),
        QStringLiteral("assignee=")
            + opt(payload.assignee,
                [](const Kestrune::Mail::Address& a) -> QString {
                    return a.getPeer() + QLatin1Char('/') + a.getRealName();
                }),
        QStringLiteral("files=") + (payload.localFiles || payload.cloudFiles || payload.copyFiles ? "set" : "unset"),
        QStringLiteral("itemUid=") + opt(payload.itemUid, [](const QString& s) -> QString { return s; }),
        QStringLiteral("sequence=") + opt(payload.sequence, number),
        QStringLiteral("completion=") + opt(payload.completion, number),
    }
        .join(QLatin1Char(' '));
}

} // namespace

class TestEditPayload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEditKeepsTheTasksFields_data()
    {
        QTest::addColumn<Tasks::Task>("task");
        QTest::addColumn<QString>("expected");

        const QString full = QStringLiteral(
            "mailbox= subject=Write the report description=Two pages priority=1 deadline=2024-03-05T09:30:00Z "
            "organizer=alice@example.test/Alice assignee=bob@example.test/Bob files=unset "
            "itemUid=t-1@example.test sequence=4 completion=50");
        QTest::newRow("every field") << fullTask() << full;

        Tasks::Task bare = fullTask();
        bare.participants.clear();
        bare.completed.reset();
        bare.priority.reset();
        bare.endAt = QDateTime();
        QTest::newRow("no participant, completion, priority or deadline")
            << bare
            << QStringLiteral("mailbox= subject=Write the report description=Two pages priority=unset "
                              "deadline=invalid organizer=alice@example.test/Alice assignee=/ files=unset "
                              "itemUid=t-1@example.test sequence=4 completion=0");

        // Without a sequence the payload would publish a copy under a new UID; 0 keeps it an edit.
        Tasks::Task unsequenced = fullTask();
        unsequenced.sequence.reset();
        QTest::newRow("no sequence") << unsequenced << QString(full).replace("sequence=4", "sequence=0");
    }
    void theEditKeepsTheTasksFields()
    {
        QFETCH(Tasks::Task, task);
        QFETCH(QString, expected);
        const PublishActionPayload payload = PublishActionPayload::ConstructForEdit(task);
        QCOMPARE(fields(payload), expected);
        QVERIFY(payload.isEdit());
    }

    void twoEditsOfOneTaskDifferOnlyInTheirUuid()
    {
        const PublishActionPayload first = PublishActionPayload::ConstructForEdit(fullTask());
        const PublishActionPayload second = PublishActionPayload::ConstructForEdit(fullTask());
        QCOMPARE(fields(first), fields(second));
        QVERIFY(first.uuid != second.uuid);
        for (const QString& uuid : { first.uuid, second.uuid }) {
            QCOMPARE(uuid.size(), 36);
            QVERIFY(!QUuid::fromString(uuid).isNull());
        }
    }
};

QTEST_GUILESS_MAIN(TestEditPayload)
#include "tst_editpayload.moc"
