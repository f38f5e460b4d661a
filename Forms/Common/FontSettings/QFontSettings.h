#pragma once

#include <QtCore/QMetaType>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

/// The user's default formatting of new mail text: font, size (CSS pixels), text
/// colour and marker colour. Unset members read as their defaults. Stored in the
/// application's settings under the group "QFontSettings".
class QFontSettings
{
public:
    /// Every member unset, then loaded from the settings.
    QFontSettings();

    QFont font() const;
    void setFont(const QFont& font);
    int fontSize() const;
    void setFontSize(int size);
    QColor fontColor() const;
    void setFontColor(const QColor& color);
    QColor markerColor() const;
    void setMarkerColor(const QColor& color);

    /// "QFontSettings/<key>".
    QString settingsKey(const QString& key) const;

    void save() const;
    void load();

    static QFont defaultFont();
    static int defaultFontSize() { return 13; }
    /// "txt-main" of the scheme "Light", black when there is no such scheme.
    static QColor defaultFontColor();
    /// "bg-light" of the scheme "Light", white when there is no such scheme.
    static QColor defaultMarkerColor();
    /// Settings with every member at its default.
    static QFontSettings defaultFontSettings();

private:
    QFont m_font;
    QColor m_fontColor;
    int m_fontSize = -1;
    QColor m_markerColor;
};

Q_DECLARE_METATYPE(QFontSettings)
