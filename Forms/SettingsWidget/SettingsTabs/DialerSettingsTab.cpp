/*
 * Shows one server-side preference in a line edit. The store behind it, m_prefs, is looked up from
 * the current agent in the constructor and again at each load, and saving writes to the store
 * bound last. Without a store, loading leaves the field as it is and saving does nothing.
 */
#include "Forms/SettingsWidget/SettingsTabs/DialerSettingsTab.h"

#include "Forms/SettingsWidget/SettingsTabs/CloudButton.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"

#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString AlternativeContact = QStringLiteral("AlternativeContact");

} // namespace

DialerSettingsTab::DialerSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DialerSettingsTab"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);
    QFrame* frame = SettingsParts::groupFrame(this, QStringLiteral("frameAltContanct"));
    auto* grid = new QGridLayout(frame);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(12);
    grid->setContentsMargins(20, 20, 20, 20);
    m_title = SettingsParts::groupTitle(frame, QStringLiteral("lblHeaderVoiceMail"));
    grid->addWidget(m_title, 0, 0, 1, 4);
    m_caption = new QLabel(frame);
    m_caption->setObjectName(QStringLiteral("lblAlternativeContact"));
    grid->addWidget(m_caption, 1, 0);
    m_edit = new QLineEdit(frame);
    m_edit->setObjectName(QStringLiteral("boxedInput"));
    m_edit->setProperty("formName", QStringLiteral("leAlternativeContact"));
    m_edit->setFixedSize(280, 28);
    grid->addWidget(m_edit, 1, 1);
    // The empty fourth column takes the spare width and keeps the caption and the field together
    // on the left.
    grid->setColumnStretch(3, 1);
    column->addWidget(frame);
    column->addStretch(1);
    LibUi::WrapAsPopupMenu(*m_edit);
    retranslateUi();

    // Without a current account yet, the first load binds the store.
    if (Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent())
        m_prefs = agent->getPlugin<PrefSettingsManager>();
}

void DialerSettingsTab::loadSettings()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent)
        return;
    // Bound again at every load because the current account may have changed since the last one.
    // The QPointer turns null if the store is destroyed, which the checks here and in
    // saveSettings() rely on.
    m_prefs = agent->getPlugin<PrefSettingsManager>();
    if (!m_prefs)
        return;
    m_edit->setText(m_prefs->value(AlternativeContact));
}

void DialerSettingsTab::saveSettings()
{
    if (!m_prefs)
        return;
    // An empty field for a preference the server does not have is nothing the user entered.
    if (m_edit->text().isEmpty() && !m_prefs->contains(AlternativeContact))
        return;
    // An empty text gets this far only if the preference exists: clearing a stored "100" writes
    // the empty value, while an untouched empty field without a preference has returned above.
    m_prefs->setValue(AlternativeContact, m_edit->text(), true);
}

void DialerSettingsTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    // The base class gets every change event, the language change included.
    QWidget::changeEvent(event);
}

void DialerSettingsTab::retranslateUi()
{
    setWindowTitle(tr("Form"));
    m_caption->setText(tr("Alternative contact"));
    m_title->setText(tr("Voice mail"));
}
