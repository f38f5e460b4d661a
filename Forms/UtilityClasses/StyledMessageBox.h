#pragma once

#include <QtCore/QMap>
#include <QtCore/QStringList>
#include <QtWidgets/QMessageBox>

/// The client's modal message box: a large icon-font glyph per kind, and buttons
/// named "buttonPrimary" or "buttonSecondary" by their role so that the style
/// sheet draws them like the application's primary and main buttons.
///
/// Two families of static functions: with Qt's standard buttons (returns the
/// clicked standard button) and with up to three button texts (returns the
/// clicked button's position, 0 to 2). The text is plain text, never markup.
class StyledMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    explicit StyledMessageBox(QWidget* parent = nullptr);

    void setStandardButtons(QMessageBox::StandardButtons buttons);
    /// Names, re-polishes and sizes (at least 96 by 28) every button.
    void stylingButtons();

    static int showMessageBox(QWidget* parent, QPixmap icon, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton);
    static int showOldMessageBox(QWidget* parent, QPixmap icon, const QString& title, const QString& text,
        const QString& button0Text, const QString& button1Text, const QString& button2Text, int defaultButtonNumber,
        int escapeButtonNumber);

    static int question(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int question(QWidget* parent, const QString& title, const QString& text, const QString& button0Text,
        const QString& button1Text = QString(), const QString& button2Text = QString(), int defaultButtonNumber = 0,
        int escapeButtonNumber = -1);
    static int information(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int information(QWidget* parent, const QString& title, const QString& text, const QString& button0Text,
        const QString& button1Text = QString(), const QString& button2Text = QString(), int defaultButtonNumber = 0,
        int escapeButtonNumber = -1);
    static int warning(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int warning(QWidget* parent, const QString& title, const QString& text, const QString& button0Text,
        const QString& button1Text = QString(), const QString& button2Text = QString(), int defaultButtonNumber = 0,
        int escapeButtonNumber = -1);
    static int critical(QWidget* parent, const QString& title, const QString& text,
        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static int critical(QWidget* parent, const QString& title, const QString& text, const QString& button0Text,
        const QString& button1Text = QString(), const QString& button2Text = QString(), int defaultButtonNumber = 0,
        int escapeButtonNumber = -1);

    enum class Kind { Question, Information, Warning, Critical };
    /// The 48-pixel glyph of a kind.
    static QPixmap kindIcon(Kind kind);

private:
    QMap<QMessageBox::ButtonRole, QString> m_roleNames;
    const QStringList m_actionNames { QStringLiteral("buttonPrimary"), QStringLiteral("buttonSecondary"),
        QStringLiteral("buttonSecondary") };
};
