#pragma once

#include <QtWidgets/QWidget>
#include <memory>

class QFontIconButton;
class QFontIconLabel;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QStackedWidget;

/// The form of SimpleSearchWidget.
class Ui_SimpleSearchWidget
{
public:
    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);

    QHBoxLayout* horizontalLayout = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QFrame* framePlaceholder = nullptr;
    QHBoxLayout* horizontalLayout_1 = nullptr;
    QLabel* lblPlaceholder = nullptr;
    QFontIconButton* btnSearch = nullptr;
    QFrame* frameSearch = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QFontIconLabel* lblIcon = nullptr;
    QLineEdit* leSearch = nullptr;
    QFontIconButton* btnClear = nullptr;
};

/// A one-line header: a title with a magnifier button that turns into a search
/// field with a clear button. It only reports the typed text; the owner filters.
class SimpleSearchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit SimpleSearchWidget(QWidget* parent = nullptr);
    ~SimpleSearchWidget() override;

    /// The title shown while not searching.
    void setText(const QString& text);
    const Ui_SimpleSearchWidget& form() const { return *ui; }

Q_SIGNALS:
    void textChanged(QString str);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private Q_SLOTS:
    void onSearchEnabled();
    void onSearchDisabled();

private:
    std::unique_ptr<Ui_SimpleSearchWidget> ui;
};
