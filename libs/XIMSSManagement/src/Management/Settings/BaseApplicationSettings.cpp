/*
 * Serves local settings from one replaceable QSettings object, with each access to it made under a
 * recursive mutex. The lock is recursive because methods that hold it call others that take it
 * again, as writing does when it first reads the stored value. Without a settings object, reads
 * give defaults or empty results and writes do nothing. The style sheet source is shared by all
 * stores and has its own mutex, taken after the store's when both are needed.
 */
#include "Settings/BaseApplicationSettings.h"

#include <LibAssertion/Assert.h>

#include <QDebug>
#include <QElapsedTimer>
#include <QMutexLocker>

namespace {

// A function-local static exists from its first use, whatever the order of static initialisation;
// callers hold styleSheetSourceMutex() while touching it.
std::function<QString()>& styleSheetSource()
{
    static std::function<QString()> source;
    return source;
}

QMutex& styleSheetSourceMutex()
{
    static QMutex mutex;
    return mutex;
}

} // namespace

BaseApplicationSettings::BaseApplicationSettings(QObject* parent)
    : QObject(parent)
{
}

BaseApplicationSettings::~BaseApplicationSettings() = default;

void BaseApplicationSettings::setStyleSheetSource(std::function<QString()> source)
{
    QMutexLocker locker(&styleSheetSourceMutex());
    styleSheetSource() = std::move(source);
}

void BaseApplicationSettings::installApplicationSettings(QSharedPointer<QSettings> settings)
{
    QMutexLocker locker(&m_mutex);
    // Shared pointers handed out by settings() keep the previous object alive; no
    // parameterChanged() is emitted for values that differ in the new one.
    m_settings = std::move(settings);
}

QVariant BaseApplicationSettings::value(const QString& key, const QVariant& defaultValue) const
{
    QMutexLocker locker(&m_mutex);
    return m_settings ? m_settings->value(key, defaultValue) : defaultValue;
}

void BaseApplicationSettings::setValue(const QString& key, const QVariant& value)
{
    {
        // Comparison and write share one lock, so no other thread using this store can change the
        // value in between. The block ends before the signal, so directly connected slots don't
        // run under the lock taken here.
        QMutexLocker locker(&m_mutex);
        if (!m_settings || this->value(key) == value)
            return;
        m_settings->setValue(key, value);
    }
    Q_EMIT parameterChanged(key);
}

bool BaseApplicationSettings::hasSettings() const
{
    // Takes no lock itself: callers already hold m_mutex.
    LIB_ASSERT(m_settings, "_settings");
    return !m_settings.isNull();
}

void BaseApplicationSettings::beginGroup(const QString& prefix)
{
    QMutexLocker locker(&m_mutex);
    if (m_settings)
        m_settings->beginGroup(prefix);
}

void BaseApplicationSettings::endGroup()
{
    QMutexLocker locker(&m_mutex);
    if (hasSettings())
        m_settings->endGroup();
}

void BaseApplicationSettings::clear()
{
    QMutexLocker locker(&m_mutex);
    if (hasSettings())
        m_settings->clear();
}

QStringList BaseApplicationSettings::childKeys() const
{
    QMutexLocker locker(&m_mutex);
    return hasSettings() ? m_settings->childKeys() : QStringList();
}

bool BaseApplicationSettings::contains(const QString& key) const
{
    QMutexLocker locker(&m_mutex);
    return m_settings && m_settings->contains(key);
}

void BaseApplicationSettings::remove(const QString& key)
{
    QMutexLocker locker(&m_mutex);
    if (m_settings)
        m_settings->remove(key);
}

void BaseApplicationSettings::sync()
{
    QMutexLocker locker(&m_mutex);
    if (m_settings)
        m_settings->sync();
}

QString BaseApplicationSettings::getCurrentQss() const
{
    QMutexLocker locker(&m_mutex);
    std::function<QString()> source;
    {
        QMutexLocker sourceLocker(&styleSheetSourceMutex());
        // The function is copied so that its own mutex is free again before it runs; a source that
        // calls setStyleSheetSource() therefore doesn't deadlock.
        source = styleSheetSource();
    }
    return source ? source() : QString();
}

QByteArray BaseApplicationSettings::getTimeZone() const
{
    const QVariant chosen = value(QStringLiteral("TimeZone"));
    return chosen.isValid() ? chosen.toByteArray() : systemTimeZoneId();
}

QByteArray BaseApplicationSettings::systemTimeZoneId()
{
    // Asking the system looks at its zone file on every call, and dates are converted per
    // message: the answer is kept and asked again at most once a second.
    constexpr qint64 RecheckMs = 1000;
    static QMutex mutex;
    static QByteArray kept;
    static QElapsedTimer sinceCheck;
    QMutexLocker locker(&mutex);
    // The timer is invalid until first started, so the first call always asks the system. With
    // calls at 0, 400 and 1000 ms, the second returns the kept identifier and the third asks
    // again.
    if (!sinceCheck.isValid() || sinceCheck.elapsed() >= RecheckMs) {
        kept = QTimeZone::systemTimeZoneId();
        sinceCheck.start();
    }
    return kept;
}

int BaseApplicationSettings::getOffsetFromLocal(const QDateTime& moment) const
{
    QMutexLocker locker(&m_mutex);
    // An invalid zone is not a final answer: it is looked up again on the next call.
    if (!m_configuredZone.isValid())
        m_configuredZone = QTimeZone(getTimeZone());
    if (!m_systemZone.isValid())
        m_systemZone = QTimeZone::systemTimeZone();
    // An unknown configured zone counts as the system zone rather than as UTC.
    const QTimeZone& configured = m_configuredZone.isValid() ? m_configuredZone : m_systemZone;
    // Both offsets are taken at the given moment, so daylight saving counts in each zone.
    // Configured UTC+3 and system UTC+1 give 10800 - 3600 = 7200 seconds.
    return configured.offsetFromUtc(moment) - m_systemZone.offsetFromUtc(moment);
}

bool BaseApplicationSettings::checkKeys(const QStringList& keys) const
{
    QMutexLocker locker(&m_mutex);
    // Without a settings object no key is present, so only an empty list passes.
    if (!m_settings)
        return keys.isEmpty();
    for (const QString& key : keys) {
        if (!m_settings->contains(key)) {
            qDebug().noquote() << "BaseApplicationSettings::checkKeys: group" << m_settings->group() << "keys"
                               << m_settings->allKeys().join(QLatin1Char(',')) << "doesn't contain" << key;
            return false;
        }
    }
    return true;
}

QSharedPointer<QSettings> BaseApplicationSettings::settings() const
{
    QMutexLocker locker(&m_mutex);
    return m_settings;
}
