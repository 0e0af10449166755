// The tab 非对称加密 through the real window: key pairs into the two boxes
// (RSA's made on a worker), encryption and decryption both ways, and the
// verdict of verifying. The
// GM/T 0003.5 example key and signature pin what the tab reads.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QtTest>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

// Drives key generation, encryption, decryption, signing and verifying through the window's boxes,
// which hold the keys, texts and signature between steps. A click may only start a job, so
// waitForJobs must come after each click and before its result is read. Encryption errors are read
// from one label and the verdict of verifying from another.
class PublicKeyTabTest : public QObject {
    Q_OBJECT

  private slots:
    void verifiesThePublishedSignature();
    void generatedKeysEncryptAndSign();
    void rsaSegmentsWhenTicked();
};

void PublicKeyTabTest::verifiesThePublishedSignature() {
    // No algorithm is chosen here, so the test depends on the selection a new window starts with.
    WindowHarness window;
    window.setText("Memo_PublicKey", u"0409F9DF311E5421A150DD7D161E4BC5C672179FAD1833FC076BB08FF356F35020"
                                     u"CCEA490CE26775A52DC6EA718CC1AA600AED05FBF35E084A6632F6072DA9AD13");
    window.setText("Memo_SignMessage", u"message digest");
    window.setText("Edit_Signature", u"F5A03B0648D2C4630EEAC513E1BB81A15944DA3827D5B74143AC7EACEEE720B3"
                                     u"B1B6AA29DF212FD8763182BC0D421CA1BB9038FD1F7F42D4840B69C485BBC1AA");
    window.click("Button_Verify");
    QVERIFY(window.waitForJobs());
    QCOMPARE(window.control<QLabel>("Label_Verdict")->text(), QStringLiteral("验签通过: 签名与消息相符"));
    // One added full stop must turn the verdict, with key and signature left as they were.
    window.setText("Memo_SignMessage", u"message digest.");
    window.click("Button_Verify");
    QVERIFY(window.waitForJobs());
    QCOMPARE(window.control<QLabel>("Label_Verdict")->text(),
             QStringLiteral("验签失败: 签名与消息不符: 消息被改动、密钥不对, 或是其他用户 ID、哈希或填充"));
}

void PublicKeyTabTest::generatedKeysEncryptAndSign() {
    // These are indexes of the algorithm box; 1 is RSA, as the error text in the segment test
    // shows.
    for (const int algorithm : {0, 1}) {
        WindowHarness window;
        window.control<QComboBox>("Combo_PkAlgorithm")->setCurrentIndex(algorithm);
        // The window is shared by the three key formats, so each round replaces the key pair of
        // the last and must read back keys in the format it has just written.
        for (const int format : {0, 1, 2}) {
            window.control<QComboBox>("Combo_KeyTextFormat")->setCurrentIndex(format);
            window.click("Button_GenerateKeys");
            QVERIFY(window.waitForJobs());
            QVERIFY(!window.text("Memo_PrivateKey").isEmpty());
            QVERIFY(!window.text("Memo_PublicKey").isEmpty());
            window.setText("Memo_PkPlaintext", u"非对称加密 SM2/RSA");
            window.click("Button_PkEncrypt");
            QVERIFY(window.waitForJobs());
            QCOMPARE(window.control<QLabel>("Label_PkError")->text(), QString());
            // Emptying the box first proves that the text compared below came from decryption and
            // is not the input left over.
            window.setText("Memo_PkPlaintext", u"");
            window.click("Button_PkDecrypt");
            QVERIFY(window.waitForJobs());
            QCOMPARE(window.text("Memo_PkPlaintext"), QStringLiteral("非对称加密 SM2/RSA"));
            window.setText("Memo_SignMessage", u"报文");
            window.click("Button_Sign");
            QVERIFY(window.waitForJobs());
            window.click("Button_Verify");
            QVERIFY(window.waitForJobs());
            QCOMPARE(window.control<QLabel>("Label_Verdict")->text(), QStringLiteral("验签通过: 签名与消息相符"));
        }
        // The private key alone does not verify as a wrong one: another
        // pair's public key fails.
        const QString signature = window.text("Edit_Signature");
        // Replaces both keys, so the saved signature now belongs to a pair that is gone.
        window.click("Button_GenerateKeys");
        QVERIFY(window.waitForJobs());
        // Puts the old signature back, so the check holds whether or not generating keys touches
        // this box.
        window.setText("Edit_Signature", signature);
        window.click("Button_Verify");
        QVERIFY(window.waitForJobs());
        // Only the start is compared; the reason after it may differ between algorithms.
        QVERIFY(window.control<QLabel>("Label_Verdict")->text().startsWith(QStringLiteral("验签失败: ")));
    }
}

void PublicKeyTabTest::rsaSegmentsWhenTicked() {
    WindowHarness window;
    window.control<QComboBox>("Combo_PkAlgorithm")->setCurrentIndex(1);
    window.click("Button_GenerateKeys");
    QVERIFY(window.waitForJobs());
    // ASCII, so 600 characters are 600 bytes. A 2048-bit block has 256 bytes, of which PKCS#1 v1.5
    // padding takes at least 11, leaving 245; the text therefore needs at least three blocks.
    const QString plaintext(600, QLatin1Char('x'));
    window.setText("Memo_PkPlaintext", plaintext);
    window.click("Button_PkEncrypt");
    QVERIFY(window.waitForJobs());
    QCOMPARE(window.control<QLabel>("Label_PkError")->text(),
             QStringLiteral("明文为 600 字节, RSA-2048 使用 PKCS#1 v1.5 时一块最多 245 字节: 请勾选分段加密"));
    // The plaintext is still in its box, so the tick is the only difference from the refused
    // attempt.
    window.control<QCheckBox>("Check_Segment")->setChecked(true);
    window.click("Button_PkEncrypt");
    QVERIFY(window.waitForJobs());
    // A successful run must also clear the message of the failed one.
    QCOMPARE(window.control<QLabel>("Label_PkError")->text(), QString());
    window.setText("Memo_PkPlaintext", u"");
    window.click("Button_PkDecrypt");
    QVERIFY(window.waitForJobs());
    QCOMPARE(window.text("Memo_PkPlaintext"), plaintext);
}

QTEST_MAIN(PublicKeyTabTest)
#include "PublicKeyTabTest.moc"
