/*
 * Shows a digest for each algorithm AllDigests lists, and an HMAC where there is a key and the
 * algorithm has a hash(), from typed text or from a file. Text changes reach updateDigests, at
 * once or after a pause, which starts a job under Memo_Input. A file goes from the button or a
 * drop through digestFile to readDigests, in a job under Button_File, and showFile puts up the
 * result. Both paths read the controls through readOptions before their job starts, and both fill
 * the same list, so row i must mean algorithm i throughout.
 */
#include "app/tabs/StandardDigestTab.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMimeData>
#include <QTimer>

#include <optional>
#include <vector>

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/MemoRoles.h"
#include "app/PiecewiseOperation.h"
#include "app/WindowMessages.h"
#include "digests/StandardDigestText.h"
#include "operations/Operations.h"
#include "ui_StandardDigestTab.h"

namespace marvessa {
namespace {

// Combo_HmacKeyFormat is filled from this array and its index is looked up here again, so the two
// cannot fall out of step.
constexpr KeyFormat kKeyFormats[] = {KeyFormat::Utf8Text, KeyFormat::GbkText, KeyFormat::Hex, KeyFormat::Base64};
// The order must match the items the constructor adds to Combo_DigestOutput: index 1 is "HEX"
// there and UpperHex here.
constexpr BinaryTextFormat kOutputs[] = {BinaryTextFormat::LowerHex, BinaryTextFormat::UpperHex,
                                         BinaryTextFormat::Base64};
// 1 MiB: the most that one read asks for, and so the step at which progress and cancelling are
// looked at.
constexpr qint64 kFileBlock = 1 << 20;

}  // namespace

// Every digest of a file, and its HMAC with `key`, read a block at a time on
// a worker.
StandardDigestTab::FileDigests StandardDigestTab::readDigests(const QString& path, const std::optional<std::string>& key,
                                                             BinaryTextFormat output, JobProgress& progress) {
    FileDigests result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.failure = FileDigests::CannotOpen;
        return result;
    }
    const auto algorithms = AllDigests();
    std::vector<StandardDigest> digests;
    std::vector<std::optional<StandardHmac>> hmacs;
    for (const DigestAlgorithm& algorithm : algorithms) {
        digests.emplace_back(algorithm);
        // An empty slot is added even when no HMAC follows, so that hmacs[i] and digests[i] belong
        // to the same algorithm.
        hmacs.emplace_back();
        if (key && algorithm.hash()) hmacs.back().emplace(algorithm, *key);
    }
    result.size = file.size();
    qint64 done = 0;
    QByteArray block;
    // One pass over the file feeds all the algorithms, so it is read once however many there are.
    // An empty block means the end or a failed read; file.error() below tells which.
    while (!(block = file.read(kFileBlock)).isEmpty()) {
        const std::string_view bytes(block.constData(), static_cast<size_t>(block.size()));
        for (size_t i = 0; i < algorithms.size(); ++i) {
            digests[i].feed(bytes);
            if (hmacs[i]) hmacs[i]->feed(bytes);
        }
        done += block.size();
        // With 1 MiB read of a 4 MiB file this gives 250. A reported size of 0 would divide by
        // zero, so any bytes read from such a file count as complete.
        progress.permille = result.size > 0 ? static_cast<int>(done * 1000 / result.size) : 1000;
        if (progress.cancelled) throw JobCancelled();
    }
    // Checked before any finish(), so that a file read only in part never yields digests that look
    // complete.
    if (file.error() != QFile::NoError) {
        result.failure = FileDigests::ReadError;
        return result;
    }
    for (size_t i = 0; i < algorithms.size(); ++i)
        result.rows.push_back({ToQString(EncodeBinaryText(digests[i].finish(), output)),
                               hmacs[i] ? ToQString(EncodeBinaryText(hmacs[i]->finish(), output)) : QString()});
    return result;
}

StandardDigestTab::StandardDigestTab(TabContext context, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::StandardDigestTab>()),
      m_dialogs(context.dialogs),
      m_run(context.run.reportingTo([this](const QString& message) { showError(message); })),
      m_jobs(context.jobs) {
    m_ui->setupUi(this);
    DeclareRole(*m_ui->Memo_Input, MemoRole::Input);
    // A long digest widens its column, and the list scrolls sideways to it.
    m_ui->Tree_Digests->header()->setStretchLastSection(false);
    m_ui->Tree_Digests->setTextElideMode(Qt::ElideMiddle);
    m_ui->Label_DigestError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setAcceptDrops(true);
    // readOptions knows these items by position: 1 is GBK and 2 is hex.
    m_ui->Combo_InputBytes->addItems({QStringLiteral("UTF-8 文本"), QStringLiteral("GBK 文本"), QStringLiteral("hex")});
    m_ui->Combo_DigestOutput->addItems({QStringLiteral("hex"), QStringLiteral("HEX"), QStringLiteral("Base64")});
    for (const KeyFormat format : kKeyFormats)
        m_ui->Combo_HmacKeyFormat->addItem(QString::fromLatin1(KeyFormatName(format).data()));
    // One item for each algorithm, in the order of AllDigests. showDigest finds its row by that
    // index, so the list must not be sorted or filtered.
    for (const DigestAlgorithm& algorithm : AllDigests())
        new QTreeWidgetItem(m_ui->Tree_Digests, {QString::fromLatin1(algorithm.name.data(), algorithm.name.size())});
    m_ui->Tree_Digests->setColumnWidth(0, 90);
    m_ui->Tree_Digests->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_ui->Tree_Digests->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // textChanged: typing, pasting and undo all count, as on the MD5 tab.
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    // Each further change restarts the 200 ms, so a long text is digested only after the last of a
    // run of changes.
    m_pause->setInterval(200);
    connect(m_pause, &QTimer::timeout, this, &StandardDigestTab::updateDigests);
    connect(m_ui->Memo_Input, &QPlainTextEdit::textChanged, this, &StandardDigestTab::textChanged);
    connect(m_ui->Edit_HmacKey, &QLineEdit::textChanged, this, &StandardDigestTab::updateDigests);
    // Connected after the combos are filled: adding the first item changes the current index,
    // which would otherwise start updateDigests with the controls half set up.
    for (QComboBox* combo : {m_ui->Combo_InputBytes, m_ui->Combo_DigestOutput, m_ui->Combo_HmacKeyFormat})
        connect(combo, &QComboBox::currentIndexChanged, this, &StandardDigestTab::updateDigests);
    connect(m_ui->Button_File, &QPushButton::clicked, this, &StandardDigestTab::chooseFile);
    connect(m_ui->Button_CancelFile, &QPushButton::clicked, this, &StandardDigestTab::cancelFile);
    // However a file's job ends, there is nothing left to cancel.
    connect(&m_jobs, &BackgroundJobs::jobEnded, this, [this] {
        // The signal also comes for jobs other than the file's, so the button is disabled only
        // once the file's own job no longer runs.
        if (!m_jobs.runs(m_ui->Button_File)) m_ui->Button_CancelFile->setEnabled(false);
    });
    // Fills the list for the text the box starts with. It stops m_pause first, so the timer must
    // exist by now.
    updateDigests();
}

// Defined here, where ui_StandardDigestTab.h makes the Ui class complete; unique_ptr needs that to
// delete it.
StandardDigestTab::~StandardDigestTab() = default;

OperationOptions StandardDigestTab::readOptions() const {
    OperationOptions options;
    options.charset = m_ui->Combo_InputBytes->currentIndex() == 1 ? TextEncoding::Gbk : TextEncoding::Utf8;
    if (m_ui->Combo_InputBytes->currentIndex() == 2) options.binaryInput = BinaryTextInput::Hex;
    options.binaryOutput = kOutputs[m_ui->Combo_DigestOutput->currentIndex()];
    // An empty key field leaves options.key unset, which means no HMAC at all rather than an HMAC
    // with an empty key.
    if (const std::u16string key = ReadText(*m_ui->Edit_HmacKey); !key.empty()) options.key = key;
    options.keyFormat = kKeyFormats[m_ui->Combo_HmacKeyFormat->currentIndex()];
    return options;
}

void StandardDigestTab::textChanged() {
    // characterCount gives the length without copying the text out on each keystroke. It counts
    // the closing paragraph separator too, so an empty box gives 1.
    const auto units = static_cast<size_t>(m_ui->Memo_Input->document()->characterCount());
    if (units > BackgroundJobs::kRunAtOnceUnits) {
        m_pause->start();
        return;
    }
    updateDigests();
}

// Every digest of the text; a long text is digested on a worker, and a
// change while it runs starts over with the new text.
void StandardDigestTab::updateDigests() {
    // A change of key or format can come while the timer is pending; stopping it saves digesting
    // the same text twice.
    m_pause->stop();
    struct Row {
        QString digest, hmac, error;
    };
    std::u16string text = ReadText(*m_ui->Memo_Input);
    OperationOptions options = readOptions();
    // Taken before the call, because the lambda moves text away and the order in which arguments
    // are evaluated is not fixed.
    const size_t units = text.size();
    m_jobs.start<std::vector<Row>>(
        m_ui->Memo_Input, units,
        [text = std::move(text), given = std::move(options)](JobProgress& progress) {
            // The captured options are const inside the lambda, so a copy takes each row's digest.
            // The pointer set in it stays good because digests outlives the loop.
            OperationOptions options = given;
            std::vector<Row> rows;
            const auto digests = AllDigests();
            for (size_t i = 0; i < digests.size(); ++i) {
                options.digest = &digests[i];
                Row row;
                const std::optional<std::u16string> error = UserErrorOf([&] {
                    row.digest = ToQString(RunOperationInPieces(operations::kStandardHash, text, options, progress));
                    if (options.key && digests[i].hash())
                        row.hmac = ToQString(RunOperationInPieces(operations::kStandardHmac, text, options, progress));
                });
                // Replaces the whole row: if the digest worked but the HMAC then failed, the
                // digest is dropped too and only the error remains.
                if (error) row = Row{{}, {}, InChinese(*error)};
                rows.push_back(std::move(row));
                progress.permille = static_cast<int>((i + 1) * 1000 / digests.size());
            }
            return rows;
        },
        [this](std::vector<Row> rows) {
            return JobOutput{.apply = [this, rows = std::move(rows)] {
                QString error;
                for (size_t i = 0; i < rows.size(); ++i) {
                    showDigest(static_cast<int>(i), rows[i].digest, rows[i].hmac);
                    // The last row with an error decides the message. With no error the string
                    // stays empty, and showError then clears the line.
                    if (!rows[i].error.isEmpty()) error = rows[i].error;
                }
                showError(error);
            }};
        },
        m_run);
}

void StandardDigestTab::showDigest(int row, const QString& digest, const QString& hmac) {
    QTreeWidgetItem* item = m_ui->Tree_Digests->topLevelItem(row);
    if (item == nullptr) return;
    item->setText(1, digest);
    item->setToolTip(1, digest);
    item->setText(2, hmac);
    item->setToolTip(2, hmac);
}

// A path has no spaces to wrap at: it is shortened in the middle to the
// line's width, and the tool tip has it whole.
void StandardDigestTab::showError(const QString& message, const QString& path) {
    QLabel& line = *m_ui->Label_DigestError;
    line.setStyleSheet(QStringLiteral("color: #c00000;"));
    QString shown = message;
    if (!path.isEmpty()) {
        // The path gets what the text after it leaves over. A label 150 wide counts as 200, so if
        // that text takes 60, the path has 140.
        const int room = std::max(line.width(), 200) - line.fontMetrics().horizontalAdvance(QStringLiteral(": 读取出错"));
        shown.replace(path, line.fontMetrics().elidedText(path, Qt::ElideMiddle, room));
    }
    line.setText(shown);
    line.setToolTip(message);
}

void StandardDigestTab::showNote(const QString& message) {
    // Takes off the red that showError may have left on the same label.
    m_ui->Label_DigestError->setStyleSheet({});
    m_ui->Label_DigestError->setText(message);
    m_ui->Label_DigestError->setToolTip(message);
}

void StandardDigestTab::chooseFile() {
    const QStringList paths = m_dialogs.chooseFilesToOpen(this, QStringLiteral("选择文件"), false, QString());
    if (!paths.isEmpty()) digestFile(paths.first());
}

bool StandardDigestTab::digestFile(const QString& path) {
    // Opened only as a test, and closed again with the temporary. The job opens the file anew, so
    // it can still fail there, and showFile reports that.
    if (!QFile(path).open(QIODevice::ReadOnly)) {
        showError(QStringLiteral("%1: 无法读取").arg(path), path);
        return false;
    }
    m_run([&] {
        const OperationOptions options = readOptions();
        std::optional<std::string> key;
        // Decoded before the job starts, so the worker gets finished key bytes and reads no
        // controls.
        if (options.key) key = DecodeKeyMaterial(*options.key, options.keyFormat, "key");
        m_ui->Progress_File->setValue(0);
        // A negative size would turn into a huge size_t, hence the floor of 0.
        const auto size = static_cast<size_t>(std::max<qint64>(QFileInfo(path).size(), 0));
        // Started under Button_File, the same widget that runs() and cancelJobOf() are asked
        // about. The output format can be dereferenced because readOptions always sets it.
        m_jobs.start<FileDigests>(
            m_ui->Button_File, size,
            [path, key, output = *options.binaryOutput](JobProgress& progress) {
                return readDigests(path, key, output, progress);
            },
            [this, path](FileDigests digests) {
                return JobOutput{.apply = [this, path, digests = std::move(digests)] { showFile(path, digests); }};
            },
            m_run);
        // Only a long file has a job to cancel; a short one is done.
        m_ui->Button_CancelFile->setEnabled(m_jobs.runs(m_ui->Button_File));
    });
    return true;
}

void StandardDigestTab::showFile(const QString& path, const FileDigests& digests) {
    if (digests.failure == FileDigests::CannotOpen) {
        showError(QStringLiteral("%1: 无法读取").arg(path), path);
        return;
    }
    if (digests.failure == FileDigests::ReadError) {
        showError(QStringLiteral("%1: 读取出错").arg(path), path);
        return;
    }
    for (size_t i = 0; i < digests.rows.size(); ++i)
        showDigest(static_cast<int>(i), digests.rows[i].digest, digests.rows[i].hmac);
    // An empty file never enters the reading loop and so reports no progress; the bar is filled
    // here for every file that succeeds.
    m_ui->Progress_File->setValue(100);
    showNote(QStringLiteral("文件: %1 (%2 字节)").arg(QFileInfo(path).fileName()).arg(digests.size));
}

void StandardDigestTab::cancelFile() {
    m_jobs.cancelJobOf(m_ui->Button_File);
    m_ui->Button_CancelFile->setEnabled(false);
    showNote(QStringLiteral("已取消"));
}

void StandardDigestTab::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers a drop only if the drag was accepted on entering. Any URL passes here; dropEvent
    // then takes just the first, and only when it is a local file.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void StandardDigestTab::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (!urls.isEmpty() && urls.first().isLocalFile()) digestFile(urls.first().toLocalFile());
}

}  // namespace marvessa
