/*
 * Builds a reply menu from four choices and an embedded pane with a date, a time and a comment.
 * Two choices store their option and emit sendClicked at once; the other two are checkable, store
 * their option and open the pane. A click on the pane's Send button passes from the widget through
 * its action to the menu, which emits sendClicked with the stored option. That option also decides
 * whether comment() and dateTime() read the pane or return empty values. The pane widget exists
 * only after the action has been asked to create it, so the menu tests pane() before using it.
 */
#include "Forms/UtilityClasses/AppContextWidgets/EventReplyWidget.h"

#include "Utils/DateUtils.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ButtonPrimary.h>
#include <LibUi/ContextMenuWrappers.h>
#include <LibUi/TranslatedTexts.h>
#include <QtWidgets/QActionGroup>
#include <QtWidgets/QCalendarWidget>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTimeEdit>

TimeAndCommentWidget::TimeAndCommentWidget(QDateTime initial, QWidget* parent)
    : QWidget(parent)
{
    // The pane lives as long as its menu, which an invitation's buttons keep across a change
    // of the language.
    auto* texts = new LibUi::TranslatedTexts(this, "TimeAndCommentWidget");
    m_layout = new QGridLayout(this);
    m_layout->setContentsMargins(16, 8, 16, 8);
    m_layout->setSpacing(8);

    m_date = new QDateEdit(this);
    m_date->setCalendarPopup(true);
    auto* calendar = new QCalendarWidget(m_date);
    calendar->setProperty("drawBorder", true);
    m_date->setCalendarWidget(calendar);
    // The program's own numeric date and time, not the locale's short forms ("1/2/27", "1:00 PM").
    m_date->setDisplayFormat(AppUtils::Date::dateFormat());
    m_layout->addWidget(m_date, 0, 0);
    m_time = new QTimeEdit(this);
    m_time->setDisplayFormat(AppUtils::Date::timeFormat());
    m_layout->addWidget(m_time, 0, 1);

    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("boxedInput"));
    m_comment->setFixedHeight(72);
    texts->set(m_comment, "placeholderText", QT_TR_NOOP("Comment"));
    m_layout->addWidget(m_comment, 1, 0, 1, 2);

    m_send = new LibUi::ButtonPrimary(this);
    texts->set(m_send, "text", QT_TR_NOOP("Send"));
    m_send->setMinimumWidth(82);
    m_layout->addWidget(m_send, 2, 1);

    // An invalid initial value leaves both editors at Qt's defaults, because they ignore invalid
    // dates and times. A valid one is taken by its clock fields alone, and dateTime() reads these
    // back as local time, so initial is expected in local time.
    m_date->setDate(initial.date());
    m_time->setTime(initial.time());
    LibUi::WrapAsPopupMenu2(*m_date);
    LibUi::WrapAsPopupMenu2(*m_time);
    LibUi::WrapAsPopupMenu(*m_comment);
    connect(m_send, &LibUi::AbstractButton::clicked, this, &TimeAndCommentWidget::sendClicked);
}

QDateTime TimeAndCommentWidget::dateTime() const
{
    return QDateTime(m_date->date(), m_time->time(), Qt::LocalTime);
}

QString TimeAndCommentWidget::comment() const
{
    return m_comment->toPlainText();
}

void TimeAndCommentWidget::setDateTimeEditVisible(bool visible)
{
    // Kept in a flag because isVisible() is also false while the whole menu is hidden, which would
    // make minimumSizeHint() leave out the date row.
    m_dateTimeVisible = visible;
    m_date->setVisible(visible);
    m_time->setVisible(visible);
    updateGeometry();
    update();
}

QSize TimeAndCommentWidget::minimumSizeHint() const
{
    const QMargins margins = m_layout->contentsMargins();
    // Adds up the grid by hand. With the margins and spacing of 8 and the comment height of 72,
    // the total is 104 plus the date row and the button, or 96 plus the button when the date row
    // is hidden. The comment's maximumHeight() is its fixed height, so a change there carries
    // over.
    int height = margins.top();
    if (m_dateTimeVisible)
        height += qMax(m_date->sizeHint().height(), m_time->sizeHint().height()) + m_layout->spacing();
    height += m_comment->maximumHeight() + m_layout->spacing() + m_send->sizeHint().height() + margins.bottom();
    return { 256, height };
}

QSize TimeAndCommentWidget::sizeHint() const
{
    return minimumSizeHint();
}

TimeAndCommentWidgetAction::TimeAndCommentWidgetAction(QObject* parent)
    : QWidgetAction(parent)
{
}

TimeAndCommentWidget* TimeAndCommentWidgetAction::pane() const
{
    // The action could create one widget for each container; only the first counts as the pane.
    // Null means that no container has asked for it yet.
    const QList<QWidget*> widgets = createdWidgets();
    return widgets.isEmpty() ? nullptr : qobject_cast<TimeAndCommentWidget*>(widgets.first());
}

QDateTime TimeAndCommentWidgetAction::dateTime() const
{
    TimeAndCommentWidget* widget = pane();
    LibAssertion::Assert(widget != nullptr, "widget", LIBASSERTION_LOCATION);
    return widget ? widget->dateTime() : QDateTime();
}

QString TimeAndCommentWidgetAction::comment() const
{
    TimeAndCommentWidget* widget = pane();
    LibAssertion::Assert(widget != nullptr, "widget", LIBASSERTION_LOCATION);
    return widget ? widget->comment() : QString();
}

void TimeAndCommentWidgetAction::setDateTimeEditVisible(bool visible)
{
    TimeAndCommentWidget* widget = pane();
    LibAssertion::Assert(widget != nullptr, "widget", LIBASSERTION_LOCATION);
    if (!widget)
        return;
    widget->setDateTimeEditVisible(visible);
    // Hiding fields inside the pane does not make the action emit changed() by itself.
    Q_EMIT changed();
}

QWidget* TimeAndCommentWidgetAction::createWidget(QWidget* parent)
{
    // m_initial is read only here, so setInitialDateTime() has no effect on a pane that already
    // exists.
    auto* widget = new TimeAndCommentWidget(m_initial, parent);
    connect(widget, &TimeAndCommentWidget::sendClicked, this, &TimeAndCommentWidgetAction::sendClicked);
    return widget;
}

void TimeAndCommentWidgetAction::deleteWidget(QWidget* widget)
{
    // Deferred, so that a pane released while one of its own signals is being handled is not
    // destroyed under that handler.
    widget->deleteLater();
}

EventReplyWidget::EventReplyWidget(QWidget* parent)
    : EventReplyWidget(QDateTime(), parent)
{
}

EventReplyWidget::EventReplyWidget(QDateTime start, QWidget* parent)
    : LibUi::PopupMenu(parent)
    , m_pane(new TimeAndCommentWidgetAction(this))
{
    qRegisterMetaType<EventReplyWidget::Option>("EventReplyWidget::Option");
    // An invitation's buttons keep their menus: the choices follow a change of the language.
    auto* texts = new LibUi::TranslatedTexts(this, "EventReplyWidget");
    auto* group = new QActionGroup(this);
    group->setEnabled(true);
    // ExclusiveOptional allows no choice to be checked: a second click on the checked choice
    // unchecks it and closes the pane. Plain exclusive mode would refuse that click.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);

    QAction* skip = createAction(QString(), QIcon());
    texts->set(skip, "text", QT_TR_NOOP("Do not send a response"));
    // The option number stored in each choice is what setOptionsHidden() uses to find it again.
    skip->setData(int(DoNotSend));
    connect(skip, &QAction::triggered, this, &EventReplyWidget::skipResponse);
    QAction* now = createAction(QString(), QIcon());
    texts->set(now, "text", QT_TR_NOOP("Send the response now"));
    now->setData(int(SendNow));
    connect(now, &QAction::triggered, this, &EventReplyWidget::sendResponse);
    QAction* withComment = createAction(QString(), QIcon());
    texts->set(withComment, "text", QT_TR_NOOP("Response  with comment"));
    withComment->setData(int(WithComment));
    withComment->setCheckable(true);
    group->addAction(withComment);
    connect(withComment, &QAction::triggered, this, &EventReplyWidget::responseWithComment);
    addSeparator();
    QAction* propose = createAction(QString(), QIcon());
    texts->set(propose, "text", QT_TR_NOOP("Propose new time"));
    propose->setData(int(ProposeNewTime));
    propose->setCheckable(true);
    group->addAction(propose);
    // Connected to triggered, not toggled: when the group unchecks the other choice, that one's
    // slot does not run and so cannot hide the pane just opened.
    connect(propose, &QAction::triggered, this, &EventReplyWidget::responseWithTimeAndComment);

    QDateTime proposed;
    // Cuts the start to its full hour and adds one hour: 14:25 gives 15:00, 14:00 also gives
    // 15:00, and 23:10 gives 00:00 of the next day. An invalid start leaves the proposal invalid.
    if (start.isValid()) {
        proposed = start;
        proposed.setTime(QTime(start.time().hour(), 0));
        proposed = proposed.addSecs(3600);
    }
    m_pane->setVisible(false);
    // Has to come before the action joins the menu, since the pane takes this value when it is
    // created.
    m_pane->setInitialDateTime(proposed);
    connect(m_pane, &TimeAndCommentWidgetAction::sendClicked, this, [this] { Q_EMIT sendClicked(m_option); });
    addActionWithoutOwnership(m_pane);
    setCloseOnTrigger(false);

    // Closing the menu resets the pane and the check mark for the next opening. setChecked() does
    // not emit triggered, so m_option stays as it was and the caller can still read the answer
    // afterwards.
    connect(this, &LibUi::PopupWidget::aboutToHide, this, [this, group] {
        m_pane->setVisible(false);
        if (QAction* checked = group->checkedAction())
            checked->setChecked(false);
    });
}

QString EventReplyWidget::comment() const
{
    if (m_option != WithComment && m_option != ProposeNewTime)
        return {};
    // Tested first because the action's comment() reports an assertion when there is no pane.
    return m_pane->pane() ? m_pane->comment() : QString();
}

QDateTime EventReplyWidget::dateTime() const
{
    if (m_option != ProposeNewTime)
        return {};
    return m_pane->pane() ? m_pane->dateTime() : QDateTime();
}

void EventReplyWidget::setOptionsHidden(QList<EventReplyWidget::Option> options)
{
    for (QAction* action : actions()) {
        // The comment pane is not a choice: it shows only while its choice is checked.
        if (action == m_pane)
            continue;
        // Sets the visibility both ways, so a later call with a shorter list brings choices back.
        action->setVisible(!options.contains(Option(action->data().toInt())));
    }
}

void EventReplyWidget::skipResponse()
{
    // Stored before the signal, so that receivers reading option() or comment() see this answer.
    m_option = DoNotSend;
    Q_EMIT sendClicked(m_option);
}

void EventReplyWidget::sendResponse()
{
    m_option = SendNow;
    Q_EMIT sendClicked(m_option);
}

void EventReplyWidget::responseWithComment(bool checked)
{
    // checked is the state after the click, so the pane opens or closes with it.
    m_pane->setVisible(checked);
    if (m_pane->pane())
        m_pane->setDateTimeEditVisible(false);
    m_option = WithComment;
}

void EventReplyWidget::responseWithTimeAndComment(bool checked)
{
    m_pane->setVisible(checked);
    // Both choices share one pane, so each sets the date row for itself; otherwise the state left
    // by the other choice would remain.
    if (m_pane->pane())
        m_pane->setDateTimeEditVisible(true);
    m_option = ProposeNewTime;
}
