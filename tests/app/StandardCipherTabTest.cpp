// The tab 标准加密 through the real window: presets, the buttons and the
// error line.
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

// Works the cipher tab as a user would: a preset or cipher is chosen, key material and text are
// filled in, and a button is clicked. Results are read from the two memos, while problems and the
// list of matching paddings appear in one label on the tab. Each test has its own window, so a
// preset chosen in one does not affect the next.
class StandardCipherTabTest : public QObject {
    Q_OBJECT

  private slots:
    void javaPresetEncryptsAndDecrypts();
    void errorLineNamesTheWrongKeyLength();
    void cryptoJsPassphraseDecrypts();
};

namespace {

QString Memo(WindowHarness& window, const char* name) {
    return window.control<QPlainTextEdit>(name)->toPlainText();
}

}  // namespace

void StandardCipherTabTest::javaPresetEncryptsAndDecrypts() {
    WindowHarness window;
    window.control<QComboBox>("Combo_Preset")->setCurrentIndex(1);  // Java AES/CBC/PKCS5Padding
    // The preset alone must have switched the cipher box; the test never sets it.
    QCOMPARE(window.control<QComboBox>("Combo_Cipher")->currentText(), QStringLiteral("aes-128-cbc"));
    window.setText("Edit_Key", u"1234567890123456");
    window.setText("Edit_Iv", u"abcdefghijklmnop");
    QCOMPARE(window.control<QLabel>("Label_KeyBytes")->text(), QStringLiteral("16 字节 / 需要 16"));
    // Five characters of three UTF-8 bytes make 15, so PKCS padding adds a single 01 byte and the
    // result is one 16-byte block, 24 characters in Base64.
    window.setText("Memo_Plaintext", u"你好，世界");
    QTest::mouseClick(window.control<QPushButton>("Button_Encrypt"), Qt::LeftButton);
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QStringLiteral("0f+KkdmjDjwmYpoDvA5prA=="));
    // Emptied so that the text compared below can only come from the decryption.
    window.setText("Memo_Plaintext", u"");
    QTest::mouseClick(window.control<QPushButton>("Button_Decrypt"), Qt::LeftButton);
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("你好，世界"));
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
    // The last block ends in 01, which three more paddings accept.
    QTest::mouseClick(window.control<QPushButton>("Button_ListPaddings"), Qt::LeftButton);
    // The paddings are reported in the label that was empty after the decryption, and the
    // plaintext memo must stay as it was.
    QCOMPARE(window.control<QLabel>("Label_Error")->text(),
             QStringLiteral("最后一块符合的填充: pkcs7 zero x923 iso10126 none"));
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("你好，世界"));
}

void StandardCipherTabTest::errorLineNamesTheWrongKeyLength() {
    WindowHarness window;
    window.control<QComboBox>("Combo_Cipher")->setCurrentText(QStringLiteral("aes-128-ecb"));
    window.setText("Edit_Key", u"12345");
    window.setText("Memo_Plaintext", u"x");
    // A marker: it must survive, which shows that a failed encryption does not touch the output
    // memo.
    window.setText("Memo_Ciphertext", u"unchanged");
    QTest::mouseClick(window.control<QPushButton>("Button_Encrypt"), Qt::LeftButton);
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QStringLiteral("key is 5 bytes; aes-128 needs 16"));
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QStringLiteral("unchanged"));
    // A wrong key length is reported on the tab only, not in an error dialog.
    QVERIFY(window.dialogs.errors.isEmpty());
}

void StandardCipherTabTest::cryptoJsPassphraseDecrypts() {
    WindowHarness window;
    window.control<QComboBox>("Combo_Preset")->setCurrentIndex(3);  // CryptoJS passphrase
    // No key or IV is entered here. In the CryptoJS passphrase scheme both are derived from the
    // passphrase and the salt carried in the ciphertext.
    window.setText("Edit_Passphrase", u"password");
    window.setText("Memo_Ciphertext", u"U2FsdGVkX18BAgMEBQYHCPZOQ0/LpJz1tJq6cTQz97k=");
    QTest::mouseClick(window.control<QPushButton>("Button_Decrypt"), Qt::LeftButton);
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("你好, world"));
}

QTEST_MAIN(StandardCipherTabTest)
#include "StandardCipherTabTest.moc"
