/*
 * Drives a DialogSearcher from the typed text and the two step buttons, and passes each match it
 * reaches on through selectSearchResult(). A change of the text starts a search in
 * onSearchInsideChat(), while the buttons and the Enter key end in step(), which asks the same
 * searcher to move on. setDialog() has to supply a dialog first, because without a searcher the
 * bar can only show its error status. updateSearchGui() derives the status and the enabled buttons
 * from the searcher, so it runs after a new dialog, a hit or a step.
 */
#include "Forms/TalkTab/SearchInsideChatWidget.h"

#include "Chat/DialogsManager.h"
#include "Forms/UtilityClasses/LoadingWidget.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/SearchWidgetBase.h"

#include <LibFontAwesome/Glyph.h>
#include <LibUi/TranslatedTexts.h>
#include <QtCore/QEvent>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

SearchInsideChatWidget::SearchInsideChatWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchInsideChatWidget"));
    m_texts = new LibUi::TranslatedTexts(this, "SearchInsideChatWidget");
    setMinimumSize(200, 30);
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(0);
    grid->setContentsMargins(0, 0, 5, 0);
    const auto makeStep = [this](const char* name, int glyph, const char* tip) {
        auto* button = new QFontIconButton(this);
        button->setObjectName(QLatin1String(name));
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIcon(LibFontAwesome::Glyph(glyph));
        button->setAutoRaise(true);
        m_texts->set(button, "toolTip", tip);
        button->setEnabled(false);
        return button;
    };
    // QT_TR_NOOP only marks the text; the untranslated source goes to m_texts, which needs it to
    // look the tip up in another language.
    m_up = makeStep("upButton", 0xF077, QT_TR_NOOP("Next match"));
    m_down = makeStep("downButton", 0xF078, QT_TR_NOOP("Previous match"));
    m_search = new SearchWidgetBase(this);
    m_search->setObjectName(QStringLiteral("searchWidget"));
    m_search->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_search->setTranslatedPlaceholder("SearchInsideChatWidget", QT_TR_NOOP("Search inside chat"));
    m_busy = new LoadingWidget(this);
    m_busy->setObjectName(QStringLiteral("widgetFindAnimation"));
    m_busy->setSize(20);
    m_busy->hide();
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("labelSearchInfo"));
    m_status->setTextFormat(Qt::PlainText);
    grid->addWidget(m_up, 0, 0);
    grid->addWidget(m_down, 0, 1);
    grid->addWidget(m_search, 0, 2);
    grid->addWidget(m_busy, 0, 3);
    grid->addWidget(m_status, 0, 4);

    connect(m_up, &QAbstractButton::clicked, this, &SearchInsideChatWidget::onUpButtonClicked);
    connect(m_down, &QAbstractButton::clicked, this, &SearchInsideChatWidget::onDownButtonClicked);
    connect(lineEdit(), &QLineEdit::textChanged, this, &SearchInsideChatWidget::onSearchInsideChat);
    installEventFilter(this);
    m_search->installEventFilter(this);
    // Enter arrives at the line edit itself, so this is the filter that eventFilter() acts on;
    // events of the other two watched objects go on to the base class.
    lineEdit()->installEventFilter(this);
    m_status->clear();
    // No searcher exists yet, so this leaves both buttons disabled and the error status set until
    // setDialog() brings a dialog.
    updateSearchGui();
}

SearchInsideChatWidget::~SearchInsideChatWidget() = default;

QLineEdit* SearchInsideChatWidget::lineEdit() const
{
    return m_search->getLineEdit();
}

void SearchInsideChatWidget::setDialog(DialogsManager* manager, QSharedPointer<Kestrune::Messenger::Dialog> dialog)
{
    m_busy->hide();
    // Deleting the old searcher also drops its connection to the manager, so notes read later no
    // longer reach it. The pointer is cleared at once because a null dialog creates no successor
    // and the other methods test it.
    delete m_searcher;
    m_searcher = nullptr;
    m_dialog = std::move(dialog);
    if (m_dialog) {
        m_searcher = new DialogSearcher(m_dialog, this);
        if (manager) {
            // History read later keeps the searcher's rows in step.
            connect(manager, &DialogsManager::dialogReadMessage, m_searcher, &DialogSearcher::addNotes);
        }
    }
    updateSearchGui();
}

void SearchInsideChatWidget::announce(const DialogSearcher::SearchResult& result)
{
    Q_EMIT selectSearchResult(result.row(), result.startIndex(), result.endIndex());
}

void SearchInsideChatWidget::onSearchInsideChat(const QString& text)
{
    if (text.isEmpty()) {
        // An emptied field is not a failed search: the status goes blank instead of "Nothing
        // found", and the -1 triple tells listeners that no match is left.
        m_up->setEnabled(false);
        m_down->setEnabled(false);
        setStatus(nullptr);
        Q_EMIT selectSearchResult(-1, -1, -1);
        return;
    }
    if (!m_searcher) {
        setStatus(QT_TR_NOOP("Search error"));
        Q_EMIT selectSearchResult(-1, -1, -1);
        return;
    }
    m_busy->show();
    const DialogSearcher::SearchResult first = m_searcher->startSearch(text);
    m_busy->hide();
    if (first.row() != -1) {
        updateSearchGui();
        announce(first);
        return;
    }
    // Set by hand and not through updateSearchGui(), which would replace "Nothing found" with a
    // status taken from the searcher.
    m_up->setEnabled(false);
    m_down->setEnabled(false);
    setStatus(QT_TR_NOOP("Nothing found"));
    Q_EMIT selectSearchResult(-1, -1, -1);
}

void SearchInsideChatWidget::setStatus(const char* source)
{
    m_texts->set(m_status, "text", source);
}

void SearchInsideChatWidget::step(bool older)
{
    if (!m_searcher || lineEdit()->text().isEmpty()) {
        return;
    }
    m_busy->show();
    const DialogSearcher::SearchResult result = older ? m_searcher->searchNext() : m_searcher->searchPrevious();
    m_busy->hide();
    // No further match keeps the highlight where it is.
    if (result.row() != -1) {
        announce(result);
    }
    // Runs after a miss too, since a step without a match can still change what the searcher
    // reports as finished or reachable.
    updateSearchGui();
}

void SearchInsideChatWidget::onUpButtonClicked()
{
    step(true);
}

void SearchInsideChatWidget::onDownButtonClicked()
{
    step(false);
}

void SearchInsideChatWidget::updateSearchGui()
{
    if (!m_searcher) {
        setStatus(QT_TR_NOOP("Search error"));
        m_up->setEnabled(false);
        m_down->setEnabled(false);
        return;
    }
    setStatus(m_searcher->isFinished() ? QT_TR_NOOP("Completed search") : nullptr);
    // Nothing to step through before a text is typed.
    const bool searching = !lineEdit()->text().isEmpty();
    m_up->setEnabled(searching && m_searcher->hasNext());
    m_down->setEnabled(searching && m_searcher->hasPrevious());
}

bool SearchInsideChatWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            key->accept();
            // Plain Enter passes true and steps to the older match, Shift+Enter passes false and
            // steps back. Returning true keeps the key from the line edit.
            step(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
