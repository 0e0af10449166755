#include "app/tabs/PublicKeyTab.h"

#include "app/ControlText.h"
#include "app/WindowMessages.h"
#include "common/Errors.h"
#include "operations/Operations.h"
#include "publickey/KeyGeneration.h"
#include "ui_PublicKeyTab.h"

namespace marvessa {
namespace {

constexpr KeyTextFormat kKeyFormats[] = {KeyTextFormat::Hex, KeyTextFormat::Pem, KeyTextFormat::Base64};
constexpr Sm2Order kSm2Orders[] = {Sm2Order::C1C3C2, Sm2Order::C1C2C3, Sm2Order::Asn1};
constexpr RsaEncryptionPadding kRsaPaddings[] = {RsaEncryptionPadding::Pkcs1, RsaEncryptionPadding::Oaep,
                                                 RsaEncryptionPadding::OaepSha256};
constexpr BinaryTextFormat kOutputs[] = {BinaryTextFormat::LowerHex, BinaryTextFormat::Base64};

std::u16string Utf16(const std::string& ascii) { return DecodeUtf8(ascii, Utf8Policy::Strict); }

}  // namespace

PublicKeyTab::PublicKeyTab(QWidget* parent) : QWidget(parent), m_ui(std::make_unique<Ui::PublicKeyTab>()) {
    m_ui->setupUi(this);
    m_ui->Combo_PkAlgorithm->addItems({QStringLiteral("SM2"), QStringLiteral("RSA")});
    m_ui->Combo_KeyTextFormat->addItems({QStringLiteral("hex"), QStringLiteral("PEM"), QStringLiteral("Base64")});
    m_ui->Combo_RsaBits->addItems({QStringLiteral("2048"), QStringLiteral("3072"), QStringLiteral("4096")});
    m_ui->Combo_Sm2Format->addItems({QStringLiteral("C1C3C2"), QStringLiteral("C1C2C3"), QStringLiteral("ASN.1")});
    m_ui->Combo_RsaEncryptionPadding->addItems(
        {QStringLiteral("PKCS#1 v1.5"), QStringLiteral("OAEP (SHA-1)"), QStringLiteral("OAEP (SHA-256)")});
    m_ui->Combo_PkOutput->addItems({QStringLiteral("hex"), QStringLiteral("Base64")});
    m_ui->Combo_SignatureFormat->addItems({QStringLiteral("DER"), QStringLiteral("r‖s")});
    for (const DigestAlgorithm& digest : AllDigests())
        if (digest.hash()) m_ui->Combo_SignatureHash->addItem(QString::fromLatin1(digest.name.data(), digest.name.size()));
    m_ui->Combo_SignatureHash->setCurrentText(QStringLiteral("sha256"));
    m_ui->Combo_RsaSignaturePadding->addItems({QStringLiteral("PKCS#1 v1.5"), QStringLiteral("PSS")});
    m_ui->Edit_UserId->setText(QStringLiteral("1234567812345678"));
    connect(m_ui->Combo_PkAlgorithm, &QComboBox::currentIndexChanged, this, &PublicKeyTab::algorithmChanged);
    connect(m_ui->Button_GenerateKeys, &QPushButton::clicked, this, &PublicKeyTab::generateKeys);
    connect(m_ui->Button_PkEncrypt, &QPushButton::clicked, this, &PublicKeyTab::encrypt);
    connect(m_ui->Button_PkDecrypt, &QPushButton::clicked, this, &PublicKeyTab::decrypt);
    connect(m_ui->Button_Sign, &QPushButton::clicked, this, &PublicKeyTab::sign);
    connect(m_ui->Button_Verify, &QPushButton::clicked, this, &PublicKeyTab::verify);
    algorithmChanged();
}

PublicKeyTab::~PublicKeyTab() = default;

// SM2's choices and RSA's are enabled with their algorithm; the formats
// follow what each is usually written in.
void PublicKeyTab::algorithmChanged() {
    const bool sm2 = m_ui->Combo_PkAlgorithm->currentIndex() == 0;
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->Combo_Sm2Format, m_ui->Check_NoPrefix,
                                                            m_ui->Edit_UserId, m_ui->Combo_SignatureFormat})
        control->setEnabled(sm2);
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->Combo_RsaBits, m_ui->Combo_RsaEncryptionPadding,
                                                            m_ui->Check_Segment, m_ui->Combo_SignatureHash,
                                                            m_ui->Combo_RsaSignaturePadding})
        control->setEnabled(!sm2);
    m_ui->Combo_KeyTextFormat->setCurrentIndex(sm2 ? 0 : 1);
    m_ui->Combo_PkOutput->setCurrentIndex(sm2 ? 0 : 1);
}

OperationOptions PublicKeyTab::readOptions() const {
    OperationOptions options;
    const bool sm2 = m_ui->Combo_PkAlgorithm->currentIndex() == 0;
    PublicKeyOptions& given = options.publicKey;
    given.algorithm = sm2 ? KeyAlgorithm::Sm2 : KeyAlgorithm::Rsa;
    given.privateKey = EncodeUtf8(ReadText(*m_ui->Memo_PrivateKey));
    given.publicKey = EncodeUtf8(ReadText(*m_ui->Memo_PublicKey));
    options.binaryOutput = kOutputs[m_ui->Combo_PkOutput->currentIndex()];
    if (sm2) {
        given.cipher.sm2Order = kSm2Orders[m_ui->Combo_Sm2Format->currentIndex()];
        given.cipher.sm2Prefix = !m_ui->Check_NoPrefix->isChecked();
        given.userId = EncodeUtf8(ReadText(*m_ui->Edit_UserId));
        given.signatureFormat = m_ui->Combo_SignatureFormat->currentIndex() == 0 ? SignatureFormat::Der : SignatureFormat::Raw;
    } else {
        given.cipher.rsaPadding = kRsaPaddings[m_ui->Combo_RsaEncryptionPadding->currentIndex()];
        given.cipher.segmented = m_ui->Check_Segment->isChecked();
        options.digest = FindDigest(m_ui->Combo_SignatureHash->currentText().toStdString());
        if (m_ui->Combo_RsaSignaturePadding->currentIndex() == 1) given.rsaPadding = "pss";
    }
    return options;
}

std::optional<std::u16string> PublicKeyTab::run(const Operation& operation, std::u16string_view text,
                                                 const OperationOptions& options) {
    try {
        std::u16string result = RunOperation(operation, text, options);
        showError({});
        return result;
    } catch (const OperationError& error) {
        showError(InChinese(error.message()));
        return std::nullopt;
    }
}

void PublicKeyTab::generateKeys() {
    const KeyAlgorithm algorithm = m_ui->Combo_PkAlgorithm->currentIndex() == 0 ? KeyAlgorithm::Sm2 : KeyAlgorithm::Rsa;
    const KeyTextFormat format = kKeyFormats[m_ui->Combo_KeyTextFormat->currentIndex()];
    try {
        const libcrypto::KeyHandle key = GenerateKey(algorithm, m_ui->Combo_RsaBits->currentText().toInt());
        WriteText(*m_ui->Memo_PrivateKey, Utf16(WritePrivateKey(key.get(), algorithm, format)));
        WriteText(*m_ui->Memo_PublicKey, Utf16(WritePublicKey(key.get(), algorithm, format)));
        showError({});
    } catch (const OperationError& error) {
        showError(InChinese(error.message()));
    }
}

void PublicKeyTab::encrypt() {
    if (const auto result = run(operations::kPkEncrypt, ReadText(*m_ui->Memo_PkPlaintext), readOptions()))
        WriteText(*m_ui->Memo_PkCiphertext, *result);
}

void PublicKeyTab::decrypt() {
    OperationOptions options = readOptions();
    options.publicKey.cipher.sm2Order.reset();  // every layout, found by the C3 check
    if (const auto result = run(operations::kPkDecrypt, ReadText(*m_ui->Memo_PkCiphertext), options))
        WriteText(*m_ui->Memo_PkPlaintext, *result);
}

void PublicKeyTab::sign() {
    showVerdict({}, true);
    if (const auto result = run(operations::kSign, ReadText(*m_ui->Memo_SignMessage), readOptions()))
        WriteText(*m_ui->Edit_Signature, *result);
}

void PublicKeyTab::verify() {
    OperationOptions options = readOptions();
    options.publicKey.signature = EncodeUtf8(ReadText(*m_ui->Edit_Signature));
    try {
        RunOperation(operations::kVerify, ReadText(*m_ui->Memo_SignMessage), options);
        showError({});
        showVerdict(QStringLiteral("验签通过: 签名与消息相符"), true);
    } catch (const OperationError& error) {
        showVerdict(QStringLiteral("验签失败: ") + InChinese(error.message()), false);
    }
}

void PublicKeyTab::showError(const QString& message) { m_ui->Label_PkError->setText(message); }

void PublicKeyTab::showVerdict(const QString& verdict, bool good) {
    m_ui->Label_Verdict->setStyleSheet(good ? QStringLiteral("color: #007000;") : QStringLiteral("color: #c00000;"));
    m_ui->Label_Verdict->setText(verdict);
}

}  // namespace marvessa
