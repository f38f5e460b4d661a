/*
 * Builds a page of two folder rows and copies their values between the widgets and the GUI
 * settings. A folder button goes through chooseInto(), which asks for a folder and writes it into
 * the line edit; the settings change only in saveSettings(), and loadSettings() overwrites unsaved
 * edits. The second group, for system sync, is hidden but is loaded and saved like the first.
 * Language and style changes arrive in changeEvent(), which renews the texts or the icon.
 */
#include "Forms/SettingsWidget/SettingsTabs/StorageSettingsTab.h"

#include "Forms/SettingsWidget/SettingsTabs/CloudButton.h"
#include "Forms/UtilityClasses/AppButton.h"

#include "Application/Settings/GuiApplicationSettings.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/Checkbox.h>
#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QDir>
#include <QtCore/QEvent>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// These keys name stored user data: under a changed key, a value saved earlier would no longer be
// found.
const QString DownloadPathKey = QStringLiteral("StorageDefaultDownloadPath");
const QString SyncEnableKey = QStringLiteral("StorageSystemSyncEnable");
const QString SyncPathKey = QStringLiteral("StorageSystemSyncPath");

QLineEdit* boxedInput(QWidget* parent, const QString& formName)
{
    auto* edit = new QLineEdit(parent);
    // Both line edits share this object name, so a lookup by name cannot tell them apart; the
    // formName property can.
    edit->setObjectName(QStringLiteral("boxedInput"));
    edit->setProperty("formName", formName);
    edit->setMinimumWidth(300);
    edit->setMaximumWidth(380);
    return edit;
}

QGridLayout* groupGrid(QFrame* frame)
{
    // Giving the frame to the constructor installs the grid as its layout, so the frame owns it
    // and the caller only adds widgets.
    auto* grid = new QGridLayout(frame);
    grid->setSpacing(12);
    grid->setContentsMargins(20, 20, 20, 20);
    return grid;
}

} // namespace

StorageSettingsTab::StorageSettingsTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StorageSettingsTab"));
    // Every line edit of the page is as high as the button beside it.
    setStyleSheet(QStringLiteral("#StorageSettingsTab QLineEdit { min-height: 32px; max-height: 32px; }"));
    auto* column = new QVBoxLayout(this);
    column->setObjectName(QStringLiteral("verticalLayout_10"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    QFrame* downloads = SettingsParts::groupFrame(this, QStringLiteral("frameDownloadDir"));
    QGridLayout* grid = groupGrid(downloads);
    m_title = SettingsParts::groupTitle(downloads, QStringLiteral("labelFileStorage"));
    grid->addWidget(m_title, 0, 0, 1, 5);
    m_downloadCaption = new QLabel(downloads);
    m_downloadCaption->setObjectName(QStringLiteral("labelDefaultDownloadPath"));
    // The same width as the sync checkbox below, so with the equal margins and spacing of
    // groupGrid() the line edits of both groups start at the same x.
    m_downloadCaption->setFixedWidth(200);
    grid->addWidget(m_downloadCaption, 1, 0);
    m_downloadPath = boxedInput(downloads, QStringLiteral("lineEditDefaultDownloadPath"));
    grid->addWidget(m_downloadPath, 1, 1);
    m_selectDownload = new PrimaryButton(downloads);
    m_selectDownload->setObjectName(QStringLiteral("btnSelectDownloadDir"));
    m_selectDownload->setFixedSize(32, 32);
    grid->addWidget(m_selectDownload, 1, 2);
    // The empty column 4 takes the spare width, which keeps caption, edit and button together on
    // the left.
    grid->setColumnStretch(4, 1);
    column->addWidget(downloads);

    m_syncGroup = new QFrame(this);
    m_syncGroup->setObjectName(QStringLiteral("frameSystemSync"));
    grid = groupGrid(m_syncGroup);
    m_syncEnabled = new LibUi::Checkbox(m_syncGroup);
    m_syncEnabled->setObjectName(QStringLiteral("checkBoxSystemSincDirectory"));
    m_syncEnabled->setFixedWidth(200);
    grid->addWidget(m_syncEnabled, 1, 0);
    m_syncPath = boxedInput(m_syncGroup, QStringLiteral("lineEditSystemSyncDirectory"));
    grid->addWidget(m_syncPath, 1, 1);
    m_selectSync = new QToolButton(m_syncGroup);
    m_selectSync->setObjectName(QStringLiteral("toolButtonSelectSystemSyncDirecory"));
    m_selectSync->setFixedSize(32, 32);
    grid->addWidget(m_selectSync, 1, 2);
    column->addWidget(m_syncGroup);
    column->addStretch(1);
    // Nothing reads the sync folder yet: the group is kept, hidden.
    m_syncGroup->hide();

    // Needed although changeEvent() also calls it: the style change raised by setStyleSheet()
    // above came before the button existed and set no icon.
    initButtonIcons();
    retranslateUi();
    connect(m_selectDownload, &QAbstractButton::clicked, this, &StorageSettingsTab::onSelectDownloadDir);
    connect(m_selectSync, &QAbstractButton::clicked, this, &StorageSettingsTab::onSelectSystemSyncDirectoryClicked);
    LibUi::WrapAsPopupMenu(*m_downloadPath);
}

void StorageSettingsTab::setFolderChooser(FolderChooser chooser)
{
    // An empty std::function tests as false in chooseInto(), which then opens the Qt folder
    // dialog.
    m_chooser = std::move(chooser);
}

void StorageSettingsTab::chooseInto(QLineEdit* edit, const QString& caption)
{
    // Both ways start from the folder now in the edit, including one typed but not saved.
    const QString folder = m_chooser
        ? m_chooser(this, caption, edit->text())
        : QFileDialog::getExistingDirectory(this, caption, edit->text(), QFileDialog::ShowDirsOnly);
    // A cancelled choice comes back as an empty string and must not wipe the path already there.
    if (!folder.isEmpty())
        edit->setText(folder);
}

void StorageSettingsTab::onSelectDownloadDir()
{
    chooseInto(m_downloadPath, tr("Select default download directory"));
}

void StorageSettingsTab::onSelectSystemSyncDirectoryClicked()
{
    chooseInto(m_syncPath, tr("Select system sync directory"));
}

// The tab reads the switch and the sync path as well, though their group is hidden, so that the
// next save writes back the stored values and not the blank state of new widgets.
void StorageSettingsTab::loadSettings()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    // The same default as every reader of the download folder.
    m_downloadPath->setText(
        settings->value(DownloadPathKey, QString(QDir::homePath() + QStringLiteral("/Downloads/"))).toString());
    m_syncEnabled->setChecked(settings->value(SyncEnableKey, false).toBool());
    m_syncPath->setText(
        settings->value(SyncPathKey, QString(QDir::homePath() + QStringLiteral("/MaerluneStorage"))).toString());
}

void StorageSettingsTab::saveSettings()
{
    GuiApplicationSettings* settings = GuiApplicationSettings::instance();
    // The text is stored exactly as it stands in the edit, whether typed or chosen.
    settings->setValue(DownloadPathKey, m_downloadPath->text());
    settings->setValue(SyncEnableKey, m_syncEnabled->isChecked());
    settings->setValue(SyncPathKey, m_syncPath->text());
}

void StorageSettingsTab::initButtonIcons()
{
    // A style sheet set while the page is built changes the style before the button exists.
    if (!m_selectSync)
        return;
    // The glyph is drawn in the palette's text colour of this moment, so the icon has to be built
    // again after each style change to follow it.
    const QColor text = m_selectSync->palette().color(QPalette::Text);
    m_selectSync->setIcon(
        LibFontAwesome::ConstructIcon(LibFontAwesome::Style::Light, LibFontAwesome::Glyph(0xF141), text));
}

void StorageSettingsTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslateUi();
    // This can run while the constructor is still at work, when most members are null;
    // initButtonIcons() tests its button for that reason.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::Style)
        initButtonIcons();
    QWidget::changeEvent(event);
}

void StorageSettingsTab::retranslateUi()
{
    m_title->setText(tr("File storage"));
    m_selectDownload->setText(tr("..."));
    m_downloadCaption->setText(tr("Download directory"));
    m_syncEnabled->setText(tr("System sync directory"));
    // The button shows only its icon, so its text stays empty in every language.
    m_selectSync->setText(QString());
}
