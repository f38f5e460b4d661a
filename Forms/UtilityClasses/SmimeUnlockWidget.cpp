/*
 * Runs the password form for unlocking S/MIME and reflects the agent's answers in it. setAgent()
 * has to bind an agent before a request can go out. A click or Return enters onUnlockClicked(),
 * which locks the controls, shows the progress line and calls the agent; the answer comes back as
 * signals to onUnlockSuccess() or onUnlockFail(), while a separate finished signal hides the
 * progress. A failure makes the field usable again, whereas after a success the controls stay
 * locked until resetForm().
 */
#include "Forms/UtilityClasses/SmimeUnlockWidget.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/QFontIconLabel.h"

#include "Agent/XIMSSAgent.h"
#include "Agent/XIMSSStrings.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtCore/QLoggingCategory>
#include <QtCore/QThread>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QStyleOption>

using LibFontAwesome::Glyph;

void Ui_SmimeUnlockWidget::setupUi(QWidget* widget)
{
    if (widget->objectName().isEmpty())
        widget->setObjectName(QStringLiteral("SmimeUnlockWidget"));
    widget->resize(469, 587);
    gridLayout = new QGridLayout(widget);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    // This stretching row and the one in row 9 share the spare height, which keeps the lock, texts
    // and input centred between them. The progress frame in row 10 lies below the second one, at
    // the bottom edge.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);

    lblLockIcon = new QFontIconLabel(widget);
    lblLockIcon->setObjectName(QStringLiteral("lblLockIcon"));
    lblLockIcon->setFixedSize(40, 40);
    gridLayout->addWidget(lblLockIcon, 1, 0, Qt::AlignHCenter);

    lblEncInfo = new QLabel(widget);
    lblEncInfo->setObjectName(QStringLiteral("lblEncInfo"));
    lblEncInfo->setAlignment(Qt::AlignCenter);
    gridLayout->addWidget(lblEncInfo, 2, 0);

    lblEncTip = new QLabel(widget);
    lblEncTip->setObjectName(QStringLiteral("lblEncTip"));
    lblEncTip->setAlignment(Qt::AlignCenter);
    lblEncTip->setWordWrap(true);
    gridLayout->addWidget(lblEncTip, 3, 0);

    layoutInput = new QHBoxLayout();
    layoutInput->setObjectName(QStringLiteral("layoutInput"));
    layoutInput->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lePasswordInput = new QLineEdit(widget);
    lePasswordInput->setObjectName(QStringLiteral("lePasswordInput"));
    lePasswordInput->setFixedWidth(250);
    lePasswordInput->setEchoMode(QLineEdit::Password);
    layoutInput->addWidget(lePasswordInput);
    btnEncUnlock = new PrimaryButton(widget);
    btnEncUnlock->setObjectName(QStringLiteral("btnEncUnlock"));
    btnEncUnlock->setFixedSize(36, 30);
    btnEncUnlock->setIconSize(QSize(20, 20));
    layoutInput->addWidget(btnEncUnlock);
    layoutInput->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(layoutInput, 7, 0);

    lblUnlockFail = new QLabel(widget);
    lblUnlockFail->setObjectName(QStringLiteral("lblUnlockFail"));
    lblUnlockFail->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Keeps the line's height while there is no error, so the form does not shift when one
    // appears.
    lblUnlockFail->setMinimumHeight(20);
    lblUnlockFail->setAlignment(Qt::AlignCenter);
    // The server's error text: never markup.
    lblUnlockFail->setTextFormat(Qt::PlainText);
    gridLayout->addWidget(lblUnlockFail, 8, 0);

    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 0);

    frameProgress = new QFrame(widget);
    frameProgress->setObjectName(QStringLiteral("frameProgress"));
    // The frame itself stays visible and keeps this height; just the label and the animation in it
    // are hidden and shown.
    frameProgress->setMinimumHeight(20);
    horizontalLayout = new QHBoxLayout(frameProgress);
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(4);
    horizontalLayout->addItem(new QSpacerItem(145, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    lblUnlockProgress = new QLabel(frameProgress);
    lblUnlockProgress->setObjectName(QStringLiteral("lblUnlockProgress"));
    horizontalLayout->addWidget(lblUnlockProgress);
    animation = new LoadingWidget(frameProgress);
    animation->setObjectName(QStringLiteral("animation"));
    animation->setFixedSize(20, 20);
    horizontalLayout->addWidget(animation);
    horizontalLayout->addItem(new QSpacerItem(133, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addWidget(frameProgress, 10, 0);

    // Fills texts into labels and the field, so it must come after all of them exist.
    retranslateUi(widget);
}

void Ui_SmimeUnlockWidget::retranslateUi(QWidget*)
{
    lblEncInfo->setText(QCoreApplication::translate("SmimeUnlockWidget", "This message is encrypted"));
    lblEncTip->setText(QCoreApplication::translate("SmimeUnlockWidget",
        "Enter the password in the box and click Unlock button below to see the original message"));
    lePasswordInput->setPlaceholderText(QCoreApplication::translate("SmimeUnlockWidget", "Password"));
    lblUnlockProgress->setText(QCoreApplication::translate("SmimeUnlockWidget", "Checking the password..."));
}

SmimeUnlockWidget::SmimeUnlockWidget(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui_SmimeUnlockWidget>())
{
    ui->setupUi(this);
    // Replaces the name given in setupUi(): from here on, style rules and findChild() match
    // "boxedInput" and no longer "lePasswordInput".
    ui->lePasswordInput->setObjectName(QStringLiteral("boxedInput"));

    // The lock glyph: the icon font keeps it at U+F023 (U+F30D is not in the embedded edition).
    ui->lblLockIcon->setIcon(
        Glyph(0xF023), ThemeManager::instance()->color(ColorName::Accent), LibFontAwesome::Style::Solid);
    ui->btnEncUnlock->setIcon(Glyph(0xF13E));
    ui->animation->hide();
    ui->lblUnlockProgress->hide();
    ui->animation->setSize(20);

    connect(ui->btnEncUnlock, &QAbstractButton::clicked, this, &SmimeUnlockWidget::onUnlockClicked);
    // Return does not pass through the button, so it works even while the button is disabled;
    // onUnlockClicked() therefore checks for an empty password itself.
    connect(ui->lePasswordInput, &QLineEdit::returnPressed, this, &SmimeUnlockWidget::onUnlockClicked);
    // Follows changes made by code too: each clear() of a filled field disables the button through
    // this connection. resetForm() and onUnlockFail() count on that order.
    connect(ui->lePasswordInput, &QLineEdit::textChanged, this,
        [this](const QString& text) { ui->btnEncUnlock->setEnabled(!text.isEmpty()); });
}

// Cut by hand because the members, ui among them, are destroyed before QObject drops its
// connections; a signal in between would reach a slot that uses a freed form.
SmimeUnlockWidget::~SmimeUnlockWidget()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
}

// Binding the same agent twice leaves one set of connections, since the old ones are dropped
// first. The agent is not owned and the plain pointer does not notice its deletion, so unbind with
// null before the agent goes.
void SmimeUnlockWidget::setAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    // Goes by the stored handles because two of the receivers are child widgets; a disconnect by
    // agent and this panel would miss them.
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_agent = agent;
    if (!agent)
        return;
    using Kestrune::Environment::XIMSSAgent;
    m_connections << connect(agent, &XIMSSAgent::smimeUnlockSuccess, this, &SmimeUnlockWidget::onUnlockSuccess);
    m_connections << connect(agent, &XIMSSAgent::smimeUnlockFail, this, &SmimeUnlockWidget::onUnlockFail);
    // The progress is hidden by the finished signal and not in the success and failure slots,
    // which leave both widgets alone.
    m_connections << connect(agent, &XIMSSAgent::smimeUnlockFinished, ui->animation, &QWidget::hide);
    m_connections << connect(agent, &XIMSSAgent::smimeUnlockFinished, ui->lblUnlockProgress, &QWidget::hide);
}

// The field has to be cleared before the button is enabled: clearing a filled field disables the
// button through textChanged, and in the reverse order it would stay disabled.
void SmimeUnlockWidget::resetForm()
{
    ui->lePasswordInput->clear();
    ui->lblUnlockFail->clear();
    ui->lePasswordInput->setEnabled(true);
    ui->btnEncUnlock->setEnabled(true);
    ui->lblUnlockProgress->hide();
}

void SmimeUnlockWidget::hideEvent(QHideEvent* event)
{
    // An explicit hide() lasts, so a panel left during a request does not show the old progress
    // text when it comes back.
    ui->lblUnlockProgress->hide();
    QWidget::hideEvent(event);
}

// A plain QWidget subclass does not draw its style sheet background and border by itself; drawing
// PE_Widget with the widget's own option does it.
void SmimeUnlockWidget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void SmimeUnlockWidget::onUnlockClicked()
{
    qDebug() << this << QThread::currentThread();
    qInfo() << "SMIME unlock requested...";
    LibAssertion::Assert(m_agent != nullptr, "_agent", LIBASSERTION_LOCATION);
    // Still needed after the assertion, for the case that Assert() returns.
    if (!m_agent)
        return;
    // Already unlocked: nothing is sent, the form stays as it is and no signal follows.
    if (m_agent->isSmimeUnlocked())
        return;
    const QString password = ui->lePasswordInput->text();
    if (password.isEmpty())
        return;
    ui->lblUnlockFail->clear();
    // Locked before the call, so neither Return nor a click can start a second request while this
    // one runs. It also means that a failure signalled from within unlockSmime() can enable the
    // field without being undone here.
    ui->lePasswordInput->setEnabled(false);
    ui->btnEncUnlock->setEnabled(false);
    ui->animation->show();
    ui->lblUnlockProgress->show();
    m_agent->unlockSmime(password);
}

void SmimeUnlockWidget::onUnlockSuccess()
{
    qDebug() << this << QThread::currentThread();
    qInfo() << "SMIME unlock successful, notifying listeners";
    // The password is not kept in the form once the server has answered.
    ui->lePasswordInput->clear();
    // Sent after the clearing, so listeners find the form without a password. Field and button are
    // still disabled at this point.
    Q_EMIT trySmimeUnlock();
}

void SmimeUnlockWidget::onUnlockFail(const TransactionErrorInfo& error)
{
    qDebug() << this << QThread::currentThread();
    qInfo() << "SMIME unlock failed.";
    QString text = XIMSSLocale::trValue(m_agent, QStringLiteral("ErrorCodes"), error.responseText());
    // Guards text[0], which must not be touched in an empty string. Otherwise the text is made a
    // sentence: "wrong password" becomes "Wrong password.", and a text that already ends in a full
    // stop gets no second one.
    if (!text.isEmpty()) {
        text[0] = text.at(0).toUpper();
        if (!text.endsWith(QLatin1Char('.')))
            text.append(QLatin1Char('.'));
    }
    ui->lblUnlockFail->setText(text);
    ui->lePasswordInput->clear();
    ui->lePasswordInput->setEnabled(true);
    // Emptied by the line above, the field keeps the button disabled until a new password is typed.
    ui->btnEncUnlock->setEnabled(!ui->lePasswordInput->text().isEmpty());
    // Comes last, when the error is visible and the field is ready for another try.
    Q_EMIT smimeUnlockFailed();
}
