#include "app/tabs/StandardCipherTab.h"

#include <QFileInfo>
#include <QPointer>

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/MemoRoles.h"
#include "app/PiecewiseOperation.h"
#include "app/PiecewiseWrites.h"
#include "app/WindowMessages.h"
#include "digests/StandardDigest.h"
#include "operations/FileCiphers.h"
#include "operations/Operations.h"
#include "ui_StandardCipherTab.h"

namespace marvessa {
namespace {

// The formats of a key or IV, in the order of their combo boxes.
constexpr KeyFormat kKeyFormats[] = {KeyFormat::Utf8Text, KeyFormat::GbkText, KeyFormat::Hex, KeyFormat::Base64};
constexpr BinaryTextFormat kOutputs[] = {BinaryTextFormat::Base64, BinaryTextFormat::LowerHex,
                                         BinaryTextFormat::UpperHex, BinaryTextFormat::Base64Url};
// The plaintext memo holds text, or bytes as hex or Base64.
constexpr PlaintextForm kPlaintextForms[] = {PlaintextForm::Text, PlaintextForm::Hex, PlaintextForm::Base64};
// Java's GCMParameterSpec lengths first, then NIST's short ones.
constexpr int kTagBits[] = {128, 120, 112, 104, 96, 64, 32};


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

// What a key or IV field holds: its byte count, or what is wrong with it.
struct FieldBytes {
    std::optional<size_t> bytes;
    QString error;
};

FieldBytes CountBytes(const QLineEdit& edit, const QComboBox& format, const char* what) {
    const std::u16string text = ReadText(edit);
    if (text.empty()) return {};
    FieldBytes field;
    const std::optional<std::u16string> error =
        UserErrorOf([&] { field.bytes = DecodeKeyMaterial(text, kKeyFormats[format.currentIndex()], what).size(); });
    if (error) return {std::nullopt, InChinese(*error)};
    return field;
}

// A ciphertext that is hex with a typo: long enough that Base64 would show
// letters past "f", and all hex digits but one or two characters.
bool LooksLikeMistypedHex(std::u16string_view text) {
    size_t digits = 0, others = 0;
    for (const char16_t c : text) {
        if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        ++(hex ? digits : others);
    }
    return digits >= 16 && others > 0 && others <= 2;
}

}  // namespace

StandardCipherTab::StandardCipherTab(TabContext context, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::StandardCipherTab>()),
      m_dialogs(context.dialogs),
      m_run(context.run.reportingTo([this](const QString& message) { showError(message); })),
      m_jobs(context.jobs) {
    m_ui->setupUi(this);
    DeclareRole(*m_ui->Memo_Plaintext, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo_Ciphertext, MemoRole::InputAndOutput);
    // A long count or message must not widen its column and push the rows
    // about: the labels take the room they have, the full text is in the
    // tool tip and on the message line.
    for (QLabel* label : {m_ui->Label_KeyBytes, m_ui->Label_IvBytes}) {
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("32 字节 / 需要 32")));
    }
    for (const Preset& preset : kPresets) m_ui->Combo_Preset->addItem(QString::fromUtf8(preset.title));
    for (const CipherAlgorithm& algorithm : AllCiphers()) m_ui->Combo_Cipher->addItem(QString::fromLatin1(algorithm.name.data(), algorithm.name.size()));
    for (const Padding padding : kAllPaddings) m_ui->Combo_Padding->addItem(QString::fromLatin1(PaddingName(padding).data()));
    FillFormats(*m_ui->Combo_KeyFormat);
    FillFormats(*m_ui->Combo_IvFormat);
    m_ui->Combo_Charset->addItems({QStringLiteral("utf-8"), QStringLiteral("gbk")});
    m_ui->Combo_Output->addItems({QStringLiteral("Base64"), QStringLiteral("hex"), QStringLiteral("HEX"),
                                  QStringLiteral("Base64URL")});
    m_ui->Combo_Digest->addItem(QStringLiteral("默认"));
    for (const DigestAlgorithm& digest : AllDigests())
        if (digest.hash()) m_ui->Combo_Digest->addItem(QString::fromLatin1(digest.name.data(), digest.name.size()));
    m_ui->Combo_AadFormat->addItems({QStringLiteral("文本"), QStringLiteral("hex")});
    for (const int bits : kTagBits) m_ui->Combo_TagLength->addItem(QString::number(bits));
    m_ui->Combo_PlainFormat->addItems({QStringLiteral("文本"), QStringLiteral("hex"), QStringLiteral("Base64")});
    m_ui->Label_FileStatus->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_ui->Combo_Cipher->setCurrentText(QStringLiteral("aes-128-cbc"));
    connect(m_ui->Combo_Preset, &QComboBox::currentIndexChanged, this, &StandardCipherTab::applyPreset);
    connect(m_ui->Combo_Cipher, &QComboBox::currentIndexChanged, this, &StandardCipherTab::cipherChanged);
    connect(m_ui->Combo_Padding, &QComboBox::activated, this,
            [this] { m_padding = m_ui->Combo_Padding->currentText(); });
    for (QLineEdit* edit : {m_ui->Edit_Key, m_ui->Edit_Iv})
        connect(edit, &QLineEdit::textChanged, this, &StandardCipherTab::showByteCounts);
    for (QComboBox* combo : {m_ui->Combo_KeyFormat, m_ui->Combo_IvFormat})
        connect(combo, &QComboBox::currentIndexChanged, this, &StandardCipherTab::showByteCounts);
    connect(m_ui->Button_Encrypt, &QPushButton::clicked, this, &StandardCipherTab::encrypt);
    connect(m_ui->Button_Decrypt, &QPushButton::clicked, this, &StandardCipherTab::decrypt);
    connect(m_ui->Button_ListPaddings, &QPushButton::clicked, this, &StandardCipherTab::listPaddings);
    connect(m_ui->Button_EncryptFile, &QPushButton::clicked, this, [this] { cipherFile(true); });
    connect(m_ui->Button_DecryptFile, &QPushButton::clicked, this, [this] { cipherFile(false); });
    connect(m_ui->Edit_Passphrase, &QLineEdit::textChanged, this, &StandardCipherTab::derivationChanged);
    connect(m_ui->Check_NoSalt, &QCheckBox::toggled, this, &StandardCipherTab::derivationChanged);
    // Text has a charset; bytes as hex or Base64 have none.
    connect(m_ui->Combo_PlainFormat, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_ui->Combo_Charset->setEnabled(kPlaintextForms[index] == PlaintextForm::Text); });
    cipherChanged();
    derivationChanged();
}

// The Ui class is complete only in this file, and unique_ptr needs that to delete it.
StandardCipherTab::~StandardCipherTab() = default;

// Fills the fields as the peer expects them; the key and IV stay the user's.
// "自定义" leaves the choices as they are but drops a preset's passphrase, so
// the key fields count again.
void StandardCipherTab::applyPreset(int index) {
    showNote({});
    const Preset& preset = kPresets[index];
    if (!preset.cipher) {
        m_ui->Edit_Passphrase->clear();
        m_ui->Check_Pbkdf2->setChecked(false);
        return;
    }
    m_ui->Combo_Digest->setCurrentIndex(0);
    m_ui->Spin_Iterations->setValue(0);
    m_ui->Edit_Salt->clear();
    m_ui->Check_NoSalt->setChecked(false);
    m_ui->Combo_PlainFormat->setCurrentIndex(0);
    m_padding = QStringLiteral("pkcs7");
    m_ui->Combo_Cipher->setCurrentText(QString::fromLatin1(preset.cipher));
    m_ui->Combo_Padding->setCurrentText(m_padding);
    m_ui->Combo_Charset->setCurrentIndex(0);
    m_ui->Combo_Output->setCurrentIndex(0);
    m_ui->Check_Pbkdf2->setChecked(preset.pbkdf2);
    m_ui->Check_ZeroFillKey->setChecked(false);
    if (preset.passphrase) {
        m_ui->Edit_Key->clear();
        m_ui->Edit_Iv->clear();
    } else {
        m_ui->Edit_Passphrase->clear();
        m_ui->Combo_KeyFormat->setCurrentIndex(0);
        m_ui->Combo_IvFormat->setCurrentIndex(0);
    }
}

// Stream and authenticated modes take no padding; ECB takes no IV; only the
// authenticated modes have AAD, and only GCM and CCM a tag length.
void StandardCipherTab::cipherChanged() {
    const CipherAlgorithm* algorithm = FindCipher(m_ui->Combo_Cipher->currentText().toStdString());
    if (!algorithm) return;
    m_ui->Combo_Padding->setEnabled(algorithm->takesPadding());
    // The user's padding comes back with a cipher that takes one.
    m_ui->Combo_Padding->setCurrentText(algorithm->takesPadding() ? m_padding : QStringLiteral("none"));
    m_ui->Edit_Iv->setEnabled(algorithm->ivBytes() > 0);
    m_ui->Edit_Aad->setEnabled(algorithm->authenticated());
    m_ui->Combo_AadFormat->setEnabled(algorithm->authenticated());
    m_ui->Combo_TagLength->setEnabled(algorithm->takesTagLength());
    if (!algorithm->takesTagLength()) m_ui->Combo_TagLength->setCurrentIndex(0);
    showByteCounts();
}

// The derivation's choices are for a passphrase; a salt for one that has one.
void StandardCipherTab::derivationChanged() {
    const bool passphrase = !m_ui->Edit_Passphrase->text().isEmpty();
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->Combo_Digest, m_ui->Spin_Iterations, m_ui->Check_NoSalt})
        control->setEnabled(passphrase);
    m_ui->Edit_Salt->setEnabled(passphrase && !m_ui->Check_NoSalt->isChecked());
}

// Each field's byte count beside it, and what is wrong with a field on the
// message line, where it has room.
void StandardCipherTab::showByteCounts() {
    const CipherAlgorithm* algorithm = FindCipher(m_ui->Combo_Cipher->currentText().toStdString());
    QStringList errors;
    const auto show = [&](QLabel& label, const FieldBytes& field, size_t needed) {
        QString text;
        if (field.bytes) text = QStringLiteral("%1 字节").arg(*field.bytes);
        if (!field.error.isEmpty()) text = QStringLiteral("格式有误");
        if (needed > 0) text += (text.isEmpty() ? QStringLiteral("需要 %1") : QStringLiteral(" / 需要 %1")).arg(needed);
        label.setText(text);
        label.setToolTip(field.error.isEmpty() ? text : field.error);
        label.setStyleSheet(field.error.isEmpty() ? QString() : QStringLiteral("color: #c00000;"));
        if (!field.error.isEmpty()) errors << field.error;
    };
    show(*m_ui->Label_KeyBytes, CountBytes(*m_ui->Edit_Key, *m_ui->Combo_KeyFormat, "key"),
         algorithm ? algorithm->keyBytes : 0);
    show(*m_ui->Label_IvBytes, CountBytes(*m_ui->Edit_Iv, *m_ui->Combo_IvFormat, "iv"),
         algorithm ? algorithm->ivBytes() : 0);
    if (!errors.isEmpty()) {
        showError(errors.join(QLatin1Char('\n')));
        m_fieldError = true;
    } else if (m_fieldError) {
        showNote({});
        m_fieldError = false;
    }
}

std::optional<BinaryTextInput> StandardCipherTab::ciphertextInput(std::u16string_view ciphertext) const {
    const BinaryTextFormat chosen = kOutputs[m_ui->Combo_Output->currentIndex()];
    if (chosen == BinaryTextFormat::LowerHex || chosen == BinaryTextFormat::UpperHex || LooksLikeMistypedHex(ciphertext))
        return BinaryTextInput::Hex;
    return std::nullopt;
}

OperationOptions StandardCipherTab::readOptions() const {
    OperationOptions options;
    options.cipher = FindCipher(m_ui->Combo_Cipher->currentText().toStdString());
    options.padding = PaddingByName(m_ui->Combo_Padding->currentText().toStdString());
    if (const std::u16string key = ReadText(*m_ui->Edit_Key); !key.empty()) options.key = key;
    options.keyFormat = kKeyFormats[m_ui->Combo_KeyFormat->currentIndex()];
    options.zeroFillKey = m_ui->Check_ZeroFillKey->isChecked();
    if (const std::u16string iv = ReadText(*m_ui->Edit_Iv); !iv.empty() && m_ui->Edit_Iv->isEnabled())
        options.iv = iv;
    options.ivFormat = kKeyFormats[m_ui->Combo_IvFormat->currentIndex()];
    if (const std::u16string passphrase = ReadText(*m_ui->Edit_Passphrase); !passphrase.empty())
        options.passphrase = passphrase;
    options.pbkdf2 = m_ui->Check_Pbkdf2->isChecked();
    if (options.passphrase) {
        if (m_ui->Combo_Digest->currentIndex() > 0)
            options.passphraseDigest = FindDigest(m_ui->Combo_Digest->currentText().toStdString());
        if (m_ui->Spin_Iterations->value() > 0) options.iterations = m_ui->Spin_Iterations->value();
        options.noSalt = m_ui->Check_NoSalt->isChecked();
        if (const std::u16string salt = ReadText(*m_ui->Edit_Salt); !salt.empty() && !options.noSalt) {
            options.salt = DecodeKeyMaterial(salt, KeyFormat::Hex, "salt");
            if (options.salt->size() != kSaltBytes)
                ThrowError("salt is " + std::to_string(options.salt->size()) + " bytes; it must be 8");
        }
    }
    if (m_ui->Edit_Aad->isEnabled()) {
        const std::u16string aad = ReadText(*m_ui->Edit_Aad);
        options.aad = m_ui->Combo_AadFormat->currentIndex() == 1 ? DecodeKeyMaterial(aad, KeyFormat::Hex, "aad")
                                                                 : DecodeKeyMaterial(aad, KeyFormat::Utf8Text, "aad");
    }
    if (m_ui->Combo_TagLength->isEnabled())
        options.tagBytes = static_cast<size_t>(kTagBits[m_ui->Combo_TagLength->currentIndex()] / 8);
    options.plaintext = kPlaintextForms[m_ui->Combo_PlainFormat->currentIndex()];
    if (options.plaintext == PlaintextForm::Text)
        options.charset = m_ui->Combo_Charset->currentIndex() == 1 ? TextEncoding::Gbk : TextEncoding::Utf8;
    options.binaryOutput = kOutputs[m_ui->Combo_Output->currentIndex()];
    return options;
}

// The other memo gets the result; a failure leaves it as it was and says why.
void StandardCipherTab::run(const Operation& operation, bool encrypting) {
    QPlainTextEdit& from = encrypting ? *m_ui->Memo_Plaintext : *m_ui->Memo_Ciphertext;
    QPlainTextEdit& to = encrypting ? *m_ui->Memo_Ciphertext : *m_ui->Memo_Plaintext;
    m_run([&] {
        std::u16string input = ReadText(from);
        OperationOptions options = readOptions();
        if (!encrypting) options.binaryInput = ciphertextInput(input);
        const size_t units = input.size();
        m_jobs.start<std::u16string>(
            encrypting ? m_ui->Button_Encrypt : m_ui->Button_Decrypt, units,
            [&operation, input = std::move(input), options = std::move(options)](JobProgress& progress) {
                return RunOperationInPieces(operation, input, options, progress);
            },
            [this, to = QPointer(&to)](std::u16string text) {
                showNote({});
                if (!to) return JobOutput{};
                return TextOutput(*to, std::move(text));
            },
            m_run);
    });
}

// The flag picks the source and target memos, so it has to agree with the operation passed beside
// it.
void StandardCipherTab::encrypt() { run(operations::kStandardEncrypt, true); }
void StandardCipherTab::decrypt() { run(operations::kStandardDecrypt, false); }

// For ciphertext whose padding nobody wrote down: the ones that fit, on the
// message line, and the memos as they were.
void StandardCipherTab::listPaddings() {
    m_run([this] {
        OperationOptions options = readOptions();
        options.listPaddings = true;
        options.binaryInput = ciphertextInput(ReadText(*m_ui->Memo_Ciphertext));
        const std::u16string names =
            RunOperation(operations::kStandardDecrypt, ReadText(*m_ui->Memo_Ciphertext), options);
        showNote(QStringLiteral("最后一块符合的填充: ") + ToQString(names));
    });
}

// One file into another, on a worker with a progress bar that can cancel;
// the status line says where the result went. The file dialog asks before
// it takes an existing file's name, so a chosen file that exists is one the
// user agreed to replace.
void StandardCipherTab::cipherFile(bool encrypting) {
    const QStringList chosen = m_dialogs.chooseFilesToOpen(
        this, encrypting ? QStringLiteral("选择要加密的文件") : QStringLiteral("选择要解密的文件"), false, {});
    if (chosen.isEmpty()) return;
    const QString from = chosen.first();
    const QString suggested = encrypting ? from + QStringLiteral(".enc")
                              : from.endsWith(QStringLiteral(".enc")) ? from.chopped(4)
                                                                      : from + QStringLiteral(".dec");
    const std::optional<QString> to = m_dialogs.chooseFileToWrite(
        this, encrypting ? QStringLiteral("密文保存为") : QStringLiteral("明文保存为"), suggested);
    if (!to) return;
    m_run([&] {
        const OperationOptions options = readOptions();
        const auto existing = QFileInfo::exists(*to) ? FileReplacement::Existing::Replace
                                                     : FileReplacement::Existing::Refuse;
        // A byte a unit: past 128 KiB, a worker and a progress bar.
        const size_t units = static_cast<size_t>(QFileInfo(from).size());
        m_ui->Label_FileStatus->clear();
        m_jobs.start<bool>(
            encrypting ? m_ui->Button_EncryptFile : m_ui->Button_DecryptFile, units,
            [options, encrypting, existing, from = from.toStdString(), to = to->toStdString()](JobProgress& progress) {
                operations::CipherFileWith(options, encrypting ? CipherDirection::Encrypt : CipherDirection::Decrypt,
                                           from, to, existing, [&progress](uint64_t done, uint64_t total) {
                                               if (progress.cancelled) throw JobCancelled();
                                               progress.permille = total ? static_cast<int>(done * 1000 / total) : 0;
                                           });
                return true;
            },
            [this, to = *to](bool) {
                return JobOutput{.apply = [this, to] {
                    showNote({});
                    m_ui->Label_FileStatus->setText(QStringLiteral("已写入 ") + to);
                    m_ui->Label_FileStatus->setToolTip(to);
                }};
            },
            m_run);
    });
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
