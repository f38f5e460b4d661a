/*
 * Shows a message's delayed delivery time beside a tinted icon and lets the user recall the
 * message. setEmail() keeps the message and renders its delay; a theme change renders icon and
 * text again from that kept message. The Cancel button builds a recall through the chosen account,
 * or the current one, stores it locally and then sends it.
 */
#include "Forms/MailWidget/ScheduledMailWidgets/ScheduledMailViewWidget.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/SvgIconButton.h"
#include "Mail/EmailCommandSend.h"
#include "Mail/MailManager.h"
#include "Mail/MailSettings.h"
#include "Mail/RecallMail.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtGui/QColor>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>

void Ui_ScheduledMailViewWidget::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty()) {
        widget->setObjectName(QStringLiteral("ScheduledMailViewWidget"));
    }
    widget->resize(470, 44);
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(21);
    horizontalLayout->setContentsMargins(37, 8, 24, 8);
    labelIcon = new SvgLabel(widget);
    labelIcon->setObjectName(QStringLiteral("labelIcon"));
    labelIcon->setFixedSize(20, 20);
    labelIcon->setTextInteractionFlags(Qt::NoTextInteraction);
    labelIcon->setText(QStringLiteral("icon"));
    horizontalLayout->addWidget(labelIcon);
    labelSheduledInfo = new QLabel(widget);
    labelSheduledInfo->setObjectName(QStringLiteral("labelSheduledInfo"));
    labelSheduledInfo->setTextFormat(Qt::RichText);
    labelSheduledInfo->setTextInteractionFlags(Qt::NoTextInteraction);
    labelSheduledInfo->setText(QStringLiteral("SheduledInfo"));
    horizontalLayout->addWidget(labelSheduledInfo);
    // The expanding spacer takes up the spare width, which keeps the button at the right end of
    // the banner.
    horizontalLayout->addItem(new QSpacerItem(193, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    toolButtonCancel = new PrimaryButton(widget);
    toolButtonCancel->setObjectName(QStringLiteral("toolButtonCancel"));
    toolButtonCancel->setMinimumSize(96, 28);
    horizontalLayout->addWidget(toolButtonCancel);
    retranslateUi(widget);
}

void Ui_ScheduledMailViewWidget::retranslateUi(QWidget* widget)
{
    widget->setWindowTitle(QCoreApplication::translate("ScheduledMailViewWidget", "Form"));
    toolButtonCancel->setText(QCoreApplication::translate("ScheduledMailViewWidget", "Cancel"));
}

ScheduledMailViewWidget::ScheduledMailViewWidget(QWidget* parent)
    : QWidget(parent)
    , _ui(new Ui_ScheduledMailViewWidget)
    , _theme(ThemeManager::instance())
{
    // Registers the compiled-in resources by name, which Qt needs when they sit in a static
    // library. It comes before applyIcon(), which reads a resource path.
    Q_INIT_RESOURCE(MailCompose);
    _ui->setupUi(this);
    applyIcon();
    connect(_ui->toolButtonCancel, &PrimaryButton::clicked, this, &ScheduledMailViewWidget::onCancelClicked);
    // The colours are written into the SVG and the rich text, so neither follows the theme by
    // itself and both have to be built again.
    connect(_theme, &ThemeManager::currentThemeChanged, this, [this]() {
        applyIcon();
        if (_email) {
            setEmail(_email);
        }
    });
}

ScheduledMailViewWidget::~ScheduledMailViewWidget()
{
    // Deletes only the struct of pointers; the widgets it points to are children of this widget
    // and go with it.
    delete _ui;
}

// Loads the SVG anew on each call, because the replacements below use up the "black" markers that
// the next theme's colour needs.
void ScheduledMailViewWidget::applyIcon()
{
    QString svg = AppUtils::FileSystem::textFileContent(QStringLiteral(":/Resources/Images/MailWidget/icon-send.svg"));
    // The SVG renderer reads "#RRGGBB" only (an "#AARRGGBB" colour comes out black), so the
    // alpha goes into an opacity of its own.
    const QColor colour = _theme->color(ColorName::AccentUniversal);
    // An opaque #3366cc turns fill="black" into fill="#3366cc" fill-opacity="1". This has to run
    // before the general replacement below, which would leave no such fill to find and so lose the
    // alpha.
    svg.replace(QStringLiteral("fill=\"black\""),
        QStringLiteral("fill=\"%1\" fill-opacity=\"%2\"").arg(colour.name(QColor::HexRgb)).arg(colour.alphaF()));
    svg.replace(QStringLiteral("black"), colour.name(QColor::HexRgb));
    _ui->labelIcon->setSvg(svg.toUtf8());
}

// Keeps the message for onCancelClicked() and for theme changes. The delay is printed in the time
// zone it carries, without conversion; a null message gives empty date and time texts.
void ScheduledMailViewWidget::setEmail(QSharedPointer<Kestrune::Mail::EMail> message)
{
    _email = message;
    const QString colour = _theme->colorString(ColorName::TxtAlt, false);
    const QString first = QStringLiteral("<span style='font: Open Sans; font-size: 12px; font-weight: 400; color: %1'>"
                                         "Sent scheduled on</span>")
                              .arg(colour);
    const QDateTime delay = message ? message->delay() : QDateTime();
    const QString second
        = QStringLiteral("<span style='font: Open Sans; font-size: 12px; font-weight: 600; color: %1'>%2 at %3</span>")
              .arg(colour, delay.toString(QStringLiteral("dd.MM.yy")), delay.toString(QStringLiteral("hh:mm")));
    _ui->labelSheduledInfo->setText(QStringLiteral("%1 %2").arg(first, second));
}

void ScheduledMailViewWidget::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    _agent = agent;
}

// Stops without a word when there is no message, account, mail manager or recall to work with. A
// recall that can't be stored locally is logged and not sent.
void ScheduledMailViewWidget::onCancelClicked()
{
    if (!_email) {
        return;
    }
    // The QPointer turns null when its account object is destroyed, so the current account then
    // takes over, just as when none was set.
    Kestrune::Environment::XIMSSAgent* agent = _agent ? _agent.data() : AgentManager::instance()->getCurrentAgent();
    MailManager* manager = agent ? MailManager::of(agent) : nullptr;
    if (!manager) {
        return;
    }
    const auto recall = Kestrune::Mail::RecallMail::createEmail(_email, agent);
    if (!recall) {
        return;
    }
    const auto settings = manager->getSettings();
    auto* command = settings ? manager->createEmailCommandT<EmailCommandSend>(recall) : nullptr;
    if (!manager->storeMailLocalFor(recall, settings ? settings->getSentboxName() : QString(), command)) {
        qWarning() << "Failed to save E-mail to local database!";
        return;
    }
    command->exec();
}

void ScheduledMailViewWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        _ui->retranslateUi(this);
    }
    QWidget::changeEvent(event);
}
