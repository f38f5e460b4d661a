/*
 * Runs one form in two modes: signing in with a new agent, or giving an existing agent a new
 * password. init() chooses the mode and wires the button. A press locks the fields and starts the
 * agent; the outcome comes later by signal. onConnected saves the history and emits connected,
 * while errors go through retry(), which shows the message and unlocks the fields. m_agent is the
 * agent whose signals count, and m_pendingAgent marks a sign-in without an outcome yet, which
 * abandonPendingSignIn() can discard.
 */
#include "Forms/Authorization/AuthFormLogin.h"

#include "Forms/Authorization/AuthorizationLook.h"

#include "Agent/AgentManager.h"
#include "Agent/Connection/ConnectionManager.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/QLabelClickable.h"
#include "Forms/UtilityClasses/SavingComboBox.h"
#include "Types/Agent/XIMSSConnectionInfo.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/StringUtils.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/ContextMenuWrappers.h>

#include <QtGui/QPainter>
#include <QtWidgets/QAction>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Environment::XIMSSAgent;

namespace {

constexpr int MaxPort = 65535;
// Limits each of the two history lists, hosts and user names.
constexpr int MaxHistoryItems = 5;

/// The host shown as an example in the empty host field.
QString exampleHost()
{
    return QStringLiteral("mail.example.com");
}

} // namespace

AuthFormLogin::AuthFormLogin(QWidget* parent)
    : QWidget(parent)
    , m_theme(ThemeManager::instance())
{
    setObjectName(QStringLiteral("AuthFormLogin"));
    resize(460, 206);

    QVBoxLayout* inputs = nullptr;
    QVBoxLayout* column = MakeFormColumns(this, inputs);
    m_cbHost = new SavingComboBox(this);
    m_cbHost->setObjectName(QStringLiteral("cbHost"));
    m_cbHost->setMinimumContentsLength(0);
    m_cbUserName = new SavingComboBox(this);
    m_cbUserName->setObjectName(QStringLiteral("cbUserName"));
    for (SavingComboBox* box : { m_cbHost, m_cbUserName }) {
        SetUpHistoryBox(box);
        box->setMaxCount(MaxHistoryItems);
        inputs->addWidget(box);
    }
    m_lineEditPassword = new QLineEdit(this);
    m_lineEditPassword->setEchoMode(QLineEdit::Password);
    m_lineEditPassword->setInputMethodHints(
        Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    inputs->addWidget(m_lineEditPassword);
    const FormActions actions = AddFormActions(this, column, QStringLiteral("btnLogIn"), tr("Log In"),
        QStringLiteral("lblRecoverPassword"), tr("Recover Password"));
    m_btnLogIn = actions.button;
    m_lblRecoverPassword = actions.link;

    m_cbHost->setPlaceholderText(exampleHost());
    m_cbHost->setSettingsKey(QStringLiteral("AuthorizationForm/Hosts"));
    m_cbUserName->setSettingsKey(QStringLiteral("AuthorizationForm/UserNames"));
    m_cbUserName->setPlaceholderText(tr("User name"));
    m_lineEditPassword->setPlaceholderText(tr("Password"));
    m_lineEditPassword->setObjectName(QStringLiteral("lineEditUnderlined"));
    // The object name is set after the widget was created, and style sheet rules that select by
    // name are applied on polishing. Without this pair the field could keep its earlier look.
    m_lineEditPassword->style()->unpolish(m_lineEditPassword);
    m_lineEditPassword->style()->polish(m_lineEditPassword);

    for (QLineEdit* edit : { m_lineEditPassword, m_cbHost->lineEdit(), m_cbUserName->lineEdit() }) {
        connect(edit, &QLineEdit::textChanged, this, &AuthFormLogin::updateGui);
        LibUi::WrapAsPopupMenu(*edit);
        UsePlaceholderColour(edit);
    }
    connect(m_lblRecoverPassword, &QLabelClickable::clicked, this, &AuthFormLogin::onRecoverPassword);
    // Sets the button's first state by hand, because textChanged fires only when a text changes.
    updateGui();

    m_showPasswordAction = m_lineEditPassword->addAction(visiblePasswordIcon(), QLineEdit::TrailingPosition);
    m_showPasswordAction->setObjectName(QStringLiteral("showPasswordAction"));
    connect(m_showPasswordAction, &QAction::triggered, this, &AuthFormLogin::onShowPassword);
    connect(m_lineEditPassword, &QLineEdit::textChanged, this, &AuthFormLogin::onPasswordTextChanged);
    // Hidden until there is a password to show; onPasswordTextChanged takes over from here.
    m_showPasswordAction->setVisible(false);
}

AuthFormLogin::~AuthFormLogin() = default;

void AuthFormLogin::init(Behaviour behaviour, XIMSSAgent* agent)
{
    m_behaviour = behaviour;
    m_agent = agent;
    if (m_initialized) {
        // The wiring below is made once: a second init must not double the handlers.
        return;
    }
    m_initialized = true;
    for (QLineEdit* edit : { m_lineEditPassword, m_cbHost->lineEdit(), m_cbUserName->lineEdit() }) {
        // Enter goes through the button rather than straight to the handler. click() does nothing
        // on a disabled button, so an empty host or a running attempt blocks Enter too.
        connect(edit, &QLineEdit::returnPressed, m_btnLogIn, &QAbstractButton::click);
    }
    switch (behaviour) {
    case ChangePassword:
        if (agent) {
            m_cbHost->setEditText(agent->getConnectionInfo()->getServer());
            m_cbUserName->setEditText(agent->getConnectionInfo()->getLogin());
        }
        // The account is fixed in this mode. enableGui() leaves these two fields alone outside
        // Login, so they stay locked after a retry.
        m_cbHost->setEnabled(false);
        m_cbUserName->setEnabled(false);
        connect(m_btnLogIn, &QAbstractButton::clicked, this, &AuthFormLogin::onChangePassword);
        break;
    case Login:
        connect(m_btnLogIn, &QAbstractButton::clicked, this, &AuthFormLogin::onLoginClicked);
        connect(AgentManager::instance(), &AgentManager::addedAccountExeption, this, &AuthFormLogin::onException);
        break;
    }
    updateGui();
}

void AuthFormLogin::fill(const QString& host, const QString& login, const QString& password)
{
    m_cbHost->setEditText(host);
    m_cbUserName->setEditText(login);
    m_lineEditPassword->setText(password);
    updateGui();
}

QString AuthFormLogin::host() const
{
    return m_cbHost->currentText();
}

QString AuthFormLogin::login() const
{
    return m_cbUserName->currentText();
}

XIMSSAgent* AuthFormLogin::agent() const
{
    return m_agent;
}

// Only the host is required here. An empty user name or password passes, and the server's answer
// decides.
bool AuthFormLogin::validateInput() const
{
    return !m_cbHost->currentText().isEmpty();
}

void AuthFormLogin::updateGui()
{
    m_btnLogIn->setEnabled(validateInput());
}

void AuthFormLogin::enableGui(bool enable)
{
    m_lineEditPassword->setEnabled(enable);
    // Unlocking the form does not enable the button by itself: the host must be filled in as well.
    m_btnLogIn->setEnabled(enable && validateInput());
    m_lblRecoverPassword->setEnabled(enable);
    if (m_behaviour == Login) {
        m_cbHost->setEnabled(enable);
        m_cbUserName->setEnabled(enable);
    }
}

void AuthFormLogin::updateState(AuthorizationStates states, const QString& comment)
{
    Q_EMIT state(states, QString(), comment);
}

void AuthFormLogin::onLoginClicked()
{
    if (!validateInput()) {
        return;
    }
    QString host = m_cbHost->currentText();
    QString parsedHost;
    int port = 0;
    // Port 0 means that none was given. A parsed port of 70000 is refused with a message, 65535 is
    // accepted, and a host text that does not parse is used whole with port 0.
    if (StringUtils::tryParseHostAndPort(host, parsedHost, port)) {
        if (port <= 0 || port > MaxPort) {
            updateState(AuthorizationState::Login | AuthorizationState::Error,
                tr("Port is not valid! Port must be greater than zero and less or equal to '%1'.").arg(MaxPort));
            return;
        }
        host = parsedHost;
    } else {
        // Resets whatever the failed parse may have left in the variable.
        port = 0;
    }
    const QString userName = m_cbUserName->currentText();
    const QString password = m_lineEditPassword->text();
    // Compares against the host without its port, so the same user on another port of that host
    // counts as already present. Like the checks above, it runs before the form is locked, because
    // an early return afterwards would leave it locked.
    if (AgentManager::instance()->containsAgent(QStringLiteral("%1@%2").arg(userName, host))) {
        updateState(
            AuthorizationState::Login | AuthorizationState::Error, tr("User '%1' already exists.").arg(userName));
        return;
    }
    enableGui(false);

    auto info = QSharedPointer<XIMSSConnectionInfo>::create();
    info->setAuthData(host, userName, password, port);
    info->setIsMobile(false);
    info->setDisabledModules(AgentModules::Modules(AgentModules::Module::Chats));

    XIMSSAgent* agent = AgentManager::instance()->createNewAgent(info);
    // Set before the agent starts, because the handlers drop signals whose sender is not m_agent.
    m_agent = agent;
    m_pendingAgent = agent;
    connect(agent, &XIMSSAgent::authorized, this, &AuthFormLogin::onConnected);
    connect(agent, &XIMSSAgent::connectionError, this, &AuthFormLogin::onConnectionError);
    // A failed attempt is discarded once its error has been shown; the next press makes a new agent.
    disconnect(m_discardOnError);
    // Connected after onConnectionError, so the message is handled first, and deleteLater waits
    // for the event loop, so the handler still has a live agent. The connection is kept so that
    // onConnected() can cut this link alone.
    m_discardOnError = connect(agent, &XIMSSAgent::connectionError, agent, &QObject::deleteLater);
    connect(agent, &XIMSSAgent::needX2Auth, this, &AuthFormLogin::X2AuthRequired);
    // Comes last: an outcome reported at once still finds its handlers connected.
    agent->prepareStateFirstAuth();
}

// Works on the agent given to init() and, unlike a sign-in, does not have it deleted on error, so
// the next press can try the same agent again.
void AuthFormLogin::onChangePassword()
{
    if (!m_agent) {
        return;
    }
    enableGui(false);
    // Unique: every retry presses the button again, and one outcome must be handled once.
    connect(m_agent, &XIMSSAgent::authorized, this, &AuthFormLogin::onConnected, Qt::UniqueConnection);
    connect(m_agent, &XIMSSAgent::connectionError, this, &AuthFormLogin::onConnectionError, Qt::UniqueConnection);
    m_agent->setupPassword(m_lineEditPassword->text());
}

void AuthFormLogin::onRecoverPassword()
{
    Q_EMIT state(AuthorizationState::RecoverPassword, tr("Password Recovery"), QString());
}

void AuthFormLogin::onConnected()
{
    // sender() is null on a direct call, which is accepted.
    if (sender() && sender() != m_agent.data()) {
        // A late success of an earlier attempt.
        return;
    }
    // With the pending mark gone, abandonPendingSignIn() leaves the signed-in account alone.
    m_pendingAgent.clear();
    // The account is signed in: from now on its connection errors are its own business.
    disconnect(m_discardOnError);
    // The history is written only after a success, so mistyped hosts and names are not stored by a
    // failed attempt.
    m_cbHost->saveItems();
    m_cbUserName->saveItems();
    Q_EMIT connected();
}

void AuthFormLogin::onConnectionError(QNetworkReply::NetworkError errorCode, const QString& error)
{
    // A late error of an earlier attempt would otherwise unlock the form while the current one is
    // still running.
    if (sender() && sender() != m_agent.data()) {
        return;
    }
    QString message = error;
    if (errorCode == QNetworkReply::TimeoutError) {
        message = tr("Unable connect to server, connection timed out.");
    } else if (errorCode == QNetworkReply::AuthenticationRequiredError
        && error == ConnectionManager::authenticationErrorText()) {
        message = tr("Incorrect username or password.");
    }
    retry(message);
}

void AuthFormLogin::onException(const QString& exception)
{
    retry(exception);
}

void AuthFormLogin::retry(const QString& message)
{
    if (m_behaviour == Login) {
        // After a connection error the agent is already due for deletion, so nothing is left to
        // abandon.
        m_pendingAgent.clear();
    }
    updateState(AuthorizationState::Login | AuthorizationState::Error, message);
    // Must come before the focus call, since a disabled widget does not take the focus.
    enableGui(true);
    // The password is what a person most often gets wrong: it is selected for retyping.
    m_lineEditPassword->setFocus(Qt::OtherFocusReason);
    m_lineEditPassword->selectAll();
}

// Drops a sign-in whose outcome is still open. The mark is cleared first, so a second call finds
// nothing. An agent that is already authorized is kept, and so is the agent of a password change,
// which this form did not create.
void AuthFormLogin::abandonPendingSignIn()
{
    XIMSSAgent* agent = m_pendingAgent.data();
    m_pendingAgent.clear();
    if (m_behaviour != Login || !agent || agent->state() == XIMSSAgent::Authorized) {
        return;
    }
    // Nobody may take the account from this agent any more, not even a success already queued.
    disconnect(agent, &XIMSSAgent::authorized, nullptr, nullptr);
    // Cuts the agent's remaining signals to this form, so a late error cannot bring up a message
    // or unlock the fields.
    disconnect(agent, nullptr, this, nullptr);
    if (m_agent == agent) {
        m_agent.clear();
    }
    // Deferred, so this also works when called from a handler of one of the agent's own signals.
    agent->deleteLater();
}

void AuthFormLogin::onShowPassword()
{
    m_passwordShown = !m_passwordShown;
    // The icon stands for what the next press does: the hiding icon while the password is
    // readable, the showing icon while it is masked.
    m_showPasswordAction->setIcon(m_passwordShown ? hiddenPasswordIcon() : visiblePasswordIcon());
    m_lineEditPassword->setEchoMode(m_passwordShown ? QLineEdit::Normal : QLineEdit::Password);
}

void AuthFormLogin::onPasswordTextChanged(const QString& text)
{
    m_showPasswordAction->setVisible(!text.isEmpty());
}

QIcon AuthFormLogin::visiblePasswordIcon() const
{
    return LibFontAwesome::ConstructIcon(
        LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF06E), m_theme->color(ColorName::TxtAlt));
}

QIcon AuthFormLogin::hiddenPasswordIcon() const
{
    return LibFontAwesome::ConstructIcon(
        LibFontAwesome::Style::Solid, LibFontAwesome::Glyph(0xF070), m_theme->color(ColorName::TxtAlt));
}

// A QWidget subclass does not draw its style sheet background and border by itself; painting
// PE_Widget through the style makes them appear.
void AuthFormLogin::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
