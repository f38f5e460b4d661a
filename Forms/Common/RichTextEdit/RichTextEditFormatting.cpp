// The formatting side of the editor: the tool bar's commands, the read-back of the
// formatting at the caret, fonts, sizes, colours, links, mentions and tables.
#include "RichTextEdit/RichTextEdit.h"

#include "Application/Settings/GuiApplicationSettings.h"
#include "Forms/UtilityClasses/FontComboBox.h"
#include "Forms/UtilityClasses/QFontIconButton.h"
#include "Forms/UtilityClasses/QFontSizeModel.h"
#include "Forms/UtilityClasses/TableSizeSelectWidget.h"
#include "HtmlEditor/EditWebView.h"
#include "RichTextEdit/InsertLinkWidget.h"
#include "RichTextEdit/Ui_RichTextEdit.h"
#include "Types/Contacts/Peer.h"
#include "Utils/FileSystemUtils.h"
#include "Utils/Gui/ImageUtils.h"
#include "Utils/Gui/ThemeManager.h"
#include "Utils/HtmlUtils.h"

#include <LibUi/PopupMenu.h>
#include <LibUi/PopupPlacement.h>
#include <LibUi/PopupWidgetForT.h>

#include <QtCore/QDebug>
#include <QtCore/QRegularExpression>
#include <QtCore/QUrl>
#include <QtGui/QPainter>
#include <QtSvg/QSvgRenderer>
#include <QtWebKitWidgets/QWebFrame>
#include <QtWebKitWidgets/QWebPage>
#include <QtWidgets/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QColorDialog>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidgetAction>

namespace {

const QString MarkerIconTemplate = QStringLiteral(":/Resources/Images/rich-text-edit-marker-tool-button.svg");

QString colourText(const QColor& colour)
{
    return colour.name(QColor::HexRgb);
}

/// A drop-down with an embedded colour dialog whose every change goes to @p apply. It
/// opens on the colour that @p current gives, without applying it.
QMenu* makeColourMenu(RichTextEdit* editor, QToolButton* button, void (RichTextEdit::*apply)(QColor),
    QColor (RichTextEdit::*current)() const)
{
    auto* menu = new QMenu(editor);
    auto* dialog = new QColorDialog(menu);
    dialog->setWindowFlags(Qt::Widget);
    dialog->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(dialog);
    menu->addAction(action);
    QObject::connect(dialog, &QColorDialog::currentColorChanged, editor, apply);
    QObject::connect(menu, &QMenu::aboutToShow, dialog, [editor, dialog, current] {
        const QColor colour = (editor->*current)();
        if (colour.isValid()) {
            const QSignalBlocker blocker(dialog);
            dialog->setCurrentColor(colour);
        }
    });
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return menu;
}

} // namespace

void RichTextEdit::initialize()
{
    QWebPage* page = ui->webView->page();
    connect(page, &QWebPage::selectionChanged, this, &RichTextEdit::updateFormattingState);
    for (const QWebPage::WebAction watched : { QWebPage::ToggleBold, QWebPage::ToggleItalic, QWebPage::ToggleUnderline,
             QWebPage::AlignCenter, QWebPage::AlignJustified, QWebPage::AlignLeft, QWebPage::AlignRight }) {
        connect(ui->webView->pageAction(watched), &QAction::changed, this, &RichTextEdit::updateFormattingState);
    }
    createFormatConnections();
}

void RichTextEdit::createFormatConnections()
{
    m_formatConnections.clear();
    const auto trigger
        = [this](QWebPage::WebAction action) { return [this, action] { ui->webView->triggerPageAction(action); }; };
    auto& list = m_formatConnections;
    list << connect(ui->mctbBold, &QAbstractButton::clicked, this, trigger(QWebPage::ToggleBold));
    list << connect(ui->mctbItalic, &QAbstractButton::clicked, this, trigger(QWebPage::ToggleItalic));
    list << connect(ui->mctbUnderline, &QAbstractButton::clicked, this, trigger(QWebPage::ToggleUnderline));
    list << connect(ui->mctbDisableFormatting, &QAbstractButton::toggled, this, &RichTextEdit::formatToggled);
    list << connect(ui->mctbStrike, &QAbstractButton::clicked, this, &RichTextEdit::formatStrike);
    list << connect(ui->mctbUnorderedList, &QAbstractButton::clicked, this, &RichTextEdit::formatUnorderedList);
    list << connect(ui->mctbOrderedList, &QAbstractButton::clicked, this, &RichTextEdit::formatOrderedList);
    list << connect(ui->mctbAlignLeft, &QAbstractButton::clicked, this, &RichTextEdit::formatAlignLeft);
    list << connect(ui->mctbAlignRight, &QAbstractButton::clicked, this, &RichTextEdit::formatAlignRight);
    list << connect(ui->mctbAlignCenter, &QAbstractButton::clicked, this, &RichTextEdit::formatAlignCenter);
    list << connect(ui->mctbAlignJustify, &QAbstractButton::clicked, this, &RichTextEdit::formatAlignJustify);
    list << connect(ui->btnIndent, &QAbstractButton::clicked, this, &RichTextEdit::formatIndent);
    list << connect(ui->btnOutdent, &QAbstractButton::clicked, this, &RichTextEdit::formatOutdent);
    list << connect(ui->mctbFontCombobox, &QFontComboBox::currentFontChanged, this, &RichTextEdit::onCurrentFontChanged,
        Qt::DirectConnection);
    list << connect(ui->comboBoxFontSize, &QComboBox::currentTextChanged, this,
        &RichTextEdit::onCurrentFontSizeTextChanged, Qt::DirectConnection);
    list << connect(ui->insertIMGbtn, &QAbstractButton::clicked, this, &RichTextEdit::onInsertImage);
    list << connect(ui->tableMenu, &QAbstractButton::clicked, this, &RichTextEdit::onTableMenu);
}

void RichTextEdit::updateFormattingState()
{
    // Setting the controls below must run no command and no conversion.
    for (const QMetaObject::Connection& connection : qAsConst(m_formatConnections)) {
        disconnect(connection);
    }

    ui->mctbBold->setChecked(ui->webView->pageAction(QWebPage::ToggleBold)->isChecked());
    ui->mctbItalic->setChecked(ui->webView->pageAction(QWebPage::ToggleItalic)->isChecked());
    ui->mctbUnderline->setChecked(ui->webView->pageAction(QWebPage::ToggleUnderline)->isChecked());

    const std::pair<QFontIconButton*, const char*> states[] = {
        { ui->mctbStrike, "strikeThrough" },
        { ui->mctbOrderedList, "insertOrderedList" },
        { ui->mctbUnorderedList, "insertUnorderedList" },
        { ui->mctbAlignLeft, "justifyLeft" },
        { ui->mctbAlignCenter, "justifyCenter" },
        { ui->mctbAlignRight, "justifyRight" },
        { ui->mctbAlignJustify, "justifyFull" },
    };
    // The exclusive alignment group would refuse to uncheck its checked button.
    ui->textAlignment->setExclusive(false);
    for (const auto& [button, command] : states) {
        button->setChecked(queryCommandState(QLatin1String(command)));
    }
    ui->textAlignment->setExclusive(true);

    // The value may be a list ("Open Sans, sans-serif"): its first family is the chosen one.
    const QString family = queryCommandValue(QStringLiteral("fontName")).section(QLatin1Char(','), 0, 0).trimmed();
    if (!family.isEmpty()) {
        const QSignalBlocker blocker(ui->mctbFontCombobox);
        ui->mctbFontCombobox->setCurrentFont(QFont(family));
    }

    const QString level = queryCommandValue(QStringLiteral("fontSize"));
    if (!level.isEmpty()) {
        for (int row = 0; row < m_sizeModel->rowCount(); ++row) {
            if (m_sizeModel->index(row, 0).data(QFontSizeModel::JsRepresentation).toString() == level) {
                ui->comboBoxFontSize->setCurrentIndex(row);
                break;
            }
        }
    }

    const QColor text = parseColor(queryCommandValue(QStringLiteral("foreColor")));
    if (text.isValid()) {
        setCurrentTextColor(text);
    }
    const QColor marker = parseColor(queryCommandValue(QStringLiteral("backColor")));
    if (marker.isValid()) {
        setCurrentMarkerColor(marker);
    }

    createFormatConnections();
}

QColor RichTextEdit::parseColor(const QString& value)
{
    static const QRegularExpression rgb(QStringLiteral("rgb\\((\\d+),\\s*(\\d+),\\s*(\\d+)\\)"));
    static const QRegularExpression rgba(
        QStringLiteral("rgba\\((\\d+\\.?\\d*),\\s*(\\d+\\.?\\d*),\\s*(\\d+\\.?\\d*),\\s*(\\d+\\.?\\d*)\\)"));
    QRegularExpressionMatch match = rgb.match(value);
    if (match.hasMatch()) {
        return QColor(qBound(0, match.captured(1).toInt(), 255), qBound(0, match.captured(2).toInt(), 255),
            qBound(0, match.captured(3).toInt(), 255));
    }
    match = rgba.match(value);
    if (match.hasMatch()) {
        QColor colour;
        colour.setRgbF(qBound(0.0, match.captured(1).toDouble() / 255.0, 1.0),
            qBound(0.0, match.captured(2).toDouble() / 255.0, 1.0),
            qBound(0.0, match.captured(3).toDouble() / 255.0, 1.0), qBound(0.0, match.captured(4).toDouble(), 1.0));
        return colour;
    }
    return QColor();
}

void RichTextEdit::formatStrike()
{
    execCommand(QStringLiteral("strikeThrough"));
}

void RichTextEdit::formatOrderedList()
{
    execCommand(QStringLiteral("insertOrderedList"));
}

void RichTextEdit::formatUnorderedList()
{
    execCommand(QStringLiteral("insertUnorderedList"));
}

void RichTextEdit::formatAlignLeft()
{
    execCommand(QStringLiteral("justifyLeft"));
}

void RichTextEdit::formatAlignCenter()
{
    execCommand(QStringLiteral("justifyCenter"));
}

void RichTextEdit::formatAlignRight()
{
    execCommand(QStringLiteral("justifyRight"));
}

void RichTextEdit::formatAlignJustify()
{
    execCommand(QStringLiteral("justifyFull"));
}

void RichTextEdit::formatIndent()
{
    execCommand(QStringLiteral("indent"));
}

void RichTextEdit::formatOutdent()
{
    execCommand(QStringLiteral("outdent"));
}

void RichTextEdit::formatTextFont(QFont font)
{
    execCommand(QStringLiteral("fontName"), font.family());
    ui->webView->setFocus();
}

void RichTextEdit::formatTextSize(int level)
{
    execCommand(QStringLiteral("fontSize"), QString::number(level));
    ui->webView->setFocus();
}

int RichTextEdit::selectedSizeValue() const
{
    return ui->comboBoxFontSize->currentData(QFontSizeModel::SizeValue).toInt();
}

int RichTextEdit::selectedSizeLevel() const
{
    return ui->comboBoxFontSize->currentData(QFontSizeModel::JsRepresentation).toInt();
}

void RichTextEdit::selectSizeRow(int px)
{
    int row = 0;
    for (int i = 0; i < m_sizeModel->rowCount(); ++i) {
        if (m_sizeModel->index(i, 0).data(QFontSizeModel::SizeValue).toInt() == px) {
            row = i;
            break;
        }
    }
    ui->comboBoxFontSize->setCurrentIndex(row);
}

void RichTextEdit::onCurrentFontChanged(QFont font)
{
    formatTextFont(font);
    const int px = selectedSizeValue();
    m_sizeModel->updateSizesBy(font, ui->mctbBold->isChecked(), ui->mctbItalic->isChecked());
    selectSizeRow(px);
}

void RichTextEdit::onCurrentFontSizeTextChanged(QString)
{
    formatTextSize(selectedSizeLevel());
}

void RichTextEdit::setCurrentTextColor(const QColor& colour)
{
    ui->toolButtonTextColor->setStyleSheet(QStringLiteral("background-color: \"%1\";").arg(colourText(colour)));
    m_textColor = colour;
    updateMarkerToolButtonColor(m_markerColor, m_textColor);
}

void RichTextEdit::formatTextColor(QColor colour)
{
    if (!colour.isValid()) {
        return;
    }
    setCurrentTextColor(colour);
    execCommand(QStringLiteral("foreColor"), colourText(colour));
    ui->webView->setFocus();
}

void RichTextEdit::setCurrentMarkerColor(const QColor& colour)
{
    m_markerColor = colour;
    updateMarkerToolButtonColor(m_markerColor, m_textColor);
}

void RichTextEdit::formatMarkerColor(QColor colour)
{
    if (!colour.isValid()) {
        return;
    }
    setCurrentMarkerColor(colour);
    evaluate(QStringLiteral("highlight(%1)").arg(EditWebView::toJavaScriptString(colourText(colour))));
    ui->webView->setFocus();
}

void RichTextEdit::updateMarkerToolButtonColor(const QColor& marker, const QColor& text)
{
    const QString svg = AppUtils::FileSystem::textFileContent(MarkerIconTemplate)
                            .arg(colourText(marker), colourText(ThemeManager::instance()->color(ColorName::TxtAlt)),
                                colourText(text));
    QSvgRenderer renderer(svg.toUtf8());
    const double ratio = AppUtils::Image::devicePixelRatio();
    const QSize size = renderer.defaultSize();
    QPixmap pixmap(qRound(size.width() * ratio), qRound(size.height() * ratio));
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    ui->toolButtonMarker->setIcon(QIcon(pixmap));
}

void RichTextEdit::setupColorMenus()
{
    makeColourMenu(this, ui->toolButtonTextColor, &RichTextEdit::formatTextColor, &RichTextEdit::currentTextColor);
    makeColourMenu(this, ui->toolButtonMarker, &RichTextEdit::formatMarkerColor, &RichTextEdit::currentMarkerColor);
}

void RichTextEdit::onSetDefaultStyle()
{
    execCommand(QStringLiteral("removeFormat"), QString());
    setCurrentFontSettings(m_fontSettings);
    ui->webView->setFocus();
}

void RichTextEdit::loadSettings()
{
    const bool useStored
        = GuiApplicationSettings::instance()->value(QStringLiteral("UseDefaultFontSettings"), false).toBool();
    if (!useStored) {
        m_fontSettings = QFontSettings::defaultFontSettings();
    }
    setCurrentFontSettings(m_fontSettings);
}

void RichTextEdit::setCurrentFontSettings(const QFontSettings& settings)
{
    m_fontSettings = settings;
    ui->mctbFontCombobox->setCurrentFont(settings.font());
    selectSizeRow(settings.fontSize());
    formatTextColor(settings.fontColor());
    formatMarkerColor(settings.markerColor());
    if (!isFormattingEnabled()) {
        setNew(AppUtils::HTML::replaceSpecialSymbolsToHtml(toPlainText()), false);
    }
}

void RichTextEdit::onInsertLink()
{
    auto* popup = new LibUi::PopupWidgetForT<InsertLinkWidget>(this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    connect(popup, &LibUi::PopupWidget::aboutToHide, this, [this] { ui->insertLinkButton->setChecked(false); });
    InsertLinkWidget* form = popup->getWidget();
    form->setDisplayText(selectionText());
    connect(form, &InsertLinkWidget::accepted, this,
        [this, form] { insertHtmlTagLink(form->link(), form->displayText()); });
    LibUi::PopupOnTheRight(*popup, *ui->insertLinkButton);
}

void RichTextEdit::insertHtmlTagLink(const QString& url, const QString& text)
{
    if (url.trimmed().isEmpty()) {
        return;
    }
    // A link is data from the user or from a contact: it may not run script, and
    // neither the address nor the text may add markup.
    if (!InsertLinkWidget::isAllowedLink(url)) {
        qWarning().noquote() << "Refused to insert a link with a script or local address";
        return;
    }
    QStringList style {
        QStringLiteral("font-size:%1")
            .arg(ui->comboBoxFontSize->currentData(QFontSizeModel::HtmlRepresentation).toString()),
        ui->mctbBold->isChecked() ? QStringLiteral("font-weight:bold") : QString(),
        ui->mctbItalic->isChecked() ? QStringLiteral("font-style:italic") : QString(),
    };
    style.removeAll(QString());

    const QFont font = ui->mctbFontCombobox->currentFont();
    const int level = selectedSizeLevel();
    const QColor textColour = m_textColor;
    const QColor markerColour = m_markerColor;

    const QUrl target = QUrl::fromUserInput(url.trimmed());
    const QString shown = text.isEmpty() ? target.toDisplayString() : text;
    insertHtml(QStringLiteral("<font style=\"%1\"><a href=\"%2\">%3</a></font>")
                   .arg(style.join(QLatin1Char(';')).toHtmlEscaped(),
                       target.toString(QUrl::FullyEncoded).toHtmlEscaped(), shown.toHtmlEscaped()));

    formatTextFont(font);
    formatTextSize(level);
    formatTextColor(textColour);
    formatMarkerColor(markerColour);
}

void RichTextEdit::onInsertMailTo(QSharedPointer<Peer> peer)
{
    if (!peer) {
        return;
    }
    const QString name = peer->getDisplayName().isEmpty() ? peer->getPeer() : peer->getDisplayName();
    insertHtmlTagLink(QStringLiteral("mailto:%1").arg(peer->getPeer()), QStringLiteral("@%1").arg(name));
}

void RichTextEdit::onTableMenu()
{
    LibUi::PopupMenu menu(this);
    connect(&menu, &LibUi::PopupWidget::aboutToHide, this, [this] { ui->tableMenu->setChecked(false); });

    auto* container = new QWidget;
    container->setObjectName(QStringLiteral("tableMenuContainer"));
    container->setMouseTracking(true);
    auto* layout = new QVBoxLayout(container);
    layout->setSpacing(16);
    layout->setContentsMargins(16, 8, 16, 8);

    auto* title = new QLabel(tr("Insert Table"), container);
    title->setObjectName(QStringLiteral("tableMenuTitle"));
    QFont font = QApplication::font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    QPalette palette = title->palette();
    palette.setColor(QPalette::All, QPalette::WindowText, ThemeManager::instance()->color(ColorName::TxtMain));
    title->setPalette(palette);
    title->setFixedHeight(24);
    title->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(title);

    auto* grid = new TableSizeSelectWidget(container);
    layout->addWidget(grid);

    connect(grid, &TableSizeSelectWidget::cellHovered, title, [title](const QPoint& cell) {
        title->setText(
            cell == QPoint(-1, -1) ? tr("Insert Table") : QStringLiteral("%1x%2").arg(cell.x()).arg(cell.y()));
    });
    connect(grid, &TableSizeSelectWidget::cellClicked, &menu, [this, &menu](const QPoint& cell) {
        if (cell.x() < 1 || cell.y() < 1) {
            return;
        }
        // Every table gets a token of its own, so that two tables never share an id.
        const QString id = ComposerHelper().uniqueId(QStringLiteral("mrln-table"));
        evaluate(QStringLiteral("insertTable(%1, %2, %3)")
                     .arg(cell.y())
                     .arg(cell.x())
                     .arg(EditWebView::toJavaScriptString(id)));
        menu.close();
    });

    auto* action = new QWidgetAction(&menu);
    action->setDefaultWidget(container);
    menu.addActionAndTakeOwnership(action);
    LibUi::ExecInTheCenter(menu, *ui->tableMenu);
}
