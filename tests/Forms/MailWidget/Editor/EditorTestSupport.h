#pragma once

// Helpers of the rich-text editor's tests: an editor shown offscreen with a loaded
// page, script evaluation and selection in that page, and the answer to a message box.

#include "RichTextEdit/RichTextEdit.h"

#include <QtCore/QTimer>
#include <QtTest/QSignalSpy>
#include <QtTest/QtTest>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebPage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>

#include <functional>
#include <memory>

namespace EditorTest {

/// Runs @p change and waits until the page it loads has finished.
inline bool loaded(RichTextEdit& editor, const std::function<void()>& change)
{
    QSignalSpy spy(editor.webPage(), &QWebPage::loadFinished);
    change();
    return spy.count() > 0 || spy.wait(10000);
}

inline QVariant js(RichTextEdit& editor, const QString& script)
{
    return editor.mainWebFrame()->evaluateJavaScript(script);
}

/// Selects the contents of the first element matching @p selector.
inline void selectContents(RichTextEdit& editor, const QString& selector)
{
    js(editor,
        QStringLiteral("var r = document.createRange(); r.selectNodeContents(document.querySelector('%1'));"
                       "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r);")
            .arg(selector));
}

/// Puts the caret at @p offset in the first text node inside @p selector.
inline void placeCaret(RichTextEdit& editor, const QString& selector, int offset = 0)
{
    js(editor,
        QStringLiteral("var n = document.querySelector('%1'); while (n.firstChild) n = n.firstChild;"
                       "var r = document.createRange(); r.setStart(n, %2); r.collapse(true);"
                       "var s = window.getSelection(); s.removeAllRanges(); s.addRange(r);")
            .arg(selector)
            .arg(offset));
}

/// Collects what the page logs to its console in window.__log.
inline void recordConsole(RichTextEdit& editor)
{
    js(editor, QStringLiteral("window.__log = []; console.log = function (m) { window.__log.push(String(m)); };"));
}

inline QStringList console(RichTextEdit& editor)
{
    return js(editor, QStringLiteral("window.__log")).toStringList();
}

/// Clicks the button with the given standard role in the next modal message box,
/// and remembers its title and text.
class BoxAnswer
{
public:
    explicit BoxAnswer(QMessageBox::StandardButton answer)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, answer] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || shown) {
                return;
            }
            shown = true;
            title = box->windowTitle();
            text = box->text();
            if (QAbstractButton* button = box->button(answer)) {
                button->click();
            }
        });
        m_timer.start();
    }

    bool shown = false;
    QString title;
    QString text;

private:
    QTimer m_timer;
};

} // namespace EditorTest
