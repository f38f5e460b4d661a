/*
 * Shows the account's other sessions as cards and ends them through XIMSSActiveSession, which
 * sends its answers back as signals. A request locks the buttons, the cards and the "This Device"
 * section; the list, a network error or a cancel unlocks them again. The cards live only in the
 * m_cards layout, so its count is the one record of how many sessions are shown and decides
 * whether the log-out-all button may be enabled. A card leaves when the service reports its id as
 * removed, not when its button is clicked.
 */
#include "Forms/SettingsWidget/SettingsTabs/Devices/OtherDevicesControlWidget.h"

#include "Forms/SettingsWidget/SettingsTabs/Devices/ActiveSessionInfoWidget.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/XIMSSActiveSession.h"
#include "Agent/XIMSSAgent.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/TranslatedTexts.h>
#include <QtCore/QDebug>
#include <QtCore/QScopeGuard>
#include <QtGui/QPainter>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

/// The current agent's connection record; null without a current agent (at exit, or with no
/// account left: nothing to ask, no fault), or after the critical log of an agent without one.
QSharedPointer<XIMSSConnectionInfo> currentConnection()
{
    // Looked up anew at each use, so an operation goes to the account that is current at that
    // moment.
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent) {
        return {};
    }
    QSharedPointer<XIMSSConnectionInfo> info = agent->getConnectionInfo();
    if (!info)
        qCritical() << "Current XIMSS connection info is null!";
    return info;
}

} // namespace

OtherDevicesControlWidget::OtherDevicesControlWidget(QWidget* parent)
    : QWidget(parent)
    , m_service(new XIMSSActiveSession(this))
{
    setObjectName(QStringLiteral("OtherDevicesControlWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(1087, 234);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(20);
    layout->setContentsMargins(24, 20, 24, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(24);
    auto* texts = new LibUi::TranslatedTexts(this, "OtherDevicesControlWidget");
    auto* title = new QLabel(this);
    texts->set(title, "text", QT_TR_NOOP("Other Devices"));
    title->setObjectName(QStringLiteral("labelOtherDevices"));
    row->addWidget(title);
    m_refresh = new QFontIconButton(this);
    m_refresh->setObjectName(QStringLiteral("toolButtonUpdate"));
    m_refresh->setText(QStringLiteral("..."));
    m_refresh->setFixedSize(28, 28);
    m_refresh->setIconSize(QSize(20, 20));
    m_refresh->setIcon(LibFontAwesome::Glyph(0xF021), ThemeManager::instance()->color(ColorName::TxtAltSecondary),
        LibFontAwesome::Style::Light);
    m_refresh->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_refresh);
    row->addStretch(1);
    m_logOutAll = new PrimaryButton(this);
    m_logOutAll->setObjectName(QStringLiteral("toolButtonLogOutFromAllOtherDevices"));
    texts->set(m_logOutAll, "text", QT_TR_NOOP("Log out from all other devices"));
    m_logOutAll->setFixedHeight(36);
    m_logOutAll->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_logOutAll);
    layout->addLayout(row);
    m_noConnection = new QLabel(this);
    texts->set(m_noConnection, "text",
        QT_TR_NOOP("No Internet connection. You can log out from other devices only in online mode."));
    m_noConnection->setObjectName(QStringLiteral("labelNoInternetConnection"));
    m_noConnection->hide();
    layout->addWidget(m_noConnection);
    m_cards = new QVBoxLayout;
    m_cards->setObjectName(QStringLiteral("activeSessionsLayout"));
    m_cards->setSpacing(24);
    layout->addLayout(m_cards);

    // These signals end what requestActiveSessionsInfo() starts. An error and a cancel share one
    // slot, since both leave the panel without a list and with its controls still locked.
    connect(
        m_service, &XIMSSActiveSession::activeSessions, this, &OtherDevicesControlWidget::onActiveSessionsRequested);
    connect(m_service, &XIMSSActiveSession::networkError, this,
        &OtherDevicesControlWidget::showOnlyCurrentActiveSessionInfo);
    connect(
        m_service, &XIMSSActiveSession::canceled, this, &OtherDevicesControlWidget::showOnlyCurrentActiveSessionInfo);
    connect(m_service, &XIMSSActiveSession::removedActiveSessionId, this,
        &OtherDevicesControlWidget::onRemovedActiveSessionId);
    connect(m_refresh, &QAbstractButton::clicked, this, &OtherDevicesControlWidget::requestActiveSessionsInfo);
    connect(
        m_logOutAll, &QAbstractButton::clicked, this, &OtherDevicesControlWidget::onLogOutFromAllOtherDevicesClicked);
    // No card exists yet, so this enables the refresh button and leaves the log-out-all button
    // disabled.
    setButtonsEnabled(true);
}

QVector<ActiveSessionInfoWidget*> OtherDevicesControlWidget::cards() const
{
    QVector<ActiveSessionInfoWidget*> cards;
    for (int i = 0; i < m_cards->count(); ++i) {
        if (auto* card = qobject_cast<ActiveSessionInfoWidget*>(m_cards->itemAt(i)->widget()))
            cards << card;
    }
    return cards;
}

void OtherDevicesControlWidget::requestActiveSessionsInfo()
{
    const QSharedPointer<XIMSSConnectionInfo> info = currentConnection();
    if (!info)
        return;
    // A non-null connection came from a current agent, so the agent is dereferenced here without a
    // check of its own.
    if (AgentManager::instance()->getCurrentAgent()->state() != Kestrune::Environment::XIMSSAgent::Authorized) {
        // A flag, not a counter: three requests made before sign-in become a single one in
        // signedIn().
        m_requestWhenSignedIn = true;
        return;
    }
    m_requestWhenSignedIn = false;
    // The locks come before get(), so that even an answer delivered from within that call would
    // unlock last and not be overridden.
    setButtonsEnabled(false);
    setActiveSessionWidgetsEnabled(false);
    Q_EMIT enabledCurrentSession(false);
    m_service->get(info);
}

void OtherDevicesControlWidget::signedIn()
{
    if (m_requestWhenSignedIn)
        requestActiveSessionsInfo();
}

void OtherDevicesControlWidget::setVisibleLogOut(bool visible)
{
    for (ActiveSessionInfoWidget* card : cards())
        card->setVisibleLogOut(visible);
}

void OtherDevicesControlWidget::setButtonsEnabled(bool enabled)
{
    m_refresh->setEnabled(enabled);
    // Logging out everywhere needs at least one other session: with no cards the button stays
    // disabled even when enabled is true. The count must therefore be up to date before this is
    // called.
    m_logOutAll->setEnabled(enabled && m_cards->count() > 0);
}

void OtherDevicesControlWidget::setVisibleNoInternetConnection(bool visible)
{
    m_noConnection->setVisible(visible);
}

void OtherDevicesControlWidget::onActiveSessionsRequested(QVector<XIMSSActiveSessionInfo> sessions)
{
    // Unlocks on every return below, the early ones included. It runs after the cards have been
    // added or removed, which matters for the button state: going from no cards to two, an unlock
    // at this point would still count zero and leave log-out-all disabled.
    const auto leave = qScopeGuard([this] {
        setButtonsEnabled(true);
        setActiveSessionWidgetsEnabled(true);
        Q_EMIT enabledCurrentSession(true);
    });
    // Sorts the slot's own copy, latest login first; sessions with equal login times come in no
    // particular order.
    std::sort(sessions.begin(), sessions.end(),
        [](const XIMSSActiveSessionInfo& a, const XIMSSActiveSessionInfo& b) { return a.loginTime() > b.loginTime(); });
    const auto mine = std::find_if(
        sessions.begin(), sessions.end(), [](const XIMSSActiveSessionInfo& info) { return info.isMySession(); });
    if (mine == sessions.end()) {
        LIB_ASSERT_NOT_REACHED("My session could not be found!");
        return;
    }
    if (mine->isUnknown()) {
        // The server does not know this client yet: describe it; the next list shows it.
        if (const QSharedPointer<XIMSSConnectionInfo> info = currentConnection())
            m_service->set(info);
        return;
    }
    // Emitted before the erase, which would invalidate the iterator. From here on the list holds
    // the other sessions only.
    Q_EMIT currentSession(*mine);
    sessions.erase(mine);
    if (sessions.isEmpty()) {
        deleteAllActiveSessionWidgets();
        return;
    }
    // Brings the number of cards to the number of sessions, then refills them all. With two cards
    // and a list of four that includes this client, three sessions remain and one card is added;
    // with five cards, two are removed instead.
    while (m_cards->count() < sessions.size()) {
        auto* card = new ActiveSessionInfoWidget(this);
        connect(card, &ActiveSessionInfoWidget::logOutClicked, this, &OtherDevicesControlWidget::onLogOutClicked);
        m_cards->addWidget(card);
    }
    // Which cards go does not matter, because each remaining one gets new contents below.
    while (m_cards->count() > sessions.size())
        removeActiveSessionWidgetBy(0);
    for (int i = 0; i < sessions.size(); ++i) {
        if (ActiveSessionInfoWidget* card = activeSessionWidgetBy(i))
            card->setInfo(sessions.at(i));
    }
}

void OtherDevicesControlWidget::onLogOutClicked()
{
    // The slot finds its card through sender(), which is null when it is called directly and not
    // by a signal; such a call does nothing.
    QObject* source = sender();
    if (!source)
        return;
    auto* card = qobject_cast<ActiveSessionInfoWidget*>(source);
    if (!card) {
        qCritical().nospace() << "Cast from '"
                              << "QObject"
                              << "' to '"
                              << "ActiveSessionInfoWidget"
                              << "' failed!";
        return;
    }
    // The card stays in place for now; onRemovedActiveSessionId() takes it out once the service
    // names its id.
    if (const QSharedPointer<XIMSSConnectionInfo> info = currentConnection())
        m_service->remove(info, card->info());
}

void OtherDevicesControlWidget::onLogOutFromAllOtherDevicesClicked()
{
    if (const QSharedPointer<XIMSSConnectionInfo> info = currentConnection())
        m_service->removeAll(info);
}

void OtherDevicesControlWidget::onRemovedActiveSessionId(const QString& id)
{
    // An id without a card means that the panel and the server's list no longer agree, so the
    // whole list is asked for again. An empty id also yields -1 and takes that path if the
    // assertion returns.
    const int index = indexOfActiveSessionInfoWidget(id);
    if (index < 0) {
        qWarning().nospace().noquote() << "No active session info widget found with id '" << id << "'!";
        requestActiveSessionsInfo();
        return;
    }
    removeActiveSessionWidgetBy(index);
    checkActiveSessionWidgetsCount();
}

void OtherDevicesControlWidget::showOnlyCurrentActiveSessionInfo()
{
    // The cards go first, so that setButtonsEnabled() counts zero: refresh becomes available for
    // another try while log-out-all stays disabled. This client's record then comes from
    // current(), not from a list sent by the service.
    deleteAllActiveSessionWidgets();
    setButtonsEnabled(true);
    Q_EMIT enabledCurrentSession(true);
    Q_EMIT currentSession(XIMSSActiveSessionInfo::current());
}

ActiveSessionInfoWidget* OtherDevicesControlWidget::activeSessionWidgetBy(int index) const
{
    if (index < 0 || index >= m_cards->count()) {
        qCritical().nospace() << "Index '" << index << "' out of range!";
        return nullptr;
    }
    QLayoutItem* item = m_cards->itemAt(index);
    if (!item) {
        qCritical().nospace() << "Item with index '" << index << "' not found!";
        return nullptr;
    }
    QWidget* widget = item->widget();
    if (!widget) {
        qCritical().nospace() << "Widget with index '" << index << "' not found!";
        return nullptr;
    }
    auto* card = qobject_cast<ActiveSessionInfoWidget*>(widget);
    if (!card)
        qCritical().nospace() << "Cast from '"
                              << "QWidget"
                              << "' to '"
                              << "ActiveSessionInfoWidget"
                              << "' failed!";
    return card;
}

int OtherDevicesControlWidget::indexOfActiveSessionInfoWidget(const QString& id) const
{
    if (id.isEmpty()) {
        LIB_ASSERT_NOT_REACHED("Invalid id!");
        return -1;
    }
    for (int i = 0; i < m_cards->count(); ++i) {
        const ActiveSessionInfoWidget* card = activeSessionWidgetBy(i);
        // activeSessionWidgetBy() may return null, so such an entry is skipped and the search goes
        // on. The first match wins.
        if (card && card->info().id() == id)
            return i;
    }
    return -1;
}

void OtherDevicesControlWidget::removeActiveSessionWidgetBy(int index)
{
    // takeAt() hands the item over to the caller and shortens the layout by one, which is what
    // ends the loops that remove index 0 repeatedly. The widget belongs to this panel, not to the
    // item, so both are deleted, the widget first because it is reached through the item. An index
    // out of range gives null and changes nothing.
    QLayoutItem* item = m_cards->takeAt(index);
    if (!item)
        return;
    delete item->widget();
    delete item;
}

void OtherDevicesControlWidget::deleteAllActiveSessionWidgets()
{
    while (m_cards->count() > 0)
        removeActiveSessionWidgetBy(0);
    checkActiveSessionWidgetsCount();
}

void OtherDevicesControlWidget::setActiveSessionWidgetsEnabled(bool enabled)
{
    for (ActiveSessionInfoWidget* card : cards())
        card->setEnabled(enabled);
}

void OtherDevicesControlWidget::checkActiveSessionWidgetsCount()
{
    m_cards->invalidate();
    // Only ever switches the button off; switching it on is left to setButtonsEnabled(), which
    // also knows whether a request is running.
    if (m_cards->count() == 0)
        m_logOutAll->setEnabled(false);
}

void OtherDevicesControlWidget::paintEvent(QPaintEvent*)
{
    // A QWidget subclass does not draw its style sheet background by itself; painting PE_Widget
    // with the widget's own option does.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
