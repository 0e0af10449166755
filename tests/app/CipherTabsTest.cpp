// The DES and AES tabs through the real window's buttons.
#include <QtTest>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

class CipherTabsTest : public QObject {
    Q_OBJECT

  private slots:
    void roundTripThroughTheButtons_data();
    void roundTripThroughTheButtons();
    void desDecryptionOfAWrongTextEmptiesTheBoxQuietly();
    void aesDecryptionOfPartialBlockShowsTheErrorAndKeepsTheBox();
    void aesDecryptionNamesTheTrailingLineBreakPiece();
};

// Each cipher text is OpenSSL's ECB encryption of the text's GBK bytes,
// zero-filled to whole blocks. DES takes the folded GBK bytes of its key
// (byte i added into byte (i + 1) mod 8): "密钥 key" is 79C3DCD4BF206B65, the
// default "58026" is 0035383032360000:
//   openssl enc -des-ecb -nopad -K 79C3DCD4BF206B65 -provider legacy -provider default
// AES-128 takes its key zero-filled to 16 bytes, the default "906718" here:
//   openssl enc -aes-128-ecb -nopad -K 39303637313800000000000000000000
void CipherTabsTest::roundTripThroughTheButtons_data() {
    QTest::addColumn<QByteArray>("encrypt");
    QTest::addColumn<QByteArray>("decrypt");
    QTest::addColumn<QByteArray>("plainBox");
    QTest::addColumn<QByteArray>("cipherBox");
    QTest::addColumn<QString>("typedKey");  // into Edit_DES; none: the default key
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("cipher");
    QTest::addColumn<QString>("decrypted");

    const auto des = [](const char* name) {
        return &(QTest::newRow(name) << QByteArray("Button3") << QByteArray("Button4")
                                     << QByteArray("Memo_E_DES") << QByteArray("Memo_D_DES"));
    };
    const auto aes = [](const char* name) {
        return &(QTest::newRow(name)
                 << QByteArray("Button27") << QByteArray("Button28") << QByteArray("Memo1_AES")
                 << QByteArray("Memo2_AES") << QString());
    };
    const QString lines = QStringLiteral("第一行：中文\r\n第二行 second\r\n\r\n第四行");
    *des("DES, typed key, several lines")
        << QStringLiteral("密钥 key") << lines
        << QStringLiteral(
               "0D35A738371AEF4A3A18F998786E901A7D68FE4348FC5B791A3CF72BC743DA46"
               "89B8C94088B4FF95")
        << lines;
    const QString trailingSpace = QStringLiteral("中文 text\r\n第二行 with trailing space ");
    *des("DES, default key, trailing space")
        << QString() << trailingSpace
        << QStringLiteral(
               "5EEE9183BCE33BBB133AE8E10AB6BA50D0D8BE448725476E792E448BEAC0EFFF"
               "118F1B01BC4A3ADE")
        << trailingSpace;
    // What AES encrypts is the text with a single LF between the lines; the
    // box shows two lines again.
    *aes("AES, line break as LF") << QStringLiteral("第一行\r\n第二行")
                                  << QStringLiteral("298C42BE8BF3AD44E319B59A836FAF47")
                                  << QStringLiteral("第一行\r\n第二行");
    // The zero fill decrypts to U+0000: the box keeps what comes before it.
    *aes("AES, zero fill not shown")
        << QStringLiteral("abc") << QStringLiteral("E29A930A6AD6B813FE9280B0BAC971A2")
        << QStringLiteral("abc");
}

void CipherTabsTest::roundTripThroughTheButtons() {
    QFETCH(QByteArray, encrypt);
    QFETCH(QByteArray, decrypt);
    QFETCH(QByteArray, plainBox);
    QFETCH(QByteArray, cipherBox);
    QFETCH(QString, typedKey);
    QFETCH(QString, plain);
    QFETCH(QString, cipher);
    QFETCH(QString, decrypted);
    WindowHarness window;
    if (!typedKey.isNull()) window.setText("Edit_DES", typedKey);
    window.setText(plainBox.constData(), plain);
    window.setText(cipherBox.constData(), u"old");
    window.click(encrypt.constData());
    QCOMPARE(window.text(cipherBox.constData()), cipher);

    window.setText(plainBox.constData(), u"something else");
    window.click(decrypt.constData());
    QCOMPARE(window.text(plainBox.constData()), decrypted);
    QCOMPARE(window.control<QPlainTextEdit>(plainBox.constData())->blockCount(),
             int(decrypted.count(QStringLiteral("\r\n"))) + 1);
    QVERIFY(window.dialogs.errors.isEmpty());
}

// A cipher text DES cannot decrypt (here one with a line break after it)
// empties the box, without a message.
void CipherTabsTest::desDecryptionOfAWrongTextEmptiesTheBoxQuietly() {
    WindowHarness window;
    window.setText("Memo_E_DES", u"abc");
    window.click("Button3");
    window.setText("Memo_D_DES", window.text("Memo_D_DES") + QStringLiteral("\r\n"));
    window.click("Button4");
    QCOMPARE(window.text("Memo_E_DES"), QString());
    QVERIFY(window.dialogs.errors.isEmpty());
    QVERIFY(window.dialogs.messages.isEmpty());
}

void CipherTabsTest::aesDecryptionOfPartialBlockShowsTheErrorAndKeepsTheBox() {
    WindowHarness window;
    window.setText("Memo1_AES", u"keep me");
    window.setText("Memo2_AES", QString(30, QLatin1Char('A')));
    window.click("Button28");
    QCOMPARE(window.dialogs.errors,
             QStringList{QStringLiteral("Invalid buffer size for decryption.")});
    QCOMPARE(window.text("Memo1_AES"), QStringLiteral("keep me"));

    // The window stays usable: the next click works.
    window.click("Button27");
    QCOMPARE(window.text("Memo2_AES").size(), 32);
}

void CipherTabsTest::aesDecryptionNamesTheTrailingLineBreakPiece() {
    WindowHarness window;
    window.setText("Memo1_AES", u"plain");
    window.click("Button27");
    window.setText("Memo2_AES", window.text("Memo2_AES") + QStringLiteral("\r\n"));
    window.setText("Memo1_AES", u"keep me");
    window.click("Button28");
    QCOMPARE(window.dialogs.errors,
             QStringList{QStringLiteral("'0x\r\n' is not a valid integer value.")});
    QCOMPARE(window.text("Memo1_AES"), QStringLiteral("keep me"));
}

QTEST_MAIN(CipherTabsTest)
#include "CipherTabsTest.moc"
