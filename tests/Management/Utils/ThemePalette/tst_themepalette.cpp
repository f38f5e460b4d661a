/*
 * Checks that ThemePalette copies a theme's colours into the right fields of LibUi::ColorPalette.
 * One table pairs pointers to palette members with ColorName roles, and the tests look fields up
 * through it: row by row against a synthetic scheme, by total size, and against a
 * default-constructed palette. The last test works on the shared ThemeManager instance and the
 * global kit palette instead of local objects, so its changes outlive it within the process.
 */
#include <QtTest/QtTest>

#include <LibUi/ColorPalette.h>

#include "Utils/Gui/ThemeManager.h"
#include "Utils/Gui/Ui/ThemePalette.h"

using FieldPointer = QColor LibUi::ColorPalette::*;
// QFETCH and addColumn pass values through QVariant, which needs the type registered. The macro
// specialises a Qt template and so must stay at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(FieldPointer)

namespace {

using P = LibUi::ColorPalette;

// Every field of the kit's palette with the role it takes from the theme.
const QVector<QPair<FieldPointer, ColorName>>& fieldRoles()
{
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // whole run.
    static const QVector<QPair<FieldPointer, ColorName>> table {
        { &P::accent, CN::Accent },
        { &P::accentUniversal, CN::AccentUniversal },
        { &P::accent05, CN::Accent05 },
        { &P::accent10, CN::Accent10 },
        { &P::accent20, CN::Accent20 },
        { &P::accent30, CN::Accent30 },
        { &P::accent50, CN::Accent50 },
        { &P::bgAcceptance, CN::BgAcceptance },
        { &P::bgAcceptanceHover, CN::BgAcceptanceHover },
        { &P::bgAcceptancePressed, CN::BgAcceptancePressed },
        { &P::bgAcceptanceSelected, CN::BgAcceptanceSelected },
        { &P::bgCall, CN::BgCall },
        { &P::bgDark, CN::BgDark },
        { &P::bgFill, CN::BgFill },
        { &P::bgHint, CN::BgHint },
        { &P::bgLight, CN::BgLight },
        { &P::bgMedium, CN::BgMedium },
        { &P::bgRejection, CN::BgRejection },
        { &P::bgRejectionHover, CN::BgRejectionHover },
        { &P::bgRejectionPressed, CN::BgRejectionPressed },
        { &P::bgRejectionSelected, CN::BgRejectionSelected },
        { &P::focus, CN::Focus },
        { &P::fgLine, CN::FgLine },
        { &P::fgLine2, CN::FgLine2 },
        { &P::fgSelected10, CN::FgSelected10 },
        { &P::fgSelected20, CN::FgSelected20 },
        { &P::fgSelected30, CN::FgSelected30 },
        { &P::fgSelected50, CN::FgSelected50 },
        { &P::fgSelected75, CN::FgSelected75 },
        { &P::fgSelected, CN::FgSelected },
        { &P::link85, CN::Link85 },
        { &P::link, CN::Link },
        { &P::txtAlt10, CN::TxtAlt10 },
        { &P::txtAlt20, CN::TxtAlt20 },
        { &P::txtAlt30, CN::TxtAlt30 },
        { &P::txtAlt, CN::TxtAlt },
        { &P::txtAltSecondary, CN::TxtAltSecondary },
        { &P::txtAltTretiary, CN::TxtAltTretiary },
        { &P::txtMain30, CN::TxtMain30 },
        { &P::txtMain50, CN::TxtMain50 },
        { &P::txtMain, CN::TxtMain },
        { &P::warning10, CN::Warning10 },
        { &P::warning, CN::Warning },
        { &P::error, CN::Error },
        { &P::errorL1, CN::ErrorL1 },
        { &P::errorL2, CN::ErrorL2 },
        { &P::error50, CN::Error50 },
    };
    return table;
}

// A scheme in which every role has a colour of its own.
ColorScheme distinctScheme()
{
    ColorScheme scheme(QStringLiteral("Distinct"));
    // Red rises and green falls with the role: role 0 gives (1, 255, 7) and role 1 gives (2, 254,
    // 7). Red reaches 255 at role 254, so the scheme holds up to 255 roles; past that
    // QColor::fromRgb returns an invalid colour.
    for (int role = 0; role < ColorNameCount; ++role)
        scheme.addColor(ColorName(role), QColor::fromRgb(role + 1, 255 - role, 7));
    return scheme;
}

} // namespace

class TestThemePalette : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // One row per table entry, named after the role, so a failure tells which colour went wrong.
    void everyFieldTakesItsRole_data()
    {
        QTest::addColumn<FieldPointer>("field");
        QTest::addColumn<ColorName>("role");
        for (const auto& entry : fieldRoles())
            QTest::newRow(qPrintable(ColorScheme::enumToText(entry.second))) << entry.first << entry.second;
    }

    void everyFieldTakesItsRole()
    {
        QFETCH(FieldPointer, field);
        QFETCH(ColorName, role);
        const ColorScheme scheme = distinctScheme();
        LibUi::ColorPalette palette;
        ThemePalette::fillKitPalette(palette, scheme);
        // As no two roles share a colour, a field filled from a neighbouring role fails here too.
        QCOMPARE(palette.*field, scheme.color(role));
    }

    // Relies on the palette holding nothing but QColor members. A field added there without a row
    // in fieldRoles() makes the right side larger by one sizeof(QColor).
    void everyFieldIsListed() { QCOMPARE(fieldRoles().size() * int(sizeof(QColor)), int(sizeof(LibUi::ColorPalette))); }

    void lightThemeMatchesTheBuiltInDefaults()
    {
        // The kit's defaults are the light theme's colours, so a widget made
        // before start-up looks as it will after.
        const ThemeManager themes(ThemeManager::defaultThemeFile());
        LibUi::ColorPalette filled;
        ThemePalette::fillKitPalette(filled, themes.colorSchemeBy(QStringLiteral("Light")));
        const LibUi::ColorPalette defaults;
        // The theme must supply a valid colour for every listed field, whereas a default that is
        // left invalid is not compared.
        for (const auto& entry : fieldRoles()) {
            const QString name = ColorScheme::enumToText(entry.second);
            QVERIFY2((filled.*entry.first).isValid(), qPrintable(name));
            // Compared in 8 bits a channel: the defaults are written that way.
            if ((defaults.*entry.first).isValid())
                QVERIFY2((filled.*entry.first).rgba() == (defaults.*entry.first).rgba(), qPrintable(name));
        }
    }

    void startUpCopiesTheCurrentTheme()
    {
        ThemeManager* themes = ThemeManager::instance();
        // The theme has to be chosen first, because the next call copies whichever one is current
        // at that moment.
        themes->setCurrentTheme(1);
        ThemePalette::applyCurrentThemeToKit();
        QCOMPARE(LibUi::GetPalette().bgDark, QColor(QStringLiteral("#16222D")));
        QCOMPARE(LibUi::GetPalette().accentUniversal, themes->color(ColorName::AccentUniversal));
        QVERIFY(LibUi::GetPalette().bgRejection.isValid());
    }
};

// QColor needs no GUI application, so a plain QCoreApplication is enough. The moc output is
// included below because the Q_OBJECT class lives in a .cpp file.
QTEST_GUILESS_MAIN(TestThemePalette)
#include "tst_themepalette.moc"
