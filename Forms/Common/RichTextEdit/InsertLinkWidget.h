#pragma once

#include <QtWidgets/QWidget>

class MainButton;
class PrimaryButton;
class QGridLayout;
class QLineEdit;
class QVBoxLayout;

/// The widgets of the link insertion form.
struct Ui_InsertLinkWidget
{
    QGridLayout* gridLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QLineEdit* lineEditLink = nullptr;
    QLineEdit* lineEditDisplayText = nullptr;
    PrimaryButton* toolButtonInsert = nullptr;
    MainButton* toolButtonCancel = nullptr;

    void setupUi(QWidget* widget);
    void retranslateUi(QWidget* widget);
};

/// The composer's small form for a link and the text that shows it. It emits accepted()
/// for a link that may be inserted and inserts nothing itself; the editor builds the
/// link, best with linkHtml(), which escapes both values. Links that would run script
/// or open local content ("javascript:", "vbscript:", "data:", "file:") are refused.
class InsertLinkWidget : public QWidget
{
    Q_OBJECT

public:
    explicit InsertLinkWidget(QWidget* parent = nullptr);
    ~InsertLinkWidget() override;

    /// The link as typed, without leading and trailing white space.
    QString link() const;
    /// The text to show, as typed.
    QString displayText() const;
    void setDisplayText(const QString& text);
    const Ui_InsertLinkWidget& form() const { return *ui; }

    /// Whether @p link may become a link of a message.
    static bool isAllowedLink(const QString& link);
    /// An anchor to @p link showing @p text (the link itself when the text is empty),
    /// both escaped; empty for a refused link.
    static QString linkHtml(const QString& link, const QString& text);

Q_SIGNALS:
    void accepted();

public Q_SLOTS:
    void acceptLink();
    void onLinkTextChanged(const QString& text);
    void onLineEditDisplayTextReturnPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Ui_InsertLinkWidget* ui = nullptr;
    bool m_transparency = false;
};
