#include "Forms/ProfileWidget/ProfileWidget.h"

#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/AgentManager.h"
#include "Agent/AgentSettings.h"
#include "Agent/XIMSSAgent.h"
#include "Forms/Authorization/AuthorizationForm.h"
#include "Forms/ContactsWidget/CardEditorDialog.h"
#include "Forms/SettingsWidget/Accounts/AccountListModel.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/UnderlinedButton.h"
#include "Types/Contacts/Peer.h"

#include <LibFontAwesome/FontAwesome.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QDebug>
#include <QtGui/QCursor>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QStyleOption>
#include <QtWidgets/QVBoxLayout>

using XIMSS::PeerStatus;

namespace {

void paintStyledBackground(QWidget* widget)
{
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

struct StatusLook
{
    const char* text;
    const char* color;
};

// The text and dot colour of a presence; null for a status the panel does not name.
const StatusLook* lookOf(PeerStatus status)
{
    static const StatusLook invisible { QT_TRANSLATE_NOOP("ProfileWidget", "Invisible"), "#96ABB6" };
    static const StatusLook away { QT_TRANSLATE_NOOP("ProfileWidget", "Away"), "#FFBB00" };
    static const StatusLook online { QT_TRANSLATE_NOOP("ProfileWidget", "Online"), "#8ADC2E" };
    static const StatusLook busy { QT_TRANSLATE_NOOP("ProfileWidget", "Busy"), "#FF0000" };
    switch (status) {
    case PeerStatus::Offline:
        return &invisible;
    case PeerStatus::BeBack:
    case PeerStatus::OutLunch:
    case PeerStatus::Away:
        return &away;
    case PeerStatus::Online:
        return &online;
    case PeerStatus::Dnd:
    case PeerStatus::OnPhone:
    case PeerStatus::Busy:
    case PeerStatus::InMeeting:
        return &busy;
    default:
        return nullptr;
    }
}

} // namespace

// The account list.

QSize AccountListView::sizeHint() const
{
    if (!model() || model()->rowCount() == 0)
        return QSize(-1, -1);
    const int rows = qMin(model()->rowCount(), 3);
    return QSize(sizeHintForColumn(0), sizeHintForRow(0) * rows);
}

QSize AccountListView::minimumSizeHint() const
{
    return sizeHint();
}

// The presence chooser.

StatusSelectorWidget::StatusSelectorWidget(QWidget* parent)
    : QWidget(parent, Qt::Popup)
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("statusSelectorWidget"));
    setFixedWidth(140);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const struct
    {
        const char* name;
        const char* text;
    } entries[4] = { { "cbxOnline", QT_TR_NOOP("Online") }, { "cbxBusy", QT_TR_NOOP("Busy") },
        { "cbxAway", QT_TR_NOOP("Away") }, { "cbxInvis", QT_TR_NOOP("Invisible") } };
    m_group->setExclusive(true);
    for (int i = 0; i < 4; ++i) {
        auto* box = new QCheckBox(tr(entries[i].text), this);
        box->setObjectName(QString::fromLatin1(entries[i].name));
        box->setMinimumHeight(32);
        QFont font = box->font();
        font.setPixelSize(12);
        box->setFont(font);
        m_group->addButton(box, i);
        layout->addWidget(box);
        m_boxes[i] = box;
    }
    init();
}

void StatusSelectorWidget::init()
{
    connect(m_group, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
        &StatusSelectorWidget::onStatusChanged, Qt::UniqueConnection);
}

void StatusSelectorWidget::onStatusChanged(QAbstractButton* button)
{
    static const PeerStatus statuses[4]
        = { PeerStatus::Online, PeerStatus::Busy, PeerStatus::Away, PeerStatus::Offline };
    const int id = m_group->id(button);
    Q_EMIT clicked(id >= 0 && id < 4 ? statuses[id] : PeerStatus::Online);
}

void StatusSelectorWidget::setCurrentStatus(PeerStatus status)
{
    int box = -1;
    switch (status) {
    case PeerStatus::Offline:
        box = 3;
        break;
    case PeerStatus::BeBack:
    case PeerStatus::OutLunch:
    case PeerStatus::Away:
        box = 2;
        break;
    case PeerStatus::Online:
        box = 0;
        break;
    case PeerStatus::Dnd:
    case PeerStatus::OnPhone:
    case PeerStatus::Busy:
    case PeerStatus::InMeeting:
        box = 1;
        break;
    default:
        return;
    }
    m_boxes[box]->setChecked(true);
}

void StatusSelectorWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

// The form.

void Ui_ProfileWidget::setupUi(QWidget* panel)
{
    panel->setObjectName(QStringLiteral("ProfileWidget"));
    panel->resize(280, 236);
    panel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    panel->setMinimumWidth(280);
    panel->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    verticalLayout = new QVBoxLayout(panel);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(4);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    horizontalFrame = new QFrame(panel);
    horizontalFrame->setObjectName(QStringLiteral("horizontalFrame"));
    horizontalFrame->setMinimumHeight(48);
    horizontalFrame->setMaximumHeight(48);
    auto* header = new QHBoxLayout(horizontalFrame);
    header->setObjectName(QStringLiteral("accountHeader"));
    header->setSpacing(0);
    header->setContentsMargins(16, 12, 16, 12);
    lblAccounts = new QLabel(horizontalFrame);
    lblAccounts->setObjectName(QStringLiteral("lblAccounts"));
    lblAccounts->setFixedHeight(24);
    lblAccounts->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->addWidget(lblAccounts);
    header->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    btnAddAccount = new QFontIconButton(horizontalFrame);
    btnAddAccount->setObjectName(QStringLiteral("btnAddAccount"));
    btnAddAccount->setFixedSize(20, 20);
    btnAddAccount->setIconSize(QSize(20, 20));
    btnAddAccount->setToolButtonStyle(Qt::ToolButtonIconOnly);
    header->addWidget(btnAddAccount);
    verticalLayout->addWidget(horizontalFrame);

    accountsListView = new AccountListView(panel);
    accountsListView->setObjectName(QStringLiteral("accountsListView"));
    accountsListView->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    accountsListView->setFrameShape(QFrame::NoFrame);
    accountsListView->setUniformItemSizes(true);
    verticalLayout->addWidget(accountsListView);

    frameActions = new QFrame(panel);
    frameActions->setObjectName(QStringLiteral("frameActions"));
    auto* actions = new QVBoxLayout(frameActions);
    actions->setObjectName(QStringLiteral("verticalLayout_3"));
    actions->setSpacing(0);
    actions->setContentsMargins(0, 8, 0, 8);
    btnStatus = new ProfileWidgetButton(QString(), frameActions);
    btnStatus->setObjectName(QStringLiteral("btnStatus"));
    btnEditProfile = new ProfileWidgetButton(QString(), frameActions);
    btnEditProfile->setObjectName(QStringLiteral("btnEditProfile"));
    btnExit = new ProfileWidgetButton(QString(), frameActions);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    for (ProfileWidgetButton* button : { btnStatus, btnEditProfile, btnExit }) {
        button->setMinimumHeight(32);
        actions->addWidget(button);
    }
    verticalLayout->addWidget(frameActions);
    retranslateUi(panel);
}

void Ui_ProfileWidget::retranslateUi(QWidget* panel)
{
    panel->setWindowTitle(QCoreApplication::translate("ProfileWidget", "ProfileWidget"));
    lblAccounts->setText(QCoreApplication::translate("ProfileWidget", "Accounts"));
    btnAddAccount->setToolTip(QCoreApplication::translate("ProfileWidget", "Add account"));
    btnAddAccount->setText(QCoreApplication::translate("ProfileWidget", "Add Account"));
}

// The panel.

ProfileWidget::ProfileWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_ProfileWidget)
    , m_selector(nullptr)
    , m_model(new AccountListModel(this))
{
    ui->setupUi(this);
    setWindowFlags(Qt::Popup);
    setMouseTracking(true);
    m_selector = new StatusSelectorWidget(this);
    m_selector->setObjectName(QStringLiteral("statusSelectorWidget"));
    connect(m_selector, &StatusSelectorWidget::clicked, this, &ProfileWidget::onStatusChosen);
    ui->accountsListView->setModel(m_model);
    connect(ui->accountsListView, &QAbstractItemView::clicked, this, &ProfileWidget::onAccountClicked);
    connect(ui->btnAddAccount, &QAbstractButton::clicked, this, &ProfileWidget::onAddAccountClicked);
    connectStatus();
    connect(AgentManager::instance(), &AgentManager::agentAdded, this, &ProfileWidget::resizeAccountList);
    connect(AgentManager::instance(), &AgentManager::agentRemoved, this, &ProfileWidget::resizeAccountList);
    initButtonIcons();
    initAccountMenu();
}

ProfileWidget::~ProfileWidget()
{
    delete ui;
}

void ProfileWidget::connectStatus()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent || !agent->settings())
        return;
    m_statusConnections.append(
        connect(agent->settings().data(), &AgentSettings::statusChanged, this, &ProfileWidget::onStatusChanged));
}

void ProfileWidget::initButtonIcons()
{
    const QColor color = ui->btnAddAccount->palette().color(QPalette::Active, QPalette::ButtonText);
    ui->btnAddAccount->setIcon(LibFontAwesome::Glyph(0x002B), color, LibFontAwesome::Style::Light);
}

void ProfileWidget::initAccountMenu()
{
    ui->frameActions->setMouseTracking(true);
    struct Entry
    {
        ProfileWidgetButton* button;
        quint16 glyph;
        LibFontAwesome::Style style;
    };
    const Entry entries[] = { { ui->btnStatus, 0xF111, LibFontAwesome::Style::Solid },
        { ui->btnEditProfile, 0xF304, LibFontAwesome::Style::Light },
        { ui->btnExit, 0xF011, LibFontAwesome::Style::Light } };
    for (const Entry& entry : entries) {
        entry.button->setMouseTracking(true);
        entry.button->setTextMargin(14, 0);
        entry.button->setContentsMargins(24, 0, entry.button == ui->btnStatus ? 16 : 0, 0);
        entry.button->setIcon(ProfileWidgetButton::Left, LibFontAwesome::Glyph(entry.glyph), entry.style);
        entry.button->setIconSize(ProfileWidgetButton::Left, 20, 16);
    }
    ui->btnStatus->setIcon(ProfileWidgetButton::Right, LibFontAwesome::Glyph(0xF105), LibFontAwesome::Style::Light);
    ui->btnStatus->setIconSize(ProfileWidgetButton::Right, 20, 16);
    ui->btnEditProfile->setText(tr("Edit Profile"));
    ui->btnExit->setText(tr("Exit"));
    connect(ui->btnStatus, &QAbstractButton::clicked, this, &ProfileWidget::onStatusClicked);
    connect(ui->btnEditProfile, &QAbstractButton::clicked, this, &ProfileWidget::onEditProfileClicked);
    connect(ui->btnExit, &QAbstractButton::clicked, this, &QWidget::hide);
    connect(ui->btnExit, &QAbstractButton::clicked, this, &ProfileWidget::quit);
}

void ProfileWidget::setStatusIcon(const QString& text, const QString& colorName)
{
    ui->btnStatus->setText(text);
    ui->btnStatus->setIconColor(ProfileWidgetButton::Left, QColor(colorName));
    ui->btnStatus->update();
}

void ProfileWidget::onStatusChanged()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent || !agent->settings())
        return;
    const PeerStatus status = agent->settings()->status();
    m_selector->setCurrentStatus(status);
    if (const StatusLook* look = lookOf(status))
        setStatusIcon(tr(look->text), QString::fromLatin1(look->color));
}

void ProfileWidget::onStatusClicked()
{
    QPoint point = ui->btnStatus->pos();
    point.rx() += ui->btnStatus->width();
    point = mapToGlobal(point);
    point.ry() += 100;
    m_selector->move(point);
    m_selector->show();
}

void ProfileWidget::onStatusChosen(PeerStatus status)
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (agent && agent->settings())
        agent->settings()->setStatus(status);
    m_selector->close();
    handleMouseMove(mapFromGlobal(QCursor::pos()));
}

void ProfileWidget::onAccountClicked(const QModelIndex& idx)
{
    if (!ui->accountsListView->currentIndex().isValid()) {
        qInfo() << "QModelIndex is not valid";
        return;
    }
    AgentManager::instance()->setCurrentAgentPeer(m_model->getPeer(idx));
    hide();
}

void ProfileWidget::onAgentChanged(const QString& textPeer)
{
    if (!m_model->getPeers().contains(textPeer)) {
        qInfo().noquote() << "Unable to find peer " + textPeer;
        return;
    }
    for (const QMetaObject::Connection& connection : qAsConst(m_statusConnections))
        disconnect(connection);
    m_statusConnections.clear();
    connectStatus();
}

void ProfileWidget::onAddAccountClicked()
{
    AuthorizationForm form(this);
    form.exec();
}

void ProfileWidget::onEditProfileClicked()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent || !agent->getConnectionInfo())
        return;
    const auto info = agent->getConnectionInfo();
    CardEditorDialog::editOwnCard(this, agent, Peer(info->getUserName(), info->getRealName()));
}

void ProfileWidget::resizeAccountList()
{
    ui->accountsListView->updateGeometry();
    adjustSize();
}

void ProfileWidget::show()
{
    onStatusChanged();
    ui->accountsListView->clearSelection();
    setVisible(true);
    adjustSize();
}

void ProfileWidget::handleMouseMove(const QPoint& point)
{
    if (m_actionButtons.isEmpty())
        m_actionButtons = ui->frameActions->findChildren<QAbstractButton*>();
    for (QAbstractButton* button : qAsConst(m_actionButtons)) {
        if (!button->rect().contains(button->mapFrom(this, point)))
            continue;
        auto* hovered = dynamic_cast<ProfileWidgetButton*>(button);
        if (m_hovered && m_hovered != hovered)
            m_hovered->setHovered(false);
        m_hovered = hovered;
        if (m_hovered)
            m_hovered->setHovered(true);
        return;
    }
    if (m_hovered)
        m_hovered->setHovered(false);
    m_hovered = nullptr;
}

void ProfileWidget::clearHoveredButtonState()
{
    if (m_hovered)
        m_hovered->setHovered(false);
}

void ProfileWidget::mouseMoveEvent(QMouseEvent* event)
{
    handleMouseMove(event->pos());
    QWidget::mouseMoveEvent(event);
}

void ProfileWidget::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    paintStyledBackground(this);
}

void ProfileWidget::showEvent(QShowEvent* event)
{
    initButtonIcons();
    clearHoveredButtonState();
    QWidget::showEvent(event);
}

void ProfileWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        ui->retranslateUi(this);
    if (event->type() == QEvent::Style || event->type() == QEvent::StyleChange)
        initButtonIcons();
    QWidget::changeEvent(event);
}
