#pragma once

// The blocks the mail reader shows above a mail that carries a task message: a request
// (somebody assigned a task to the user), a counter-proposal, a participant's reply and the
// organiser's cancellation. Each answer becomes an action of the account's task bridge; when
// it succeeds the block finishes and the reader removes the mail, when it fails the block stays.
//
// Replies and cancellations act on the user's stored copy of the task, and only for the
// people entitled to send them: a cancellation from the task's organiser, a reply from one of
// its participants on a task the user organises. For anybody else the block shows the
// message without an action.
//
// Threads: the GUI thread.

#include "BaseEmailNotifyBlock.h"
#include "NotifyBlockFactory.h"
#include "Tasks/Task.h"
#include "Types/Mail/Address.h"

#include <QFuture>
#include <QPointer>

#include <functional>

namespace LibUi {
class AbstractButton;
class TranslatedTexts;
} // namespace LibUi

namespace TasksUi {

class TaskManagerBridge;

/// What the four blocks share: the bridge (guarded, the block may outlive it) and the task of
/// the message.
class TaskBannerBase : public BaseEmailNotifyBlock
{
    Q_OBJECT

public:
    TaskBannerBase(TaskManagerBridge* bridge, Tasks::Task task, QWidget* parent);

    const Tasks::Task& task() const { return m_task; }

protected:
    /// Finishes the block when @p action succeeds; a failure leaves it as it is and runs
    /// @p onFailure when given.
    void finishOnSuccess(const QFuture<void>& action, std::function<void()> onFailure = {});

    QPointer<TaskManagerBridge> m_bridge;
    Tasks::Task m_task;
};

class RequestBannerWidget : public TaskBannerBase
{
    Q_OBJECT

public:
    enum Response { Accept = 0, Tentative = 1, Decline = 2 };

    RequestBannerWidget(TaskManagerBridge* bridge, Tasks::Task task, QString calendarText,
        NotifyBlockFactory::EmailData emailData, QWidget* parent = nullptr);

public Q_SLOTS:
    void sendResponse(Response response, const QString& comment = QString());

private:
    QString m_calendarText;
    NotifyBlockFactory::EmailData m_email;
};

class CounterBannerWidget : public TaskBannerBase
{
    Q_OBJECT

public:
    CounterBannerWidget(
        TaskManagerBridge* bridge, Tasks::Task task, Kestrune::Mail::Address sender, QWidget* parent = nullptr);

private Q_SLOTS:
    /// "Review Changes": the stored task in the task editor.
    void onAcceptClicked();
    void onDeclineClicked();

private:
    Kestrune::Mail::Address m_sender;
};

class ReplyBannerWidget : public TaskBannerBase
{
    Q_OBJECT

public:
    ReplyBannerWidget(
        TaskManagerBridge* bridge, Tasks::Task task, Kestrune::Mail::Address sender, QWidget* parent = nullptr);

private Q_SLOTS:
    void onUpdateButtonClicked();

private:
    /// Asks the bridge whether the reply is older than the last one applied for its sender;
    /// when it is, the button is disabled and the title says why, otherwise @p next runs (when
    /// given). Both later, while the banner lives.
    void unlessOlder(std::function<void()> next);
    void refuse();

    Kestrune::Mail::Address m_sender;
    Tasks::Task m_stored;
    QPointer<LibUi::AbstractButton> m_update;
    LibUi::TranslatedTexts* m_texts = nullptr;
    // A newer answer of the same participant has been applied: this one is refused.
    bool m_refused = false;
};

class CancellationBannerWidget : public TaskBannerBase
{
    Q_OBJECT

public:
    CancellationBannerWidget(
        TaskManagerBridge* bridge, Tasks::Task task, Kestrune::Mail::Address sender, QWidget* parent = nullptr);

private Q_SLOTS:
    void onCancelClicked();

private:
    Kestrune::Mail::Address m_sender;
    Tasks::Task m_stored;
};

/// Whether @p sender may cancel the stored task @p stored: it is the task's organiser.
bool MayCancel(const Tasks::Task& stored, const Kestrune::Mail::Address& sender);
/// Whether @p sender's reply may update @p stored: the user organises it and the sender is
/// one of its participants.
bool MayReply(const Tasks::Task& stored, const Kestrune::Mail::Address& sender);

} // namespace TasksUi
