#pragma once

// Stand-in of the scheduled-delivery picker of the composer until the picker lands: a
// check box with a date and a time field, with the picker's members that the composer uses.

#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>

class MailManager;
class QCheckBox;
class QDateEdit;
class QTimeEdit;

class ScheduledMailWriterWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ScheduledMailWriterWidget(MailManager* manager, QWidget* parent = nullptr);

    void setMailManager(MailManager* manager) { m_manager = manager; }
    /// The chosen moment while "Shedule sent" is checked, otherwise invalid (send at once).
    QDateTime scheduledDateTime() const;
    void setScheduleSentToggled(bool on);
    bool isScheduleSentToggled() const;
    QDateTime roundUpToMinutes(const QDateTime& value) const;

Q_SIGNALS:
    void scheduleSentToggled(bool value);
    void scheduledDateTimeChanged(QDateTime value);

private:
    MailManager* m_manager = nullptr;
    QCheckBox* m_check = nullptr;
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
};
