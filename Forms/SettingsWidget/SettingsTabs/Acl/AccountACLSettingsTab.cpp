#include "Forms/SettingsWidget/SettingsTabs/Acl/AccountACLSettingsTab.h"

#include "Forms/SettingsWidget/SettingsTabs/Acl/AccountACLWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Transactions/AclRequests.h"
#include "Transactions/TransactionErrorInfo.h"
#include "Utils/Gui/ThemeManager.h"

#include <QtCore/QDebug>
#include <QtCore/QEvent>
#include <QtCore/QMutexLocker>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <memory>

using Kestrune::Environment::ACLData;
using Kestrune::Environment::ACLRecord;
using Kestrune::Environment::XIMSSAgent;

AccountACLSettingsTab::AccountACLSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AccountACLSettingsTab"));
    resize(865, 500);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 0);
    outer->setSpacing(16);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    m_header = new QLabel(this);
    m_header->setObjectName(QStringLiteral("settingsGroupTitle"));
    top->addWidget(m_header);
    m_add = new QFontIconButton(this);
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_add->setIconSize(QSize(28, 28));
    m_add->setIcon(LibFontAwesome::Glyph(0xF055), ThemeManager::instance()->color(ColorName::TxtAlt),
        LibFontAwesome::Style::Light);
    m_add->setCursor(Qt::PointingHandCursor);
    top->addWidget(m_add);
    top->addStretch(1);
    outer->addLayout(top);

    auto* columns = new QFrame(this);
    columns->setObjectName(QStringLiteral("ACLHeader"));
    columns->setMinimumHeight(25);
    auto* columnLayout = new QHBoxLayout(columns);
    columnLayout->setObjectName(QStringLiteral("layoutColomns"));
    columnLayout->setSpacing(24);
    columnLayout->setContentsMargins(16, 0, 16, 0);
    m_identifierLabel = new QLabel(columns);
    m_identifierLabel->setObjectName(QStringLiteral("lblIdentifier"));
    columnLayout->addWidget(m_identifierLabel, 1);
    m_delegateLabel = new QLabel(columns);
    m_delegateLabel->setObjectName(QStringLiteral("lbldelegate"));
    m_delegateLabel->setFixedWidth(AccountACLWidget::ColumnWidth);
    m_delegateLabel->setWordWrap(true);
    columnLayout->addWidget(m_delegateLabel);
    m_callControlLabel = new QLabel(columns);
    m_callControlLabel->setObjectName(QStringLiteral("lblCallControl"));
    m_callControlLabel->setFixedWidth(AccountACLWidget::ColumnWidth);
    m_callControlLabel->setWordWrap(true);
    columnLayout->addWidget(m_callControlLabel);
    m_createLabel = new QLabel(columns);
    m_createLabel->setObjectName(QStringLiteral("lblCreate"));
    m_createLabel->setFixedWidth(AccountACLWidget::ColumnWidth);
    m_createLabel->setWordWrap(true);
    columnLayout->addWidget(m_createLabel);
    // Room for the rows' delete buttons.
    columnLayout->addSpacing(28);
    outer->addWidget(columns);

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* contents = new QWidget(m_scroll);
    contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    m_rows = new QVBoxLayout;
    m_rows->setObjectName(QStringLiteral("layoutACLs"));
    m_rows->setSpacing(12);
    m_rows->setContentsMargins(0, 12, 0, 0);
    contentsLayout->addLayout(m_rows);
    contentsLayout->addStretch(1);
    m_scroll->setWidget(contents);
    outer->addWidget(m_scroll, 1);

    connect(m_add, &QAbstractButton::clicked, this, &AccountACLSettingsTab::onAddClicked);
    retranslateUi();
}

AccountACLSettingsTab::~AccountACLSettingsTab() = default;

void AccountACLSettingsTab::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_header->setText(tr("Access Control List"));
    m_identifierLabel->setText(tr("Identifier"));
    m_delegateLabel->setText(tr("Delegate"));
    m_callControlLabel->setText(tr("Call Control"));
    m_createLabel->setText(tr("Create"));
}

void AccountACLSettingsTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}

QVector<AccountACLWidget*> AccountACLSettingsTab::rows() const
{
    QVector<AccountACLWidget*> rows;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (auto* row = qobject_cast<AccountACLWidget*>(m_rows->itemAt(i)->widget()))
            rows << row;
    }
    return rows;
}

ACLData AccountACLSettingsTab::acl() const
{
    QMutexLocker locker(&m_lock);
    return m_acl;
}

void AccountACLSettingsTab::loadSettings()
{
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    QMutexLocker locker(&m_lock);
    agent->startTransaction(new tran_AccountAclList(AgentManager::instance()->getCurrentAgentPeer(), this,
        [this](Transaction* transaction) { onAccountAclList(transaction); }));
    // The rows stay on screen until the reply replaces them.
    m_acl.clear();
}

void AccountACLSettingsTab::onAccountAclList(Transaction* transaction)
{
    QMutexLocker locker(&m_lock);
    if (!transaction) {
        qWarning() << "Input argument equal nullptr!";
        return;
    }
    if (!transaction->isSuccess()) {
        qCritical().noquote() << TransactionErrorInfo(transaction).toQString();
        return;
    }
    auto* list = dynamic_cast<tran_AccountAclList*>(transaction);
    if (!list)
        return;
    m_acl = list->accountAcl();
    QMetaObject::invokeMethod(this, "resetRules", Qt::AutoConnection);
}

void AccountACLSettingsTab::resetRules()
{
    QMutexLocker locker(&m_lock);
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (auto it = m_acl.data().cbegin(); it != m_acl.data().cend(); ++it)
        addRule(it.key(), it.value());
}

void AccountACLSettingsTab::addRule(const QString& peer, const ACLRecord& record)
{
    auto* row = new AccountACLWidget(peer, record, this);
    m_rows->addWidget(row);
    connect(row, &AccountACLWidget::deleted, this, &AccountACLSettingsTab::onDeleteClicked);
}

void AccountACLSettingsTab::onAddClicked()
{
    auto* row = new AccountACLWidget(this);
    connect(row, &AccountACLWidget::deleted, this, &AccountACLSettingsTab::onDeleteClicked);
    m_rows->addWidget(row);
    // Bring the new row into view once the list has grown.
    QScrollBar* bar = m_scroll->verticalScrollBar();
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(bar, &QScrollBar::rangeChanged, this, [bar, once](int, int maximum) {
        bar->setValue(maximum);
        QObject::disconnect(*once);
    });
}

void AccountACLSettingsTab::onDeleteClicked()
{
    auto* row = qobject_cast<AccountACLWidget*>(sender());
    if (!row)
        return;
    {
        QMutexLocker locker(&m_lock);
        // A row added since the last load has no entry; the list stays as it is.
        m_acl.setMode(row->peer(), ACLRecord::clear);
    }
    const int index = m_rows->indexOf(row);
    if (index >= 0)
        delete m_rows->takeAt(index);
    delete row;
}

void AccountACLSettingsTab::saveSettings()
{
    ACLData rows;
    for (AccountACLWidget* row : this->rows()) {
        if (row->peer().isEmpty()) {
            row->deleteLater();
            continue;
        }
        const ACLData rule = row->rules();
        for (auto it = rule.data().cbegin(); it != rule.data().cend(); ++it)
            rows.addData(it.key(), it.value());
    }
    QMutexLocker locker(&m_lock);
    m_acl.sync(rows);
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent || agent->state() != XIMSSAgent::Authorized)
        return;
    agent->startTransaction(
        new tran_AccountAclUpdate(AgentManager::instance()->getCurrentAgentPeer(), m_acl, nullptr, nullptr));
}
