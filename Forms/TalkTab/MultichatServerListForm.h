#pragma once

// The pop-up of the talk page's "Channels" button: the account's conference servers with the
// rooms found on each; a server is added (and its rooms discovered) or removed, a room joined
// under the display name of the join row.

#include <QPointer>
#include <QWidget>

#include <functional>

class AppButton;
class QFontIconLabel;
class QFrame;
class QLineEdit;
class QModelIndex;
class QTreeView;
class TalkWidget;

class MultichatServerListForm : public QWidget
{
    Q_OBJECT

public:
    explicit MultichatServerListForm(QWidget* parent = nullptr);

    void setTalkWidget(TalkWidget* page) { m_page = page; }

    /// How errors are shown (title, rich text); a test may catch them.
    using ErrorFunction = std::function<void(QWidget*, const QString& title, const QString& text)>;
    void setErrorFunction(ErrorFunction show) { m_error = std::move(show); }

    QFrame* connectionFrame() const { return m_connection; }
    QFrame* serverFrame() const { return m_serverFrame; }
    QLineEdit* nicknameEdit() const { return m_nickname; }
    QLineEdit* serverEdit() const { return m_server; }
    QTreeView* tree() const { return m_tree; }
    AppButton* joinButton() const { return m_join; }
    AppButton* createButton() const { return m_create; }
    AppButton* deleteButton() const { return m_delete; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private Q_SLOTS:
    void onCurrentRowChanged(const QModelIndex& current, const QModelIndex& previous);
    void onMultichatJoin();
    void onMultichatCreate();
    void onMultichatDelete();

private:
    QString roomAddress(const QModelIndex& index) const;
    void showError(const QString& title, const QString& text);

    QPointer<TalkWidget> m_page;
    QFrame* m_connection = nullptr;
    QFrame* m_serverFrame = nullptr;
    QLineEdit* m_nickname = nullptr;
    QLineEdit* m_server = nullptr;
    AppButton* m_join = nullptr;
    AppButton* m_create = nullptr;
    AppButton* m_delete = nullptr;
    QTreeView* m_tree = nullptr;
    ErrorFunction m_error;
};
