/*
 * Draws one session record as a card of four labels in two rows, with texts that depend on the
 * kind of client. A new record goes through setInfo to updateInfo, which fills the labels and
 * hides the log-out link for the user's own session. setEnabled swaps texts for bars and back
 * without touching m_info, from which the texts can be built again. The link only emits
 * logOutClicked; ending the session is up to the receiver.
 */
#include "Forms/SettingsWidget/SettingsTabs/Devices/ActiveSessionInfoWidget.h"

#include "Forms/UtilityClasses/QLabelClickable.h"

#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtGui/QPainter>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QStyleOption>

namespace {

const QString Separator = QStringLiteral(" \u2022 ");

// Reverses what setEnabled(false) does to a label: the bar goes, the text comes back and the label
// is enabled again.
void showText(QLabel* label, const QString& text)
{
    label->clear();
    label->setPixmap(QPixmap());
    label->setText(text);
    label->QWidget::setEnabled(true);
}

} // namespace

ActiveSessionInfoWidget::ActiveSessionInfoWidget(QWidget* parent)
    : ActiveSessionInfoWidget(XIMSSActiveSessionInfo(), parent)
{
}

ActiveSessionInfoWidget::ActiveSessionInfoWidget(const XIMSSActiveSessionInfo& info, QWidget* parent)
    : QWidget(parent)
    , m_info(info)
{
    setObjectName(QStringLiteral("ActiveSessionInfoWidget"));
    setWindowTitle(QStringLiteral("Form"));
    resize(877, 110);
    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(4);
    grid->setContentsMargins(20, 12, 20, 12);
    m_mainInfo = new QLabel(QStringLiteral("TextLabel"), this);
    m_mainInfo->setObjectName(QStringLiteral("labelMainInfo"));
    // Names and versions come from the session record, so they are shown letter for letter; with
    // automatic detection, text that looks like markup would be rendered as rich text.
    m_mainInfo->setTextFormat(Qt::PlainText);
    m_loginTime = new QLabel(QStringLiteral("TextLabel"), this);
    m_loginTime->setObjectName(QStringLiteral("labelLoginTime"));
    m_loginTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_extendedInfo = new QLabel(QStringLiteral("TextLabel"), this);
    m_extendedInfo->setObjectName(QStringLiteral("labelExtendedInfo"));
    m_extendedInfo->setTextFormat(Qt::PlainText);
    m_logOut = new QLabelClickable(this);
    m_logOut->setObjectName(QStringLiteral("labelLogOut"));
    m_logOut->setText(tr("Log Out"));
    m_logOut->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_logOut->setCursor(Qt::PointingHandCursor);
    grid->addWidget(m_mainInfo, 0, 0, Qt::AlignLeft);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
    grid->addWidget(m_loginTime, 0, 2, Qt::AlignRight);
    grid->addWidget(m_extendedInfo, 1, 0, Qt::AlignLeft);
    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1);
    grid->addWidget(m_logOut, 1, 2, Qt::AlignRight);
    updateInfo();
    connect(m_logOut, &QLabelClickable::clicked, this, &ActiveSessionInfoWidget::logOutClicked);
}

void ActiveSessionInfoWidget::changeEvent(QEvent* event)
{
    // The card's words (its "Log Out", the device's description) in the new language.
    if (event->type() == QEvent::LanguageChange && m_logOut) {
        // A card drawn as a disabled bar keeps its bar.
        if (m_logOut->pixmap(Qt::ReturnByValue).isNull())
            m_logOut->setText(tr("Log Out"));
        updateInfo();
    }
    QWidget::changeEvent(event);
}

void ActiveSessionInfoWidget::setInfo(const XIMSSActiveSessionInfo& info)
{
    m_info = info;
    updateInfo();
}

void ActiveSessionInfoWidget::setVisibleLogOut(bool visible)
{
    m_logOut->setVisible(visible);
}

void ActiveSessionInfoWidget::setEnabled(bool enabled)
{
    const bool other = !m_info.isMySession();
    if (!enabled) {
        const std::pair<QLabel*, int> bars[]
            = { { m_mainInfo, 220 }, { m_extendedInfo, 120 }, { m_loginTime, 144 }, { m_logOut, 82 } };
        for (const auto& [label, width] : bars) {
            // The user's own session has no visible link, so there is nothing to replace with a
            // bar.
            if (label == m_logOut && !other)
                continue;
            label->clear();
            label->setPixmap(disabledPixmap(width));
            // Disables the label alone, not the card. A disabled widget takes no mouse input, so
            // the bar standing in for the link cannot be clicked.
            label->QWidget::setEnabled(false);
        }
        return;
    }
    // The same condition as for the bars, so the link is restored exactly where it was replaced.
    if (other)
        showText(m_logOut, tr("Log Out"));
    showText(m_mainInfo, mainInfo());
    showText(m_extendedInfo, extendedInfo());
    showText(m_loginTime, loginTime());
}

void ActiveSessionInfoWidget::updateInfo()
{
    if (m_info.isNull())
        return;
    // Each update decides the link's visibility afresh and overrides an earlier setVisibleLogOut,
    // so a caller that wants the link hidden must say so after setInfo.
    m_logOut->setVisible(!m_info.isMySession());
    m_mainInfo->setText(mainInfo());
    m_extendedInfo->setText(extendedInfo());
    m_loginTime->setText(loginTime());
}

// The first kind that matches decides the form, and a record of no known kind gives an empty text.
// A mobile client "Mail" on model "X1" with platform "P" and version "12" reads "Mail, X1, P 12".
QString ActiveSessionInfoWidget::mainInfo() const
{
    const XIMSSActiveSessionInfo& i = m_info;
    if (i.isUnknown())
        return tr("Unknown");
    // Passing all values to one arg() call fills the places in a single pass, so a "%2" inside a
    // client name is left as it is.
    if (i.isWeb())
        return QStringLiteral("%1, %2").arg(i.clientName(), i.platform());
    if (i.isDesktop() || i.isOffline())
        return QStringLiteral("%1, %2 %3").arg(i.clientName(), i.platform(), i.osVersion());
    if (i.isMobile())
        return QStringLiteral("%1, %2, %3 %4").arg(i.clientName(), i.deviceModel(), i.platform(), i.osVersion());
    return QString();
}

QString ActiveSessionInfoWidget::extendedInfo() const
{
    const XIMSSActiveSessionInfo& i = m_info;
    const QString address = i.loginAddress().toString();
    const auto join = [](const QStringList& parts) { return parts.join(Separator); };
    if (i.isUnknown())
        return join({ i.protocol(), address });
    if (i.isWeb())
        return join({ i.browser(), i.protocol(), address });
    if (i.isDesktop())
        return join({ i.appVersion(), i.protocol(), address });
    if (i.isMobile()) {
        // Without a version the part is left out, or the line would begin with a bare separator.
        return i.appVersion().isEmpty() ? join({ i.protocol(), address })
                                        : join({ i.appVersion(), i.protocol(), address });
    }
    // An offline client is described without an address.
    if (i.isOffline())
        return join({ i.appVersion(), i.protocol() });
    return QString();
}

QString ActiveSessionInfoWidget::loginTime() const
{
    const QDateTime time = m_info.loginTime();
    // QLocale() supplies the month name in the application's default locale, while the order of
    // the parts is fixed. With no AM/PM marker, hh counts to 23, so nine minutes past two in the
    // afternoon starts "14:09". An invalid time leaves the label empty.
    return time.isValid() ? QLocale().toString(time, QStringLiteral("dd MMMM yyyy, hh:mm:ss")) : QString();
}

QPixmap ActiveSessionInfoWidget::disabledPixmap(int width)
{
    QPixmap pixmap(width, 10);
    // A new pixmap has undefined contents; without this fill the corners outside the rounded bar
    // could show stray pixels.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ThemeManager::instance()->color(ColorName::FgLine));
    painter.drawRoundedRect(QRectF(0, 0, width, 10), 4, 4);
    return pixmap;
}

// A QWidget subclass does not paint its style sheet background by itself, so the style is asked to
// draw it here.
void ActiveSessionInfoWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
