// The DES and AES tabs through the real window's buttons.
#include <QtTest>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

class CipherTabsTest : public QObject {
    Q_OBJECT

  private slots:
    void desRoundTripsMultiLineChineseUnderATypedKey();
    void aesRoundTripTurnsTheLineBreakIntoLf();
    void aesDecryptionOfPartialBlockShowsTheErrorAndKeepsTheBox();
    void aesDecryptionNamesTheTrailingLineBreakPiece();
};

void CipherTabsTest::desRoundTripsMultiLineChineseUnderATypedKey() {
    const std::u16string plain = u"第一行：中文\r\n第二行 second\r\n\r\n第四行";
    WindowHarness window;
    window.setText("Edit_DES", u"密钥 key");
    window.setText("Memo_E_DES", plain);
    window.click("Button3");
    // OpenSSL's DES-ECB of the GBK bytes, zero-filled to whole blocks, under
    // the folded GBK key bytes of "密钥 key" (79C3DCD4BF206B65 as hex):
    //   openssl enc -des-ecb -nopad -K 79C3DCD4BF206B65 -provider legacy -provider default
    QCOMPARE(window.text("Memo_D_DES"),
             QStringLiteral("0D35A738371AEF4A3A18F998786E901A7D68FE4348FC5B791A3CF72BC743DA46"
                            "89B8C94088B4FF95"));

    window.setText("Memo_E_DES", u"");
    window.click("Button4");
    QCOMPARE(window.u16Text("Memo_E_DES"), plain);
    QVERIFY(window.dialogs.errors.isEmpty());
}

void CipherTabsTest::aesRoundTripTurnsTheLineBreakIntoLf() {
    WindowHarness window;
    window.setText("Memo1_AES", u"第一行\r\n第二行");
    window.click("Button27");
    // What was encrypted is the text with a single LF between the lines: OpenSSL's
    // AES-128-ECB of the GBK bytes of "第一行\n第二行", zero-filled to 16, under
    // "906718" zero-filled to 16 bytes:
    //   openssl enc -aes-128-ecb -nopad -K 39303637313800000000000000000000
    QCOMPARE(window.text("Memo2_AES"), QStringLiteral("298C42BE8BF3AD44E319B59A836FAF47"));

    window.setText("Memo1_AES", u"");
    window.click("Button28");
    // Two lines again, and the zero fill of the last block does not show.
    QCOMPARE(window.control<QPlainTextEdit>("Memo1_AES")->blockCount(), 2);
    QCOMPARE(window.text("Memo1_AES"), QStringLiteral("第一行\r\n第二行"));
    QVERIFY(window.dialogs.errors.isEmpty());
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
