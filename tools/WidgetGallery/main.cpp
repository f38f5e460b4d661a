// The widget gallery: the kit's widgets in a chosen theme.
//
//   WidgetGallery [--theme light|dark]
//   [--page
//   kit|controls|views|people|rights|print|signin|attachments|pickers|mailbody|maillist|mailfolders|mailview|mailreader|
//   mailreaderplain|composer|composeparts|editor]
//   [--screenshot FOLDER]
//
// With --screenshot it saves "<theme>-window.png" and "<theme>-popups.png" (the
// kit page), "<theme>-controls.png" (the shared controls), "<theme>-views.png" (the
// shared views), "<theme>-people.png" (the people widgets), "<theme>-rights.png" (the
// access-rights dialog), "<theme>-print.png" (the print preview) or "<theme>-signin.png"
// (the sign-in pages and the notification window) into FOLDER and quits; the other pages
// are saved as "<theme>-<page>.png".

#include "GalleryAttachmentsPage.h"
#include "GalleryComposePartsPage.h"
#include "GalleryComposerPage.h"
#include "GalleryContactsPage.h"
#include "GalleryControlsPage.h"
#include "GalleryEditorPage.h"
#include "GalleryMailBodyPage.h"
#include "GalleryMailFoldersPage.h"
#include "GalleryMailListPage.h"
#include "GalleryMailReaderPage.h"
#include "GalleryMailViewPage.h"
#include "GalleryPage.h"
#include "GalleryPeoplePage.h"
#include "GalleryPickersPage.h"
#include "GalleryPrintPage.h"
#include "GalleryRightsPage.h"
#include "GalleryScreenshots.h"
#include "GallerySignInPage.h"
#include "GalleryViewsPage.h"
#include "GalleryWindow.h"
#include "MailReaderWidget.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

#include <LibFontAwesome/FontAwesome.h>
#include <LibUi/PlatformIntegration.h>
#include <QtCore/QCommandLineParser>
#include <QtGui/QIcon>
#include <QtWidgets/QApplication>
#include <cstdio>
#include <memory>

namespace {

/// Makes the theme current the way start-up does: theme, style sheet, then the kit palette.
bool applyTheme(const QString& theme)
{
    // Only the exact text "dark" picks "Space"; anything else, such as "Dark" or a typing error,
    // quietly gives "Light".
    const QString name = theme == QLatin1String("dark") ? QStringLiteral("Space") : QStringLiteral("Light");
    ThemeManager* themes = ThemeManager::instance();
    const QVector<ColorScheme> schemes = themes->themes();
    for (int i = 0; i < schemes.size(); ++i) {
        if (themes->themes().at(i).name() == name) {
            // The theme is chosen by its position in the manager's list, so the index must come
            // from that same list. The style sheet and the kit palette are applied after this call
            // because both are meant to follow the theme that is now current.
            themes->setCurrentTheme(i);
            qApp->setStyleSheet(themes->applyTheme(QStringLiteral(":/QmlResources/Styles/main.css")));
            ThemePalette::applyCurrentThemeToKit();
            return true;
        }
    }
    // Reached only when the manager has no theme of that name. Nothing has been changed by then,
    // and main() ends with exit code 1.
    std::fprintf(stderr, "No theme named %s\n", qPrintable(name));
    return false;
}

} // namespace

// Reads the options, applies the theme, then compares the page name with each known name in turn;
// the first match shows its page and returns the exit code. A name that matches none, including
// the default "kit", falls through to GalleryWindow at the end.
int main(int argc, char** argv)
{
    // Qt reads this attribute while the application object is being constructed, so it has to be
    // set before that.
    QApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("WidgetGallery"));
    QGuiApplication::setDesktopFileName(QStringLiteral("WidgetGallery"));

    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption themeOption(
        QStringLiteral("theme"), QStringLiteral("light or dark"), QStringLiteral("theme"), QStringLiteral("light"));
    const QCommandLineOption screenshotOption(QStringLiteral("screenshot"),
        QStringLiteral("Save pictures into the folder and quit."), QStringLiteral("folder"));
    const QCommandLineOption pageOption(QStringLiteral("page"),
        QStringLiteral("kit, controls, views, people, rights, print, signin, attachments, pickers, mailbody, maillist, "
                       "mailfolders, mailview, mailreader, mailreaderplain, composer, composeparts or editor"),
        QStringLiteral("page"), QStringLiteral("kit"));
    parser.addOption(themeOption);
    parser.addOption(screenshotOption);
    parser.addOption(pageOption);
    // On --help or an unknown option, process() prints a message and ends the program itself, so
    // the code below runs only with options that were understood.
    parser.process(application);

    LibFontAwesome::InitializeResources();
    const QString theme = parser.value(themeOption);
    // Must come before a page is created: GalleryWindow, for one, copies palette colours into its
    // widgets in its constructor and would keep the wrong ones.
    if (!applyTheme(theme))
        return 1;
    LibUi::PlatformIntegration::Instance()->setApplicationIcon(
        QIcon(QStringLiteral(":/WidgetGallery/logo.svg")).pixmap(64, 64));

    const QString page = parser.value(pageOption);
    // Empty when --screenshot is not given, since that option has no default value. The page
    // helpers receive it in either case.
    const QString folder = parser.value(screenshotOption);
    if (page == QLatin1String("mailreader")) {
        // The function returns a raw pointer that the caller has to delete. The smart pointer does
        // so after ShowGalleryPage() has returned and before the application object goes, which Qt
        // requires of widgets.
        std::unique_ptr<QWidget> reader(CreateGalleryMailReader());
        return ShowGalleryPage(*reader, QSize(900, 820), folder, theme, page);
    }
    if (page == QLatin1String("mailreaderplain")) {
        std::unique_ptr<QWidget> reader(CreateGalleryPlainMailReader());
        return ShowGalleryPage(*reader, QSize(900, 560), folder, theme, page);
    }
    if (page == QLatin1String("editor")) {
        // Unlike the other pages, this one is created inside its helper, which gets neither a size
        // nor the page name.
        return ShowGalleryEditorPage(folder, theme);
    }
    if (page == QLatin1String("mailview")) {
        // The page lives on the stack of this block, as do those below. It outlasts the
        // ShowGalleryPage() call and is destroyed before the application object, which was
        // declared earlier.
        GalleryMailViewPage mailView;
        return ShowGalleryPage(mailView, QSize(1000, 1100), folder, theme, page);
    }
    if (page == QLatin1String("composeparts")) {
        GalleryComposePartsPage composeParts;
        return ShowGalleryPage(composeParts, QSize(1000, 1000), folder, theme, page);
    }
    if (page == QLatin1String("controls")) {
        GalleryControlsPage controls;
        return ShowGalleryPage(controls, QSize(1180, 980), folder, theme, page);
    }
    if (page == QLatin1String("views")) {
        GalleryViewsPage views;
        return ShowGalleryPage(views, QSize(1000, 1100), folder, theme, page);
    }
    if (page == QLatin1String("signin")) {
        GallerySignInPage signIn;
        return ShowGalleryPage(signIn, QSize(1860, 1000), folder, theme, page);
    }
    if (page == QLatin1String("attachments")) {
        GalleryAttachmentsPage attachments;
        return ShowGalleryPage(attachments, QSize(900, 520), folder, theme, page);
    }
    if (page == QLatin1String("pickers")) {
        GalleryPickersPage pickers;
        return ShowGalleryPage(pickers, QSize(900, 820), folder, theme, page);
    }
    if (page == QLatin1String("contacts")) {
        GalleryContactsPage contacts;
        return ShowGalleryPage(contacts, QSize(1400, 900), folder, theme, page);
    }
    if (page == QLatin1String("maillist")) {
        GalleryMailListPage mailList;
        return ShowGalleryPage(mailList, QSize(1100, 1300), folder, theme, page);
    }
    if (page == QLatin1String("people")) {
        GalleryPeoplePage people;
        return ShowGalleryPage(people, QSize(1000, 420), folder, theme, page);
    }
    if (page == QLatin1String("rights")) {
        GalleryRightsPage rights;
        return ShowGalleryPage(rights, QSize(1220, 700), folder, theme, page);
    }
    if (page == QLatin1String("mailbody")) {
        GalleryMailBodyPage mailBody;
        return ShowGalleryPage(mailBody, QSize(1500, 1250), folder, theme, page);
    }
    if (page == QLatin1String("mailfolders")) {
        GalleryMailFoldersPage folders;
        return ShowGalleryPage(folders, QSize(1000, 900), folder, theme, page);
    }
    if (page == QLatin1String("composer")) {
        GalleryComposerPage composer;
        const int result = ShowGalleryPage(composer, QSize(1800, 1300), folder, theme, page);
        // The second picture is taken only after the first step succeeded and only when a folder
        // was given; otherwise the first result is the exit code.
        if (result != 0 || folder.isEmpty()) {
            return result;
        }
        // Needs the same composer object that was just shown, so it stays inside this block.
        // Success becomes exit code 0 and failure 1.
        return composer.saveFormattingMenu(folder, theme) ? 0 : 1;
    }
    if (page == QLatin1String("print")) {
        GalleryPrintPage print;
        return ShowGalleryPage(print, QSize(1000, 1240), folder, theme, page);
    }

    // The kit page does not go through ShowGalleryPage(), because its pictures also need the menu
    // and the popup opened. It is therefore sized and shown here.
    GalleryWindow window;
    window.resize(1000, 960);
    window.show();

    // With the option set, the pictures decide the exit code and the event loop below is never
    // entered; without it, the window stays until the user closes it.
    if (parser.isSet(screenshotOption))
        return SaveGalleryScreenshots(window, parser.value(screenshotOption), theme) ? 0 : 1;
    return application.exec();
}
