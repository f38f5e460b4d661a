#include "DraftController.h"

#include "Forms/ChatV2/ChatGlobalContext.h"
#include "Forms/ChatV2/ChatItem.h"
#include "Forms/ChatV2/ChatManagerBridge.h"
#include "Forms/ChatV2/Widgets/ChatFeedWidget/Composer/InputWidget.h"
#include "Forms/UtilityClasses/WidgetVisibilityHandler.h"

#include <QtCore/QLoggingCategory>
#include <QtGui/QGuiApplication>

namespace {
Q_LOGGING_CATEGORY(lcDefault, "default")

/// Equal in what the user wrote: body, text objects and the message answered (none is
/// 0 or less); the date does not count.
bool sameDraft(const ChatV2::Draft& a, const ChatV2::Draft& b)
{
    return a.body == b.body && a.objects == b.objects && qMax<qint64>(a.replyId, 0) == qMax<qint64>(b.replyId, 0);
}
} // namespace

DraftController::DraftController(QWidget* page, InputWidget* composer)
    : m_composer(composer)
    , m_visibility(std::make_unique<WidgetVisibilityHandler>(page))
{
    m_timer.setSingleShot(true);
    connect(m_visibility.get(), &WidgetVisibilityHandler::hidden, this, &DraftController::saveDraft);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationInactive) {
            saveDraft();
        }
    });
    connect(&m_timer, &QTimer::timeout, this, &DraftController::saveDraft);
    if (composer) {
        connect(composer, &InputWidget::textChanged, this, [this]() { m_timer.start(m_idleTimeoutMs); });
    }
}

DraftController::~DraftController() = default;

ChatItem* DraftController::chat() const
{
    return m_chat.data();
}

void DraftController::setChat(ChatItem& chat)
{
    saveDraft();
    m_chat = &chat;
}

void DraftController::saveAndClear()
{
    saveDraft();
    m_chat.clear();
}

void DraftController::clear()
{
    m_timer.stop();
    m_chat.clear();
}

void DraftController::saveDraft()
{
    if (!m_chat || !m_composer) {
        return;
    }
    // While a sent message is edited the composer's draft is empty by design: sending it would
    // wipe the chat's stored draft, so the stored one stays.
    if (m_composer->mode() == InputWidget::Mode::Edit) {
        return;
    }
    const ChatV2::Draft draft = m_composer->getDraft();
    if (sameDraft(draft, m_chat->draft())) {
        return;
    }
    const ChatGlobalContext* context = m_chat->context();
    // The chat item sees its context read-only; the bridge behind it is the account's own.
    auto* bridge = context ? const_cast<ChatManagerBridge*>(context->bridge()) : nullptr;
    if (!bridge) {
        return;
    }
    qCDebug(lcDefault) << "Saving draft...";
    bridge->editDraft(m_chat->chatName(), draft);
    m_timer.stop();
}
