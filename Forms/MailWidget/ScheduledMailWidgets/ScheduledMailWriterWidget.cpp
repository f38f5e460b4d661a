#include "MailWidget/ScheduledMailWidgets/ScheduledMailWriterWidget.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QTimeEdit>

ScheduledMailWriterWidget::ScheduledMailWriterWidget(MailManager* manager, QWidget* parent)
    : QWidget(parent)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("mainFrame"));
    auto* row = new QHBoxLayout(this);
    m_check = new QCheckBox(tr("Shedule sent"), this);
    m_check->setObjectName(QStringLiteral("cbScheduleSent"));
    m_date = new QDateEdit(this);
    m_date->setObjectName(QStringLiteral("dateEdit"));
    m_date->setCalendarPopup(true);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("timeEdit"));
    const QDateTime start = roundUpToMinutes(QDateTime::currentDateTime());
    m_date->setDate(start.date());
    m_time->setTime(start.time());
    row->addWidget(m_check);
    row->addWidget(m_date);
    row->addWidget(m_time);
    connect(m_check, &QCheckBox::toggled, this, &ScheduledMailWriterWidget::scheduleSentToggled);
    auto changed = [this]() {
        m_check->setChecked(true);
        Q_EMIT scheduledDateTimeChanged(scheduledDateTime());
    };
    connect(m_date, &QDateEdit::dateChanged, this, changed);
    connect(m_time, &QTimeEdit::timeChanged, this, changed);
}

QDateTime ScheduledMailWriterWidget::scheduledDateTime() const
{
    return m_check->isChecked() ? QDateTime(m_date->date(), m_time->time()) : QDateTime();
}

void ScheduledMailWriterWidget::setScheduleSentToggled(bool on)
{
    const QSignalBlocker blocker(m_check);
    m_check->setChecked(on);
}

bool ScheduledMailWriterWidget::isScheduleSentToggled() const
{
    return m_check->isChecked();
}

QDateTime ScheduledMailWriterWidget::roundUpToMinutes(const QDateTime& value) const
{
    QDateTime cut = value;
    cut.setTime(QTime(value.time().hour(), value.time().minute()));
    return cut < value ? cut.addSecs(60) : cut;
}
