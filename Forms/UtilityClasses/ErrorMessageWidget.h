#pragma once

#include <QtCore/QVector>
#include <QtWidgets/QWidget>
#include <memory>

class QFontIconLabel;
class QHBoxLayout;
class QLabel;
class TransactionErrorInfo;

/// The form of ErrorMessageWidget.
class Ui_ErrorMessageWidget
{
public:
    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);

    QHBoxLayout* horizontalLayout = nullptr;
    QFontIconLabel* labelErrorIcon = nullptr;
    QLabel* labelErrorMessage = nullptr;
};

/// An inline error strip: a warning glyph and a word-wrapped plain text, filled
/// with one or several server errors (their texts translated through the
/// server's "ErrorCodes" strings). Forms name it "errorWidget" for its colours.
class ErrorMessageWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ErrorMessageWidget(QWidget* parent = nullptr);
    ~ErrorMessageWidget() override;

    void setErrorText(const QString& text);
    void setErrorText(const TransactionErrorInfo& error);
    /// One line per error, in order; an empty list empties the text.
    void setErrorText(const QVector<TransactionErrorInfo>& errors);
    QString errorText() const;
    const Ui_ErrorMessageWidget& form() const { return *ui; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui_ErrorMessageWidget> ui;
};
