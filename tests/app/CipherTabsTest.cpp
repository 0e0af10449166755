// The DES and AES tabs through the real window's buttons.
#include <QtTest>

#include "ciphers/AesTextOperations.h"
#include "ciphers/Unit_DESCrypt.h"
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
    QCOMPARE(window.u16Text("Memo_D_DES"), marvessa::DesEncryptText(plain, u"密钥 key"));

    window.setText("Memo_E_DES", u"");
    window.click("Button4");
    QCOMPARE(window.u16Text("Memo_E_DES"), plain);
    QVERIFY(window.dialogs.errors.isEmpty());
}

void CipherTabsTest::aesRoundTripTurnsTheLineBreakIntoLf() {
    using marvessa::LineBreakStyle;
    WindowHarness window;
    window.setText("Memo1_AES", u"第一行\r\n第二行");
    window.click("Button27");
    // What was encrypted is the text with a single LF between the lines.
    QCOMPARE(
        window.u16Text("Memo2_AES"),
        marvessa::AesEncryptTextToHex(u"第一行\n第二行", u"906718", marvessa::AesKeySize::Key128,
                                      false, LineBreakStyle::Lf, false, LineBreakStyle::CrLf));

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
