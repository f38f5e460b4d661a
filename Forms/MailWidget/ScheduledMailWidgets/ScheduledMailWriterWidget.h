#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QTimeZone>
#include <QtWidgets/QWidget>

class MailManager;
class QDateEdit;
class QGridLayout;
class QLabel;
class QTimeEdit;
class QVBoxLayout;

namespace LibUi {
class Checkbox;
}

/// The form of the scheduled-delivery panel.
class Ui_ScheduledMailWriterWidget
{
public:
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* mainFrame = nullptr;
    QGridLayout* gridLayout = nullptr;
    LibUi::Checkbox* cbScheduleSent = nullptr;
    QDateEdit* dateEdit = nullptr;
    QTimeEdit* timeEdit = nullptr;
    /// Why the picked moment is refused; hidden while there is nothing to say.
    QLabel* labelRefused = nullptr;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

/// The panel of the composer's Send menu with which the user asks the server to deliver the
/// message later: "Shedule sent", a date and a time. The moments on offer run from the
/// first whole minute not yet begun to that plus the longest delay the account's server
/// allows; a picked moment outside that range is refused with a text and never becomes
/// the scheduled one. The composer checks the moment again when it sends
/// (refusalText()), since a moment can pass while the message is written.
class ScheduledMailWriterWidget : public QWidget
{
    Q_OBJECT

public:
    ScheduledMailWriterWidget(MailManager* manager, QWidget* parent = nullptr);
    ~ScheduledMailWriterWidget() override;

    /// Takes the server's longest delay of @p manager's account (none: scheduling is off).
    void setMailManager(MailManager* manager);
    /// The scheduled moment while "Shedule sent" is ticked, else invalid (send at once).
    QDateTime scheduledDateTime() const;
    /// Ticks or clears "Shedule sent" without emitting scheduleSentToggled.
    void setScheduleSentToggled(bool value);
    bool isScheduleSentToggled() const;
    /// Whether @p value lies between the earliest and the latest moment (as instants).
    bool inRange(const QDateTime& value) const;
    /// @p value moved up to the next whole minute (unchanged when it is one already).
    QDateTime roundUpToMinutes(const QDateTime& value) const;
    /// Limits the time field to the range's times on its first and last day.
    void updateTimeRangeBy(const QDate& date);

    /// Why @p value cannot be the scheduled moment when the message goes out at @p now;
    /// empty when it can.
    QString refusalText(const QDateTime& value, const QDateTime& now) const;
    /// Why the scheduled moment cannot be used for a message sent now; empty when it can or
    /// when scheduling is off.
    QString refusalText() const;

    /// Starts the range over from @p now (the constructor uses the current time).
    void startAt(const QDateTime& now);
    QDateTime earliest() const { return _earliest; }
    QDateTime latest() const { return _latest; }
    /// The zone in which the fields show and read the moment: the application's.
    QTimeZone timeZone() const { return _zone; }

Q_SIGNALS:
    void scheduleSentToggled(bool value);
    void scheduledDateTimeChanged(QDateTime value);

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onDateChanged(QDate date);
    void onTimeChanged(QTime time);

private:
    void onFieldsChanged();
    void applyStyle();
    static QString moment(const QDateTime& value);

    Ui_ScheduledMailWriterWidget* _ui;
    QTimeZone _zone;
    qint64 _maxDelay = -1;
    QDateTime _earliest;
    QDateTime _latest;
    QDateTime _chosen;
};
