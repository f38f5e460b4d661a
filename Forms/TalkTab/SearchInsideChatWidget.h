#pragma once

// The search bar of the talk page's conversation pane: the search text, the buttons that step
// to the next and the previous match, a status text and a busy animation.

#include "Chat/DialogSearcher.h"

#include <QtCore/QPointer>
#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

namespace LibUi {
class TranslatedTexts;
}

class DialogsManager;
class LoadingWidget;
class QFontIconButton;
class QLabel;
class QLineEdit;
class SearchWidgetBase;

namespace Kestrune::Messenger {
class Dialog;
}

/// Searches the history of one dialog for the text typed (every change of the text starts a
/// new search) and announces each match it reaches with selectSearchResult(); a missing match
/// is announced as -1, -1, -1. The up button, and Enter, steps to the next (older) match, the
/// down button, and Shift+Enter, back to the previous one. The status tells "Nothing found",
/// "Completed search" once the whole history was searched, or "Search error" without a dialog.
/// GUI thread only; the searcher reads the history table while the GUI waits.
class SearchInsideChatWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SearchInsideChatWidget(QWidget* parent = nullptr);
    ~SearchInsideChatWidget() override;

    /// A fresh searcher for @p dialog, which follows the notes @p manager reads later; the
    /// search text stays (the pane clears it when it changes the dialog).
    void setDialog(DialogsManager* manager, QSharedPointer<Kestrune::Messenger::Dialog> dialog);
    QLineEdit* lineEdit() const;
    QLabel* statusLabel() const { return m_status; }
    QFontIconButton* upButton() const { return m_up; }
    QFontIconButton* downButton() const { return m_down; }
    LoadingWidget* busyAnimation() const { return m_busy; }
    DialogSearcher* searcher() const { return m_searcher; }

Q_SIGNALS:
    /// The match reached: the searcher's row of its note and the range of the match in the
    /// note's text; -1 for all three when there is none.
    void selectSearchResult(int row, int start, int end);

public Q_SLOTS:
    void onUpButtonClicked();
    void onDownButtonClicked();
    void onSearchInsideChat(const QString& text);
    void updateSearchGui();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The status line's text, the translation of @p source (none for null), kept in the
    /// interface language.
    void setStatus(const char* source);

    LibUi::TranslatedTexts* m_texts = nullptr;
    /// Steps to the next (@p older) or previous match and announces it when there is one.
    void step(bool older);
    void announce(const DialogSearcher::SearchResult& result);

    QSharedPointer<Kestrune::Messenger::Dialog> m_dialog;
    DialogSearcher* m_searcher = nullptr;
    QFontIconButton* m_up = nullptr;
    QFontIconButton* m_down = nullptr;
    SearchWidgetBase* m_search = nullptr;
    LoadingWidget* m_busy = nullptr;
    QLabel* m_status = nullptr;
};
