#pragma once

// A journal that refuses new rows, as a full disk would: for the tests that a change and its
// journal row are kept together or not at all.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

namespace JournalTest {

/// While it lives, every insert into the journal table @p journal through @p database's
/// connection fails (a temporary trigger of that connection).
class FailingJournal
{
public:
    FailingJournal(QSqlDatabase database, const QString& journal)
        : m_database(std::move(database))
    {
        m_armed = QSqlQuery(m_database)
                      .exec(QStringLiteral("CREATE TEMP TRIGGER FailingJournal BEFORE INSERT ON \"%1\" "
                                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
                                .arg(journal));
    }
    ~FailingJournal()
    {
        if (m_armed) {
            QSqlQuery(m_database).exec(QStringLiteral("DROP TRIGGER temp.FailingJournal;"));
        }
    }
    FailingJournal(const FailingJournal&) = delete;
    FailingJournal& operator=(const FailingJournal&) = delete;

    bool isArmed() const { return m_armed; }

private:
    QSqlDatabase m_database;
    bool m_armed = false;
};

} // namespace JournalTest
