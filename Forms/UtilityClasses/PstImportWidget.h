#pragma once

// The dialog in which the user imports an Outlook PST file into the local mail archive:
// choose the file (file dialog, or a drop on the button widget), name the archive folder,
// type the file's password when it has one, start and watch the import, which runs on an
// import thread of its own. Shown without a parent and not modal; deletes itself when
// closed, stopping a running import and waiting for its thread.

#include "PstState.h"

#include <QDialog>
#include <QString>

#include <memory>

class MainButton;
class PrimaryButton;
class PstButtonWidget;
class PstConverterThreaded;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

/// The form of PstImportWidget.
class Ui_PstImportWidget
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* verticalLayout = nullptr;
    QLabel* lblTitle = nullptr;
    PstButtonWidget* pstButtonWidget = nullptr;
    QLabel* lblPasswordRequest = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QLineEdit* lePstPassword = nullptr;
    QLabel* lblWrongPassword = nullptr;
    QLineEdit* lePstName = nullptr;
    QLabel* lblSubtitle = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    MainButton* btnLeft = nullptr;
    PrimaryButton* btnRight = nullptr;
};

class PstImportWidget : public QDialog
{
    Q_OBJECT

public:
    explicit PstImportWidget(QWidget* parent = nullptr);
    ~PstImportWidget() override;

    const Ui_PstImportWidget& form() const { return ui; }
    Pst::State state() const { return m_state; }

public Q_SLOTS:
    void selectPstFile();
    void startImport();
    void stopImport();
    void setPstPath(const QString& path);
    void reset();
    void setState(Pst::State state, const QString& title = QString(), const QString& subtitle = QString());

protected:
    void changeEvent(QEvent* event) override;

private:
    void importPst();

    Ui_PstImportWidget ui;
    QString _path;
    quint32 m_passwordChecksum = 0;
    std::unique_ptr<PstConverterThreaded> m_import;
    Pst::State m_state = Pst::Initial;
};
