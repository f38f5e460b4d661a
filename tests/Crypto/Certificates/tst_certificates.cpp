/*
 * Checks certificate records, their private-key counterparts and the table model that lists them,
 * using certificates and keys made at the start of the run. initTestCase makes two subjects, one
 * with an organisation and one without, and the other tests fetch them by name, so a further
 * subject has to be made there first. The record tests turn objects into PEM text and back and
 * compare the results. The model tests each build their own CertificateModel, so no rows carry
 * over from one test to another.
 */
#include "../Support/TestCertificateFiles.h"

#include "Crypto/Certificate.h"
#include "Crypto/CertificateModel.h"

#include <QSignalSpy>

class TestCertificates : public QObject
{
    Q_OBJECT

private:
    CryptoTest::TestCertificateFiles m_files;

    // Makes a new object on each call: two calls with one name give records of the same
    // certificate that the model would still treat as different rows, since it matches by object.
    QSharedPointer<Certificate> record(const QString& name) const
    {
        auto certificate = QSharedPointer<Certificate>::create();
        certificate->setCert(m_files.certificate(name));
        return certificate;
    }

private Q_SLOTS:
    // Qt Test runs this before the other slots and skips them if it fails, so they can rely on
    // both subjects being there.
    void initTestCase()
    {
        QVERIFY(m_files.makeCertificate(QStringLiteral("alice"), QStringLiteral("/CN=Alice Example/O=Example Org")));
        // Has no O= part on purpose: the model test needs a certificate whose organisation is
        // missing.
        QVERIFY(m_files.makeCertificate(QStringLiteral("nobody"), QStringLiteral("/CN=Nobody")));
        QVERIFY(!m_files.certificate(QStringLiteral("alice")).isNull());
    }

    void certificateTextRoundTripAndEquality()
    {
        const QSslCertificate alice = m_files.certificate(QStringLiteral("alice"));
        Certificate original;
        original.setCert(alice);
        // Any id other than the copy's -1 will do; it shows below that records with different ids
        // still compare equal.
        original.setIid(7);
        QVERIFY(original.certificate().startsWith(QStringLiteral("-----BEGIN CERTIFICATE-----")));

        // The text form reads back to an equal record; the row id is not compared.
        const Certificate copy(original.certificate());
        QCOMPARE(copy.iid(), -1);
        QCOMPARE(copy.cert(), alice);
        QVERIFY(copy == original);
        // The other certificate takes the same way through the text form, so only its content can
        // make the difference.
        QVERIFY(copy != Certificate(record(QStringLiteral("nobody"))->certificate()));

        // Text without a certificate gives a null one (and an empty text form).
        Certificate garbage(QStringLiteral("not a certificate"));
        QVERIFY(garbage.cert().isNull());
        QCOMPARE(garbage.certificate(), QString());
        // One object goes from null to filled and back to null, which shows that the setter
        // replaces the old certificate even when the new text is empty.
        garbage.setCertificate(original.certificate());
        QVERIFY(!garbage.cert().isNull());
        garbage.setCertificate(QString());
        QVERIFY(garbage.cert().isNull());
    }

    // The key is written with "password" and read with "readWith"; "encrypted" is about the
    // written text, "readable" about the result of reading it.
    void privateKeyTextIsEncryptedWithThePassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("readWith");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<bool>("readable");
        QTest::newRow("no password: plain key") << QString() << QString() << false << true;
        QTest::newRow("password") << QStringLiteral("secret") << QStringLiteral("secret") << true << true;
        // Differs from the right password only in the case of its first letter.
        QTest::newRow("wrong password") << QStringLiteral("secret") << QStringLiteral("Secret") << true << false;
        QTest::newRow("no password to read an encrypted key") << QStringLiteral("secret") << QString() << true << false;
        // Pass phrases are UTF-8: the Latin-1 bytes of "päss€" would lose the euro sign.
        QTest::newRow("UTF-8 pass phrase") << QStringLiteral("päss€") << QStringLiteral("päss€") << true << true;
        // A conversion to Latin-1 that puts "?" for the euro sign would turn both phrases into the
        // same bytes, and this key would then be readable.
        QTest::newRow("a look-alike of the UTF-8 pass phrase")
            << QStringLiteral("päss€") << QStringLiteral("päss?") << true << false;
    }
    // Writes with one object and reads with another, so that nothing but the text and the row's
    // pass phrase can carry the key across.
    void privateKeyTextIsEncryptedWithThePassword()
    {
        QFETCH(QString, password);
        QFETCH(QString, readWith);
        QFETCH(bool, encrypted);
        QFETCH(bool, readable);
        const QSslKey key = m_files.key(QStringLiteral("alice"));
        QVERIFY(!key.isNull());

        PrivateCertificate own;
        own.setKey(key);
        own.setPrivateKeyPassword(password);
        const QString text = own.privateKey();
        QVERIFY(text.contains(QStringLiteral("PRIVATE KEY")));
        // The word ENCRYPTED appears in the PEM text of a protected key only, while "PRIVATE KEY"
        // stands in both kinds.
        QCOMPARE(text.contains(QStringLiteral("ENCRYPTED")), encrypted);

        PrivateCertificate read;
        // Set before the text, so that the pass phrase is already there when the key is read.
        read.setPrivateKeyPassword(readWith);
        read.setPrivateKey(text);
        // A wrong or missing pass phrase shows as a null key.
        QCOMPARE(!read.key().isNull(), readable);
        if (readable) {
            QCOMPARE(read.key(), key);
        }
    }

    void privateRecordsCompareCertificateKeyAndPassword()
    {
        PrivateCertificate a;
        a.setCert(m_files.certificate(QStringLiteral("alice")));
        a.setKey(m_files.key(QStringLiteral("alice")));
        a.setPrivateKeyPassword(QStringLiteral("one"));
        PrivateCertificate b = a;
        // The row id is left out of this comparison too.
        b.setIid(3);
        QVERIFY(a == b);
        b.setPrivateKeyPassword(QStringLiteral("two"));
        QVERIFY(a != b);
        // Takes the first password back, so that the key is the only difference left.
        b = a;
        b.setKey(m_files.key(QStringLiteral("nobody")));
        QVERIFY(a != b);
    }

    void modelShowsOwnerOrganisationExpiryAndValidity()
    {
        CertificateModel model;
        auto alice = record(QStringLiteral("alice"));
        auto nobody = record(QStringLiteral("nobody"));
        // Text without PEM gives a record with a null certificate, the model's third row.
        auto empty = QSharedPointer<Certificate>(new Certificate(QStringLiteral("no PEM here")));
        model.setItems({ alice, nobody, empty });
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 4);
        // The count stays 4 under a valid parent index as well.
        QCOMPARE(model.columnCount(model.index(0, 0)), 4);

        const auto show = [&model](int row, int column) { return model.data(model.index(row, column)); };
        QCOMPARE(show(0, 0).toString(), QStringLiteral("Alice Example"));
        QCOMPARE(show(0, 1).toString(), QStringLiteral("Example Org"));
        QCOMPARE(show(0, 2).toDateTime(), alice->cert().expiryDate());
        QCOMPARE(show(0, 3).toString(), QStringLiteral("Yes"));
        QCOMPARE(show(1, 1).toString(), QStringLiteral("Undefined organisation"));
        // A row without a certificate.
        QCOMPARE(show(2, 0).toString(), QString());
        QCOMPARE(show(2, 1).toString(), QStringLiteral("Undefined organisation"));
        QVERIFY(!show(2, 2).toDateTime().isValid());
        QCOMPARE(show(2, 3).toString(), QStringLiteral("No"));

        // The pointer role answers for every column; other roles and rows give nothing.
        QCOMPARE(model.data(model.index(1, 3), CertificateModel::CertificateRole).value<QSharedPointer<Certificate>>(),
            nobody);
        // The lookup by name finds the id only if the type is registered under exactly this
        // spelling.
        QCOMPARE(QMetaType::type("QSharedPointer<Certificate>"), qMetaTypeId<QSharedPointer<Certificate>>());
        QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
        // Rows run from 0 to 2 here, so row 3 is the first one past the end.
        QVERIFY(!model.data(model.index(3, 0)).isValid());
        QVERIFY(!model.data(QModelIndex()).isValid());
    }

    void modelHeaders_data()
    {
        QTest::addColumn<int>("section");
        // The enums travel as int and are cast back where headerData() is called.
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("owner") << 0 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant(QStringLiteral("Owner"));
        QTest::newRow("organisation") << 1 << int(Qt::Horizontal) << int(Qt::DisplayRole)
                                      << QVariant(QStringLiteral("Organisation"));
        QTest::newRow("until") << 2 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant(QStringLiteral("Until"));
        QTest::newRow("valid") << 3 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant(QStringLiteral("Valid"));
        // The columns are 0 to 3, so 4 is the first section without a title; an invalid QVariant
        // stands for "nothing" in this and the next two rows.
        QTest::newRow("section 4") << 4 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant();
        QTest::newRow("vertical") << 0 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant();
        QTest::newRow("other role") << 0 << int(Qt::Horizontal) << int(Qt::ToolTipRole) << QVariant();
    }
    void modelHeaders()
    {
        QFETCH(int, section);
        QFETCH(int, orientation);
        QFETCH(int, role);
        QFETCH(QVariant, expected);
        CertificateModel model;
        QCOMPARE(model.headerData(section, Qt::Orientation(orientation), role), expected);
    }

    void modelMatchesRowsByObject()
    {
        CertificateModel model;
        auto alice = QSharedPointer<PrivateCertificate>::create();
        alice->setCert(m_files.certificate(QStringLiteral("alice")));
        alice->setIid(1);
        auto nobody = QSharedPointer<PrivateCertificate>::create();
        nobody->setCert(m_files.certificate(QStringLiteral("nobody")));
        nobody->setIid(2);
        model.addCertificate(alice);

        // Adding a batch with an object already listed appends only the new one, in one
        // announcement of exactly that row.
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Has to come before the call that warns; the test also fails if the warning never
        // appears.
        QTest::ignoreMessage(QtWarningMsg, "Current certificate already exists!");
        model.addCertificates({ alice, nobody });
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(inserted.count(), 1);
        // The arguments of rowsInserted are parent, first and last: alice holds row 0, so the one
        // new row gives first = last = 1.
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(inserted.at(0).at(2).toInt(), 1);
        QCOMPARE(model.item(1), QSharedPointer<Certificate>(nobody));
        // An empty batch must not announce an empty range, so the count stays at 1.
        model.addCertificates({});
        QCOMPARE(inserted.count(), 1);

        // A different object with the same row id is not the listed row.
        auto twin = QSharedPointer<Certificate>::create();
        // Certificate and id both equal those of alice, which leaves the object itself as the only
        // difference.
        twin->setCert(alice->cert());
        twin->setIid(1);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.update(twin);
        model.remove(twin);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(model.rowCount(), 2);

        model.update(nobody);
        QCOMPARE(changed.count(), 1);
        // An update announces the whole row, from column 0 to column 3, and no other row.
        QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 0));
        QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(1, 3));
        model.remove(alice);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(model.items(), QVector<QSharedPointer<Certificate>> { nobody });
    }
};

// Runs with a QCoreApplication, so the test needs no display and must not use widgets.
QTEST_GUILESS_MAIN(TestCertificates)
#include "tst_certificates.moc"
