#pragma once

// The feeds' theme colours ("Kestrune.ChatFeed" ThemeManager 1.0, a singleton of each engine),
// read once, when an engine first uses them, from the application's theme manager (the engine's
// "$ThemeManager": its current theme, copied themes and opacities as it holds them). Colours a
// theme lacks stay invalid, as do all of them without a theme manager.
//
// A C++ object: the same colours as properties of a QML singleton cost every new engine the
// singleton's file, its dynamic meta-object (a property and a change signal for each of its
// thirty-three colours) and a script that assigned them one by one, about a thirtieth of the
// work of opening the first feed on that engine. Constant, they are not watched by the bindings
// that read them.

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>

class ThemeManager;

class FeedTheme : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundDark MEMBER m_backgroundDark CONSTANT)
    Q_PROPERTY(QColor backgroundMedium MEMBER m_backgroundMedium CONSTANT)
    Q_PROPERTY(QColor backgroundLight MEMBER m_backgroundLight CONSTANT)
    Q_PROPERTY(QColor textMain MEMBER m_textMain CONSTANT)
    Q_PROPERTY(QColor textMain50 MEMBER m_textMain50 CONSTANT)
    Q_PROPERTY(QColor textMain30 MEMBER m_textMain30 CONSTANT)
    Q_PROPERTY(QColor foregroundLine MEMBER m_foregroundLine CONSTANT)
    Q_PROPERTY(QColor foregroundLine2 MEMBER m_foregroundLine2 CONSTANT)
    Q_PROPERTY(QColor textAlt MEMBER m_textAlt CONSTANT)
    Q_PROPERTY(QColor textAltSecondary MEMBER m_textAltSecondary CONSTANT)
    Q_PROPERTY(QColor textAltTretiary MEMBER m_textAltTretiary CONSTANT)
    Q_PROPERTY(QColor textAlt20 MEMBER m_textAlt20 CONSTANT)
    Q_PROPERTY(QColor textAlt10 MEMBER m_textAlt10 CONSTANT)
    Q_PROPERTY(QColor foregroundSelected MEMBER m_foregroundSelected CONSTANT)
    Q_PROPERTY(QColor foregroundSelected75 MEMBER m_foregroundSelected75 CONSTANT)
    Q_PROPERTY(QColor foregroundSelected50 MEMBER m_foregroundSelected50 CONSTANT)
    Q_PROPERTY(QColor foregroundSelected30 MEMBER m_foregroundSelected30 CONSTANT)
    Q_PROPERTY(QColor foregroundSelected20 MEMBER m_foregroundSelected20 CONSTANT)
    Q_PROPERTY(QColor foregroundSelected10 MEMBER m_foregroundSelected10 CONSTANT)
    Q_PROPERTY(QColor accent MEMBER m_accent CONSTANT)
    Q_PROPERTY(QColor accent50 MEMBER m_accent50 CONSTANT)
    Q_PROPERTY(QColor accent30 MEMBER m_accent30 CONSTANT)
    Q_PROPERTY(QColor accent20 MEMBER m_accent20 CONSTANT)
    Q_PROPERTY(QColor accent10 MEMBER m_accent10 CONSTANT)
    Q_PROPERTY(QColor accent05 MEMBER m_accent05 CONSTANT)
    Q_PROPERTY(QColor link MEMBER m_link CONSTANT)
    Q_PROPERTY(QColor link85 MEMBER m_link85 CONSTANT)
    Q_PROPERTY(QColor errorL2 MEMBER m_errorL2 CONSTANT)
    Q_PROPERTY(QColor error MEMBER m_error CONSTANT)
    Q_PROPERTY(QColor warning10 MEMBER m_warning10 CONSTANT)
    Q_PROPERTY(QColor warning MEMBER m_warning CONSTANT)
    Q_PROPERTY(QColor bgCall MEMBER m_bgCall CONSTANT)
    Q_PROPERTY(QColor bgFill MEMBER m_bgFill CONSTANT)

public:
    /// The colours of @p themes' current theme (none without @p themes).
    explicit FeedTheme(const ThemeManager* themes, QObject* parent = nullptr);

    /// @p hexColour ("#rrggbb") with the alpha part @p opacity × 255, rounded, as two lower-case
    /// hex digits after the "#"; an opacity missing or outside 0..1 leaves the text unchanged.
    Q_INVOKABLE QString addOpacity(const QString& hexColour, const QVariant& opacity = QVariant()) const;
    /// @p colour with the alpha @p opacity × 255, rounded (unchanged for an opacity outside 0..1).
    Q_INVOKABLE QColor addOpacityColor(const QColor& colour, double opacity) const;
    /// @p colour with its alpha replaced by @p alpha (0..1).
    Q_INVOKABLE QColor colorAplha(const QColor& colour, double alpha) const;
    /// @p c1 blended over @p c2 and made opaque: each channel (1 - c1.a)·c2 + c1.a·c1.
    Q_INVOKABLE QColor withoutOpacity(const QColor& c1, const QColor& c2) const;

private:
    QColor m_backgroundDark;
    QColor m_backgroundMedium;
    QColor m_backgroundLight;
    QColor m_textMain;
    QColor m_textMain50;
    QColor m_textMain30;
    QColor m_foregroundLine;
    QColor m_foregroundLine2;
    QColor m_textAlt;
    QColor m_textAltSecondary;
    QColor m_textAltTretiary;
    QColor m_textAlt20;
    QColor m_textAlt10;
    QColor m_foregroundSelected;
    QColor m_foregroundSelected75;
    QColor m_foregroundSelected50;
    QColor m_foregroundSelected30;
    QColor m_foregroundSelected20;
    QColor m_foregroundSelected10;
    QColor m_accent;
    QColor m_accent50;
    QColor m_accent30;
    QColor m_accent20;
    QColor m_accent10;
    QColor m_accent05;
    QColor m_link;
    QColor m_link85;
    QColor m_errorL2;
    QColor m_error;
    QColor m_warning10;
    QColor m_warning;
    QColor m_bgCall;
    QColor m_bgFill;
};
