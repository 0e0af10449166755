/*
 * Shows the digests and HMACs of typed text or of a file in one list. Edits to the text, key or
 * options run updateDigests(), which recalculates the rows through RunOperation(), while
 * digestFile() feeds hash objects block by block. Both write to the same rows, in the order of
 * AllDigests(), so a later edit replaces the results of a file. digestFile() handles pending
 * events as it reads, which is how the cancel button can set m_cancelled during its loop.
 */
#include "app/tabs/StandardDigestTab.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeData>

#include <optional>
#include <vector>

#include "app/ControlText.h"
#include "common/Errors.h"
#include "digests/StandardDigestText.h"
#include "operations/Operations.h"
#include "ui_StandardDigestTab.h"

namespace marvessa {
namespace {

constexpr KeyFormat kKeyFormats[] = {KeyFormat::Utf8Text, KeyFormat::GbkText, KeyFormat::Hex, KeyFormat::Base64};
// Must match the order of the items the constructor adds to Combo_DigestOutput.
constexpr BinaryTextFormat kOutputs[] = {BinaryTextFormat::LowerHex, BinaryTextFormat::UpperHex,
                                         BinaryTextFormat::Base64};
// 1,048,576 bytes. This bounds the memory a file needs and also sets how often progress and
// cancelling are handled.
constexpr qint64 kFileBlock = 1 << 20;

}  // namespace

StandardDigestTab::StandardDigestTab(QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::StandardDigestTab>()) {
    m_ui->setupUi(this);
    // Without this Qt sends the widget no drag or drop events.
    setAcceptDrops(true);
    m_ui->Combo_InputBytes->addItems({QStringLiteral("UTF-8 文本"), QStringLiteral("GBK 文本"), QStringLiteral("hex")});
    m_ui->Combo_DigestOutput->addItems({QStringLiteral("hex"), QStringLiteral("HEX"), QStringLiteral("Base64")});
    for (const KeyFormat format : kKeyFormats)
        m_ui->Combo_HmacKeyFormat->addItem(QString::fromLatin1(KeyFormatName(format).data()));
    // The tree owns the items created with it as parent. Row i belongs to AllDigests()[i], and
    // later code finds rows by that index, so the list must not be sorted or reordered.
    for (const DigestAlgorithm& algorithm : AllDigests())
        new QTreeWidgetItem(m_ui->Tree_Digests, {QString::fromLatin1(algorithm.name.data(), algorithm.name.size())});
    m_ui->Tree_Digests->setColumnWidth(0, 90);
    m_ui->Tree_Digests->setColumnWidth(1, 280);
    // textChanged: typing, pasting and undo all count, as on the MD5 tab.
    connect(m_ui->Memo_Input, &QPlainTextEdit::textChanged, this, &StandardDigestTab::updateDigests);
    connect(m_ui->Edit_HmacKey, &QLineEdit::textChanged, this, &StandardDigestTab::updateDigests);
    for (QComboBox* combo : {m_ui->Combo_InputBytes, m_ui->Combo_DigestOutput, m_ui->Combo_HmacKeyFormat})
        connect(combo, &QComboBox::currentIndexChanged, this, &StandardDigestTab::updateDigests);
    connect(m_ui->Button_File, &QPushButton::clicked, this, &StandardDigestTab::chooseFile);
    connect(m_ui->Button_CancelFile, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    // Fills the rows for the initial contents before the user changes anything.
    updateDigests();
}

// Needs the complete Ui class, which the header does not have.
StandardDigestTab::~StandardDigestTab() = default;

OperationOptions StandardDigestTab::readOptions() const {
    OperationOptions options;
    options.charset = m_ui->Combo_InputBytes->currentIndex() == 1 ? TextCharset::Gbk : TextCharset::Utf8;
    // Index 2 means the text is hex for raw bytes; the charset then stays at UTF-8.
    if (m_ui->Combo_InputBytes->currentIndex() == 2) options.binaryInput = BinaryTextInput::Hex;
    options.binaryOutput = kOutputs[m_ui->Combo_DigestOutput->currentIndex()];
    // An empty key stays unset, so the HMAC column is blank instead of showing an HMAC under an
    // empty key.
    if (const std::u16string key = ReadText(*m_ui->Edit_HmacKey); !key.empty()) options.key = key;
    options.keyFormat = kKeyFormats[m_ui->Combo_HmacKeyFormat->currentIndex()];
    return options;
}

void StandardDigestTab::updateDigests() {
    const std::u16string text = ReadText(*m_ui->Memo_Input);
    OperationOptions options = readOptions();
    m_ui->Label_DigestError->clear();
    const auto digests = AllDigests();
    for (size_t i = 0; i < digests.size(); ++i) {
        QTreeWidgetItem* item = m_ui->Tree_Digests->topLevelItem(static_cast<int>(i));
        options.digest = &digests[i];
        // The try is inside the loop, so a failure blanks one row and the others are still
        // calculated. If several fail, the label keeps the last message.
        try {
            item->setText(1, ToQString(RunOperation(operations::kStandardHash, text, options)));
            // An HMAC needs both a key and an algorithm whose hash() is set; other rows get an
            // empty cell.
            const bool hmac = options.key && digests[i].hash();
            item->setText(2, hmac ? ToQString(RunOperation(operations::kStandardHmac, text, options)) : QString());
        } catch (const OperationError& error) {
            item->setText(1, QString());
            item->setText(2, QString());
            m_ui->Label_DigestError->setText(ToQString(error.message()));
        }
    }
}

void StandardDigestTab::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("选择文件"));
    if (!path.isEmpty()) digestFile(path);
}

// File bytes are digested as they are, so the text encoding and hex input choices play no part;
// only the key, its format and the output format are used.
bool StandardDigestTab::digestFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_ui->Label_DigestError->setText(QStringLiteral("%1: 无法读取").arg(path));
        return false;
    }
    try {
        const OperationOptions options = readOptions();
        // Decoded once, before any reading, so a malformed key ends in the catch below without
        // going through the file.
        std::optional<std::string> key;
        if (options.key) key = DecodeKeyMaterial(*options.key, options.keyFormat, "key");
        const auto algorithms = AllDigests();
        std::vector<StandardDigest> digests;
        std::vector<std::optional<StandardHmac>> hmacs;
        // Both vectors get one entry per algorithm. Where no HMAC applies, an empty optional holds
        // the place and keeps index i the same in both.
        for (const DigestAlgorithm& algorithm : algorithms) {
            digests.emplace_back(algorithm);
            hmacs.emplace_back();
            if (key && algorithm.hash()) hmacs.back().emplace(algorithm, *key);
        }
        // The flag keeps its value from an earlier cancelled file, so it is cleared before the
        // loop tests it.
        m_cancelled = false;
        m_ui->Button_CancelFile->setEnabled(true);
        // processEvents() can deliver clicks during the loop; disabling this button keeps them
        // from opening a second file dialog.
        m_ui->Button_File->setEnabled(false);
        m_ui->Progress_File->setValue(0);
        const qint64 size = file.size();
        qint64 done = 0;
        QByteArray block;
        // read() returns an empty block both at the end and on an error, which is why file.error()
        // is checked after the loop.
        while (!(block = file.read(kFileBlock)).isEmpty()) {
            const std::string_view bytes(block.constData(), static_cast<size_t>(block.size()));
            for (size_t i = 0; i < algorithms.size(); ++i) {
                digests[i].feed(bytes);
                if (hmacs[i]) hmacs[i]->feed(bytes);
            }
            done += block.size();
            // Multiplying in 64 bits before dividing keeps the fraction without overflowing an
            // int: for a file of 2,621,440 bytes the first block gives 40. The size test prevents
            // a division by zero when no length is reported.
            m_ui->Progress_File->setValue(size > 0 ? static_cast<int>(done * 100 / size) : 100);
            // The window stays live, and the cancel button can be pressed.
            QCoreApplication::processEvents();
            if (m_cancelled) break;
        }
        m_ui->Button_CancelFile->setEnabled(false);
        m_ui->Button_File->setEnabled(true);
        // Leaves before any row is written, so a partial digest is never shown.
        if (m_cancelled || file.error() != QFile::NoError) {
            m_ui->Label_DigestError->setText(m_cancelled ? QStringLiteral("已取消") : QStringLiteral("%1: 读取出错").arg(path));
            return false;
        }
        for (size_t i = 0; i < algorithms.size(); ++i) {
            QTreeWidgetItem* item = m_ui->Tree_Digests->topLevelItem(static_cast<int>(i));
            // finish() comes only after the last block. The options were read at the start, so the
            // output format is the one chosen then.
            item->setText(1, ToQString(EncodeBinaryText(digests[i].finish(), *options.binaryOutput)));
            item->setText(2, hmacs[i] ? ToQString(EncodeBinaryText(hmacs[i]->finish(), *options.binaryOutput)) : QString());
        }
        // An empty file never enters the loop, so the bar is completed here.
        m_ui->Progress_File->setValue(100);
        m_ui->Label_DigestError->setText(QStringLiteral("文件: %1 (%2 字节)").arg(QFileInfo(path).fileName()).arg(size));
        return true;
    } catch (const OperationError& error) {
        // An exception skips the normal restoring of the buttons, so it is repeated here.
        m_ui->Button_CancelFile->setEnabled(false);
        m_ui->Button_File->setEnabled(true);
        m_ui->Label_DigestError->setText(ToQString(error.message()));
        return false;
    }
}

// Qt delivers a drop only if the drag was accepted. Any URL passes here; dropEvent() does the
// stricter check.
void StandardDigestTab::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void StandardDigestTab::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first of several dropped items is digested, and only if it is a local file, because
    // QFile needs a path.
    if (!urls.isEmpty() && urls.first().isLocalFile()) digestFile(urls.first().toLocalFile());
}

}  // namespace marvessa
