#include "Notification/NotificationManager.h"

#include "Agent/XIMSSAlert.h"

NotificationManager::NotificationManager(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("NotificationManager"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    resize(0, 0);
}

void NotificationManager::onInfo(const GenericInfo& info)
{
    Q_UNUSED(info)
    ++m_received[QStringLiteral("onInfo")];
}

void NotificationManager::onError(const NotificationError& error)
{
    Q_UNUSED(error)
    ++m_received[QStringLiteral("onError")];
}

void NotificationManager::alert(const XIMSSAlert& alert)
{
    Q_UNUSED(alert)
    ++m_received[QStringLiteral("alert")];
}

void NotificationManager::onEmail(QSharedPointer<Kestrune::Mail::EMail> email)
{
    Q_UNUSED(email)
    ++m_received[QStringLiteral("onEmail")];
}

void NotificationManager::onEmailList(QVector<QSharedPointer<Kestrune::Mail::EMail>> emails)
{
    Q_UNUSED(emails)
    ++m_received[QStringLiteral("onEmailList")];
}

void NotificationManager::onChatV2Message(Kestrune::Environment::XIMSSAgent* agent, const QString& title,
    const QString& text, const QPixmap& image, std::function<void()> callback)
{
    Q_UNUSED(agent)
    Q_UNUSED(title)
    Q_UNUSED(text)
    Q_UNUSED(image)
    Q_UNUSED(callback)
    ++m_received[QStringLiteral("onChatV2Message")];
}
