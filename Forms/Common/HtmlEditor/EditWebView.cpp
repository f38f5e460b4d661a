#include "HtmlEditor/EditWebView.h"

#include "Agent/AgentManager.h"
#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/ContactsModelCompleter.h"
#include "HtmlEditor/HtmlSanitizer.h"
#include "HtmlEditor/StyleInliner.h"
#include "SpellcheckManager.h"
#include "Types/Contacts/Peer.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/TextUtils.h"

#include <LibAssertion/Assert.h>
#include <LibUi/PopupMenu.h>

#include <QtCore/QBuffer>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QFontInfo>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtWebKit/QWebSettings>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWidgets/QAbstractItemView>
#include <QtWidgets/QAction>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QShortcut>

static void initHtmlEditorResources()
{
    Q_INIT_RESOURCE(HtmlEditor);
}

namespace {
const QString WordAtPointScript = QStringLiteral(":/Resources/Javascript/function_getWordAtPoint.js");
const QString LastWordScript = QStringLiteral(":/Resources/Javascript/function_getLastWordBeforeCaret.js");
} // namespace

EditWebViewBridge::EditWebViewBridge(EditWebView* view)
    : QObject(view)
    , m_view(view)
{
}

void EditWebViewBridge::setSelectedWord(const QString& word)
{
    if (m_view) {
        m_view->setSelectedWord(word);
    }
}

void EditWebViewBridge::setLastWord(const QString& word)
{
    if (m_view) {
        m_view->setLastWord(word);
    }
}

void EditWebViewBridge::setPropertyValue(const QString& value)
{
    if (m_view) {
        m_view->setPropertyValue(value);
    }
}

EditWebView::EditWebView(QWidget* parent)
    : WebView(parent)
    , m_bridge(new EditWebViewBridge(this))
{
    initHtmlEditorResources();
    // An HTML editor checks spelling: its dictionary comes in with the first editor made.
    SpellcheckManager::instance()->load();

    // The editing page runs only the editor's own scripts and loads nothing from outside
    // but the account's own parts (setMessagePartUrl): a body quoted from a mail may name
    // remote pictures, and the page never allows remote content.
    // Unlike the reading view, the editing page runs the editor's own scripts; the
    // bodies it receives are sanitised before they reach it.
    page()->settings()->setAttribute(QWebSettings::JavascriptEnabled, true);
    page()->settings()->setAttribute(QWebSettings::PluginsEnabled, false);
    page()->settings()->setAttribute(QWebSettings::JavaEnabled, false);
    page()->settings()->setAttribute(QWebSettings::JavascriptCanOpenWindows, false);
    page()->settings()->setAttribute(QWebSettings::JavascriptCanAccessClipboard, false);
    page()->settings()->setAttribute(QWebSettings::LocalContentCanAccessRemoteUrls, false);
    // Text whose face the system lacks (a forwarded block names one) falls back to the face
    // the application's font resolved to, never to the engine's serif default.
    page()->settings()->setFontFamily(QWebSettings::StandardFont, QFontInfo(QGuiApplication::font()).family());

    connect(page()->mainFrame(), &QWebFrame::javaScriptWindowObjectCleared, this, &EditWebView::exportToJavascript);
    connect(this, &QWidget::customContextMenuRequested, this, &EditWebView::onCustomContextMenuRequested);
    auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &EditWebView::pastePlainText);
    setStyle();
    page()->setContentEditable(true);
    connect(page(), &QWebPage::contentsChanged, this, &EditWebView::onCompleterView);

    _completer = new ContactsModelCompleter(this);
    _completer->setAgent(AgentManager::instance()->getCurrentAgent());
    _completer->setWidget(this);
    connect(_completer, QOverload<const QModelIndex&>::of(&QCompleter::activated), this,
        &EditWebView::onCompleterActivated);
}

EditWebView::~EditWebView() = default;

QString EditWebView::toJavaScriptString(const QString& value)
{
    QString literal = QString::fromUtf8(QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact));
    literal = literal.mid(1, literal.size() - 2);
    // JSON leaves the line and paragraph separators as they are, but older script
    // engines end a string literal at them.
    literal.replace(QChar(0x2028), QLatin1String("\\u2028"));
    literal.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return literal;
}

void EditWebView::execCommand(const QString& command)
{
    page()->mainFrame()->evaluateJavaScript(
        QStringLiteral("document.execCommand(%1, false, null)").arg(toJavaScriptString(command)));
}

void EditWebView::execCommand(const QString& command, const QString& value)
{
    page()->mainFrame()->evaluateJavaScript(QStringLiteral("document.execCommand(%1, false, %2)")
                                                .arg(toJavaScriptString(command), toJavaScriptString(value)));
}

void EditWebView::setHtml(QString html)
{
    WebView::setHtml(html, QUrl());
    setFocus(Qt::OtherFocusReason);
}

QString EditWebView::getHtml() const
{
    return page()->mainFrame()->toHtml();
}

void EditWebView::evaluateJS(const QString& script)
{
    page()->mainFrame()->evaluateJavaScript(script);
}

void EditWebView::setCompleterAgent(Kestrune::Environment::XIMSSAgent* agent)
{
    LibAssertion::Assert(_completer != nullptr, "_completer", LIBASSERTION_LOCATION);
    if (_completer) {
        _completer->setAgent(agent);
    }
}

QStringList EditWebView::misspelledWords() const
{
    QStringList words;
    SpellcheckManager* checker = SpellcheckManager::instance();
    for (const QString& word : AppUtils::Text::splitWords(page()->mainFrame()->toPlainText())) {
        if (word.size() >= 5 && word.size() <= 18 && checker->hasSuggestions(word)) {
            words << word;
        }
    }
    return words;
}

void EditWebView::replaceWord(const QString& word, const QString& replacement)
{
    QString html = getHtml();
    htmlReplaceWords(html, { word }, replacement);
    setHtml(html);
}

QRegExp EditWebView::minimalRegexp(const QString& pattern) const
{
    QRegExp expression(pattern, Qt::CaseSensitive, QRegExp::RegExp);
    expression.setMinimal(true);
    return expression;
}

void EditWebView::htmlReplaceWords(QString& html, const QStringList& words, const QString& replacement)
{
    if (words.isEmpty()) {
        return;
    }
    QStringList escaped;
    for (const QString& word : words) {
        escaped << QRegExp::escape(word);
    }
    // A whole word: no letter, digit or underscore directly before or after.
    const QString alternation = QStringLiteral("\\b(?:%1)\\b").arg(escaped.join(QLatin1Char('|')));
    const QRegExp word = minimalRegexp(alternation);
    const QRegExp context = minimalRegexp(QStringLiteral("(?:>[^<]*)(%1)(?:[^>]*<)").arg(alternation));
    const QString text = replacement.toHtmlEscaped();

    int position = 0;
    while ((position = context.indexIn(html, position)) >= 0) {
        QString stretch = context.cap(0);
        int at = 0;
        while ((at = word.indexIn(stretch, at)) >= 0) {
            stretch.replace(at, word.matchedLength(), text);
            at += text.size();
        }
        html.replace(position, context.matchedLength(), stretch);
        position += stretch.size();
    }
}

void EditWebView::exportToJavascript()
{
    // The page can reach the helper's deleteLater(); a helper it deleted is made anew.
    if (!m_bridge) {
        m_bridge = new EditWebViewBridge(this);
    }
    page()->mainFrame()->addToJavaScriptWindowObject(QStringLiteral("editWebView"), m_bridge);
}

void EditWebView::insertHtml(const QString& html)
{
    execCommand(QStringLiteral("insertHTML"), html);
}

void EditWebView::pasteData()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    if (!data) {
        return;
    }
    qInfo().noquote() << "Pasted data into mail text editor" << data->hasText() << data->hasImage() << data->hasUrls()
                      << data->hasHtml();

    const bool spreadsheet = data->hasText() && data->hasImage() && data->hasHtml() && !data->hasUrls();
    if (!spreadsheet) {
        if (data->hasImage()) {
            const QVariant image = data->imageData();
            QPixmap pixmap;
            if (image.canConvert<QPixmap>()) {
                pixmap = image.value<QPixmap>();
            }
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            pixmap.save(&buffer, "PNG");
            Q_EMIT pastedImage(bytes);
            return;
        }
        if (data->hasUrls()) {
            QStringList paths;
            for (const QUrl& url : data->urls()) {
                if (url.isLocalFile()) {
                    paths << url.toLocalFile();
                }
            }
            for (const QString& path : paths) {
                Q_EMIT pastedFile(path);
            }
            return;
        }
        if (!data->hasHtml()) {
            triggerPageAction(QWebPage::Paste);
            return;
        }
    }

    // HTML from outside is inserted only after its scripts, handlers and remote
    // loads are taken out; a spreadsheet's style sheet is first inlined.
    QString html = data->html();
    if (html.contains(QLatin1String("content=Excel.Sheet"))) {
        html = moveStyleTagInsideClasses(html);
    }
    insertHtml(sanitizePastedHtml(html));
}

void EditWebView::pastePlainText()
{
    const QString text = QGuiApplication::clipboard()->text(QClipboard::Clipboard).trimmed();
    execCommand(QStringLiteral("insertText"), text);
}

void EditWebView::updateSelectedWord(QPoint pos)
{
    const QString script = AppUtils::FileSystem::textFileContent(WordAtPointScript)
        + QStringLiteral("\neditWebView.selectedWord = getWordAtPoint (%1,%2,%3)")
              .arg(QStringLiteral("document.documentElement"))
              .arg(pos.x())
              .arg(pos.y());
    m_selectedWord.clear();
    page()->mainFrame()->evaluateJavaScript(script);
}

void EditWebView::updateLastWord()
{
    const QString script = AppUtils::FileSystem::textFileContent(LastWordScript)
        + QStringLiteral("\neditWebView.lastWord = getLastWordBeforeCaret()");
    page()->mainFrame()->evaluateJavaScript(script);
}

void EditWebView::onCompleterView()
{
    updateLastWord();
    QAbstractItemView* popup = _completer->popup();
    if (m_lastWord.startsWith(QLatin1Char('@'))) {
        if (m_lastWord.size() > 2) {
            QRect rect = page()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            _completer->setCompletionPrefix(m_lastWord.mid(1));
            const int width = qMax(300, popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
            rect.setWidth(width);
            _completer->complete(rect);
        }
        return;
    }
    if (popup->isVisible()) {
        popup->hide();
    }
}

void EditWebView::onCompleterActivated(const QModelIndex& index)
{
    const QVariant value = index.data(Qt::UserRole + 1);
    if (!value.canConvert<QSharedPointer<Peer>>()) {
        return;
    }
    const auto peer = value.value<QSharedPointer<Peer>>();
    if (!peer) {
        return;
    }
    disconnect(page(), &QWebPage::contentsChanged, this, &EditWebView::onCompleterView);
    for (int i = 0; i < m_lastWord.size(); ++i) {
        execCommand(QStringLiteral("delete"));
    }
    Q_EMIT insertedMailTo(peer);
    connect(page(), &QWebPage::contentsChanged, this, &EditWebView::onCompleterView);
}

LibUi::PopupMenu* EditWebView::createStandartEditWebViewMenu(QList<QAction*>& suggestions)
{
    LibUi::PopupMenu* menu = createContextMenu();
    updateWebViewActions();

    SpellcheckManager* checker = SpellcheckManager::instance();
    const QString word = m_selectedWord;
    if (!word.isEmpty() && checker->hasSuggestions(word)) {
        const QStringList proposals = checker->makeSuggestions(word);
        if (!proposals.isEmpty()) {
            LibUi::PopupMenu* submenu = menu->createMenu(tr("Spelling suggestions"));
            for (const QString& proposal : proposals) {
                suggestions << submenu->createAction(proposal);
            }
            submenu->addSeparator();
            QAction* add = submenu->createAction(tr("Add to dictionary"));
            connect(add, &QAction::triggered, this, [word] { SpellcheckManager::instance()->addToDictionary(word); });
        }
    }

    const QList<QAction*> actions = menu->actions();
    QAction* anchor = actions.size() >= 4 ? actions.at(actions.size() - 4) : nullptr;
    const auto insertEntry = [menu, anchor](const QString& text) {
        auto* action = new QAction(text, menu);
        if (anchor) {
            menu->insertActionAndTakeOwnership(anchor, action);
        } else {
            menu->addActionAndTakeOwnership(action);
        }
        return action;
    };

    connect(insertEntry(tr("Paste text only")), &QAction::triggered, this, &EditWebView::pastePlainText);

    // The page's own Paste entry would insert clipboard HTML unchecked: it runs the
    // checked paste instead, and only while formatting is on.
    QAction* paste = pageAction(QWebPage::Paste);
    if (paste) {
        paste->setVisible(m_formattingEnabled);
        paste->disconnect();
        connect(paste, &QAction::triggered, this, &EditWebView::pasteData);
    }
    if (m_formattingEnabled) {
        connect(insertEntry(tr("Insert link")), &QAction::triggered, this, &EditWebView::insertedLink);
    }

    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("Fonts")) {
            menu->removeAction(action);
            break;
        }
    }
    if (m_formattingEnabled) {
        LibUi::PopupMenu* fonts = menu->createMenu(tr("Fonts"));
        fonts->addActionsWithoutOwnership({ pageAction(QWebPage::ToggleBold), pageAction(QWebPage::ToggleItalic),
            pageAction(QWebPage::ToggleUnderline) });
    }
    for (QAction* action : menu->actions()) {
        if (action->text() == QLatin1String("Direction")) {
            menu->removeAction(action);
            break;
        }
    }
    if (m_formattingEnabled) {
        LibUi::PopupMenu* direction = menu->createMenu(tr("Direction"));
        direction->addActionsWithoutOwnership(
            { pageAction(QWebPage::SetTextDirectionLeftToRight), pageAction(QWebPage::SetTextDirectionRightToLeft) });
        menu->addSeparator();
        QAction* remove = pageAction(QWebPage::RemoveFormat);
        remove->disconnect();
        remove->setText(tr("Remove style"));
        remove->setVisible(true);
        connect(remove, &QAction::triggered, this, &EditWebView::removeStyle);
        menu->addActionWithoutOwnership(remove);
    }

    if (isImageHit()) {
        menu->addSeparator();
        menu->addActionsWithoutOwnership(
            { pageAction(QWebPage::OpenImageInNewWindow), pageAction(QWebPage::DownloadImageToDisk),
                pageAction(QWebPage::CopyImageToClipboard), pageAction(QWebPage::CopyImageUrlToClipboard) });
    }

    const QVariant table = page()->mainFrame()->evaluateJavaScript(QStringLiteral("getTableID()"));
    if (!table.toString().isEmpty()) {
        menu->addSeparator();
        const std::pair<QString, QString> entries[] = {
            { tr("Insert Row Above"), QStringLiteral("insertRow(0)") },
            { tr("Insert Row Below"), QStringLiteral("insertRow(1)") },
            { tr("Insert Column Left"), QStringLiteral("insertColumn(0)") },
            { tr("Insert Column Right"), QStringLiteral("insertColumn(1)") },
            { tr("Delete Column"), QStringLiteral("deleteColumn()") },
            { tr("Delete Row"), QStringLiteral("deleteRow()") },
        };
        for (const auto& entry : entries) {
            const QString call = entry.second;
            connect(menu->createAction(entry.first), &QAction::triggered, this, [this, call] { evaluateJS(call); });
        }
    }
    return menu;
}

void EditWebView::onCustomContextMenuRequested(const QPoint& pos)
{
    QList<QAction*> suggestions;
    LibUi::PopupMenu* menu = createStandartEditWebViewMenu(suggestions);
    QAction* chosen = menu->exec(mapToGlobal(pos));
    if (chosen && suggestions.contains(chosen)) {
        replaceWord(m_selectedWord, chosen->text());
    }
    delete menu;
}

void EditWebView::mousePressEvent(QMouseEvent* event)
{
    updateSelectedWord(event->pos());
    WebView::mousePressEvent(event);
}

void EditWebView::keyPressEvent(QKeyEvent* event)
{
    const QAbstractItemView* popup = _completer ? _completer->popup() : nullptr;
    if (popup && popup->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->ignore();
            return;
        default:
            break;
        }
    }
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (event->key() == Qt::Key_V && modifiers.testFlag(Qt::ControlModifier) && modifiers.testFlag(Qt::ShiftModifier)) {
        // Reaches the view only when the window's shortcut did not take it.
        pastePlainText();
        return;
    }
    const bool pasteKey = (event->key() == Qt::Key_V && modifiers.testFlag(Qt::ControlModifier))
        || (event->key() == Qt::Key_Insert && modifiers.testFlag(Qt::ShiftModifier));
    if (pasteKey) {
        if (m_formattingEnabled) {
            pasteData();
        } else {
            pastePlainText();
        }
        return;
    }
    WebView::keyPressEvent(event);
}

void EditWebView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange) {
        setStyle();
    }
    QWebView::changeEvent(event);
}

QUrl EditWebView::styleSheetUrl()
{
    const int style = GuiApplicationSettings::instance()->value(QStringLiteral("SettingsWidget/Style"), 0).toInt();
    return QUrl(style == 1 ? QStringLiteral("qrc:/Resources/Styles/WebViewDarkStyle.qss")
                           : QStringLiteral("qrc:/Resources/Styles/WebViewStyle.qss"));
}

void EditWebView::setStyle()
{
    page()->settings()->setUserStyleSheetUrl(styleSheetUrl());
}
