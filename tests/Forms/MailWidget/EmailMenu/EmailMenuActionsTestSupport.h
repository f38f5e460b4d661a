#pragma once

// Helpers of the e-mail action menu tests: answering the modal boxes and dialogs that the
// menu's actions open, and the menu's state as one line of text.

#include "Forms/MailWidget/EmailMenu.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QMetaEnum>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <functional>
#include <memory>

namespace EmailMenuTest {

/// What a modal message box showed.
struct SeenBox
{
    bool shown = false;
    QString title;
    QString text;
    QStringList buttons;
    QString defaultButton;
    QString escapeButton;
};

/// Waits (polling the event loop's modal widget) for the next modal widget of type T and
/// hands it to @p handle; gives up after ten seconds. Armed before the action that opens it.
template <typename T>
void whenModal(std::function<void(T*)> handle)
{
    auto* timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, handle]() {
        if (auto* widget = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            handle(widget);
        } else if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(20);
}

/// Answers the next message box by the button with text @p click (Escape when empty) and
/// records what it showed in @p seen.
inline void answerBox(std::shared_ptr<SeenBox> seen, const QString& click)
{
    whenModal<QMessageBox>([seen, click](QMessageBox* box) {
        seen->shown = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        for (QAbstractButton* button : box->buttons()) {
            seen->buttons << button->text();
        }
        seen->defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen->escapeButton = box->escapeButton() ? box->escapeButton()->text() : QString();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text() == click) {
                button->click();
                return;
            }
        }
        box->reject();
    });
}

/// Fills the first line edit of the next dialog of type T with @p text and accepts it
/// (rejects it for a null text).
template <typename T>
void answerDialog(const QString& text)
{
    whenModal<T>([text](T* dialog) {
        if (text.isNull()) {
            dialog->reject();
            return;
        }
        if (auto* edit = dialog->template findChild<QLineEdit*>()) {
            edit->setText(text);
        }
        dialog->accept();
    });
}

/// The menu's top-level entries as "on: A B | off: C D": shown and enabled, then shown
/// and disabled; hidden entries are left out. "Delete" is named with its title.
inline QString menuState(const EmailMenu& menu)
{
    const QMetaEnum names = QMetaEnum::fromType<EmailMenu::EmailAction>();
    QStringList on;
    QStringList off;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || !action->isVisible()) {
            continue;
        }
        const QVariant type = action->property("EmailActionType");
        QString name = type.isValid() ? QString::fromLatin1(names.valueToKey(type.toInt())) : action->text();
        if (type.isValid() && type.toInt() == EmailMenu::Delete) {
            name = QStringLiteral("Delete(%1)").arg(action->text());
        }
        (action->isEnabled() ? on : off) << name;
    }
    return QStringLiteral("on: %1 | off: %2").arg(on.join(QLatin1Char(' ')), off.join(QLatin1Char(' ')));
}

} // namespace EmailMenuTest
