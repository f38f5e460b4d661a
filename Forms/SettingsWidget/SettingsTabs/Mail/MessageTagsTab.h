#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/MessageTagLine.h"

#include <QtCore/QHash>
#include <QtWidgets/QWidget>

class PrimaryButton;
class QScrollArea;
class QVBoxLayout;

/// The "Message Tags" page under Mail: the built-in tags, read-only, then the account's own
/// tags, whose title and colour the user edits, removes or appends. Saving removes the removed
/// tags and stores the page's custom tags through the account's mail settings, which the mail
/// page's menus follow. GUI thread only.
class MessageTagsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit MessageTagsTab(QWidget* parent = nullptr);

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF02B); }
    SettingsTabType tabType() const override { return SettingsTabType::MessageTags; }
    QString tabName() const override { return tr("Message Tags"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Mail; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Mail; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    void addMessageTagLine(MessageTagLine* line);
    /// The tags of the lines whose type is in @p flags, in screen order.
    QVector<Kestrune::Mail::MessageTag> currentMessageTagsBy(MessageTagLine::Types flags) const;
    QList<MessageTagLine*> lines() const;
    PrimaryButton* appendButton() const { return m_append; }

public Q_SLOTS:
    void onAppendButtonClicked();
    void onRemoveButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    /// The removed tags by name; a later removal of an equal tag counts once.
    QVector<Kestrune::Mail::MessageTag> m_removed;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_lines = nullptr;
    PrimaryButton* m_append = nullptr;
};
