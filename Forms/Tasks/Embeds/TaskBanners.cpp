#include "Forms/Tasks/Embeds/TaskBanners.h"

#include "Forms/Tasks/Bridge/TaskManagerBridge.h"
#include "Forms/Tasks/Composer/CreateTaskWidget.h"
#include "Forms/Tasks/Embeds/TaskDay.h"
#include "Forms/UtilityClasses/AppContextWidgets/EventReplyWidget.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ButtonAcceptance.h>
#include <LibUi/ButtonMain.h>
#include <LibUi/ButtonRejection.h>
#include <LibUi/ButtonTentative.h>
#include <LibUi/TranslatedTexts.h>

#include <QFutureWatcher>

using LibFontAwesome::Glyph;

namespace TasksUi {

namespace {

const auto CalendarDay = static_cast<Glyph>(0xF783);
const auto CalendarTimes = static_cast<Glyph>(0xF273);

/// A button whose text @p source follows every change of the language through @p texts.
template <typename Button>
Button* makeButton(QWidget* parent, const QString& name, LibUi::TranslatedTexts* texts, const char* source,
    std::optional<quint16> glyph)
{
    auto* button = new Button(parent);
    button->setObjectName(name);
    texts->set(button, "text", source);
    if (glyph) {
        button->setFontAwesomeIcon(static_cast<Glyph>(*glyph));
    }
    return button;
}

/// Calls @p next with the read task on @p context's thread while @p context lives; a failed
/// read calls nothing.
template <typename Value, typename Next>
void whenRead(const QFuture<Value>& read, QObject* context, Next next)
{
    auto* watcher = new QFutureWatcher<Value>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, next = std::move(next)]() {
        watcher->deleteLater();
        const QFuture<Value> done = watcher->future();
        try {
            if (done.resultCount() > 0) {
                next(done.result());
            }
        } catch (const QException&) {
            // No stored copy: the block offers nothing.
        }
    });
    watcher->setFuture(read);
}

bool sameAddress(const QString& left, const QString& right)
{
    return !left.isEmpty() && left.compare(right, Qt::CaseInsensitive) == 0;
}

} // namespace

bool MayCancel(const Tasks::Task& stored, const Kestrune::Mail::Address& sender)
{
    return sameAddress(stored.organizer.userName, sender.getPeer());
}

bool MayReply(const Tasks::Task& stored, const Kestrune::Mail::Address& sender)
{
    if (!stored.isOrganizer) {
        return false;
    }
    for (const auto& participant : stored.participants) {
        if (sameAddress(participant.getAddress().getPeer(), sender.getPeer())) {
            return true;
        }
    }
    return false;
}

TaskBannerBase::TaskBannerBase(TaskManagerBridge* bridge, Tasks::Task task, QWidget* parent)
    : BaseEmailNotifyBlock(parent)
    , m_bridge(bridge)
    , m_task(std::move(task))
{
}

void TaskBannerBase::finishOnSuccess(const QFuture<void>& action, std::function<void()> onFailure)
{
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, onFailure = std::move(onFailure)]() {
        watcher->deleteLater();
        if (!watcher->future().isCanceled()) {
            Q_EMIT notifyFinished();
        } else if (onFailure) {
            onFailure();
        }
    });
    watcher->setFuture(action);
}

RequestBannerWidget::RequestBannerWidget(TaskManagerBridge* bridge, Tasks::Task task, QString calendarText,
    NotifyBlockFactory::EmailData emailData, QWidget* parent)
    : TaskBannerBase(bridge, std::move(task), parent)
    , m_calendarText(std::move(calendarText))
    , m_email(std::move(emailData))
{
    setObjectName(QStringLiteral("RequestBannerWidget"));
    setIcon(CalendarDay);
    // The banner stays while the reader shows the mail: its texts follow a change of the language.
    auto* texts = new LibUi::TranslatedTexts(this, "TasksUi::RequestBannerWidget");
    const auto line = [this] { setText(tr("Scheduling request"), m_task.subject); };
    line();
    texts->follow(line);
    auto* accept = makeButton<LibUi::ButtonAcceptance>(
        this, QStringLiteral("buttonAccept"), texts, QT_TR_NOOP("Accept"), 0xF00C);
    auto* tentative = makeButton<LibUi::ButtonTentative>(
        this, QStringLiteral("buttonTentative"), texts, QT_TR_NOOP("Tentative"), 0xF059);
    auto* decline = makeButton<LibUi::ButtonRejection>(
        this, QStringLiteral("buttonDecline"), texts, QT_TR_NOOP("Decline"), 0xF00D);
    addButton(accept);
    addButton(tentative);
    addButton(decline);
    const std::pair<LibUi::AbstractButton*, Response> answers[]
        = { { accept, Accept }, { tentative, Tentative }, { decline, Decline } };
    for (const auto& [button, response] : answers) {
        // Each answer's own menu: send it now, or with a comment typed there.
        auto* menu = new EventReplyWidget(button);
        menu->setObjectName(QStringLiteral("replyMenu") + button->objectName().mid(int(qstrlen("button"))));
        menu->setOptionsHidden({ EventReplyWidget::DoNotSend, EventReplyWidget::ProposeNewTime });
        button->setMenu(menu);
        connect(menu, &EventReplyWidget::sendClicked, this, [this, menu, response = response]() {
            const QString comment = menu->comment();
            menu->close();
            sendResponse(response, comment);
        });
        connect(
            button, &LibUi::AbstractButton::clicked, this, [this, response = response]() { sendResponse(response); });
    }
}

void RequestBannerWidget::sendResponse(Response response, const QString& comment)
{
    if (!m_bridge) {
        return;
    }
    QFuture<void> action;
    if (response == Accept || response == Tentative) {
        AcceptActionPayload payload;
        payload.mailbox = m_bridge->settings()->mainMailbox();
        payload.partstat = response == Accept ? Kestrune::Calendars::Accepted : Kestrune::Calendars::Tentative;
        payload.sendReply = true;
        if (!comment.isEmpty()) {
            payload.replyComment = comment;
        }
        payload.object = m_calendarText;
        if (!m_email.files.isEmpty()) {
            QList<CopyFile> files;
            for (const auto& part : m_email.files) {
                files.append(
                    CopyFile { part.fileName(), part.estimatedSize(), m_email.mailbox, m_email.uid, part.partID() });
            }
            payload.files = files;
        }
        action = m_bridge->accept(std::move(payload));
    } else if (response == Decline) {
        DeclineActionPayload payload;
        payload.object = DeclineActionPayload::IncomingRequestData { m_email.from.getPeer(), m_email.from.getRealName(),
            m_task.subject, m_task.taskUid, false };
        if (!comment.isEmpty()) {
            payload.comment = comment;
        }
        payload.sendReply = true;
        action = m_bridge->decline(std::move(payload));
    } else {
        return;
    }
    finishOnSuccess(action);
}

CounterBannerWidget::CounterBannerWidget(
    TaskManagerBridge* bridge, Tasks::Task task, Kestrune::Mail::Address sender, QWidget* parent)
    : TaskBannerBase(bridge, std::move(task), parent)
    , m_sender(std::move(sender))
{
    setObjectName(QStringLiteral("CounterBannerWidget"));
    setIcon(CalendarDay);
    const QString due = m_task.endAt.isValid()
        ? QLocale::system().toString(m_task.endAt.toTimeZone(TaskApplicationZone()), QLocale::LongFormat).trimmed()
        : QString();
    // The banner stays while the reader shows the mail: its texts follow a change of the language.
    auto* texts = new LibUi::TranslatedTexts(this, "TasksUi::CounterBannerWidget");
    const auto line = [this, due] { setText(tr("New time proposed: %1").arg(due), m_task.subject); };
    line();
    texts->follow(line);
    auto* review = makeButton<LibUi::ButtonAcceptance>(
        this, QStringLiteral("buttonReview"), texts, QT_TR_NOOP("Review Changes"), {});
    auto* decline
        = makeButton<LibUi::ButtonRejection>(this, QStringLiteral("buttonDecline"), texts, QT_TR_NOOP("Decline"), {});
    addButton(review);
    addButton(decline);
    connect(review, &LibUi::AbstractButton::clicked, this, &CounterBannerWidget::onAcceptClicked);
    connect(decline, &LibUi::AbstractButton::clicked, this, &CounterBannerWidget::onDeclineClicked);
}

void CounterBannerWidget::onAcceptClicked()
{
    if (!m_bridge) {
        return;
    }
    // The user's stored copy opens in the editor; the proposed time is the banner's title.
    // The banner stays: the proposal can be reviewed again.
    whenRead(m_bridge->fetchTaskItemByObjectUid(m_task.taskUid), this, [this](const TaskItem& item) {
        if (m_bridge) {
            CreateTaskWidget::ConstructForEdit(m_bridge, item.task(), nullptr)->show();
        }
    });
}

void CounterBannerWidget::onDeclineClicked()
{
    if (!m_bridge) {
        return;
    }
    DeclineActionPayload payload;
    payload.object = DeclineActionPayload::IncomingRequestData { m_sender.getPeer(), m_sender.getRealName(),
        m_task.subject, m_task.taskUid, true };
    payload.sendReply = true;
    finishOnSuccess(m_bridge->decline(std::move(payload)));
}

ReplyBannerWidget::ReplyBannerWidget(
    TaskManagerBridge* bridge, Tasks::Task task, Kestrune::Mail::Address sender, QWidget* parent)
    : TaskBannerBase(bridge, std::move(task), parent)
    , m_sender(std::move(sender))
{
    setObjectName(QStringLiteral("ReplyBannerWidget"));
    setIcon(CalendarDay);
    // The banner stays while the reader shows the mail: its texts follow a change of the language.
    m_texts = new LibUi::TranslatedTexts(this, "TasksUi::ReplyBannerWidget");
    const auto line = [this] {
        setText(
            m_refused ? tr("A newer answer of this participant has been applied already") : tr("Task has been updated"),
            m_task.subject);
    };
    line();
    m_texts->follow(line);
    if (!m_bridge) {
        return;
    }
    whenRead(m_bridge->fetchTaskByObjectUid(m_task.taskUid), this, [this](const Tasks::Task& stored) {
        if (!MayReply(stored, m_sender)) {
            return;
        }
        m_stored = stored;
        m_update = makeButton<LibUi::ButtonMain>(
            this, QStringLiteral("buttonUpdate"), m_texts, QT_TR_NOOP("Update"), 0xF021);
        addButton(m_update);
        connect(m_update, &LibUi::AbstractButton::clicked, this, &ReplyBannerWidget::onUpdateButtonClicked);
        unlessOlder({});
    });
}

void ReplyBannerWidget::unlessOlder(std::function<void()> next)
{
    if (!m_bridge) {
        return;
    }
    whenRead(m_bridge->isOlderThanAppliedReply(m_task, m_sender.getPeer()), this,
        [this, next = std::move(next)](bool older) {
            if (older) {
                refuse();
            } else if (next) {
                next();
            }
        });
}

void ReplyBannerWidget::refuse()
{
    // Applied, this answer would take the task back behind a newer one of the same person.
    if (m_update) {
        m_update->setEnabled(false);
    }
    m_refused = true;
    setText(tr("A newer answer of this participant has been applied already"), m_task.subject);
}

void ReplyBannerWidget::onUpdateButtonClicked()
{
    if (!m_bridge || !m_update) {
        return;
    }
    // Checked again when pressed: another banner may have applied a newer answer since. The
    // button waits meanwhile, so that one press applies once.
    m_update->setEnabled(false);
    unlessOlder([this]() {
        if (!m_bridge) {
            return;
        }
        m_task.mailbox = m_stored.mailbox;
        finishOnSuccess(m_bridge->applyReply(m_task, m_sender.getPeer()), [this]() {
            // Refused by the server: it may be pressed again.
            if (m_update) {
                m_update->setEnabled(true);
            }
        });
    });
}

CancellationBannerWidget::CancellationBannerWidget(
    TaskManagerBridge* bridge, Tasks::Task task, Kestrune::Mail::Address sender, QWidget* parent)
    : TaskBannerBase(bridge, std::move(task), parent)
    , m_sender(std::move(sender))
{
    setObjectName(QStringLiteral("CancellationBannerWidget"));
    setIcon(CalendarTimes, ThemeManager::instance()->color(ColorName::Error));
    // The banner stays while the reader shows the mail: its texts follow a change of the language.
    auto* texts = new LibUi::TranslatedTexts(this, "TasksUi::CancellationBannerWidget");
    const auto line = [this] { setText(tr("Cancellation of task"), m_task.subject); };
    line();
    texts->follow(line);
    if (!m_bridge) {
        return;
    }
    whenRead(m_bridge->fetchTaskByObjectUid(m_task.taskUid), this, [this, texts](const Tasks::Task& stored) {
        if (!MayCancel(stored, m_sender)) {
            return;
        }
        m_stored = stored;
        auto* remove = makeButton<LibUi::ButtonMain>(
            this, QStringLiteral("buttonRemoveTask"), texts, QT_TR_NOOP("Remove Task"), 0xF2ED);
        addButton(remove);
        connect(remove, &LibUi::AbstractButton::clicked, this, &CancellationBannerWidget::onCancelClicked);
    });
}

void CancellationBannerWidget::onCancelClicked()
{
    if (!m_bridge) {
        return;
    }
    CancelActionPayload payload;
    payload.mailbox = m_stored.mailbox;
    payload.uid = m_stored.uid;
    payload.sendRequests = false;
    payload.taskUid = m_stored.taskUid;
    payload.sequence = m_stored.sequence;
    finishOnSuccess(m_bridge->cancel(std::move(payload)));
}

} // namespace TasksUi
