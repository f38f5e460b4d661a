#pragma once

#include <QtCore/QSharedPointer>
#include <QtWidgets/QWidget>

class PatternValidator;
class QLabel;
class QLineEdit;

/// The edit mode of a trusted-address line: the pattern field and its error line. Return or
/// Enter submits a valid pattern (trimmed, in lower case); an invalid or known one shows its
/// error and stays. Escape cancels.
class TrustedAddressesLineEditWidget : public QWidget
{
    Q_OBJECT

public:
    explicit TrustedAddressesLineEditWidget(QWidget* parent = nullptr);

    void setPatternValidator(QSharedPointer<const PatternValidator> validator);
    QString pattern() const;
    void setPattern(const QString& pattern);
    void setEditFocus();
    void setError(const QString& text);
    void clearError();

    QLineEdit* lineEdit() const { return m_edit; }
    QLabel* errorLabel() const { return m_error; }

Q_SIGNALS:
    void submit(const QString& pattern);
    void cancelEdit();

public Q_SLOTS:
    void onReturnPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool handleKey(QEvent& event);
    void retranslateUi();
    void polishField();

    QSharedPointer<const PatternValidator> m_validator;
    QLineEdit* m_edit = nullptr;
    QLabel* m_error = nullptr;
};
