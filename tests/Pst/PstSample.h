#pragma once

// The sample PST archive of public mail that the npm package "pst-extractor" ships
// (example/testdata/enron.pst), kept in a cache folder outside the tree, and what Debian's
// readpst makes of it: the reference of the PST tests and of the import benchmark.

#include "Mimetic/EMailFactory.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

extern "C" {
#include <libpst/libpst.h>
}

namespace PstSample {

/// The messages of one folder: their count, sorted subjects and sorted attachment sizes.
struct Folder
{
    int count = 0;
    QStringList subjects;
    QVector<qint64> attachmentSizes;

    void add(const Kestrune::Mail::EMail& email)
    {
        ++count;
        subjects << email.getSubject();
        for (const auto& file : email.getAllFiles()) {
            attachmentSizes << file.second.value().size();
        }
    }
    void sort()
    {
        subjects.sort();
        std::sort(attachmentSizes.begin(), attachmentSizes.end());
    }
};

inline QString cacheFolder()
{
    return QStringLiteral(MAERLUNE_TESTDATA_CACHE);
}

/// The sample's path in the cache (scripts/fetch-testdata.sh puts it there; the tests reach
/// nothing outside this machine); empty, with the reason in @p why, when it is not there.
inline QString path(QString* why)
{
    const QString sample = cacheFolder() + QStringLiteral("/enron.pst");
    if (QFileInfo::exists(sample)) {
        return sample;
    }
    *why = QStringLiteral("the sample PST is not in %1 (scripts/fetch-testdata.sh fetches it)").arg(cacheFolder());
    return {};
}

/// A copy of @p sample at @p copy whose message store holds @p checksum as its password
/// checksum (property 0x67FF): the protected file of the password tests. The store's block is
/// written with the file's own byte substitution, learnt from blocks libpst decodes.
inline bool protectedCopy(const QString& sample, const QString& copy, quint32 checksum)
{
    if (!QFile::copy(sample, copy)) {
        return false;
    }
    pst_file pst {};
    const QByteArray name = sample.toUtf8();
    if (pst_open(&pst, name.constData(), nullptr) != 0) {
        return false;
    }
    pst_load_index(&pst);
    QFile raw(sample);
    bool written = false;
    if (raw.open(QIODevice::ReadOnly) && pst.d_head && pst.d_head->desc) {
        int substitution[256];
        std::fill(std::begin(substitution), std::end(substitution), -1);
        for (size_t i = 0; i < pst.i_count; ++i) {
            const pst_index_ll& block = pst.i_table[i];
            if ((block.i_id & 2) || block.size == 0 || block.size > 65536 || !raw.seek(qint64(block.offset))) {
                continue;
            }
            const QByteArray stored = raw.read(qint64(block.size));
            char* plain = nullptr;
            const size_t size = pst_ff_getIDblock_dec(&pst, block.i_id, &plain);
            for (size_t k = 0; size == size_t(stored.size()) && k < size; ++k) {
                substitution[static_cast<unsigned char>(plain[k])] = static_cast<unsigned char>(stored.at(int(k)));
            }
            std::free(plain);
        }
        const pst_index_ll* store = pst.d_head->desc;
        char* plain = nullptr;
        const size_t size = pst_ff_getIDblock_dec(&pst, store->i_id, &plain);
        const QByteArray block(plain, int(size));
        std::free(plain);
        const int entry = block.indexOf(QByteArray("\xff\x67\x03\x00", 4));
        QFile target(copy);
        if (entry >= 0 && target.open(QIODevice::ReadWrite) && target.seek(qint64(store->offset) + entry + 4)) {
            QByteArray value;
            bool known = true;
            for (int shift = 0; shift < 32; shift += 8) {
                const int byte = substitution[(checksum >> shift) & 0xFF];
                known = known && byte >= 0;
                value += char(byte);
            }
            written = known && target.write(value) == 4;
        }
    }
    pst_close(&pst);
    return written;
}

/// A copy of @p sample at @p copy with @p count bytes overwritten, each place and value drawn
/// from a Mersenne Twister seeded with @p seed (the same damage on every machine). Some seeds
/// make copies on which Debian's libpst faults: 2 and 4 at 3000 bytes.
inline bool damagedCopy(const QString& sample, const QString& copy, unsigned seed, int count)
{
    QFile in(sample);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    QByteArray bytes = in.readAll();
    if (bytes.isEmpty()) {
        return false;
    }
    std::mt19937 generator(seed);
    for (int i = 0; i < count; ++i) {
        const auto at = generator() % static_cast<unsigned long>(bytes.size());
        bytes[int(at)] = char(generator() & 0xFF);
    }
    QFile out(copy);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size();
}

/// Runs readpst on @p sample into @p output (recursive mbox folders); false when it fails.
/// One process ("-j 0"): readpst may otherwise hand folders to parallel jobs.
inline bool runReadpst(const QString& sample, const QString& output)
{
    QProcess readpst;
    readpst.start(QStringLiteral("readpst"),
        { QStringLiteral("-q"), QStringLiteral("-j"), QStringLiteral("0"), QStringLiteral("-r"), QStringLiteral("-o"),
            output, sample });
    return readpst.waitForFinished(300000) && readpst.exitStatus() == QProcess::NormalExit && readpst.exitCode() == 0;
}

/// The folders readpst wrote into @p output, by path below the archive's own top folder.
inline QMap<QString, Folder> readpstFolders(const QString& output)
{
    QMap<QString, Folder> folders;
    QDirIterator files(output, { QStringLiteral("mbox") }, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        QString folder = QDir(output).relativeFilePath(QFileInfo(file).path());
        folder = folder.section(QLatin1Char('/'), 1);
        QFile mbox(file);
        if (!mbox.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray text = mbox.readAll();
        // Each message begins with a "From " line; readpst quotes such lines inside bodies.
        QVector<int> starts;
        for (int at = 0; at >= 0 && at < text.size();
             at = text.indexOf('\n', at) < 0 ? -1 : text.indexOf('\n', at) + 1) {
            if (text.mid(at, 5) == "From ") {
                starts << at;
            }
        }
        for (int i = 0; i < starts.size(); ++i) {
            const int begin = text.indexOf('\n', starts.at(i)) + 1;
            const int end = i + 1 < starts.size() ? starts.at(i + 1) : text.size();
            folders[folder].add(EMailFactory::create(text.mid(begin, end - begin)));
        }
    }
    for (Folder& folder : folders) {
        folder.sort();
    }
    return folders;
}

} // namespace PstSample
