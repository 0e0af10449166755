// The tab 标准加密 through the real window: presets, the buttons and the
// error line.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

class StandardCipherTabTest : public QObject {
    Q_OBJECT

  private slots:
    void javaPresetEncryptsAndDecrypts();
    void errorLineNamesTheWrongKeyLength();
    void cryptoJsPassphraseDecrypts();
    void paddingComesBackAfterAStreamMode();
    void aWrongHexKeyMovesNoRowAndIsShownInFull();
    void aPresetClearsTheOldError();
    void customDropsThePresetsPassphrase();
    void mistypedHexIsNotReadAsBase64_data();
    void mistypedHexIsNotReadAsBase64();
};

namespace {

QString Memo(WindowHarness& window, const char* name) {
    return window.control<QPlainTextEdit>(name)->toPlainText();
}

}  // namespace

void StandardCipherTabTest::javaPresetEncryptsAndDecrypts() {
    WindowHarness window;
    window.control<QComboBox>("Combo_Preset")->setCurrentIndex(1);  // Java AES/CBC/PKCS5Padding
    QCOMPARE(window.control<QComboBox>("Combo_Cipher")->currentText(), QStringLiteral("aes-128-cbc"));
    window.setText("Edit_Key", u"1234567890123456");
    window.setText("Edit_Iv", u"abcdefghijklmnop");
    QCOMPARE(window.control<QLabel>("Label_KeyBytes")->text(), QStringLiteral("16 字节 / 需要 16"));
    window.setText("Memo_Plaintext", u"你好，世界");
    QTest::mouseClick(window.control<QPushButton>("Button_Encrypt"), Qt::LeftButton);
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QStringLiteral("0f+KkdmjDjwmYpoDvA5prA=="));
    window.setText("Memo_Plaintext", u"");
    QTest::mouseClick(window.control<QPushButton>("Button_Decrypt"), Qt::LeftButton);
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("你好，世界"));
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
    // The last block ends in 01, which three more paddings accept.
    QTest::mouseClick(window.control<QPushButton>("Button_ListPaddings"), Qt::LeftButton);
    QCOMPARE(window.control<QLabel>("Label_Error")->text(),
             QStringLiteral("最后一块符合的填充: pkcs7 zero x923 iso10126 none"));
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("你好，世界"));
}

void StandardCipherTabTest::errorLineNamesTheWrongKeyLength() {
    WindowHarness window;
    window.control<QComboBox>("Combo_Cipher")->setCurrentText(QStringLiteral("aes-128-ecb"));
    window.setText("Edit_Key", u"12345");
    window.setText("Memo_Plaintext", u"x");
    window.setText("Memo_Ciphertext", u"unchanged");
    QTest::mouseClick(window.control<QPushButton>("Button_Encrypt"), Qt::LeftButton);
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QStringLiteral("密钥为 5 字节, aes-128 需要 16 字节"));
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QStringLiteral("unchanged"));
    QVERIFY(window.dialogs.errors.isEmpty());
}

void StandardCipherTabTest::cryptoJsPassphraseDecrypts() {
    WindowHarness window;
    window.control<QComboBox>("Combo_Preset")->setCurrentIndex(3);  // CryptoJS passphrase
    window.setText("Edit_Passphrase", u"password");
    window.setText("Memo_Ciphertext", u"U2FsdGVkX18BAgMEBQYHCPZOQ0/LpJz1tJq6cTQz97k=");
    QTest::mouseClick(window.control<QPushButton>("Button_Decrypt"), Qt::LeftButton);
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("你好, world"));
}

// GCM takes no padding and shows "none"; back on CBC the padding is the
// user's again, and encrypting works.
void StandardCipherTabTest::paddingComesBackAfterAStreamMode() {
    WindowHarness window;
    auto* cipher = window.control<QComboBox>("Combo_Cipher");
    auto* padding = window.control<QComboBox>("Combo_Padding");
    QCOMPARE(padding->currentText(), QStringLiteral("pkcs7"));
    cipher->setCurrentText(QStringLiteral("aes-128-gcm"));
    QCOMPARE(padding->currentText(), QStringLiteral("none"));
    QVERIFY(!padding->isEnabled());
    cipher->setCurrentText(QStringLiteral("aes-128-cbc"));
    QVERIFY(padding->isEnabled());
    QCOMPARE(padding->currentText(), QStringLiteral("pkcs7"));
    window.setText("Edit_Key", u"1234567890123456");
    window.setText("Edit_Iv", u"abcdefghijklmnop");
    window.setText("Memo_Plaintext", u"你好，世界");
    window.click("Button_Encrypt");
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QStringLiteral("0f+KkdmjDjwmYpoDvA5prA=="));
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
}

// Typing a hex key digit by digit: the rows keep their places, the count
// says the field is wrong, and the message line has the whole reason.
void StandardCipherTabTest::aWrongHexKeyMovesNoRowAndIsShownInFull() {
    WindowHarness window;
    window.showPageOf(window.control<QWidget>("Edit_Key"));
    window.control<QComboBox>("Combo_KeyFormat")->setCurrentText(QStringLiteral("hex"));
    QCoreApplication::processEvents();
    const QRect key = window.control<QWidget>("Edit_Key")->geometry();
    const QRect format = window.control<QWidget>("Combo_KeyFormat")->geometry();
    const QRect iv = window.control<QWidget>("Edit_Iv")->geometry();
    for (const char16_t* typed : {u"0", u"01", u"012", u"0123456789abcdef0"}) {
        window.setText("Edit_Key", typed);
        QCoreApplication::processEvents();
        QCOMPARE(window.control<QWidget>("Edit_Key")->geometry(), key);
        QCOMPARE(window.control<QWidget>("Combo_KeyFormat")->geometry(), format);
        QCOMPARE(window.control<QWidget>("Edit_Iv")->geometry(), iv);
    }
    auto* error = window.control<QLabel>("Label_Error");
    QCOMPARE(error->text(), QStringLiteral("密钥的 hex 位数为奇数"));
    // All of it fits: the line wraps in the room the layout gives it.
    QVERIFY(error->wordWrap());
    QVERIFY(error->heightForWidth(error->width()) <= error->height());
    QCOMPARE(window.control<QLabel>("Label_KeyBytes")->toolTip(), error->text());
    window.setText("Edit_Key", u"0123456789abcdef");
    QCOMPARE(error->text(), QString());
    QCOMPARE(window.control<QLabel>("Label_KeyBytes")->text(), QStringLiteral("8 字节 / 需要 16"));
}

void StandardCipherTabTest::aPresetClearsTheOldError() {
    WindowHarness window;
    window.setText("Edit_Key", u"12345");
    window.setText("Memo_Plaintext", u"x");
    window.click("Button_Encrypt");
    QVERIFY(!window.control<QLabel>("Label_Error")->text().isEmpty());
    window.control<QComboBox>("Combo_Preset")->setCurrentIndex(2);  // Java AES/ECB
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
}

// The passphrase typed for the CryptoJS preset would turn every later
// encryption into a passphrase one.
void StandardCipherTabTest::customDropsThePresetsPassphrase() {
    WindowHarness window;
    auto* preset = window.control<QComboBox>("Combo_Preset");
    preset->setCurrentIndex(4);  // openssl -pbkdf2
    window.setText("Edit_Passphrase", u"password");
    preset->setCurrentIndex(0);  // 自定义
    QCOMPARE(window.text("Edit_Passphrase"), QString());
    QVERIFY(!window.control<QCheckBox>("Check_Pbkdf2")->isChecked());
    QCOMPARE(window.control<QComboBox>("Combo_Cipher")->currentText(), QStringLiteral("aes-256-cbc"));
    window.control<QComboBox>("Combo_Cipher")->setCurrentText(QStringLiteral("aes-128-cbc"));
    window.setText("Edit_Key", u"1234567890123456");
    window.setText("Edit_Iv", u"abcdefghijklmnop");
    window.setText("Memo_Plaintext", u"你好，世界");
    window.click("Button_Encrypt");
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QStringLiteral("0f+KkdmjDjwmYpoDvA5prA=="));
}

// The Java CBC ciphertext of "你好，世界" as hex, with one digit mistyped: as
// Base64 it would be 23 bytes of nonsense.
void StandardCipherTabTest::mistypedHexIsNotReadAsBase64_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("ciphertext");
    QTest::addColumn<QString>("error");
    QTest::newRow("typo, Base64 chosen") << "Base64" << "d1ff8a91d9a30e3c26629a03bc0e69aL"
                                         << "密文不是有效的 hex: 第 32 个字符是 'L'";
    QTest::newRow("hex chosen, Base64 given") << "hex" << "0f+KkdmjDjwmYpoDvA5prA=="
                                              << "密文不是有效的 hex: 第 3 个字符是 '+'";
    QTest::newRow("odd hex, HEX chosen") << "HEX" << "D1FF8A91D9A30E3C26629A03BC0E69A"
                                         << "密文不是有效的 hex: 位数为奇数";
}

void StandardCipherTabTest::mistypedHexIsNotReadAsBase64() {
    QFETCH(QString, format);
    QFETCH(QString, ciphertext);
    QFETCH(QString, error);
    WindowHarness window;
    window.control<QComboBox>("Combo_Preset")->setCurrentIndex(1);  // Java AES/CBC
    window.control<QComboBox>("Combo_Output")->setCurrentText(format);
    window.setText("Edit_Key", u"1234567890123456");
    window.setText("Edit_Iv", u"abcdefghijklmnop");
    window.setText("Memo_Ciphertext", ciphertext);
    window.setText("Memo_Plaintext", u"unchanged");
    window.click("Button_Decrypt");
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), error);
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("unchanged"));
    // The same hex without the typo decrypts.
    window.control<QComboBox>("Combo_Output")->setCurrentText(QStringLiteral("Base64"));
    window.setText("Memo_Ciphertext", u"d1ff8a91d9a30e3c26629a03bc0e69ac");
    window.click("Button_Decrypt");
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
}

QTEST_MAIN(StandardCipherTabTest)
#include "StandardCipherTabTest.moc"
