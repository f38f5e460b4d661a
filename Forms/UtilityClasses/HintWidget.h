#pragma once

#include <QtWidgets/QWidget>

class QGridLayout;
class QLabel;
class QLayoutItem;
class Ui_HintWidget;

/// A fixed-size panel with which a page explains something once: title, body,
/// optional extra widgets, a close cross, "Don't show again" and "I understand".
/// Confirming with the box ticked stores true under "Hints.<id>.DefaultSettings"
/// in the GUI settings, and the hint never shows again; confirming without it
/// keeps the hint away for this widget's life; the cross only hides it.
class HintWidget : public QWidget
{
    Q_OBJECT

public:
    HintWidget(const QString& id, QWidget* parent = nullptr);
    ~HintWidget() override;

    /// The settings key of a hint id.
    static QString settingsKey(const QString& id);

    void setTitle(const QString& title);
    void setBody(const QString& body);
    void setBodyAlignment(Qt::Alignment alignment);
    /// Adds an extra widget below the body (the area appears with the first one); null is ignored.
    void addWidget(QWidget* widget, int row, int column);
    void addItem(QLayoutItem* item, int row, int column);
    /// Shows the hint unless it is dismissed (hides QWidget::show on purpose).
    void show();
    bool isDismissed() const { return m_dismissed; }

private Q_SLOTS:
    void onConfirmClicked();

protected:
    /// Sets the hint's texts in the current interface language; called again at every
    /// language change (a hint that adds texts of its own sets them here too).
    virtual void retranslate();
    void changeEvent(QEvent* event) override;

    Ui_HintWidget* ui;

private:
    QGridLayout* bodyGrid();

    QString m_id;
    bool m_dismissed = false;
};

/// The mail page's hint about searching in message contents that are not stored locally.
class HintDetailsSearch : public HintWidget
{
    Q_OBJECT

public:
    explicit HintDetailsSearch(QWidget* parent = nullptr);

    void setDontHaveDetailsCount(int count) { m_count = count; }
    int dontHaveDetailsCount() const { return m_count; }
    /// Shows only while there are messages without their contents.
    void setVisible(bool visible) override;

public Q_SLOTS:
    void decDontHaveDetailsCount();
    void incDontHaveDetailsCount(int count);

Q_SIGNALS:
    /// "Go to Settings": the main window opens the mail settings tab.
    void mailSettingsRequested();

private Q_SLOTS:
    void onButtonClicked();

protected:
    void retranslate() override;

private:
    void updateBody();

    QWidget* m_settingsButton = nullptr;
    int m_count = 0;
};

/// The mail page's hint that only basic information of older mail is kept locally.
class HintFolderReader : public HintWidget
{
    Q_OBJECT

public:
    explicit HintFolderReader(QWidget* parent = nullptr);

Q_SIGNALS:
    /// "Go to Settings": the main window opens the mail settings tab.
    void mailSettingsRequested();

protected:
    void retranslate() override;

private Q_SLOTS:
    void onButtonClicked();

private:
    QWidget* m_settingsButton = nullptr;
};

/// The settings window's hint about values taken from the server's defaults.
class HintSettingsWidget : public HintWidget
{
    Q_OBJECT

public:
    explicit HintSettingsWidget(QWidget* parent = nullptr);

protected:
    void retranslate() override;

private:
    QLabel* m_serverText = nullptr;
    QLabel* m_ownText = nullptr;
};
