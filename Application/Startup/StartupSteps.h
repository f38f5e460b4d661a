#pragma once

#include <QString>

#include <memory>

class QSplashScreen;
class QWidget;

/// The steps of start-up that set up the process around the windows, each callable on its
/// own so that tests can run it. main() runs them in the order they are declared here.
namespace StartupSteps {

/// Makes UTF-8 the codec for the locale. Reports a broken invariant and returns false
/// when the codec is missing (the caller then skips the rest of the preparation).
bool setLocaleCodec();

/// Registers the resource bundles of the core library (theme styles and images).
void registerCoreResources();

/// Makes the user's folders beside the data folder the user's alone (mode 0700, the files
/// directly inside owner-only), as the data folder is: the folder of the settings file
/// @p settingsFile and the program's cache folder (which needs the application's identity
/// set). Folders and files that earlier releases made readable by others are tightened too.
void makeUserFoldersPrivate(const QString& settingsFile);

/// Tells the user that the data folder @p folder could not be made. Needs the
/// application object; start-up goes on when the box is closed.
void reportDataFolderFailure(const QString& folder, QWidget* parent = nullptr);

/// The icon fonts, then every font file under @p folder (the application fonts), then the
/// application font "Open Sans" at 12 px. Returns how many files could not be registered.
int loadFonts(const QString& folder = QStringLiteral(":/Resources/Fonts"));

/// The colour theme chosen in the settings, the application style sheet, the application
/// palette and the UI kit's palette.
void applyTheme();

/// Makes every QML engine of the process run its script in the interpreter, unless the
/// environment decides already (QV4_FORCE_INTERPRETER). The compiler to machine code compiles a
/// function from its third call on: the chat feed's bindings are many, short and made anew with
/// every row, so each opening of a chat paid for code pages made and sealed and saved nothing;
/// the other pages' script is of the same kind. Call it before any thread starts.
void useScriptInterpreter();

/// Starts reading the application's icon on a worker. The first image a process reads makes Qt
/// load every image format plug-in (it asks each whether it reads PNG before it uses its own
/// reader), several milliseconds that then pass beside the fonts and the theme.
void readApplicationIcon();

/// The application and tray icon: the one read ahead, or read now.
void setApplicationIcon();

/// The interface language chosen in the settings, by default the system's.
void setLanguage();

/// Hands the screen's device pixel ratio to the image helpers.
void setDevicePixelRatio();

/// Shows the splash screen (the seasonal one when a seasonal style is active) and lets it
/// paint once.
std::unique_ptr<QSplashScreen> showSplash();

/// Opens the process-wide local stores.
void openLocalStores();

/// Registers the module plug-ins every account agent holds (files, mail, tasks, the address
/// books, the roster and the own card, calendars, chats): before any agent starts.
void registerAccountModules();

/// On the application's aboutToQuit: closes every window, lets the main window's pages
/// finish, then deletes the file-transfer history window, the main window and the
/// accounts, in that order. A quit from SIGTERM or SIGINT first keeps the unsaved
/// composers as drafts without asking.
void connectShutdown();

} // namespace StartupSteps
