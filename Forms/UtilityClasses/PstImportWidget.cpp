#include "Forms/UtilityClasses/PstImportWidget.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/PstButtonWidget.h"

#include "Application/FileDialogs.h"
#include "PstConverter.h"
#include "PstConverterThreaded.h"
#include "Utils/FileSystemUtils.h"

#include <LibAssertion/Assert.h>
#include <LibUi/ContextMenuWrappers.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

void Ui_PstImportWidget::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty()) {
        dialog->setObjectName(QStringLiteral("PstImportWidget"));
    }
    dialog->resize(420, 336);
    dialog->setMinimumSize(420, 300);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/Resources/Images/Logos/maerlune.svg")));
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(16);
    verticalLayout->setContentsMargins(32, 16, 32, 32);
    lblTitle = new QLabel(dialog);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setWordWrap(true);
    lblTitle->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(lblTitle);
    pstButtonWidget = new PstButtonWidget(dialog);
    pstButtonWidget->setObjectName(QStringLiteral("pstButtonWidget"));
    verticalLayout->addWidget(pstButtonWidget);
    lblPasswordRequest = new QLabel(dialog);
    lblPasswordRequest->setObjectName(QStringLiteral("lblPasswordRequest"));
    lblPasswordRequest->setAlignment(Qt::AlignCenter);
    lblPasswordRequest->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(lblPasswordRequest);
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName(QStringLiteral("verticalLayout_2"));
    verticalLayout_2->setSpacing(2);
    verticalLayout_2->setContentsMargins(-1, -1, -1, 0);
    lePstPassword = new QLineEdit(dialog);
    lePstPassword->setObjectName(QStringLiteral("lePstPassword"));
    lePstPassword->setFixedHeight(28);
    lePstPassword->setEchoMode(QLineEdit::Password);
    verticalLayout_2->addWidget(lePstPassword);
    lblWrongPassword = new QLabel(dialog);
    lblWrongPassword->setObjectName(QStringLiteral("lblWrongPassword"));
    lblWrongPassword->setAlignment(Qt::AlignCenter);
    verticalLayout_2->addWidget(lblWrongPassword);
    verticalLayout->addLayout(verticalLayout_2);
    lePstName = new QLineEdit(dialog);
    lePstName->setObjectName(QStringLiteral("lePstName"));
    lePstName->setFixedHeight(28);
    lePstName->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    verticalLayout->addWidget(lePstName);
    lblSubtitle = new QLabel(dialog);
    lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
    lblSubtitle->setAlignment(Qt::AlignCenter);
    lblSubtitle->setWordWrap(true);
    lblSubtitle->setTextFormat(Qt::PlainText);
    verticalLayout->addWidget(lblSubtitle);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(8);
    horizontalLayout->setContentsMargins(-1, -1, -1, 0);
    btnLeft = new MainButton(dialog);
    btnLeft->setObjectName(QStringLiteral("btnLeft"));
    btnLeft->setMinimumSize(172, 32);
    horizontalLayout->addWidget(btnLeft);
    btnRight = new PrimaryButton(dialog);
    btnRight->setObjectName(QStringLiteral("btnRight"));
    btnRight->setMinimumSize(172, 32);
    horizontalLayout->addWidget(btnRight);
    verticalLayout->addLayout(horizontalLayout);
    retranslateUi(dialog);
}

void Ui_PstImportWidget::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("PstImportWidget", "Form"));
    lblTitle->setText(QCoreApplication::translate("PstImportWidget", "Import"));
    lblPasswordRequest->setText(QCoreApplication::translate("PstImportWidget", "The import requires a password"));
    lePstPassword->setPlaceholderText(QCoreApplication::translate("PstImportWidget", "Password"));
    lblWrongPassword->setText(QCoreApplication::translate("PstImportWidget", "Wrong password"));
    lePstName->setPlaceholderText(QCoreApplication::translate("PstImportWidget", "Set folder name"));
    lblSubtitle->setText(QCoreApplication::translate("PstImportWidget", "< Info >"));
    btnLeft->setText(QCoreApplication::translate("PstImportWidget", "Cancel"));
    btnRight->setText(QCoreApplication::translate("PstImportWidget", "Import"));
}

PstImportWidget::PstImportWidget(QWidget* parent)
    : QDialog(parent)
{
    ui.setupUi(this);
    setWindowTitle(tr("Import Outlook PST"));
    setAttribute(Qt::WA_DeleteOnClose);
    ui.lePstName->setObjectName(QStringLiteral("boxedInput"));
    ui.lePstPassword->setObjectName(QStringLiteral("boxedInput"));
    ui.lblTitle->setObjectName(QStringLiteral("title"));
    ui.lblPasswordRequest->hide();
    ui.lePstPassword->hide();
    connect(ui.lePstPassword, &QLineEdit::textChanged, this,
        [this](const QString& text) { ui.btnRight->setEnabled(!text.isEmpty()); });
    // Return in the password field does what the enabled Import button does.
    connect(ui.lePstPassword, &QLineEdit::returnPressed, this, [this] {
        if (ui.btnRight->isEnabled()) {
            ui.btnRight->click();
        }
    });
    setState(Pst::Initial);
    LibUi::WrapAsPopupMenu(*ui.lePstName);
    LibUi::WrapAsPopupMenu(*ui.lePstPassword);
}

// The running import is stopped and its thread waited for.
PstImportWidget::~PstImportWidget() = default;

void PstImportWidget::selectPstFile()
{
    setPstPath(getSelectedFile(this, tr("Open PST"), QString(), tr("PST File (*.pst)")));
}

void PstImportWidget::setPstPath(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    _path = path;
    ui.lblTitle->setText(tr("Adding data"));
    const QString name = AppUtils::FileSystem::filePrefix(QFileInfo(path).fileName());
    ui.pstButtonWidget->setArchiveName(name);
    ui.lePstName->setText(name);
    setState(Pst::FileSelected);
}

void PstImportWidget::startImport()
{
    LIB_ASSERT(!_path.isEmpty(), "!_path.isEmpty()");
    if (_path.isEmpty()) {
        return;
    }
    if (m_passwordChecksum != 0 && PstConverter::crc32Checksum(ui.lePstPassword->text()) != m_passwordChecksum) {
        setState(Pst::WrongPassword);
        return;
    }
    importPst();
}

void PstImportWidget::importPst()
{
    setState(Pst::Processing);
    m_import.reset();
    m_import = std::make_unique<PstConverterThreaded>();
    connect(m_import.get(), &PstConverterThreaded::state, this, &PstImportWidget::setState, Qt::QueuedConnection);
    m_import->start(_path, ui.lePstName->text());
}

void PstImportWidget::stopImport()
{
    if (m_import) {
        m_import->stop();
    }
}

void PstImportWidget::reset()
{
    setState(Pst::Initial);
}

void PstImportWidget::setState(Pst::State state, const QString& title, const QString& subtitle)
{
    if (int(state) > int(Pst::Stopped) || int(state) < 0) {
        LIB_ASSERT_NOT_REACHED("Unhandled widget state");
        return;
    }
    m_state = state;
    if (!title.isEmpty()) {
        ui.lblTitle->setText(title);
        ui.lblTitle->show();
    }
    ui.lblSubtitle->setText(subtitle);
    ui.lblWrongPassword->setVisible(state == Pst::WrongPassword);
    const auto rewire = [this](QAbstractButton* button, auto slot) {
        disconnect(button, nullptr, this, nullptr);
        connect(button, &QAbstractButton::clicked, this, slot);
    };
    const auto hidePassword = [this] {
        ui.lblPasswordRequest->hide();
        ui.lePstPassword->hide();
    };
    switch (state) {
    case Pst::Initial:
    case Pst::Stopped:
        _path.clear();
        m_passwordChecksum = 0;
        ui.lblTitle->setText(tr("Import"));
        disconnect(ui.pstButtonWidget, nullptr, this, nullptr);
        connect(ui.pstButtonWidget, &PstButtonWidget::clicked, this, &PstImportWidget::selectPstFile);
        connect(ui.pstButtonWidget, &PstButtonWidget::dropped, this, &PstImportWidget::setPstPath);
        ui.lePstName->setEnabled(false);
        ui.lePstName->show();
        ui.lePstName->clear();
        ui.lblSubtitle->hide();
        ui.btnLeft->setText(tr("Cancel"));
        rewire(ui.btnLeft, &PstImportWidget::close);
        ui.btnRight->setEnabled(false);
        ui.btnRight->setText(tr("Import"));
        rewire(ui.btnRight, &PstImportWidget::startImport);
        hidePassword();
        break;
    case Pst::FileSelected: {
        m_passwordChecksum = PstConverter::passwordChecksum(_path);
        ui.lePstName->setEnabled(true);
        const bool protectedFile = m_passwordChecksum != 0;
        const QString local = AppUtils::FileSystem::fromFileSystemPath(_path);
        ui.lblPasswordRequest->setText(
            tr("Import '%1' requires a password").arg(local.mid(local.lastIndexOf(QLatin1Char('/')) + 1)));
        ui.lblPasswordRequest->setVisible(protectedFile);
        ui.lePstPassword->setVisible(protectedFile);
        if (protectedFile) {
            ui.lePstPassword->clear();
            ui.lePstPassword->setFocus();
        }
        ui.btnRight->setEnabled(!protectedFile);
        break;
    }
    case Pst::Processing:
        disconnect(ui.pstButtonWidget, nullptr, this, nullptr);
        ui.lePstName->setEnabled(false);
        ui.lePstName->hide();
        ui.btnLeft->setText(tr("Cancel"));
        rewire(ui.btnLeft, &PstImportWidget::stopImport);
        ui.btnRight->setEnabled(false);
        rewire(ui.btnRight, &PstImportWidget::close);
        hidePassword();
        break;
    case Pst::Finished:
    case Pst::Failed:
        // The outcome: a failure explains itself in the subtitle.
        ui.lblSubtitle->setVisible(state == Pst::Failed);
        ui.lePstName->hide();
        ui.btnLeft->setText(tr("Import Again"));
        rewire(ui.btnLeft, &PstImportWidget::reset);
        ui.btnRight->setText(tr("Finish"));
        ui.btnRight->setEnabled(true);
        rewire(ui.btnRight, &PstImportWidget::close);
        hidePassword();
        break;
    case Pst::WrongPassword:
        ui.lePstName->setEnabled(true);
        ui.btnRight->setEnabled(true);
        ui.lblPasswordRequest->show();
        ui.lePstPassword->show();
        ui.lePstPassword->setFocus();
        break;
    }
    adjustSize();
    ui.pstButtonWidget->setState(state);
}

void PstImportWidget::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        ui.retranslateUi(this);
        setWindowTitle(tr("Import Outlook PST"));
    }
}
