#pragma once

#include <QObject>
#include <QString>
#include <QVersionNumber>

class QNetworkAccessManager;
class QNetworkReply;

/// Downloads the change log of the update server for the user's locale (falling
/// back to English, then to the file without language) and cuts it down to the
/// entries of the running version and newer ones. Ends each download() with one
/// result(), unless a request is cancelled or times out.
class Changelog : public QObject
{
    Q_OBJECT

public:
    enum OperationType { CurrentLocale = 1, EnglishLocale = 2, NoLocale = 3 };
    Q_ENUM(OperationType)

    explicit Changelog(QObject* parent = nullptr);
    ~Changelog() override;

    void startDownload(OperationType type, const QString& locale);
    /// Everything before the first heading of a version older than @p version.
    QString changeLogForVersion(const QString& changeLog, const QVersionNumber& version) const;
    OperationType fromQNetworkReply(QNetworkReply* reply) const;
    /// The text of "Updater/<key>" in "settings.ini" beside the program.
    QString settingsValue(const QString& key) const;
    /// The update server without one trailing "/".
    QString serverUrl() const;

public Q_SLOTS:
    void download();
    void cancel();
    bool isCanceled() const;
    void setCancel(bool cancel);
    void onNetworkReplyFinished(QNetworkReply* reply);

Q_SIGNALS:
    void result(const QString& changelog);

private:
    bool m_canceled = false;
    QNetworkAccessManager* m_network;
};

Q_DECLARE_METATYPE(Changelog::OperationType)
