#include "Forms/SettingsWidget/SettingsTabs/AboutTab.h"

#include "Forms/UtilityClasses/AppButton.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"

#include "Application/ShellUi/ApplicationUpdater.h"
#include "Application/Updater/UpdateManager.h"
#include "Utils/Gui/PixmapManipulation.h"
#include "Utils/Gui/ThemeManager.h"

#include <LibUi/ContextMenuWrappers.h>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QLibraryInfo>
#include <QtCore/QVersionNumber>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString CompanyAddress = QStringLiteral("https://www.maerlune.org/");
const QString SupportAddress = QStringLiteral("https://www.maerlune.org/support/");

QString link(const QString& address, const QString& text)
{
    return QStringLiteral("<a href=\"%1\" style=\"text-decoration: underline; color: %2;\">%3</a>")
        .arg(address, ThemeManager::instance()->colorString(ColorName::Link), text.toHtmlEscaped());
}

QLabel* centredLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QFrame* line(const char* name, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

} // namespace

AboutTab::AboutTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("AboutTab"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(0);
    auto* frame = new QFrame(this);
    grid->addWidget(frame, 0, 0, Qt::AlignCenter);
    auto* layout = new QVBoxLayout(frame);
    layout->setSpacing(10);

    m_logo = centredLabel("lblLogo", frame);
    m_logo->setFixedSize(96, 96);
    const QPixmap logo = PixmapManipulation::Upscale(QPixmap(QStringLiteral(":/Resources/Images/Logos/maerlune.png")));
    m_logo->setPixmap(PixmapManipulation::Scale(logo, QSize(96, 96)));
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);

    m_version = centredLabel("labelVersion", frame);
    m_version->setText(tr("Maerlune %1").arg(QCoreApplication::applicationVersion()));
    layout->addWidget(m_version);
    layout->addWidget(line("line_2", frame));
    m_ucs = centredLabel("labelUCS", frame);
    layout->addWidget(m_ucs);
    m_qt = centredLabel("labelAboutQt", frame);
    m_qt->setText(tr("Based on Qt %1").arg(QLibraryInfo::version().toString()));
    layout->addWidget(m_qt);
    m_update = new PrimaryButton(frame);
    m_update->setObjectName(QStringLiteral("btnUpdate"));
    layout->addWidget(m_update, 0, Qt::AlignHCenter);
    layout->addWidget(line("line_3", frame));

    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    m_copyright = centredLabel("labelCopyright", frame);
    m_company = centredLabel("labelLinkAboutCompany", frame);
    m_support = centredLabel("labelLinkSupport", frame);
    for (QLabel* label : { m_company, m_support }) {
        label->setTextFormat(Qt::RichText);
        label->setOpenExternalLinks(true);
        label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    }
    m_company->setText(link(CompanyAddress, tr("About Company")));
    m_support->setText(link(SupportAddress, tr("Support")));
    LibUi::WrapAsPopupMenu2(*m_company);
    LibUi::WrapAsPopupMenu2(*m_support);
    row->addWidget(m_copyright);
    row->addWidget(m_company);
    row->addWidget(m_support);
    layout->addLayout(row);

    m_ucs->setText(tr("Unified Communication Solution"));
    m_update->setText(tr("Check for Updates"));
    m_copyright->setText(copyrightNotice());
    connect(m_update, &QAbstractButton::clicked, this, &AboutTab::onUpdateClicked);
}

QString AboutTab::copyrightNotice()
{
    // __DATE__ reads "Mmm dd yyyy".
    const QString year = QString::fromLatin1(__DATE__).right(4);
    return tr("© 2019–%1 The Maerlune developers").arg(year);
}

void AboutTab::onUpdateClicked()
{
    m_update->setEnabled(false);
    UpdateManager* manager = UpdateManager::instance();
    m_connections << connect(manager, &UpdateManager::availableVersionLoaded, this, &AboutTab::onCheckAvailableVersion);
    m_connections << connect(manager, &UpdateManager::error, this, &AboutTab::onErrorCheckAvailableVersion);
    ApplicationUpdater::instance()->checkUpdate(true);
}

void AboutTab::stopWaiting()
{
    for (const QMetaObject::Connection& connection : qAsConst(m_connections))
        disconnect(connection);
    m_connections.clear();
    m_update->setEnabled(true);
}

void AboutTab::onCheckAvailableVersion(const QString& availableVersion)
{
    stopWaiting();
    const QVersionNumber running = QVersionNumber::fromString(QCoreApplication::applicationVersion());
    const QVersionNumber offered = QVersionNumber::fromString(availableVersion);
    if (running >= offered) {
        StyledMessageBox::information(
            this, tr("Update isn't available"), tr("There are currently no updates available"), QMessageBox::Ok);
    }
}

void AboutTab::onErrorCheckAvailableVersion(const QString& error)
{
    stopWaiting();
    StyledMessageBox::information(
        this, tr("Update isn't available"), tr("Can`t check available version. Error: %1").arg(error), QMessageBox::Ok);
}

void AboutTab::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        m_ucs->setText(tr("Unified Communication Solution"));
        m_update->setText(tr("Check for Updates"));
        m_copyright->setText(copyrightNotice());
    }
    QWidget::changeEvent(event);
}
