#pragma once

#include <LibUi/PopupMenu.h>
#include <QtCore/QDateTime>
#include <QtWidgets/QWidget>
#include <QtWidgets/QWidgetAction>

class QDateEdit;
class QGridLayout;
class QPlainTextEdit;
class QTimeEdit;

namespace LibUi {
class ButtonPrimary;
}

/// The pane of the reply menu: a proposed date and time (optional) above a
/// comment field and a "Send" button.
class TimeAndCommentWidget : public QWidget
{
    Q_OBJECT

public:
    TimeAndCommentWidget(QDateTime initial, QWidget* parent = nullptr);

    /// The date field's date with the time field's time, in local time.
    QDateTime dateTime() const;
    QString comment() const;
    void setDateTimeEditVisible(bool visible);
    bool isDateTimeEditVisible() const { return m_dateTimeVisible; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    QDateEdit* dateEdit() const { return m_date; }
    QTimeEdit* timeEdit() const { return m_time; }
    QPlainTextEdit* commentEdit() const { return m_comment; }
    LibUi::ButtonPrimary* sendButton() const { return m_send; }

Q_SIGNALS:
    void sendClicked();

private:
    QGridLayout* m_layout = nullptr;
    QDateEdit* m_date = nullptr;
    QTimeEdit* m_time = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    LibUi::ButtonPrimary* m_send = nullptr;
    bool m_dateTimeVisible = true;
};

/// The menu action that shows a TimeAndCommentWidget.
class TimeAndCommentWidgetAction : public QWidgetAction
{
    Q_OBJECT

public:
    explicit TimeAndCommentWidgetAction(QObject* parent = nullptr);

    void setInitialDateTime(QDateTime dateTime) { m_initial = dateTime; }
    QDateTime initialDateTime() const { return m_initial; }
    /// The pane's values; an invalid time and an empty comment (after an
    /// assertion report) while no pane has been created yet.
    QDateTime dateTime() const;
    QString comment() const;
    void setDateTimeEditVisible(bool visible);
    TimeAndCommentWidget* pane() const;

Q_SIGNALS:
    void sendClicked();

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;

private:
    QDateTime m_initial;
};

/// The drop-down menu under the accept, tentative and decline buttons of an
/// invitation: how the answer is sent. The first two choices answer at once;
/// the other two open the comment pane, whose "Send" answers. Every answer is
/// sendClicked(option); the caller then reads option(), comment() and dateTime().
class EventReplyWidget : public LibUi::PopupMenu
{
    Q_OBJECT

public:
    enum Option { DoNotSend = 0, SendNow = 1, WithComment = 2, ProposeNewTime = 3 };
    Q_ENUM(Option)

    /// @p start is the event's start; the proposed time defaults to the next full hour after it.
    EventReplyWidget(QDateTime start, QWidget* parent = nullptr);
    explicit EventReplyWidget(QWidget* parent = nullptr);

    Option option() const { return m_option; }
    /// The pane's comment for options 2 and 3, else empty.
    QString comment() const;
    /// The proposed start for option 3, else invalid.
    QDateTime dateTime() const;
    void setOptionsHidden(QList<EventReplyWidget::Option> options);
    TimeAndCommentWidgetAction* paneAction() const { return m_pane; }

Q_SIGNALS:
    void sendClicked(EventReplyWidget::Option option);

private Q_SLOTS:
    void skipResponse();
    void sendResponse();
    void responseWithComment(bool checked);
    void responseWithTimeAndComment(bool checked);

private:
    TimeAndCommentWidgetAction* m_pane = nullptr;
    Option m_option = SendNow;
};
