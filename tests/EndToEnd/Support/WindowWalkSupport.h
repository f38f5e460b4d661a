#pragma once

// What the walks through the real windows share: finding a named child, and answering the
// modal file dialogs and message boxes a person would answer.

#include <QtCore/QDebug>
#include <QtCore/QFileInfo>
#include <QtCore/QTimer>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>

/// The child of @p parent named @p name (a warning names it when there is none).
template <typename T>
T* child(const QObject* parent, const char* name)
{
    T* found = parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!found) {
        qWarning() << "no child" << name;
    }
    return found;
}

/// Picks @p path in the next file dialog that opens modally, as a person would.
class FileDialogAnswer : public QObject
{
public:
    explicit FileDialogAnswer(const QString& path)
        : m_path(path)
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible() || answered) {
                return;
            }
            answered = true;
            dialog->selectFile(m_path);
            // A dialog over a folder it has listed before may not find a file written since
            // in its model: the name typed into the name field is taken as it is.
            if (dialog->selectedFiles().isEmpty()) {
                if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                    dialog->setDirectory(QFileInfo(m_path).absolutePath());
                    name->setText(QFileInfo(m_path).fileName());
                }
            }
            static_cast<QDialog*>(dialog)->accept();
        });
        m_timer.start(20);
    }

    bool answered = false;

private:
    QString m_path;
    QTimer m_timer;
};

/// Answers every message box that opens while it lives with the button @p click (Escape
/// when @p click is empty or no button has that text), and keeps the title and text of each
/// as "title|text".
class BoxWatch : public QObject
{
public:
    explicit BoxWatch(const QString& click = QString())
        : m_click(click)
    {
        connect(&m_timer, &QTimer::timeout, this, [this]() {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                return;
            }
            seen << box->windowTitle() + QLatin1Char('|') + box->text();
            for (QAbstractButton* button : box->buttons()) {
                if (!m_click.isEmpty() && button->text().remove(QLatin1Char('&')) == m_click) {
                    button->click();
                    return;
                }
            }
            box->reject();
        });
        m_timer.start(20);
    }

    QStringList seen;

private:
    QString m_click;
    QTimer m_timer;
};
