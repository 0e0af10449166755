/*
 * Encrypts and decrypts text between two memos with the settings of the form. Both directions
 * share run(), which gathers the controls through readOptions() and calls RunOperation();
 * listPaddings() decrypts with a special flag and writes only to the message label. Presets change
 * the combo boxes, whose signals lead through cipherChanged() to showByteCounts(), so enabled
 * fields and length hints follow the cipher. Several combo positions index constant tables
 * directly, so both sides must keep the same order.
 */
#include "app/tabs/StandardCipherTab.h"

#include "app/ControlText.h"
#include "common/Errors.h"
#include "operations/Operations.h"
#include "ui_StandardCipherTab.h"

namespace marvessa {
namespace {

// The formats of a key or IV, in the order of their combo boxes.
constexpr KeyFormat kKeyFormats[] = {KeyFormat::Utf8Text, KeyFormat::GbkText, KeyFormat::Hex, KeyFormat::Base64};
// Must follow the order in which the constructor fills Combo_Output: index 2, "HEX", selects
// UpperHex.
constexpr BinaryTextFormat kOutputs[] = {BinaryTextFormat::Base64, BinaryTextFormat::LowerHex,
                                         BinaryTextFormat::UpperHex, BinaryTextFormat::Base64Url};

// One entry of the preset combo. passphrase decides which inputs applyPreset() clears: the key and
// IV when it is true, the passphrase when it is false. pbkdf2 is the state given to its check box.
struct Preset {
    const char* title;
    const char* cipher;  // nullptr: the custom choice, nothing filled
    bool passphrase;
    bool pbkdf2;
};
// The position here is the combo index that applyPreset() receives.
constexpr Preset kPresets[] = {
    {"自定义", nullptr, false, false},
    {"Java AES/CBC/PKCS5Padding", "aes-128-cbc", false, false},
    {"Java AES/ECB/PKCS5Padding", "aes-128-ecb", false, false},
    {"CryptoJS 口令 (AES.encrypt(text, passphrase))", "aes-256-cbc", true, false},
    {"openssl enc -aes-256-cbc -pbkdf2", "aes-256-cbc", true, true},
};

// Adds the names in table order, so the index of either format combo can be used on kKeyFormats
// without a lookup.
void FillFormats(QComboBox& combo) {
    for (const KeyFormat format : kKeyFormats) combo.addItem(QString::fromLatin1(KeyFormatName(format).data()));
}

// "16 字节", or what is wrong with the text in its format.
QString ByteCount(const QLineEdit& edit, const QComboBox& format, const char* what) {
    const std::u16string text = ReadText(edit);
    // An empty result tells showByteCounts() to show the required length alone.
    if (text.empty()) return {};
    try {
        // Decoding checks the text as it counts: "00ff" as hex gives 2 bytes. A decoding error is
        // returned as label text instead of leaving the function, because this runs on every
        // keystroke.
        const std::string bytes = DecodeKeyMaterial(text, kKeyFormats[format.currentIndex()], what);
        return QStringLiteral("%1 字节").arg(bytes.size());
    } catch (const OperationError& error) {
        return ToQString(error.message());
    }
}

}  // namespace

StandardCipherTab::StandardCipherTab(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::StandardCipherTab>()) {
    m_ui->setupUi(this);
    for (const Preset& preset : kPresets) m_ui->Combo_Preset->addItem(QString::fromUtf8(preset.title));
    for (const CipherAlgorithm& algorithm : AllCiphers()) m_ui->Combo_Cipher->addItem(QString::fromLatin1(algorithm.name.data(), algorithm.name.size()));
    for (const Padding padding : kAllPaddings) m_ui->Combo_Padding->addItem(QString::fromLatin1(PaddingName(padding).data()));
    FillFormats(*m_ui->Combo_KeyFormat);
    FillFormats(*m_ui->Combo_IvFormat);
    m_ui->Combo_Charset->addItems({QStringLiteral("utf-8"), QStringLiteral("gbk")});
    m_ui->Combo_Output->addItems({QStringLiteral("Base64"), QStringLiteral("hex"), QStringLiteral("HEX"),
                                  QStringLiteral("Base64URL")});
    m_ui->Combo_Cipher->setCurrentText(QStringLiteral("aes-128-cbc"));
    // Connected after the combos are filled, so that adding items and setting the default cipher
    // do not run the handlers on a half-built form.
    connect(m_ui->Combo_Preset, &QComboBox::currentIndexChanged, this, &StandardCipherTab::applyPreset);
    connect(m_ui->Combo_Cipher, &QComboBox::currentIndexChanged, this, &StandardCipherTab::cipherChanged);
    for (QLineEdit* edit : {m_ui->Edit_Key, m_ui->Edit_Iv})
        connect(edit, &QLineEdit::textChanged, this, &StandardCipherTab::showByteCounts);
    for (QComboBox* combo : {m_ui->Combo_KeyFormat, m_ui->Combo_IvFormat})
        connect(combo, &QComboBox::currentIndexChanged, this, &StandardCipherTab::showByteCounts);
    connect(m_ui->Button_Encrypt, &QPushButton::clicked, this, &StandardCipherTab::encrypt);
    connect(m_ui->Button_Decrypt, &QPushButton::clicked, this, &StandardCipherTab::decrypt);
    connect(m_ui->Button_ListPaddings, &QPushButton::clicked, this, &StandardCipherTab::listPaddings);
    // The default cipher was set before the connections, so its field states and length hints have
    // to be applied by hand.
    cipherChanged();
}

// The Ui class is complete only in this file, and unique_ptr needs that to delete it.
StandardCipherTab::~StandardCipherTab() = default;

// Fills the fields as the peer expects them; the key and IV stay the user's.
void StandardCipherTab::applyPreset(int index) {
    // The index is used unchecked, which holds as long as the combo has exactly the entries of
    // kPresets and one is selected.
    const Preset& preset = kPresets[index];
    if (!preset.cipher) return;
    // The cipher goes before the padding, because a change here runs cipherChanged(), which sets
    // the padding to "none" for a cipher that takes none.
    m_ui->Combo_Cipher->setCurrentText(QString::fromLatin1(preset.cipher));
    m_ui->Combo_Padding->setCurrentText(QStringLiteral("pkcs7"));
    m_ui->Combo_Charset->setCurrentIndex(0);
    m_ui->Combo_Output->setCurrentIndex(0);
    m_ui->Check_Pbkdf2->setChecked(preset.pbkdf2);
    m_ui->Check_ZeroFillKey->setChecked(false);
    // readOptions() passes on whatever is filled in, so the inputs the preset does not use are
    // emptied to keep a key and a passphrase from being sent together.
    if (preset.passphrase) {
        m_ui->Edit_Key->clear();
        m_ui->Edit_Iv->clear();
    } else {
        m_ui->Edit_Passphrase->clear();
        // Index 0 is UTF-8 text, so 16 ASCII characters make the 16 bytes of an AES-128 key.
        m_ui->Combo_KeyFormat->setCurrentIndex(0);
        m_ui->Combo_IvFormat->setCurrentIndex(0);
    }
}

// Stream modes and GCM take no padding; ECB takes no IV; only GCM has AAD.
void StandardCipherTab::cipherChanged() {
    const CipherAlgorithm* algorithm = FindCipher(m_ui->Combo_Cipher->currentText().toStdString());
    if (!algorithm) return;
    m_ui->Combo_Padding->setEnabled(algorithm->takesPadding());
    // readOptions() reads the padding even from a disabled combo, so the value itself has to
    // change too.
    if (!algorithm->takesPadding()) m_ui->Combo_Padding->setCurrentText(QStringLiteral("none"));
    // Disabling keeps the typed text but also tells readOptions() to leave it out; the AAD field
    // works the same way.
    m_ui->Edit_Iv->setEnabled(algorithm->ivBytes() > 0);
    m_ui->Edit_Aad->setEnabled(algorithm->mode == CipherMode::Gcm);
    showByteCounts();
}

void StandardCipherTab::showByteCounts() {
    const CipherAlgorithm* algorithm = FindCipher(m_ui->Combo_Cipher->currentText().toStdString());
    // The hint starts with a three-character separator, which mid(3) removes when there is no
    // count before it. For aes-128-cbc an empty key shows "需要 16", and a 16-letter key shows "16
    // 字节 / 需要 16".
    const QString need = algorithm ? QStringLiteral(" / 需要 %1").arg(algorithm->keyBytes) : QString();
    const QString key = ByteCount(*m_ui->Edit_Key, *m_ui->Combo_KeyFormat, "key");
    m_ui->Label_KeyBytes->setText(key.isEmpty() ? need.mid(3) : key + need);
    // A cipher without an IV gets no hint, so the label shows at most the count of what was typed.
    const QString ivNeed = algorithm && algorithm->ivBytes() > 0 ? QStringLiteral(" / 需要 %1").arg(algorithm->ivBytes()) : QString();
    const QString iv = ByteCount(*m_ui->Edit_Iv, *m_ui->Combo_IvFormat, "iv");
    m_ui->Label_IvBytes->setText(iv.isEmpty() ? ivNeed.mid(3) : iv + ivNeed);
}

OperationOptions StandardCipherTab::readOptions() const {
    OperationOptions options;
    options.cipher = FindCipher(m_ui->Combo_Cipher->currentText().toStdString());
    options.padding = PaddingByName(m_ui->Combo_Padding->currentText().toStdString());
    // An empty field leaves the option unset, which keeps "no key" distinct from a key; the IV and
    // passphrase follow the same rule.
    if (const std::u16string key = ReadText(*m_ui->Edit_Key); !key.empty()) options.key = key;
    options.keyFormat = kKeyFormats[m_ui->Combo_KeyFormat->currentIndex()];
    options.zeroFillKey = m_ui->Check_ZeroFillKey->isChecked();
    // Text left over from another cipher may still be in the disabled field and must not reach one
    // that takes no IV.
    if (const std::u16string iv = ReadText(*m_ui->Edit_Iv); !iv.empty() && m_ui->Edit_Iv->isEnabled())
        options.iv = iv;
    options.ivFormat = kKeyFormats[m_ui->Combo_IvFormat->currentIndex()];
    if (const std::u16string passphrase = ReadText(*m_ui->Edit_Passphrase); !passphrase.empty())
        options.passphrase = passphrase;
    options.pbkdf2 = m_ui->Check_Pbkdf2->isChecked();
    if (m_ui->Edit_Aad->isEnabled())
        options.aad = DecodeKeyMaterial(ReadText(*m_ui->Edit_Aad), KeyFormat::Hex, "aad");
    options.charset = m_ui->Combo_Charset->currentIndex() == 1 ? TextCharset::Gbk : TextCharset::Utf8;
    options.binaryOutput = kOutputs[m_ui->Combo_Output->currentIndex()];
    return options;
}

// The other memo gets the result; a failure leaves it as it was and says why.
void StandardCipherTab::run(const Operation& operation, bool encrypting) {
    QPlainTextEdit& from = encrypting ? *m_ui->Memo_Plaintext : *m_ui->Memo_Ciphertext;
    QPlainTextEdit& to = encrypting ? *m_ui->Memo_Ciphertext : *m_ui->Memo_Plaintext;
    try {
        // readOptions() is called inside the try because decoding the AAD can throw. The target
        // memo is written only once the whole result exists.
        const std::u16string result = RunOperation(operation, ReadText(from), readOptions());
        WriteText(to, result);
        // The empty note removes the error of an earlier attempt.
        showNote({});
    } catch (const OperationError& error) {
        showError(ToQString(error.message()));
    }
}

// The flag picks the source and target memos, so it has to agree with the operation passed beside
// it.
void StandardCipherTab::encrypt() { run(operations::kStandardEncrypt, true); }
void StandardCipherTab::decrypt() { run(operations::kStandardDecrypt, false); }

// For ciphertext whose padding nobody wrote down: the ones that fit, on the
// message line, and the memos as they were.
void StandardCipherTab::listPaddings() {
    OperationOptions options = readOptions();
    // With this flag the decrypt operation answers with padding names instead of plaintext, so its
    // result goes to the label and not to a memo.
    options.listPaddings = true;
    try {
        const std::u16string names =
            RunOperation(operations::kStandardDecrypt, ReadText(*m_ui->Memo_Ciphertext), options);
        showNote(QStringLiteral("最后一块符合的填充: ") + ToQString(names));
    } catch (const OperationError& error) {
        showError(ToQString(error.message()));
    }
}

void StandardCipherTab::showError(const QString& message) {
    m_ui->Label_Error->setStyleSheet(QStringLiteral("color: #c00000;"));
    m_ui->Label_Error->setText(message);
}

void StandardCipherTab::showNote(const QString& message) {
    // Errors and notes share one label; without this reset a note after an error would stay red.
    m_ui->Label_Error->setStyleSheet({});
    m_ui->Label_Error->setText(message);
}

}  // namespace marvessa
