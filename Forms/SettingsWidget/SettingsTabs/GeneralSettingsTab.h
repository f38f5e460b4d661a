#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtCore/QStringList>
#include <QtGui/QPixmap>
#include <QtWidgets/QWidget>

#include <functional>

class ColorScheme;
class PrimaryButton;
class QButtonGroup;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
namespace LibUi {
class Checkbox;
}

/// The options of the client rather than of an account: interface language, time zone,
/// high-DPI scaling, the colour scheme (a button with a miniature of the main window per
/// scheme), the holiday look, and the "Feedback" button that starts the companion tool to
/// send the log files. Everything lives in the local settings file; most of it takes effect
/// at the next start, which saving tells the user.
class GeneralSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    /// Starts @p program with @p arguments detached; returns whether it started.
    using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

    explicit GeneralSettingsTab(QWidget* parent = nullptr);

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF1DE); }
    SettingsTabType tabType() const override { return SettingsTabType::General; }
    QString tabName() const override { return tr("General"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::None; }
    SettingsTabType parentTabType() const override { return SettingsTabType::None; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    /// The miniature of the main window in the colours of @p scheme.
    static QPixmap GenerateStylePreview(const ColorScheme& scheme);
    /// The caption of a scheme's button: "Light" shows as "Classic".
    static QString LocalizeStyleName(const QString& name);
    /// A language by its own name ("Deutsch" for "German"), as the language list offers it.
    static QString nativeLanguageName(const QString& language);
    /// Adds one checkable style button; its id in the group is the number of buttons before it.
    void addStyle(const QString& schemeName, const QPixmap& preview);

    /// Replaces the detached start of the companion tool (tests); an empty one restores it.
    void setLauncher(Launcher launcher);

    QComboBox* languageBox() const { return m_language; }
    QComboBox* timeZoneBox() const { return m_timeZone; }
    LibUi::Checkbox* highDpiBox() const { return m_highDpi; }
    LibUi::Checkbox* holidaysBox() const { return m_holidays; }
    QButtonGroup* styleGroup() const { return m_styles; }
    PrimaryButton* feedbackButton() const { return m_sendLogs; }

public Q_SLOTS:
    /// Flushes the logs and starts the companion tool for the current account's report.
    void sendLogs();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QLabel* m_generalTitle = nullptr;
    QLabel* m_languageCaption = nullptr;
    QLabel* m_timeZoneCaption = nullptr;
    QLabel* m_highDpiCaption = nullptr;
    QLabel* m_styleTitle = nullptr;
    QLabel* m_helpTitle = nullptr;
    QLabel* m_helpText = nullptr;
    QComboBox* m_language = nullptr;
    QComboBox* m_timeZone = nullptr;
    LibUi::Checkbox* m_highDpi = nullptr;
    LibUi::Checkbox* m_holidays = nullptr;
    QHBoxLayout* m_styleRow = nullptr;
    QButtonGroup* m_styles = nullptr;
    PrimaryButton* m_sendLogs = nullptr;
    Launcher m_launcher;
};
