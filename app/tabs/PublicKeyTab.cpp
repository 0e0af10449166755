/*
 * Drives SM2 and RSA work from one set of controls, with the index of Combo_PkAlgorithm deciding
 * which algorithm applies. A button handler copies what it needs out of the controls and hands it
 * to m_jobs as a job that touches no widget; a second callback then puts the result back into the
 * boxes. Encryption, decryption and signing share run(), while key generation and verification
 * start their own jobs because they produce a pair of texts and a verdict. Failures reach the
 * message line through m_run, except a failed verification, which becomes a verdict.
 */
#include "app/tabs/PublicKeyTab.h"

#include <QPointer>

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/MemoRoles.h"
#include "app/OperationJob.h"
#include "app/PiecewiseOperation.h"
#include "app/PiecewiseWrites.h"
#include "app/WindowMessages.h"
#include "common/Errors.h"
#include "operations/Operations.h"
#include "publickey/KeyGeneration.h"
#include "ui_PublicKeyTab.h"

namespace marvessa {
namespace {

// These four tables are indexed directly by a combo box's current index, so their order must match
// the addItems lists in the constructor. For example, index 1 of Combo_KeyTextFormat reads "PEM"
// and kKeyFormats[1] is Pem. Adding or moving an entry on one side only would silently select
// another format or read past the table.
constexpr KeyTextFormat kKeyFormats[] = {KeyTextFormat::Hex, KeyTextFormat::Pem, KeyTextFormat::Base64};
constexpr Sm2Order kSm2Orders[] = {Sm2Order::C1C3C2, Sm2Order::C1C2C3, Sm2Order::Asn1};
constexpr RsaEncryptionPadding kRsaPaddings[] = {RsaEncryptionPadding::Pkcs1, RsaEncryptionPadding::Oaep,
                                                 RsaEncryptionPadding::OaepSha256};
constexpr BinaryTextFormat kOutputs[] = {BinaryTextFormat::LowerHex, BinaryTextFormat::Base64};

std::u16string Utf16(const std::string& ascii) { return DecodeUtf8(ascii, Utf8Policy::Strict); }

}  // namespace

// m_run wraps the shared runner so that its messages go to this tab's own label. The lambda needs
// m_ui, which is declared before m_run and therefore exists first.
PublicKeyTab::PublicKeyTab(TabContext context, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::PublicKeyTab>()),
      m_run(context.run.reportingTo([this](const QString& message) { showError(message); })),
      m_jobs(context.jobs) {
    m_ui->setupUi(this);
    // Keys are opened from files and saved to them.
    for (QWidget* box : std::initializer_list<QWidget*>{m_ui->Memo_PrivateKey, m_ui->Memo_PublicKey,
                                                        m_ui->Memo_PkPlaintext, m_ui->Memo_PkCiphertext})
        DeclareRole(*box, MemoRole::InputAndOutput);
    DeclareRole(*m_ui->Memo_SignMessage, MemoRole::Input);
    m_ui->Combo_PkAlgorithm->addItems({QStringLiteral("SM2"), QStringLiteral("RSA")});
    m_ui->Combo_KeyTextFormat->addItems({QStringLiteral("hex"), QStringLiteral("PEM"), QStringLiteral("Base64")});
    m_ui->Combo_RsaBits->addItems({QStringLiteral("2048"), QStringLiteral("3072"), QStringLiteral("4096")});
    m_ui->Combo_Sm2Format->addItems({QStringLiteral("C1C3C2"), QStringLiteral("C1C2C3"), QStringLiteral("ASN.1")});
    m_ui->Combo_RsaEncryptionPadding->addItems(
        {QStringLiteral("PKCS#1 v1.5"), QStringLiteral("OAEP (SHA-1)"), QStringLiteral("OAEP (SHA-256)")});
    m_ui->Combo_PkOutput->addItems({QStringLiteral("hex"), QStringLiteral("Base64")});
    m_ui->Combo_SignatureFormat->addItems({QStringLiteral("DER"), QStringLiteral("r‖s")});
    // Digests without a hash() are left out. The item text must stay the digest's exact name,
    // because readOptions() looks the choice up again by that text and not by index.
    for (const DigestAlgorithm& digest : AllDigests())
        if (digest.hash()) m_ui->Combo_SignatureHash->addItem(QString::fromLatin1(digest.name.data(), digest.name.size()));
    m_ui->Combo_SignatureHash->setCurrentText(QStringLiteral("sha256"));
    m_ui->Combo_RsaSignaturePadding->addItems({QStringLiteral("PKCS#1 v1.5"), QStringLiteral("PSS")});
    m_ui->Edit_UserId->setText(QStringLiteral("1234567812345678"));
    // Connected after the boxes are filled, so adding items does not trigger the slot; the direct
    // call at the end of the constructor sets the first state instead.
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
    // Switching the algorithm overwrites whatever formats the user had picked: SM2 gets hex for
    // both keys and output, RSA gets PEM keys and Base64 output.
    m_ui->Combo_KeyTextFormat->setCurrentIndex(sm2 ? 0 : 1);
    m_ui->Combo_PkOutput->setCurrentIndex(sm2 ? 0 : 1);
}

// Fills only the fields of the chosen algorithm; the other algorithm's keep their defaults. The
// signature is not read here, since only verify() needs it.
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
        // The box asks for no prefix and the option asks for one, hence the negation.
        given.cipher.sm2Prefix = !m_ui->Check_NoPrefix->isChecked();
        given.userId = EncodeUtf8(ReadText(*m_ui->Edit_UserId));
        given.signatureFormat = m_ui->Combo_SignatureFormat->currentIndex() == 0 ? SignatureFormat::Der : SignatureFormat::Raw;
    } else {
        given.cipher.rsaPadding = kRsaPaddings[m_ui->Combo_RsaEncryptionPadding->currentIndex()];
        given.cipher.segmented = m_ui->Check_Segment->isChecked();
        options.digest = FindDigest(m_ui->Combo_SignatureHash->currentText().toStdString());
        // This is the signature padding, separate from cipher.rsaPadding above, which is for
        // encryption. Index 0, PKCS#1 v1.5, leaves the default in place.
        if (m_ui->Combo_RsaSignaturePadding->currentIndex() == 1) given.rsaPadding = "pss";
    }
    return options;
}

// The job owns its input and options but holds the operation by reference, so callers must pass
// one that outlives the job, as the constants in operations:: do.
void PublicKeyTab::run(QWidget& button, const Operation& operation, const QWidget& source, QWidget& target,
                       OperationOptions options) {
    m_run([&] {
        std::u16string input = ReadControlText(source);
        // Measured before the call because the input is moved into the job there, and C++ does not
        // fix the order in which arguments are evaluated.
        const size_t units = input.size();
        m_jobs.start<std::u16string>(
            &button, units,
            [&operation, input = std::move(input), options = std::move(options)](JobProgress& progress) {
                return RunOperationInPieces(operation, input, options, progress);
            },
            [this, target = QPointer(&target)](std::u16string text) {
                // Reached only with a result, so an old error is cleared here. The QPointer turns
                // null if the target box was destroyed while the job ran, and then there is
                // nothing to write.
                showError({});
                if (!target) return JobOutput{};
                return TextOutput(*target, std::move(text));
            },
            m_run);
    });
}

// A key pair into the two boxes. RSA's primes take a while: those keys are
// made on a worker.
void PublicKeyTab::generateKeys() {
    // The controls are read here, before the job starts, because widgets may be used only on the
    // window's thread.
    const KeyAlgorithm algorithm = m_ui->Combo_PkAlgorithm->currentIndex() == 0 ? KeyAlgorithm::Sm2 : KeyAlgorithm::Rsa;
    const KeyTextFormat format = kKeyFormats[m_ui->Combo_KeyTextFormat->currentIndex()];
    const int bits = m_ui->Combo_RsaBits->currentText().toInt();
    struct KeyPair {
        std::u16string privateKey;
        std::u16string publicKey;
    };
    m_run([&] {
        // The unit count is used as a switch: one more than kRunAtOnceUnits puts RSA past the
        // limit for running at once, while 0 keeps SM2 below it.
        m_jobs.start<KeyPair>(
            m_ui->Button_GenerateKeys, algorithm == KeyAlgorithm::Rsa ? BackgroundJobs::kRunAtOnceUnits + 1 : 0,
            [algorithm, format, bits](JobProgress&) {
                // The key handle lives only inside the job; just the two texts leave it. Both are
                // written before either box changes, so an exception here cannot leave a new
                // private key beside an old public one.
                const libcrypto::KeyHandle key = GenerateKey(algorithm, bits);
                return KeyPair{Utf16(WritePrivateKey(key.get(), algorithm, format)),
                               Utf16(WritePublicKey(key.get(), algorithm, format))};
            },
            [this](KeyPair keys) {
                return JobOutput{.apply = [this, keys = std::move(keys)] {
                    WriteText(*m_ui->Memo_PrivateKey, keys.privateKey);
                    WriteText(*m_ui->Memo_PublicKey, keys.publicKey);
                    showError({});
                }};
            },
            m_run);
    });
}

void PublicKeyTab::encrypt() {
    run(*m_ui->Button_PkEncrypt, operations::kPkEncrypt, *m_ui->Memo_PkPlaintext, *m_ui->Memo_PkCiphertext,
        readOptions());
}

// Takes the same options as encrypt() with the memos swapped, but the layout shown in
// Combo_Sm2Format does not bind it: the reset has to follow readOptions(), which has just set that
// layout.
void PublicKeyTab::decrypt() {
    m_run([this] {
        OperationOptions options = readOptions();
        options.publicKey.cipher.sm2Order.reset();  // every layout, found by the C3 check
        run(*m_ui->Button_PkDecrypt, operations::kPkDecrypt, *m_ui->Memo_PkCiphertext, *m_ui->Memo_PkPlaintext,
            std::move(options));
    });
}

void PublicKeyTab::sign() {
    // Removes an earlier verdict, which would otherwise stand beside a signature it was not about.
    showVerdict({}, true);
    m_run([this] {
        run(*m_ui->Button_Sign, operations::kSign, *m_ui->Memo_SignMessage, *m_ui->Edit_Signature, readOptions());
    });
}

// The verdict, either way, goes on its own line, in its colour.
void PublicKeyTab::verify() {
    // Takes the signature from Edit_Signature, the box sign() writes to, so a fresh signature can
    // be verified straight away.
    m_run([this] {
        OperationOptions options = readOptions();
        options.publicKey.signature = EncodeUtf8(ReadText(*m_ui->Edit_Signature));
        std::u16string message = ReadText(*m_ui->Memo_SignMessage);
        const size_t units = message.size();
        m_jobs.start<std::optional<std::u16string>>(
            m_ui->Button_Verify, units,
            [message = std::move(message), options = std::move(options)](JobProgress& progress) {
                // The operation's output is dropped: finishing without an error is the pass.
                // UserErrorOf turns an error into a value, so a mismatch arrives at the next
                // callback as text and an empty optional means the signature fits.
                return UserErrorOf([&] { RunOperationInPieces(operations::kVerify, message, options, progress); });
            },
            [this](std::optional<std::u16string> failure) {
                return JobOutput{.apply = [this, failure = std::move(failure)] {
                    // The message line is cleared for both outcomes, because a failed verification
                    // is reported on the verdict line.
                    showError({});
                    if (failure) {
                        showVerdict(QStringLiteral("验签失败: ") + InChinese(*failure), false);
                    } else {
                        showVerdict(QStringLiteral("验签通过: 签名与消息相符"), true);
                    }
                }};
            },
            m_run);
    });
}

void PublicKeyTab::showError(const QString& message) { m_ui->Label_PkError->setText(message); }

void PublicKeyTab::showVerdict(const QString& verdict, bool good) {
    m_ui->Label_Verdict->setStyleSheet(good ? QStringLiteral("color: #007000;") : QStringLiteral("color: #c00000;"));
    m_ui->Label_Verdict->setText(verdict);
}

}  // namespace marvessa
