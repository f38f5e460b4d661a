#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class PatternValidator;
class QFontIconButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class TrustedAddressesLineWidget;

/// The "Trusted Addresses" page: the account's trusted address patterns, one line each, the
/// newest line on top. Every submitted pattern and every removal is saved at once; the page
/// has no save buttons. Only submitted, valid patterns are ever saved: text still being
/// edited in a line is not a pattern until Return accepts it. GUI thread only.
class TrustedAddressesTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit TrustedAddressesTab(QWidget* parent = nullptr);

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF2F7); }
    SettingsTabType tabType() const override { return SettingsTabType::TrustedAddresses; }
    QString tabName() const override { return tr("Trusted Addresses"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Prefs; }
    SettingsTabType parentTabType() const override { return SettingsTabType::General; }
    bool isSaveButtonsEnable() const override { return false; }
    void loadSettings() override;
    void saveSettings() override;

    int lineWidgetCount() const;
    /// The lines from the top down.
    QList<TrustedAddressesLineWidget*> allLineWidgets() const;
    /// A new empty line in edit mode at the top; nothing while a line is being edited.
    void createLineWidget();
    void createLineWidget(const QString& pattern);
    void removeLineWidget(TrustedAddressesLineWidget* line);
    void removeLineWidgets();
    void updateSeparatorLines();
    /// Stores the submitted patterns of all lines, when the account may change them.
    void save();

    QFontIconButton* addButton() const { return m_add; }
    QScrollArea* scrollArea() const { return m_scroll; }

public Q_SLOTS:
    void onRemoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    TrustedAddressesLineWidget* createLineWidgetImpl(const QString& pattern);
    void retranslateUi();

    QSharedPointer<PatternValidator> m_validator;
    QLabel* m_header = nullptr;
    QFontIconButton* m_add = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_lines = nullptr;
};
