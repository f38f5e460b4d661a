#pragma once

// Test data of the downloader tests: random bodies and their checksums.

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>

namespace DownloadTest {

inline QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray data(size, Qt::Uninitialized);
    generator.fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    return data;
}

inline QByteArray sha256(const QByteArray& data)
{
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
}

} // namespace DownloadTest
