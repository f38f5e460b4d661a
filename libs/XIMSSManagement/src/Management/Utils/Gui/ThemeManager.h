#pragma once

#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QVariantMap>
#include <QtCore/QVector>
#include <QtGui/QColor>

#include "Utils/Gui/ColorName.h"
#include "Utils/Gui/ColorScheme.h"

// The process-wide holder of the colour themes of ":/Resources/Styles/colors.json"
// and of the current theme. It answers colour questions by role and expands
// style sheets (includes merged, colour variables replaced).
//
// Threads: instance() is safe from any thread. Loading and setCurrentTheme()
// happen on the GUI thread at start-up; afterwards the manager is only read,
// so any thread may ask for colours.
//
// QML views get it as the context property "$ThemeManager" and use
// currentTheme(), colorsOf() and currentThemeChanged().
class ThemeManager : public QObject
{
    Q_OBJECT
public:
    static ThemeManager* instance();
    // Registers the resource bundles of the themes, style sheets and pictures
    // (the manager's constructor does it too). Safe to call more than once.
    static void registerResources();

    static QString defaultThemeFile();

    // A manager of the themes in another theme file; the process uses instance().
    explicit ThemeManager(const QString& themeFile, QObject* parent = nullptr);
    ~ThemeManager() override;

    // The whole theme file as text (UTF-8, up to a NUL byte); empty when unreadable.
    Q_INVOKABLE QString readColorsJson() const;
    // The colours of the theme named @p name by their names in the theme file ("bg-medium",
    // "accent-30", ...), each with its opacity, those it copies from another theme included;
    // empty for a name the file lacks. The QML colour tables read their theme from it.
    Q_INVOKABLE QVariantMap colorsOf(const QString& name) const;
    // Loads the themes of the file and appends them; the constructor calls it once.
    void readThemes();

    QVector<ColorScheme> themes() const;
    Q_INVOKABLE QString currentTheme() const;
    // Emits currentThemeChanged() with the theme's name, then makes it current
    // (even when it already is). An index outside the list is only logged.
    void setCurrentTheme(int index);
    int currentIndex() const { return m_currentIndex; }

    QColor color(ColorName role) const;
    QString colorString(ColorName role, bool alphaLast = false) const;
    // For text in @p preferred on @p background: @p preferred, unless its contrast there is
    // below 3:1 and @p alternative has more (the dark theme's "error" on "bg-light", say).
    ColorName readableTextColor(ColorName preferred, ColorName alternative, ColorName background) const;
    // The contrast ratio of two opaque colours as WCAG defines it, from 1 to 21.
    static double contrastRatio(const QColor& first, const QColor& second);
    // The first theme of that name (case-sensitive); a null scheme when none.
    ColorScheme colorSchemeBy(const QString& name) const;
    ColorScheme currentColorScheme() const;

    // The style sheet at the path with its includes appended and every
    // "var(--role)" replaced by the current theme's colour. Includes are lines
    // "@import 'name';", relative to the including file; each file is read at
    // most once, so an include cycle ends.
    QString applyTheme(const QString& path);

Q_SIGNALS:
    void currentThemeChanged(QString curr);

private:
    bool isValidIndex(int index) const;
    void logIndexOutOfRange(int index) const;

    QString m_themeFile;
    QVector<ColorScheme> m_themes;
    int m_currentIndex = 0;
};
