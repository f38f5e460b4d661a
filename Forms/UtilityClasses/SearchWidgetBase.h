#pragma once

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtWidgets/QWidget>

#include <functional>

namespace LibUi {
class TranslatedTexts;
}

class QFontIconButton;
class QLineEdit;
class QToolButton;
class Ui_SearchWidgetBase;

/// The search bar of the module pages: magnifier, one-line text field, a row of
/// checkable filter buttons shown only while the bar is active, and a clear
/// button. It holds no search logic: the page connects to getLineEdit()'s
/// textChanged and to the bar's signals and reads the checked filters itself.
///
/// Active means: always-active set, or highlight-on-active set and the line edit
/// focused or not empty. The state is applied (forceRedraw) on every focus
/// change in the application, on clear(), on the two flag setters and after a
/// filter click; text changes only show or hide the clear button.
///
/// Filter button ids come from one process-wide counter, so they are unique in
/// the process. GUI thread only.
///
/// Where the bar is too narrow for all its filter buttons beside a readable text
/// field, the checkable buttons that do not fit (the last ones) are taken out of the
/// row and offered in the menu of a "more filters" button at its end; a choice there
/// clicks the button as the row would.
class SearchWidgetBase : public QWidget
{
    Q_OBJECT

public:
    using ButtonId = long long;
    static constexpr ButtonId InvalidId = -1;

    explicit SearchWidgetBase(QWidget* parent = nullptr);
    ~SearchWidgetBase() override;

    void setPlaceholderText(const QString& text);
    /// The placeholder as the translation of @p source in @p context, set again at every
    /// change of the interface language (mark the source with QT_TRANSLATE_NOOP or QT_TR_NOOP).
    void setTranslatedPlaceholder(const char* context, const char* source);
    /// The text of the filter button @p id, kept translated as the placeholder is.
    void setTranslatedButtonText(ButtonId id, const char* context, const char* source);
    QLineEdit* getLineEdit() const;
    bool isSearchTextEmpty() const;
    /// Takes effect at the next text change or redraw.
    void setClearButtonAlwaysVisible(bool visible);
    QToolButton* buttonClear() const;
    void setHighlightOnActive(bool highlight);
    void setAlwaysActive(bool active);
    bool isActive() const;

    /// Creates a hidden, checkable filter button and returns its id.
    ButtonId addButton();
    /// Null, with a warning, for an unknown id.
    QFontIconButton* buttonInstance(ButtonId id) const;
    /// The button's id, or InvalidId with a warning.
    ButtonId buttonId(QFontIconButton* button) const;
    /// The process-wide counter's value, which it then increments.
    ButtonId nextButtonId() const;
    bool setIdProperty(QFontIconButton* button, ButtonId id);
    /// Calls @p function for every filter button of the bar, in no particular order.
    void processButtons(const std::function<void(QFontIconButton*)>& function) const;
    /// Applies the active state: filter buttons, clear button, "active" properties, magnifier colour.
    void forceRedraw();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

public Q_SLOTS:
    /// Empties the line edit and redraws.
    void clear();

Q_SIGNALS:
    void filterButtonClicked(SearchWidgetBase::ButtonId id);
    void focusReceived();
    void focusLost();
    void enterClicked(QString text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    void onTextChanged(QString text);
    void onFocusChanged(QWidget* old, QWidget* now);
    void onFilterButtonClicked();
    void onClearClicked();
    void onMoreFiltersClicked();

private:
    /// The filter buttons in the row's order.
    QList<QFontIconButton*> filterButtonsInOrder() const;
    /// Shows the filter buttons that fit the bar's width, the others through the menu.
    void fitFilterButtons();
    /// The least width of the text field that keeps a search readable.
    int readableFieldWidth() const;
    /// The width of the bar with a readable field, the buttons that always stay and the menu button.
    int compactWidth() const;

    Ui_SearchWidgetBase* ui;
    /// The placeholder the owner set (null while the form's own one stands).
    QString m_placeholder;
    QMap<ButtonId, QFontIconButton*> m_buttonsById;
    /// The placeholder and button texts kept translated (set again after the form's own texts).
    LibUi::TranslatedTexts* m_translatedTexts = nullptr;
    /// The kept texts of @p context (the subclass's), made at the first one.
    LibUi::TranslatedTexts* translatedTexts(const char* context);
    QSet<QFontIconButton*> m_buttons;
    /// Filter buttons taken out of the row for lack of room, in the row's order.
    QList<QFontIconButton*> m_overflow;
    QFontIconButton* m_buttonMoreFilters = nullptr;
    /// Whether the last redraw showed the filters (the bar was active then).
    bool m_filtersShown = false;
    bool m_highlightOnActive = true;
    bool m_alwaysActive = false;
    bool m_clearAlwaysVisible = false;
    QMetaObject::Connection m_focusConnection;
};
