/*
 * Fills the table from the current agent and writes it back once the server has checked the
 * addresses. loadSettings drops the old connections, builds a fresh Identities, gives the model a
 * raw pointer to it and then listens to the preference manager, whose relevant changes run the
 * same load again. saveSettings copies the addresses out, resets the preferences that became empty
 * and leaves the rest to an IdentitiesValidator, whose signals decide what is stored and which
 * rows are marked. The widget owns the Identities, so the model has to let go of it before it is
 * replaced.
 */
#include "Forms/SettingsWidget/SettingsTabs/Identities/IdentitiesWidget.h"

#include "Forms/SettingsWidget/SettingsTabs/Identities/Identities.h"
#include "Forms/SettingsWidget/SettingsTabs/Identities/IdentitiesValidator.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibUi/ToolbarButton.h>
#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QTableView>
#include <QtWidgets/QVBoxLayout>

using Kestrune::Mail::Address;

namespace {

const QString UserFrom = QStringLiteral("UserFrom");
const QString UserFroms = QStringLiteral("UserFroms");

} // namespace

IdentitiesWidget::IdentitiesWidget(QWidget* parent)
    : QWidget(parent)
    , m_selection(&m_model)
{
    setObjectName(QStringLiteral("IdentitiesWidget"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* toolbar = new QFrame(this);
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setFixedHeight(60);
    auto* row = new QHBoxLayout(toolbar);
    row->setSpacing(8);
    row->setContentsMargins(8, 0, 8, 0);
    row->addStretch(1);
    m_add = new LibUi::ToolbarButton(toolbar);
    m_add->setObjectName(QStringLiteral("btnAdd"));
    m_add->setFontAwesomeIcon(LibFontAwesome::Glyph(0x002B));
    m_remove = new LibUi::ToolbarButton(toolbar);
    m_remove->setObjectName(QStringLiteral("btnRemove"));
    m_remove->setFontAwesomeIcon(LibFontAwesome::Glyph(0xF068));
    row->addWidget(m_add);
    row->addWidget(m_remove);
    column->addWidget(toolbar);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setFrameShape(QFrame::NoFrame);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setAutoFillBackground(true);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setTextElideMode(Qt::ElideMiddle);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->setModel(&m_model);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // A view accepts a selection model only if it works on the view's own model, so this has to
    // follow setModel, whose automatically made selection model it replaces. The Remove button
    // depends on it: currentRowChanged is taken from m_selection.
    m_table->setSelectionModel(&m_selection);
    column->addWidget(m_table);
    retranslateUi();

    connect(m_add, &LibUi::AbstractButton::clicked, this, &IdentitiesWidget::onAddClicked);
    connect(m_remove, &LibUi::AbstractButton::clicked, this, &IdentitiesWidget::onRemoveClicked);
    connect(&m_selection, &QItemSelectionModel::currentRowChanged, this, &IdentitiesWidget::onIdentitySelected);
    m_remove->setEnabled(false);
}

IdentitiesWidget::~IdentitiesWidget()
{
    disconnectAgent();
    // The table is a child widget and is destroyed by the QWidget base, after the members
    // m_selection and m_model are gone. Detaching the model here keeps the view from reaching into
    // it in between.
    m_table->setModel(nullptr);
}

void IdentitiesWidget::retranslateUi()
{
    m_add->setText(tr("Add"));
    m_remove->setText(tr("Remove"));
}

void IdentitiesWidget::clear()
{
    // The model works on the raw pointer taken from m_identities, so it is emptied before the
    // object is destroyed. Until the next load, saveSettings and onAddClicked then return at their
    // null checks.
    m_model.clear();
    m_identities.reset();
}

void IdentitiesWidget::connectAgent()
{
    // The handles are kept so that disconnectAgent can undo exactly these connections. Calling
    // this twice without it would run onPrefsUpdated twice for one change.
    if (m_prefs)
        m_connections << connect(m_prefs, &PrefSettingsManager::prefUpdated, this, &IdentitiesWidget::onPrefsUpdated);
}

void IdentitiesWidget::disconnectAgent()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
}

void IdentitiesWidget::loadSettings()
{
    // Keeps repeated loads from stacking connections. When the load comes from onPrefsUpdated,
    // this cuts the very connection being delivered, which Qt allows.
    disconnectAgent();
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    m_agent = agent;
    m_prefs = agent->getPlugin<PrefSettingsManager>();
    clear();
    m_identities = std::make_unique<Identities>(agent);
    m_model.setItems(m_identities.get());
    // Set directly, so the button is right even if replacing the items does not report a change of
    // the current row.
    m_remove->setEnabled(false);
    connectAgent();
}

void IdentitiesWidget::onIdentitySelected(const QModelIndex& current, const QModelIndex&)
{
    // Row 0 cannot be removed with the button: going to row 2 enables it, going back to row 0 or
    // to no row disables it.
    m_remove->setEnabled(current.isValid() && current.row() != 0);
}

void IdentitiesWidget::onAddClicked()
{
    if (!m_agent || !m_identities)
        return;
    m_model.addItem(Address(m_agent->peer(), m_agent->displayName()));
}

void IdentitiesWidget::onRemoveClicked()
{
    const QModelIndex current = m_selection.currentIndex();
    if (current.isValid())
        m_model.removeItem(current.row());
}

void IdentitiesWidget::onPrefsUpdated(const QString& name)
{
    // The reload builds the rows anew, so edits not yet saved are dropped.
    if (name == UserFrom || name == UserFroms || name == QLatin1String("RealName"))
        loadSettings();
}

void IdentitiesWidget::saveSettings()
{
    if (!m_identities || !m_agent)
        return;
    // Storing a preference may reload the tab and replace m_identities: only copies are used
    // from here on.
    const Address chosen = m_identities->chosenIdentity();
    const QVector<Address> further = m_identities->furtherIdentities();
    // Guarded and captured by value: the answer arrives through a signal, and the manager may have
    // been destroyed by then.
    QPointer<PrefSettingsManager> prefs = m_prefs;
    if (chosen.isNull() && prefs)
        prefs->setValueToDefault(UserFrom, true);
    if (further.isEmpty() && prefs)
        prefs->setValueToDefault(UserFroms, true);

    QVector<Address> toVerify = further;
    if (!chosen.isNull())
        toVerify.prepend(chosen);
    if (toVerify.isEmpty()) {
        Q_EMIT verificationFinished();
        return;
    }
    auto* validator = new IdentitiesValidator(m_agent, toVerify, this);
    connect(validator, &IdentitiesValidator::validIdentities, this, [prefs, chosen, further](QVector<Address> valid) {
        if (!prefs)
            return;
        // The list is a copy, so the chosen address can be taken out of it. With A chosen, B and C
        // further, and A and C valid, A goes to UserFrom and C alone to UserFroms.
        if (!chosen.isNull() && valid.removeOne(chosen))
            prefs->setValue(UserFrom, chosen.toString(), true);
        QVector<Address> validFurther;
        // Walking the saved list instead of the server's answer keeps the order of the rows.
        for (const Address& address : further) {
            if (valid.contains(address))
                validFurther << address;
        }
        if (!validFurther.isEmpty())
            prefs->setValue(UserFroms, Identities::userFromsXml(validFurther), true);
    });
    connect(validator, &IdentitiesValidator::invalidIdentities, this,
        [this](const QVector<Address>& invalid) { m_model.setInvalidIdentities(invalid); });
    connect(validator, &IdentitiesValidator::finished, this, [this, validator] {
        // The validator is emitting this signal, so it may only be deleted once control is back in
        // the event loop.
        validator->deleteLater();
        Q_EMIT verificationFinished();
    });
    validator->exec();
}

void IdentitiesWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
