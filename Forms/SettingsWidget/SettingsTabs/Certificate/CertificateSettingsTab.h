#pragma once

#include "Forms/SettingsContract/ISettingsTab.h"

#include <QtCore/QVector>
#include <QtWidgets/QWidget>

class CertificateModel;
class CertificateViewForm;
class QTableView;

namespace LibUi {
class ToolbarButton;
}

/// The "Encryption" page: the current account's own S/MIME certificates and, while it has
/// none, the two ways to get one: download what the server keeps for the account (with the
/// key's password), or have the server create a key and certificate and download them at
/// once. Nothing to save.
class CertificateSettingsTab : public QWidget, public ISettingsTab
{
    Q_OBJECT

public:
    explicit CertificateSettingsTab(QWidget* parent = nullptr);
    ~CertificateSettingsTab() override;

    LibFontAwesome::Glyph iconCode() const override { return LibFontAwesome::Glyph(0xF023); }
    SettingsTabType tabType() const override { return SettingsTabType::Certificate; }
    QString tabName() const override { return tr("Encryption"); }
    AgentModules::Module requiredModule() const override { return AgentModules::Module::Mail; }
    SettingsTabType parentTabType() const override { return SettingsTabType::Mail; }
    bool isSaveButtonsEnable() const override { return false; }
    void loadSettings() override;
    void saveSettings() override { }

    QTableView* table() const { return m_table; }
    CertificateModel* model() const { return m_model; }
    CertificateViewForm* view() const { return m_view; }
    LibUi::ToolbarButton* createButton() const { return m_create; }
    LibUi::ToolbarButton* downloadButton() const { return m_download; }

public Q_SLOTS:
    void onCertDownloadClicked();
    void onCertCreateClicked();
    void onCertCreateFinished(const QString& password);
    void onCertCreateFailed();
    void onCertClicked(const QModelIndex& index);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setModel(CertificateModel* model);
    void applyOfferState();
    void showFirstRow();
    void retranslateUi();

    LibUi::ToolbarButton* m_create = nullptr;
    LibUi::ToolbarButton* m_download = nullptr;
    QTableView* m_table = nullptr;
    CertificateViewForm* m_view = nullptr;
    CertificateModel* m_model = nullptr;
    QVector<QMetaObject::Connection> m_connections;
};
