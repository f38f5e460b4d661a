#include "Forms/SettingsWidget/SettingsTabs/HomeSettingsTab.h"

#include "Forms/UtilityClasses/QFontIconButton.h"

#include "Agent/AgentManager.h"
#include "Agent/XIMSSAgent.h"
#include "Settings/Preferences/PrefSettingsManager.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#ifndef MAERLUNE_DEFAULT_START_PAGE
#define MAERLUNE_DEFAULT_START_PAGE "https://news.maerlune.org/"
#endif

namespace {

const QString StartPageKey = QStringLiteral("MaerluneStartPage");

} // namespace

HomeSettingsTab::HomeSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HomeSettingsTab"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(20);
    grid->setContentsMargins(24, 16, 24, 16);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("labelHomeWindow"));
    grid->addWidget(m_title, 0, 0);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    m_showLabel = new QLabel(this);
    m_showLabel->setObjectName(QStringLiteral("labelShowInHomeWindow"));
    m_reset = new QFontIconButton(this);
    m_reset->setObjectName(QStringLiteral("defaultSetting"));
    m_reset->setFixedSize(28, 28);
    m_reset->setIconSize(QSize(28, 28));
    m_reset->setCheckable(true);
    const QColor accent = ThemeManager::instance()->color(ColorName::Accent);
    m_reset->setIcon(LibFontAwesome::Glyph(0xF0C2), accent, LibFontAwesome::Style::Solid);
    m_reset->setCheckedIcon(LibFontAwesome::Glyph(0xF0C2), accent, LibFontAwesome::Style::Solid);
    m_reset->setToolTip(tr("Use your own address instead of the server's"));
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("boxedInput"));
    m_path->setMaximumSize(280, 32);
    m_path->setMinimumWidth(280);
    LibUi::WrapAsPopupMenu(*m_path);
    m_select = new QFontIconButton(this);
    m_select->setObjectName(QStringLiteral("buttonSelectImage"));
    m_select->setIcon(LibFontAwesome::Glyph(0xF141), QColor(QStringLiteral("#374349")), LibFontAwesome::Style::Light);
    row->addWidget(m_showLabel);
    row->addWidget(m_reset);
    row->addWidget(m_path);
    row->addWidget(m_select);
    row->addStretch(1);
    grid->addLayout(row, 1, 0);
    grid->setRowStretch(2, 1);
    retranslateUi();

    connect(m_select, &QAbstractButton::clicked, this, &HomeSettingsTab::onSelectImage);
    connect(m_reset, &QAbstractButton::toggled, this, &HomeSettingsTab::onImageReset);
}

QString HomeSettingsTab::builtInStartPage()
{
    return QStringLiteral(MAERLUNE_DEFAULT_START_PAGE);
}

void HomeSettingsTab::retranslateUi()
{
    m_title->setText(tr("Home window"));
    m_showLabel->setText(tr("Show in home window"));
    m_reset->setText(QString());
    m_select->setText(QString());
}

void HomeSettingsTab::loadSettings()
{
    Kestrune::Environment::XIMSSAgent* agent = AgentManager::instance()->getCurrentAgent();
    if (!agent) {
        m_settings = nullptr;
        return;
    }
    m_settings = agent->getPlugin<PrefSettingsManager>();
    LIB_ASSERT(m_settings, "_settings");
    if (!m_settings)
        return;
    const bool own = !m_settings->isDefault(StartPageKey);
    m_reset->setChecked(own);
    onImageReset(own);
}

void HomeSettingsTab::onImageReset(bool toggled)
{
    if (!m_settings)
        return;
    m_path->setEnabled(toggled);
    m_select->setEnabled(toggled);
    QString text = toggled ? m_settings->value(StartPageKey) : m_settings->defaultValue(StartPageKey);
    if (text.isEmpty())
        text = builtInStartPage();
    m_path->setText(text);
}

void HomeSettingsTab::onSelectImage()
{
    const QString file = QFileDialog::getOpenFileName(
        this, tr("Select start window image"), QString(), tr("Images (*.png *.jpg *.jpeg *.jpe,*.bmp)"));
    if (!file.isEmpty())
        m_path->setText(QStringLiteral("file:///") + file);
}

void HomeSettingsTab::saveSettings()
{
    if (!m_settings)
        return;
    if (m_reset->isChecked()) {
        QString text = m_path->text();
        if (!text.startsWith(QLatin1String("http")) && !text.startsWith(QLatin1String("ftp"))
            && !text.startsWith(QLatin1String("file")))
            text.prepend(QStringLiteral("http://"));
        m_path->setText(text);
        m_settings->setValue(StartPageKey, text, true);
    } else if (!m_settings->isDefault(StartPageKey)) {
        // Only a change is stored and sent: an address already at the server's default (or
        // never stored) stays as it is.
        m_settings->setValueToDefault(StartPageKey, true);
    }
}

void HomeSettingsTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    QWidget::changeEvent(event);
}
