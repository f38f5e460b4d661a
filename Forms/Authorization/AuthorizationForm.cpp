#include "Forms/Authorization/AuthorizationForm.h"

#include "Forms/Authorization/AuthFormLogin.h"
#include "Forms/Authorization/AuthFormRecoverPassword.h"
#include "Forms/Authorization/AuthFormX2Auth.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Agent/XIMSSX2AuthManager.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/QStackedWidgetExt.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Version.h"

#include <QtGui/QIcon>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Environment::XIMSSAgent;

// Q_INIT_RESOURCE must stand outside any namespace.
static void initAuthorizationResources()
{
    Q_INIT_RESOURCE(Authorization);
}

namespace {

const char TitleStyle[]
    = "QLabel {     color: %1;    font-family: Open Sans;    font-weight: 500;    font-size: 20px;}";
const char SubtitleStyle[] = "QLabel {     color: %1;     font-family: Open Sans;     font-size: 14px; }";

} // namespace

AuthorizationForm::AuthorizationForm(QWidget* parent)
    : QDialog(parent)
{
    buildForm();
    initGui();
    m_loginPage->init(AuthFormLogin::Login, nullptr);
}

AuthorizationForm::AuthorizationForm(XIMSSAgent* agent, QWidget* parent)
    : QDialog(parent)
    , m_agent(agent)
{
    buildForm();
    initGui();
    m_loginPage->init(AuthFormLogin::ChangePassword, agent);
}

AuthorizationForm::AuthorizationForm(XIMSSAgent* agent, const XIMSS::X2Auth& x2auth, QWidget* parent)
    : QDialog(parent)
    , m_agent(agent)
{
    buildForm();
    initGui();
    initX2A(agent, x2auth);
    if (agent) {
        connect(agent, &XIMSSAgent::authorized, this, &AuthorizationForm::onConnected);
        // A new request for a second factor closes this dialog; the caller opens a fresh one.
        connect(agent, &XIMSSAgent::needX2Auth, this, &QDialog::reject);
    }
}

AuthorizationForm::~AuthorizationForm()
{
    GuiApplicationSettings::instance()->saveSettings(this, false);
    delete m_x2AuthManager;
}

void AuthorizationForm::buildForm()
{
    initAuthorizationResources();
    setObjectName(QStringLiteral("AuthorizationForm"));
    resize(418, 589);
    setMinimumWidth(418);
    setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    setWindowTitle(tr("Maerlune"));

    m_verticalLayout = new QVBoxLayout(this);
    m_verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_verticalLayout->setSpacing(24);
    m_verticalLayout->setContentsMargins(32, 32, 32, 32);

    m_headerLayout = new QVBoxLayout();
    m_headerLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_headerLayout->setSpacing(4);
    m_lblLogo = new QLabel(this);
    m_lblLogo->setObjectName(QStringLiteral("lblLogo"));
    m_lblLogo->setFixedSize(96, 96);
    m_lblLogo->setText(QStringLiteral("<PROGRAM LOGO>"));
    m_lblLogo->setTextFormat(Qt::PlainText);
    m_headerLayout->addWidget(m_lblLogo, 0, Qt::AlignHCenter);
    m_lblTitle = new QLabel(this);
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblTitle->setText(QStringLiteral("[ title ]"));
    m_lblTitle->setAlignment(Qt::AlignCenter);
    m_lblTitle->setWordWrap(true);
    m_lblTitle->setTextFormat(Qt::PlainText);
    m_headerLayout->addWidget(m_lblTitle);
    m_lblSubtitle = new QLabel(this);
    m_lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
    m_lblSubtitle->setText(QStringLiteral("[ subtitle ]"));
    m_lblSubtitle->setAlignment(Qt::AlignCenter);
    m_lblSubtitle->setWordWrap(true);
    m_lblSubtitle->setTextFormat(Qt::PlainText);
    m_headerLayout->addWidget(m_lblSubtitle);
    m_verticalLayout->addLayout(m_headerLayout);

    m_stackedWidget = new QStackedWidgetExt(this);
    m_stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    m_loginPage = new AuthFormLogin(m_stackedWidget);
    m_loginPage->setObjectName(QStringLiteral("loginPage"));
    m_x2StartPage = new AuthFormX2AuthStart(m_stackedWidget);
    m_x2StartPage->setObjectName(QStringLiteral("x2StartPage"));
    m_x2ConfirmPage = new AuthFormX2AuthConfirm(m_stackedWidget);
    m_x2ConfirmPage->setObjectName(QStringLiteral("x2ConfirmPage"));
    m_recoverPasswordPage = new AuthFormRecoverPassword(m_stackedWidget);
    m_recoverPasswordPage->setObjectName(QStringLiteral("recoverPasswordPage"));
    m_stackedWidget->addWidget(m_loginPage);
    m_stackedWidget->addWidget(m_x2StartPage);
    m_stackedWidget->addWidget(m_x2ConfirmPage);
    m_stackedWidget->addWidget(m_recoverPasswordPage);
    m_stackedWidget->setCurrentIndex(3);
    m_verticalLayout->addWidget(m_stackedWidget);
}

void AuthorizationForm::initGui()
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    const QPixmap logo(QStringLiteral(":/Resources/Images/Logos/maerlune.png"));
    if (!logo.isNull()) {
        m_lblLogo->setPixmap(PixmapManipulation::Scale(logo, m_lblLogo->size()));
    }
    GuiApplicationSettings::instance()->loadSettings(this, QStringLiteral("AuthorizationForm"), false);
    connect(m_loginPage, &AuthFormLogin::state, this, &AuthorizationForm::setState);
    connect(m_x2StartPage, &AuthFormX2AuthStart::state, this, &AuthorizationForm::setState);
    connect(m_recoverPasswordPage, &AuthFormRecoverPassword::state, this, &AuthorizationForm::setState);
    connect(m_loginPage, &AuthFormLogin::connected, this, &AuthorizationForm::onConnected);
    connect(m_loginPage, &AuthFormLogin::X2AuthRequired, this, &AuthorizationForm::onX2AuthRequired);
    setState(AuthorizationState::Login, QString(), QString());
}

void AuthorizationForm::setState(AuthorizationStates states, const QString& text, const QString& comment)
{
    ThemeManager* theme = ThemeManager::instance();
    const QString normal = theme->colorString(ColorName::TxtMain, false);
    // The dark theme's "error" is too dark on the dialog's background for text.
    const QString error
        = theme->colorString(theme->readableTextColor(ColorName::Error, ColorName::Error50, ColorName::BgLight), false);
    const bool isError = states.testFlag(AuthorizationState::Error);
    m_lblTitle->setStyleSheet(QString::fromLatin1(TitleStyle).arg(normal));
    m_lblSubtitle->setStyleSheet(QString::fromLatin1(SubtitleStyle).arg(normal));
    // Only the code page's subtitle is built as rich text (with its address escaped); every
    // other text, server error texts included, is shown as it is.
    m_lblSubtitle->setTextFormat(Qt::PlainText);

    if (states.testFlag(AuthorizationState::Login)) {
        m_lblTitle->setText(tr("Maerlune %1").arg(Kestrune::applicationVersion()));
        m_lblSubtitle->setText(comment);
        if (isError) {
            m_lblSubtitle->setStyleSheet(QString::fromLatin1(SubtitleStyle).arg(error));
        }
        m_stackedWidget->setCurrentWidget(m_loginPage);
    } else if (states.testFlag(AuthorizationState::X2AuthStart)) {
        m_lblTitle->setText(tr("Two-factor Authentication"));
        m_lblSubtitle->setText(comment.isEmpty() ? tr("Select additional authentication method") : comment);
        if (isError) {
            m_lblSubtitle->setStyleSheet(QString::fromLatin1(SubtitleStyle).arg(error));
        }
        m_stackedWidget->setCurrentWidget(m_x2StartPage);
    } else if (states.testFlag(AuthorizationState::X2AuthConfirm)) {
        m_lblTitle->setText(tr("Two-factor Authentication"));
        m_lblSubtitle->setTextFormat(Qt::RichText);
        m_lblSubtitle->setText(comment);
        m_stackedWidget->setCurrentWidget(m_x2ConfirmPage);
    } else if (states.testFlag(AuthorizationState::RecoverPassword)) {
        m_lblTitle->setText(text);
        m_lblSubtitle->setText(comment);
        if (isError) {
            m_lblTitle->setStyleSheet(QString::fromLatin1(TitleStyle).arg(error));
        }
        m_recoverPasswordPage->setData(m_loginPage->host(), m_loginPage->login());
        m_stackedWidget->setCurrentWidget(m_recoverPasswordPage);
    }
    m_lblSubtitle->setVisible(!m_lblSubtitle->text().isEmpty());
    adjustSize();
}

void AuthorizationForm::onConnected()
{
    XIMSSAgent* agent = m_agent ? m_agent.data() : m_loginPage->agent();
    if (!agent) {
        return;
    }
    AgentManager::instance()->setCurrentAgentPeer(agent->getConnectionInfo()->getUserName());
    accept();
}

void AuthorizationForm::onX2AuthRequired(const XIMSS::X2Auth& x2auth)
{
    initX2A(m_loginPage->agent(), x2auth);
    setState(AuthorizationState::X2AuthStart, QString(), QString());
}

void AuthorizationForm::initX2A(XIMSSAgent* agent, const XIMSS::X2Auth& x2auth)
{
    delete m_x2AuthManager;
    m_x2AuthManager = new XIMSS::X2AuthManager(agent, x2auth, nullptr);
    m_x2StartPage->init(m_x2AuthManager);
    m_x2ConfirmPage->init(m_x2AuthManager);
    setState(AuthorizationState::X2AuthStart, QString(), QString());
}

void AuthorizationForm::reject()
{
    m_loginPage->abandonPendingSignIn();
    QDialog::reject();
}

QSize AuthorizationForm::sizeHint() const
{
    int top = 0;
    int bottom = 0;
    m_verticalLayout->getContentsMargins(nullptr, &top, nullptr, &bottom);
    const int height = top + m_headerLayout->geometry().height() + m_verticalLayout->spacing()
        + m_stackedWidget->minimumSizeHint().height() + bottom;
    return QSize(width(), height);
}

QSize AuthorizationForm::minimumSizeHint() const
{
    return sizeHint();
}
