#pragma once

// Driving the composer's modal parts the way a person does: menus that run their own loop,
// message boxes and popup windows are answered from inside their loop, with a watchdog that
// fails the test instead of letting it hang.

#include <LibUi/Menu.h>
#include <LibUi/PopupMenu.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest/QtTest>

#include <functional>

namespace ComposerTest {

inline void clickGlobal(QPoint global)
{
    QWidget* popup = QApplication::activePopupWidget();
    QWindow* window = popup ? popup->windowHandle() : nullptr;
    if (!window) {
        return;
    }
    QTest::mouseMove(window, window->mapFromGlobal(global + QPoint(1, 1)));
    QCursor::setPos(global);
    QTest::mouseMove(window, window->mapFromGlobal(global));
    QTest::mousePress(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
    QTest::mouseRelease(window, Qt::LeftButton, {}, window->mapFromGlobal(global));
}

/// Runs @p script once a widget for which @p found answers true is up, polling the event
/// loop (the widget may run a loop of its own); fails after ten seconds.
inline void whenShown(std::function<QWidget*()> found, std::function<void(QWidget*)> script)
{
    auto* timer = new QTimer;
    auto* started = new QElapsedTimer;
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, started, found, script] {
        if (QWidget* widget = found()) {
            timer->stop();
            timer->deleteLater();
            delete started;
            script(widget);
        } else if (started->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            delete started;
            QTest::qFail("The expected window did not open", __FILE__, __LINE__);
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            }
        }
    });
    timer->start(10);
}

/// Clicks the entry named @p text of the next popup menu, which may run its own loop.
/// @p seen receives the menu's entries (separators as "|").
inline void chooseInNextMenu(const QString& text, QStringList* seen = nullptr)
{
    whenShown([] { return qobject_cast<LibUi::PopupMenu*>(QApplication::activePopupWidget()); },
        [text, seen](QWidget* widget) {
            auto* menu = static_cast<LibUi::PopupMenu*>(widget);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                if (seen) {
                    *seen << (action->isSeparator() ? QStringLiteral("|") : action->text());
                }
                if (action->text() == text) {
                    chosen = action;
                }
            }
            if (!chosen) {
                menu->hideTopLevelMenu();
                return;
            }
            clickGlobal(menu->menuWidget().mapToGlobal(menu->menuWidget().actionRect(chosen).center()));
        });
}

/// Answers the next message box with @p button; @p seen receives its text and buttons.
inline void answerNextMessageBox(
    QMessageBox::StandardButton button, QString* text = nullptr, QMessageBox::StandardButtons* buttons = nullptr)
{
    whenShown([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [button, text, buttons](QWidget* widget) {
            auto* box = static_cast<QMessageBox*>(widget);
            if (text) {
                *text = box->text();
            }
            if (buttons) {
                *buttons = box->standardButtons();
            }
            if (QAbstractButton* answer = box->button(button)) {
                answer->click();
            } else {
                box->reject();
            }
        });
}

/// Clicks the custom button named @p label of the next message box.
inline void answerNextMessageBox(const QString& label)
{
    whenShown([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); },
        [label](QWidget* widget) {
            auto* box = static_cast<QMessageBox*>(widget);
            for (QAbstractButton* button : box->buttons()) {
                if (button->text() == label) {
                    button->click();
                    return;
                }
            }
            box->reject();
        });
}

} // namespace ComposerTest
