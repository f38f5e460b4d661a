#pragma once

#include <QtCore/QMap>
#include <QtCore/QVector>
#include <QtGui/QKeySequence>
#include <QtWidgets/QWidget>

class QFrame;
class Ui_HotkeysGlobalInfoWidget;

/// The pop-up of the sidebar's hot-key button: one tab per area ("General",
/// "Mail", "File Storage", "Navigation"), each with its lists in two columns.
/// It closes on a click outside and deletes itself.
class HotkeysGlobalInfoWidget : public QWidget
{
public:
    /// What the main window's pages offer at the moment the window opens.
    struct Sources
    {
        /// The mail page's message actions.
        QVector<QObject*> mailActions;
        /// The composer's shortcuts by name.
        QMap<QString, QKeySequence> mailComposer;
        /// The storage page's actions by list title.
        QMap<QString, QVector<QObject*>> storage;
        /// The sidebar's module buttons.
        QVector<QObject*> navigation;
    };

    explicit HotkeysGlobalInfoWidget(const Sources& sources, QWidget* parent = nullptr);
    ~HotkeysGlobalInfoWidget() override;

    /// A new tab page with a flow layout; its minimum width is the window's width now.
    QFrame* init_Frame();
    /// The "General" list: name to keys.
    static QMap<QString, QKeySequence> generalHotkeys();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void addList(QFrame* page, QWidget* list);

    Ui_HotkeysGlobalInfoWidget* ui;
};
