#pragma once

// Helpers of the attachment widget tests: a watcher that answers the modal message boxes
// the widgets raise, and the menu texts of a tile.

#include "Forms/UtilityClasses/TallAttachmentWidget.h"

#include <LibUi/PopupMenu.h>
#include <QtCore/QTimer>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

namespace AttachmentsTest {

/// Closes every modal message box that shows while it lives and records its title and text.
class BoxWatcher
{
public:
    BoxWatcher()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            boxes << qMakePair(box->windowTitle(), box->text());
            // With a picture folder set, each box is kept as "box-<title>.png" for looking at.
            const QString pictures = qEnvironmentVariable("MAERLUNE_SCREENSHOT_DIR");
            if (!pictures.isEmpty())
                box->grab().save(
                    QStringLiteral("%1/box-%2.png").arg(pictures, box->windowTitle().toLower().replace(' ', '-')));
            box->done(0);
        });
        m_timer.start();
    }

    QList<QPair<QString, QString>> boxes;

private:
    QTimer m_timer;
};

/// The texts of the tile's menu entries, separators as "-".
inline QStringList menuTexts(const TallAttachmentWidget* tile)
{
    QStringList texts;
    const auto actions = tile->menu()->actions();
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

/// The tile's menu entry of that text, or null.
inline QAction* menuAction(const TallAttachmentWidget* tile, const QString& text)
{
    const auto actions = tile->menu()->actions();
    for (QAction* action : actions)
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace AttachmentsTest
