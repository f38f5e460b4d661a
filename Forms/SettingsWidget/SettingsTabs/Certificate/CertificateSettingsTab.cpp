/*
 * Builds a page from a toolbar, a certificate table and a detail panel, and keeps them in step
 * with the current agent's certificate model. loadSettings() is the centre: it swaps the model,
 * rebinds the signals of the crypto plugin and the model, then refreshes the buttons and the
 * selection. A chosen row goes as an index through onCertClicked() to the panel. Creation has two
 * halves: the click sends the request, and the signals bound in loadSettings() bring the outcome,
 * which on success leads straight into the download dialog.
 */
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateSettingsTab.h"

#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateDownloadDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateGenerateDialog.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/CertificateViewForm.h"
#include "Forms/SettingsWidget/SettingsTabs/Certificate/SettingsPrivateKeyPasswordDialog.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Crypto/CertificateModel.h"
#include "Crypto/CryptoManager.h"

#include <LibUi/ToolbarButton.h>
#include <QtCore/QEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Environment::XIMSSAgent;

namespace {

// Gives null both when there is no current agent and when the agent has no CryptoManager, so
// callers need only one check.
CryptoManager* currentCrypto()
{
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    return agent ? agent->getPlugin<CryptoManager>() : nullptr;
}

/// Runs the download dialog for @p password on top of @p parent.
void runDownload(QWidget* parent, const QString& password)
{
    CertificateDownloadDialog dialog(parent);
    // exec() blocks in its own event loop until the dialog closes, so the download has to be
    // started before it.
    dialog.start(password);
    dialog.exec();
}

} // namespace

CertificateSettingsTab::CertificateSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CertificateSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(60);
    auto* tools = new QHBoxLayout(toolbar);
    tools->setSpacing(8);
    tools->setContentsMargins(8, 0, 8, 0);
    tools->addStretch(1);
    m_create = new LibUi::ToolbarButton(toolbar);
    m_create->setObjectName(QStringLiteral("btnCertCreate"));
    m_create->setFontAwesomeIcon(LibFontAwesome::Glyph(0x002B));
    m_download = new LibUi::ToolbarButton(toolbar);
    m_download->setObjectName(QStringLiteral("btnCertDownload"));
    m_download->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF019));
    tools->addWidget(m_create);
    tools->addWidget(m_download);
    layout->addWidget(toolbar);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableOwnCertificates"));
    // Without focus the table gets no arrow keys, so the user picks rows with the mouse and the
    // clicked signal is enough to follow the choice.
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setHighlightSections(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->setShowGrid(false);
    m_table->setSortingEnabled(true);
    layout->addWidget(m_table, 1);
    m_view = new CertificateViewForm(this);
    m_view->setObjectName(QStringLiteral("certView"));
    layout->addWidget(m_view, 2);
    retranslateUi();

    // The panel and the toolbar offer the same two actions; each pair ends in one slot, so both
    // ways behave alike.
    connect(m_view, &CertificateViewForm::downloadClicked, this, &CertificateSettingsTab::onCertDownloadClicked);
    connect(m_download, &LibUi::AbstractButton::clicked, this, &CertificateSettingsTab::onCertDownloadClicked);
    connect(m_view, &CertificateViewForm::createClicked, this, &CertificateSettingsTab::onCertCreateClicked);
    connect(m_create, &LibUi::AbstractButton::clicked, this, &CertificateSettingsTab::onCertCreateClicked);
    setModel(CertificateModel::createCertificateModel(AgentManager::instance()->getCurrentAgent(), this));
    connect(m_table, &QAbstractItemView::clicked, this, &CertificateSettingsTab::onCertClicked);
    // Has to follow the building of the widgets: it reaches applyOfferState() and showFirstRow(),
    // which use the buttons, the table and the panel without null checks.
    loadSettings();
}

CertificateSettingsTab::~CertificateSettingsTab() = default;

// Takes over the model and deletes the one it replaces, so the argument must never be the model
// already set.
void CertificateSettingsTab::setModel(CertificateModel* model)
{
    CertificateModel* previous = m_model;
    m_model = model;
    // The table moves to the new model before the old one is deleted, so it is never left on a
    // destroyed model.
    m_table->setModel(model);
    delete previous;
    // The header has sections only for the model's columns; sections 0 and 1 may be addressed only
    // if at least two exist.
    if (model && model->columnCount() > 1) {
        m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        m_table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    }
}

// Can be called repeatedly. Dropping the old connections first keeps one successCreate from
// opening several download dialogs after several loads.
void CertificateSettingsTab::loadSettings()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    if (CryptoManager* crypto = agent->getPlugin<CryptoManager>()) {
        m_connections << connect(
            crypto, &CryptoManager::successCreate, this, &CertificateSettingsTab::onCertCreateFinished);
        m_connections << connect(crypto, &CryptoManager::failCreate, this, &CertificateSettingsTab::onCertCreateFailed);
    }
    setModel(CertificateModel::createCertificateModel(agent, this));
    applyOfferState();
    // Bound only after setModel(), because the connections belong to the new model object. Both
    // signals arrive after the change, so rowCount() is already up to date: the first inserted row
    // makes it 1 and withdraws the offers.
    if (m_model) {
        m_connections << connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { applyOfferState(); });
        m_connections << connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { applyOfferState(); });
    }
    showFirstRow();
}

// Ties the toolbar buttons and the panel's offers to one condition, no model or no rows, so that
// they cannot disagree.
void CertificateSettingsTab::applyOfferState()
{
    const bool none = !m_model || m_model->rowCount() == 0;
    m_create->setEnabled(none);
    m_download->setEnabled(none);
    m_view->setCreateVisible(none);
    m_view->setDownloadVisible(none);
}

void CertificateSettingsTab::showFirstRow()
{
    const QModelIndex first = m_model ? m_model->index(0, 0) : QModelIndex();
    m_table->setCurrentIndex(first);
    // Setting the current index emits no clicked signal, so the panel is updated by a direct call.
    // An invalid index leads to the placeholder.
    onCertClicked(first);
}

// The pointer stays null for an invalid index or for role data of another type, and the panel then
// shows its placeholder.
void CertificateSettingsTab::onCertClicked(const QModelIndex& index)
{
    QSharedPointer<Certificate> certificate;
    if (index.isValid())
        certificate = index.data(CertificateModel::CertificateRole).value<QSharedPointer<Certificate>>();
    m_view->setCertificate(certificate);
}

void CertificateSettingsTab::onCertDownloadClicked()
{
    SettingsPrivateKeyPasswordDialog passwordDialog(this);
    if (passwordDialog.exec() != QDialog::Accepted)
        return;
    runDownload(this, passwordDialog.password());
}

void CertificateSettingsTab::onCertCreateClicked()
{
    CertificateGenerateDialog dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Looked up after the dialog has closed, since the current agent can change while its event
    // loop runs. Without a crypto plugin the request is dropped silently.
    if (CryptoManager* crypto = currentCrypto())
        crypto->createCertificate(dialog.password());
}

// The password comes back with the signal, so the user need not type it again for the download.
void CertificateSettingsTab::onCertCreateFinished(const QString& password)
{
    runDownload(this, password);
}

void CertificateSettingsTab::onCertCreateFailed()
{
    StyledMessageBox::critical(this, tr("Maerlune"), tr("Certificate create failed!"));
}

void CertificateSettingsTab::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each time the page is shown, the selection returns to the first row, whatever was chosen
    // before.
    showFirstRow();
}

void CertificateSettingsTab::retranslateUi()
{
    m_create->setText(tr("Create"));
    m_download->setText(tr("Download"));
}

void CertificateSettingsTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
