#pragma once

#include <QColor>
#include <QDate>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>

class QToolButton;

/// The holiday look of a few days a year: splash screen, sidebar colour, chat background and
/// text colour, and a card button that shows a greeting picture. What and when comes from
/// "Holidays/HolidaysConfigFile.json" beside the program, per interface language, with a
/// light and a dark look; the setting "HolidaysStyle" switches it off.
class HolidaysStyle : public QObject
{
    Q_OBJECT

public:
    static HolidaysStyle* instance();
    /// Reads the configuration for today.
    explicit HolidaysStyle(QObject* parent = nullptr);
    /// Reads the configuration as if it were @p today.
    HolidaysStyle(const QDate& today, QObject* parent);

    Q_INVOKABLE bool isValid() const { return m_valid; }
    /// Valid and not switched off by the setting "HolidaysStyle".
    Q_INVOKABLE bool isActivated() const;
    QPixmap splash() const { return m_splash; }
    /// Absolute path of the chat background image.
    Q_INVOKABLE QString chatBackground() const { return m_chatBackground; }
    Q_INVOKABLE QColor chatTextColor() const { return m_chatTextColor; }
    QColor sidebarColor() const { return m_sidebarColor; }

    /// Shows the holiday's card button (caption and icon) when the look is active and the
    /// button has something to show; a click shows the card picture over the window.
    void restyleCardButton(QToolButton* button);

    /// @p path below the program's folder.
    static QString fullPath(const QString& path);

private:
    void init(const QDate& today);

    bool m_valid = false;
    QPixmap m_splash;
    QString m_chatBackground;
    QColor m_chatTextColor;
    QString m_cardButtonText;
    QIcon m_cardButtonIcon;
    QColor m_sidebarColor;
    QPixmap m_cardImage;
};
