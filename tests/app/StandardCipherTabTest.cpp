// The tab 标准加密 through the real window: presets, the buttons and the
// error line.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

// Drives the encryption tab as a user would: each test builds its own WindowHarness, fills
// controls found by object name, clicks a button and compares the memos and labels with known
// results. No window state passes from one test to the next, so a test sets up what it needs
// before the click. Expected ciphertexts are pinned constants or come from running the openssl
// command. Failures are looked for in Label_Error, and memos or files are checked to be untouched
// after them. File operations run as jobs, so those tests call waitForJobs() before they look at
// the result.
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
    // Qt Test pairs this with the slot of the same name without _data: it runs first to fill the
    // table, and the test then runs once for each row.
    void mistypedHexIsNotReadAsBase64_data();
    void mistypedHexIsNotReadAsBase64();
    void derivationOptionsMatchOpensslEnc();
    void textAadShortTagAndHexPlaintext();
    void fileEncryptsToAFileOpensslReads();
    void aChangedFileDecryptsToNoFile();
};

namespace {

// PyCryptodome's AES-128-GCM of 00ff10e4b8ad under "0123456789abcdef" and
// "nonce-twelve", additional data "header", a 12-byte tag.
constexpr const char* kTextAadCiphertext = "1cf240d7cb3be00313bafbc62dd85def041b";

// Reads the text as the user sees it, so tests compare the encoded form (Base64 or hex) and not
// raw bytes.
QString Memo(WindowHarness& window, const char* name) {
    return window.control<QPlainTextEdit>(name)->toPlainText();
}

}  // namespace

// The five characters take 3 bytes each in UTF-8, 15 in all, so PKCS#7 adds a single byte 01 and
// the result is one 16-byte block, 24 characters in Base64. The paddings listed at the end depend
// on that length.
void StandardCipherTabTest::javaPresetEncryptsAndDecrypts() {
    WindowHarness window;
    // Presets are chosen by their place in the combo box, so inserting or reordering entries there
    // changes what this test runs.
    window.control<QComboBox>("Combo_Preset")->setCurrentIndex(1);  // Java AES/CBC/PKCS5Padding
    QCOMPARE(window.control<QComboBox>("Combo_Cipher")->currentText(), QStringLiteral("aes-128-cbc"));
    window.setText("Edit_Key", u"1234567890123456");
    window.setText("Edit_Iv", u"abcdefghijklmnop");
    QCOMPARE(window.control<QLabel>("Label_KeyBytes")->text(), QStringLiteral("16 字节 / 需要 16"));
    window.setText("Memo_Plaintext", u"你好，世界");
    QTest::mouseClick(window.control<QPushButton>("Button_Encrypt"), Qt::LeftButton);
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QStringLiteral("0f+KkdmjDjwmYpoDvA5prA=="));
    // Emptied so that the text found after decrypting must have been written by the button.
    window.setText("Memo_Plaintext", u"");
    QTest::mouseClick(window.control<QPushButton>("Button_Decrypt"), Qt::LeftButton);
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("你好，世界"));
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
    // The last block ends in 01, which three more paddings accept.
    QTest::mouseClick(window.control<QPushButton>("Button_ListPaddings"), Qt::LeftButton);
    // With one byte of padding, PKCS#7, X9.23 and ISO 10126 all end the block with the length 01,
    // so the bytes cannot tell them apart. The list appears in the same label as the errors.
    QCOMPARE(window.control<QLabel>("Label_Error")->text(),
             QStringLiteral("最后一块符合的填充: pkcs7 zero x923 iso10126 none"));
    // Listing the paddings reports on the ciphertext and leaves the decrypted text alone.
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("你好，世界"));
}

// ECB takes no IV, so the 5-byte key is the one thing wrong here and the message has to be about
// it.
void StandardCipherTabTest::errorLineNamesTheWrongKeyLength() {
    WindowHarness window;
    window.control<QComboBox>("Combo_Cipher")->setCurrentText(QStringLiteral("aes-128-ecb"));
    window.setText("Edit_Key", u"12345");
    window.setText("Memo_Plaintext", u"x");
    // A marker: if the refused encryption wrote or cleared anything in this memo, the comparison
    // below would fail.
    window.setText("Memo_Ciphertext", u"unchanged");
    QTest::mouseClick(window.control<QPushButton>("Button_Encrypt"), Qt::LeftButton);
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QStringLiteral("密钥为 5 字节, aes-128 需要 16 字节"));
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QStringLiteral("unchanged"));
    // A wrong key belongs in the line on the tab, not in a dialog box.
    QVERIFY(window.dialogs.errors.isEmpty());
}

// Neither key, IV nor salt is entered. CryptoJS's passphrase format carries the salt inside the
// ciphertext, and key and IV are derived from it and the passphrase.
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
    // The starting value matters: the test shows that this choice survives the visit to GCM.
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
    // The same key, IV and text as in the Java preset test must give the same ciphertext. As 15
    // bytes do not fill a block, this shows that the restored padding is really applied and not
    // just displayed.
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QStringLiteral("0f+KkdmjDjwmYpoDvA5prA=="));
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
}

// Typing a hex key digit by digit: the rows keep their places, the count
// says the field is wrong, and the message line has the whole reason.
void StandardCipherTabTest::aWrongHexKeyMovesNoRowAndIsShownInFull() {
    WindowHarness window;
    // Positions mean something only once the page is shown and laid out, hence this call and the
    // processEvents() before the reference rectangles are taken.
    window.showPageOf(window.control<QWidget>("Edit_Key"));
    window.control<QComboBox>("Combo_KeyFormat")->setCurrentText(QStringLiteral("hex"));
    QCoreApplication::processEvents();
    const QRect key = window.control<QWidget>("Edit_Key")->geometry();
    const QRect format = window.control<QWidget>("Combo_KeyFormat")->geometry();
    const QRect iv = window.control<QWidget>("Edit_Iv")->geometry();
    // One, three and 17 digits are odd counts; two digits are valid hex for a single byte. The
    // texts thus switch the message on and off while the rows are measured. The 17-digit text must
    // stay last, because the checks after the loop expect its error.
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
    // Compares the height the wrapped text needs at the label's present width with the height it
    // was given; a larger need would mean cut-off lines.
    QVERIFY(error->heightForWidth(error->width()) <= error->height());
    QCOMPARE(window.control<QLabel>("Label_KeyBytes")->toolTip(), error->text());
    // Sixteen digits are valid hex for 8 bytes, so the message goes away although the key is still
    // too short; the count alone shows that.
    window.setText("Edit_Key", u"0123456789abcdef");
    QCOMPARE(error->text(), QString());
    QCOMPARE(window.control<QLabel>("Label_KeyBytes")->text(), QStringLiteral("8 字节 / 需要 16"));
}

void StandardCipherTabTest::aPresetClearsTheOldError() {
    WindowHarness window;
    window.setText("Edit_Key", u"12345");
    window.setText("Memo_Plaintext", u"x");
    window.click("Button_Encrypt");
    // Makes sure there is an error to clear, as the last check would otherwise pass without the
    // preset doing anything.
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
    // Going back to custom keeps this cipher, so the test has to pick aes-128-cbc itself before it
    // can use a 16-byte key.
    QCOMPARE(window.control<QComboBox>("Combo_Cipher")->currentText(), QStringLiteral("aes-256-cbc"));
    window.control<QComboBox>("Combo_Cipher")->setCurrentText(QStringLiteral("aes-128-cbc"));
    window.setText("Edit_Key", u"1234567890123456");
    window.setText("Edit_Iv", u"abcdefghijklmnop");
    window.setText("Memo_Plaintext", u"你好，世界");
    window.click("Button_Encrypt");
    // A passphrase still in force would have replaced the typed key with a derived one, and this
    // fixed ciphertext could not come out.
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
    // Positions in the messages count from 1: after '0' and 'f', the '+' is character 3.
    QTest::newRow("hex chosen, Base64 given") << "hex" << "0f+KkdmjDjwmYpoDvA5prA=="
                                              << "密文不是有效的 hex: 第 3 个字符是 '+'";
    // These are 31 valid digits in upper case, so there is no character to point at and the
    // message is about the count.
    QTest::newRow("odd hex, HEX chosen") << "HEX" << "D1FF8A91D9A30E3C26629A03BC0E69A"
                                         << "密文不是有效的 hex: 位数为奇数";
}

// The format chosen for the output is also set before reading the ciphertext. In the first row
// Base64 is chosen, yet the error speaks of hex, because text that looks like mistyped hex must be
// reported and not decoded as Base64.
void StandardCipherTabTest::mistypedHexIsNotReadAsBase64() {
    QFETCH(QString, format);
    QFETCH(QString, ciphertext);
    QFETCH(QString, error);
    WindowHarness window;
    window.control<QComboBox>("Combo_Preset")->setCurrentIndex(1);  // Java AES/CBC
    // Chosen after the preset, so that the format from the row has the last word.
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
    // Base64 is still selected, so this passes only if correct hex is recognised whatever the
    // chosen format.
    window.setText("Memo_Ciphertext", u"d1ff8a91d9a30e3c26629a03bc0e69ac");
    window.click("Button_Decrypt");
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
}

// openssl enc's digest, iterations and salt, chosen in the tab: the same
// ciphertext as the command gives.
void StandardCipherTabTest::derivationOptionsMatchOpensslEnc() {
    WindowHarness window;
    window.control<QComboBox>("Combo_Cipher")->setCurrentText(QStringLiteral("aes-256-cbc"));
    window.setText("Edit_Passphrase", u"口令 secret");
    window.control<QComboBox>("Combo_Digest")->setCurrentText(QStringLiteral("sha512"));
    window.control<QSpinBox>("Spin_Iterations")->setValue(1000);
    window.setText("Edit_Salt", u"0102030405060708");
    window.setText("Memo_Plaintext", u"派生 derivation");
    window.click("Button_Encrypt");
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
    QProcess openssl;
    // The arguments go to the program as a list without a shell, so the space and the Chinese
    // characters in the passphrase need no quoting. The options -a and -A ask for Base64 on one
    // line, the form the memo shows.
    openssl.start(QStringLiteral("openssl"),
                  {"enc", "-aes-256-cbc", "-pbkdf2", "-iter", "1000", "-md", "sha512", "-S", "0102030405060708",
                   "-pass", QStringLiteral("pass:口令 secret"), "-a", "-A"});
    openssl.write(QStringLiteral("派生 derivation").toUtf8());
    // openssl reads its input to the end. With the channel left open it would keep waiting for
    // more, and waitForFinished() would time out.
    openssl.closeWriteChannel();
    QVERIFY(openssl.waitForFinished());
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QString::fromLatin1(openssl.readAllStandardOutput()));
    // Without salt, as -nosalt: another ciphertext, and it decrypts.
    window.control<QCheckBox>("Check_NoSalt")->setChecked(true);
    QVERIFY(!window.control<QLineEdit>("Edit_Salt")->isEnabled());
    window.click("Button_Encrypt");
    // Cleared so that the comparison below sees the result of decrypting and not the text typed
    // earlier.
    window.setText("Memo_Plaintext", u"");
    window.click("Button_Decrypt");
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("派生 derivation"));
}

// AAD as text and a 96-bit tag, as Java's GCMParameterSpec(96, iv) writes;
// bytes as hex in and out. The pinned ciphertext is PyCryptodome's:
// AES.new(key, MODE_GCM, nonce=iv, mac_len=12), update(b"header").
void StandardCipherTabTest::textAadShortTagAndHexPlaintext() {
    WindowHarness window;
    window.control<QComboBox>("Combo_Cipher")->setCurrentText(QStringLiteral("aes-128-gcm"));
    QVERIFY(!window.control<QComboBox>("Combo_Padding")->isEnabled());
    window.setText("Edit_Key", u"0123456789abcdef");
    window.setText("Edit_Iv", u"nonce-twelve");
    window.setText("Edit_Aad", u"header");
    window.control<QComboBox>("Combo_TagLength")->setCurrentText(QStringLiteral("96"));
    window.control<QComboBox>("Combo_PlainFormat")->setCurrentText(QStringLiteral("hex"));
    // Hex plaintext stands for bytes directly, so there is no character set to choose.
    QVERIFY(!window.control<QComboBox>("Combo_Charset")->isEnabled());
    window.control<QComboBox>("Combo_Output")->setCurrentText(QStringLiteral("hex"));
    window.setText("Memo_Plaintext", u"00ff10e4b8ad");
    window.click("Button_Encrypt");
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
    // GCM adds no padding: 6 bytes of ciphertext and the 12-byte tag make 18 bytes, or 36 hex
    // digits.
    QCOMPARE(Memo(window, "Memo_Ciphertext"), QString::fromLatin1(kTextAadCiphertext));
    window.setText("Memo_Plaintext", u"");
    window.click("Button_Decrypt");
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("00ff10e4b8ad"));
    // Another AAD: the tag says so, and the plaintext memo stays as it was.
    window.setText("Memo_Plaintext", u"as it was");
    // One letter differs in case. The additional data is not part of the ciphertext, but the tag
    // covers it, so decryption has to fail.
    window.setText("Edit_Aad", u"Header");
    window.click("Button_Decrypt");
    QVERIFY(window.control<QLabel>("Label_Error")->text().contains(QStringLiteral("标签")) ||
            window.control<QLabel>("Label_Error")->text().contains(QStringLiteral("tag")));
    QCOMPARE(Memo(window, "Memo_Plaintext"), QStringLiteral("as it was"));
}

void StandardCipherTabTest::fileEncryptsToAFileOpensslReads() {
    QTemporaryDir folder;
    QByteArray content;
    // The pattern repeats every 251 bytes, which does not line up with 16-byte blocks or
    // power-of-two buffers, so a lost or swapped piece would show. The size is a multiple of 16
    // (18,750 blocks), so PKCS#7 has to add a whole block at the end.
    for (int i = 0; i < 300000; ++i) content += static_cast<char>(i * 7 % 251);
    const QString plain = marvessa::testing::WriteFile(folder.path(), "plain.bin", content);
    const QString sealed = folder.filePath(QStringLiteral("plain.bin.enc"));
    WindowHarness window;
    window.control<QComboBox>("Combo_Cipher")->setCurrentText(QStringLiteral("aes-128-cbc"));
    window.control<QComboBox>("Combo_KeyFormat")->setCurrentText(QStringLiteral("hex"));
    window.control<QComboBox>("Combo_IvFormat")->setCurrentText(QStringLiteral("hex"));
    window.setText("Edit_Key", u"00112233445566778899aabbccddeeff");
    window.setText("Edit_Iv", u"0f0e0d0c0b0a09080706050403020100");
    // The answers for the file dialogs must be in place before the click that asks for them.
    window.dialogs.filesToOpen = {plain};
    window.dialogs.fileToWrite = sealed;
    window.click("Button_EncryptFile");
    window.waitForJobs();
    QCOMPARE(window.control<QLabel>("Label_Error")->text(), QString());
    QVERIFY(window.control<QLabel>("Label_FileStatus")->text().contains(sealed));
    const QString back = folder.filePath(QStringLiteral("back.bin"));
    // Key and IV repeat the hex typed into the tab and must be changed together with it. The
    // quotes keep a folder name with spaces in one piece, since this command goes through the
    // shell.
    const QString command = QStringLiteral("openssl enc -d -aes-128-cbc -K 00112233445566778899aabbccddeeff "
                                           "-iv 0f0e0d0c0b0a09080706050403020100 -in '%1' -out '%2'")
                                .arg(sealed, back);
    // openssl exits with a non-zero status when the final padding is wrong, so a damaged ending
    // fails here before the bytes are compared.
    QCOMPARE(std::system(command.toLocal8Bit().constData()), 0);
    QCOMPARE(marvessa::testing::FileBytes(back), content);
    // And back through the tab, into a file that exists (the dialog asked).
    window.dialogs.filesToOpen = {sealed};
    window.dialogs.fileToWrite = back;
    // The file already holds the right content from openssl. Overwriting it with "old" means that
    // the last comparison passes only if the tab replaced it.
    marvessa::testing::WriteFile(folder.path(), "back.bin", "old");
    window.click("Button_DecryptFile");
    window.waitForJobs();
    QCOMPARE(marvessa::testing::FileBytes(back), content);
}

void StandardCipherTabTest::aChangedFileDecryptsToNoFile() {
    QTemporaryDir folder;
    WindowHarness window;
    window.control<QComboBox>("Combo_Cipher")->setCurrentText(QStringLiteral("aes-128-gcm"));
    window.setText("Edit_Key", u"0123456789abcdef");
    window.setText("Edit_Iv", u"nonce-twelve");
    const QString plain = marvessa::testing::WriteFile(folder.path(), "plain.txt", "attack at dawn");
    const QString sealed = folder.filePath(QStringLiteral("sealed"));
    window.dialogs.filesToOpen = {plain};
    window.dialogs.fileToWrite = sealed;
    window.click("Button_EncryptFile");
    window.waitForJobs();
    QByteArray bytes = marvessa::testing::FileBytes(sealed);
    // The file holds the 14 bytes of text, encrypted without padding, followed by the 16-byte tag;
    // the 12-byte nonce is not stored with them.
    QCOMPARE(bytes.size(), 14 + 16);
    // Flips one bit in the encrypted text, not in the tag, and keeps the length, so only the tag
    // check can notice it.
    bytes[3] = static_cast<char>(bytes[3] ^ 1);
    marvessa::testing::WriteFile(folder.path(), "sealed", bytes);
    const QString out = folder.filePath(QStringLiteral("out.txt"));
    window.dialogs.filesToOpen = {sealed};
    window.dialogs.fileToWrite = out;
    window.click("Button_DecryptFile");
    window.waitForJobs();
    QVERIFY(!window.control<QLabel>("Label_Error")->text().isEmpty());
    QVERIFY(!QFileInfo::exists(out));
    // The two files are plain.txt and sealed. Hidden files are counted too, so a temporary file
    // left behind by the failed decryption would be found even if its name began with a dot.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

// Supplies main() with the QApplication that must exist before the harness creates widgets, then
// runs the private slots.
QTEST_MAIN(StandardCipherTabTest)
#include "StandardCipherTabTest.moc"
