#include "Application/Startup/StartupSteps.h"

#include "Agent/AgentManager.h"
#include "Application/CrashHandler/CrashHandler.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Application/Shell/ApplicationCustomStyle.h"
#include "Application/ShellUi/HolidaysStyle.h"
#include "Calendar/CalendarsManager.h"
#include "CallsGui/FileTransfer/FileTransferHistoryWidget.h"
#include "CallsGui/Sessions/CallSessionStorage.h"
#include "Chat/DialogsManager.h"
#include "ChatV2/ChatManager.h"
#include "Contacts/Books/AddressBook.h"
#include "Contacts/Books/DirectoryBook.h"
#include "Contacts/Books/DomainBook.h"
#include "Contacts/Books/LocalAddressBook.h"
#include "Contacts/Books/OwnCard.h"
#include "Contacts/Books/RosterManager.h"
#include "Contacts/ContactsDatabase.h"
#include "Forms/Common/FolderTree/ExpandedFoldersSettings.h"
#include "Forms/MainWindow/CoreForm.h"
#include "Forms/UtilityClasses/StyledMessageBox.h"
#include "Mail/Archiving/EmailArchivationSystem.h"
#include "Mail/Archiving/EmailLocalStorageSystem.h"
#include "Mail/Archiving/MailboxArchivationSettings.h"
#include "Mail/MailManager.h"
#include "Storage/StorageManager.h"
#include "Tasks/TaskManager.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"
#include "Utils/LanguageManager.h"
#include "Utils/SimpleFileIterator.h"

#include <LibAssertion/Assert.h>
#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/PlatformIntegration.h>

#include <QApplication>
#include <QDebug>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QSplashScreen>
#include <QStandardPaths>
#include <QTextCodec>

#include <future>

namespace StartupSteps {

bool setLocaleCodec()
{
    const QByteArray name("UTF-8");
    QTextCodec* codec = QTextCodec::codecForName(name);
    LIB_ASSERT(codec, QStringLiteral("Set codec '%1' for locale failed!").arg(QString::fromLatin1(name)).toStdString());
    if (!codec)
        return false;
    QTextCodec::setCodecForLocale(codec);
    return true;
}

void registerCoreResources()
{
    ThemeManager::registerResources();
    // The value types the settings file keeps (the folder trees' open folders, the archiving
    // rules) are known before the file is first read: a section read without them loses its
    // values, and the next write of the file would store them lost (the pages that used to
    // register them are built only when first shown).
    ExpandedFoldersSettings::registerMetaTypes();
    MailboxArchivationSettings::registerType();
}

void makeUserFoldersPrivate(const QString& settingsFile)
{
    if (!settingsFile.isEmpty()) {
        AppUtils::FileSystem::makeOwnerOnlyFolder(QFileInfo(settingsFile).absolutePath());
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (!cache.isEmpty()) {
        AppUtils::FileSystem::makeOwnerOnlyFolder(cache);
    }
}

void reportDataFolderFailure(const QString& folder, QWidget* parent)
{
    StyledMessageBox::critical(
        parent, QStringLiteral("Filesystem error!"), QStringLiteral("Couldn't creaty directory %1.").arg(folder));
}

int loadFonts(const QString& folder)
{
    LibFontAwesome::InitializeResources();

    qInfo() << "Initializing fonts...";
    int failures = 0;
    SimpleFileIterator walker(folder, [&failures](const QFileInfo& file) {
        if (QFontDatabase::addApplicationFont(file.filePath()) < 0) {
            ++failures;
            qCritical().noquote() << QStringLiteral("\tFail {filename: %1}").arg(file.fileName());
        }
    });
    walker.exec();

    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(12);
    QApplication::setFont(font);
    return failures;
}

void applyTheme()
{
    ThemeManager* themes = ThemeManager::instance();
    themes->setCurrentTheme(
        GuiApplicationSettings::instance()->value(QStringLiteral("SettingsWidget/Style"), 0).toInt());
    // The style before the sheet: set after it, the style would make the sheet be read again.
    ApplicationCustomStyle::install(themes);
    qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));

    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, themes->color(ColorName::BgLight));
    palette.setColor(QPalette::WindowText, themes->color(ColorName::TxtAlt));
    palette.setColor(QPalette::ButtonText, themes->color(ColorName::TxtAlt));
    // Widgets without a rule of their own (the buttons and fields of Qt's own dialogs) take
    // the theme's faces too, not the platform's light ones under the theme's text colour.
    palette.setColor(QPalette::Button, themes->color(ColorName::BgMedium));
    palette.setColor(QPalette::Base, themes->color(ColorName::BgLight));
    palette.setColor(QPalette::Text, themes->color(ColorName::TxtAlt));
    palette.setColor(QPalette::Highlight, themes->color(ColorName::Accent));
    palette.setColor(QPalette::HighlightedText, themes->color(ColorName::FgSelected));
    QApplication::setPalette(palette);

    ThemePalette::applyCurrentThemeToKit();
}

void useScriptInterpreter()
{
    static const char* const interpreter = "QV4_FORCE_INTERPRETER";
    if (!qEnvironmentVariableIsSet(interpreter))
        qputenv(interpreter, "1");
}

namespace {

QString applicationIconFile()
{
    return QStringLiteral(":/Resources/Images/Logos/maerlune.png");
}

std::future<QImage>& applicationIconReading()
{
    static std::future<QImage> reading;
    return reading;
}

} // namespace

void readApplicationIcon()
{
    if (!applicationIconReading().valid())
        applicationIconReading() = std::async(std::launch::async, [] { return QImage(applicationIconFile()); });
}

void setApplicationIcon()
{
    QPixmap icon = applicationIconReading().valid() ? QPixmap::fromImage(applicationIconReading().get())
                                                    : QPixmap(applicationIconFile());
    icon.setDevicePixelRatio(qApp->devicePixelRatio());
    LibUi::PlatformIntegration::Instance()->setApplicationIcon(icon);
    LibUi::PlatformIntegration::Instance()->setTrayIcon(icon);
}

void setLanguage()
{
    LanguageManager& languages = LanguageManager::instance();
    const QString systemLanguage = QLocale::languageToString(QLocale::system().language());
    QString language = GuiApplicationSettings::instance()->value(QStringLiteral("Language"), systemLanguage).toString();
    // A system language without translations (the "C" locale of a bare session, say) starts in
    // English, the language the settings then show, with its translations installed: the
    // interface's source texts are not all English.
    if (!languages.allLanguages().contains(language)) {
        language = QLocale::languageToString(LanguageManager::enLocale().language());
    }
    languages.setCurrentLanguage(language);
}

void setDevicePixelRatio()
{
    AppUtils::Image::setDevicePixelRatio(qApp->devicePixelRatio());
}

std::unique_ptr<QSplashScreen> showSplash()
{
    QPixmap picture(QStringLiteral(":/Resources/Images/Splash.png"));
    if (HolidaysStyle::instance()->isActivated())
        picture = HolidaysStyle::instance()->splash();
    auto splash = std::make_unique<QSplashScreen>(
        AppUtils::Image::splashScreenPixmap(picture), Qt::WindowFlags(Qt::BypassWindowManagerHint));
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = splash->frameGeometry();
        frame.moveCenter(screen->geometry().center());
        splash->move(frame.topLeft());
    }
    splash->show();
    QCoreApplication::processEvents();
    return splash;
}

void openLocalStores()
{
    // The local mail store, the local address book and the call-session store (made before the
    // agents, so that it wires the calls of every account as it is added). The automatic archiving
    // (which registers its rule type) comes first, before any account, so that it sees every
    // account being added.
    MailboxArchivationSettings::registerType();
    EmailArchivationSystem::instance();
    EmailLocalStorageSystem::instance();
    LocalAddressBook::instance()->init();
    CallSessionStorage::instance();
}

void connectShutdown()
{
    // The transfer window reads the history of the accounts database, open by now.
    FileTransferHistoryWidget::instance();
    // SIGTERM and SIGINT: nobody may be there to answer a question, so the open composers
    // become drafts without one (once their uploads are in) before the usual end.
    CrashHandler::setQuitRequest([window = QPointer<CoreForm>(CoreForm::instance())] {
        if (!window) {
            QCoreApplication::quit();
            return;
        }
        window->keepUnsavedWorkWithoutAsking([] { QCoreApplication::quit(); });
    });
    QObject* application = QCoreApplication::instance();
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, application, [] {
        QApplication::closeAllWindows();
        CoreForm* window = CoreForm::instance();
        // A quit that did not come through the window's own Exit (a log-out, SIGTERM, the
        // session ending) still lets every page finish its work.
        window->prepareQuit();
        // Every call ends here, on the GUI thread, and its media threads are joined before
        // the agents and their calls plug-ins go.
        CallSessionStorage::instance()->shutdown();
        FileTransferHistoryWidget::instance()->deleteLater();
        window->deleteLater();
        AgentManager::instance()->deleteLater();
    });
}

void registerAccountModules()
{
    StorageManager::registerPlugin();
    MailManager::registerPlugin();
    Tasks::TaskManager::registerPlugin();
    ContactsDatabase::registerAccountPreparation();
    AddressBook::registerBooks();
    RosterManager::registerRoster();
    DomainBook::registerBook();
    DirectoryBook::registerBook();
    OwnCard::registerOwnCard();
    CalendarsManager::registerPlugin();
    DialogsManager::registerPlugin();
    ChatV2::ChatManager::registerPlugin();
}

} // namespace StartupSteps
