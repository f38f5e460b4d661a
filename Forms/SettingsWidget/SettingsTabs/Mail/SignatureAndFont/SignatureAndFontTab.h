#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"
#include "Forms/SettingsWidget/SettingsTabs/Mail/SignatureAndFont/Ui_SignatureAndFontTab.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

class PrefSettingsManager;
class QFontSettings;
class QFontSizeModel;

namespace Kestrune::Environment {
class XIMSSAgent;
}

/// The "Signature and font" page under Mail: the account's signature as plain text or HTML
/// with inline images, whether it follows a quoted reply, and the composer's own font. The
/// HTML signature is also uploaded as "private/settings/signatures/signature.html" into the
/// account's files, from a private temporary file of its own. GUI thread only; the upload's
/// handlers touch only the preference store and their temporary file.
class SignatureAndFontTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit SignatureAndFontTab(QWidget* parent = nullptr);
    ~SignatureAndFontTab() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF5B7); }
    SettingsTabType tabType() const override { return SettingsTabType::SignatureAndFont; }
    QString tabName() const override { return tr("Signature and font"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Mail; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Mail; }
    bool isSaveButtonsEnable() const override { return true; }
    void loadSettings() override;
    void saveSettings() override;

    void connectAgent(Kestrune::Environment::XIMSSAgent* agent);
    void disconnectAgent();
    /// Stores the HTML signature as a file in the account's storage.
    void uploadHTMLSignature();
    void setCurrentTextColor(const QColor& color);
    void setCurrentFontSettings(const QFontSettings& settings);
    QFontSettings currentFontSettings() const;

    const Ui_SignatureAndFontTab& ui() const { return m_ui; }
    QString htmlText() const { return m_html; }
    QString plainText() const { return m_plain; }

public Q_SLOTS:
    void updateWidgetValue(const QString& name);
    void onFormattingChange(bool formatting);
    void onInsertImage(const QString& path);
    void onPasteImage(const QByteArray& data);
    void onCurrentFontChanged(const QFont& font);
    void onSwitcherChooseYourOwnFont(bool on);
    void onDefaultSigAfterReply(bool own);

protected:
    void changeEvent(QEvent* event) override;

private:
    void initColorDialog();
    void showHtml();
    void showPlain();
    /// Takes the stored preference @p name; returns whether the editor was shown anew.
    bool refreshSignature(const QString& name);
    void saveSignature();
    /// Records the editor's content and mode as the stored signature that the user has not
    /// changed; Save writes the signature only when the editor differs from it.
    void rememberShownSignature();
    bool isSignatureEdited() const;

    Ui_SignatureAndFontTab m_ui;
    QPointer<Kestrune::Environment::XIMSSAgent> m_agent;
    QPointer<PrefSettingsManager> m_prefs;
    QVector<QMetaObject::Connection> m_connections;
    QString m_plain;
    QString m_html;
    /// The HTML signature this tab sent to the account's files, uploading or stored: the file
    /// reaches the storage tree only with the listing of its folder after the upload.
    QString m_uploadedHtml;
    QString m_shownBody;
    bool m_shownFormatting = false;
    /// Set while the editor is refreshed from the stored preferences.
    bool m_refreshing = false;
    QFontSizeModel* m_sizes = nullptr;
};
