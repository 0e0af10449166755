/*
 * Lists files in a table, detects the encoding of each and converts chosen ones to UTF-8, one
 * background job per file. Dropped and chosen paths both go through addFiles, which makes a row
 * and starts detection; convertSelected reads the options and starts conversions. Both use
 * startWork, whose result comes back to showResult, which fills in the row. A file is known by its
 * absolute path, kept in its row's first cell, and not by row number, since rows can go while a
 * job runs. m_converting holds the paths in conversion, so that none is started twice.
 */
#include "app/tabs/FileEncodingTab.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QTableWidgetItem>
#include <optional>

#include "app/BackgroundJobs.h"
#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "files/FileConversion.h"
#include "ui_FileEncodingTab.h"

namespace marvessa {
namespace {

using Outcome = FileConversionResult::Outcome;
using Failure = FileConversionResult::Failure;

// The absolute path as the code compares it, stored apart from the cell's text, which shows native
// separators and so may differ from it.
constexpr int kPathRole = Qt::UserRole;

// The size is passed along because a string_view need not end in a null character.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Why a conversion was refused, in Chinese where the reason has its own words.
QString RefusalText(const FileConversionResult& result) {
    using Refusal = FileConversionResult::Refusal;
    const QString offset = QString::number(result.offset.value_or(0));
    // The code point is formatted in a string of its own so that toUpper touches only its digits:
    // 0xE5E5 gives "e5e5", then "E5E5", while the encoding's name keeps its case. Width 4 pads
    // shorter values with zeros.
    if (result.refusal == Refusal::PrivateUse)
        return QStringLiteral(
                   "第 %1 字节是 %2 的用户自定义码，会成为私用区字符 U+%3，字体无法显示"
                   "（可勾选“允许私用区字符”）")
            .arg(offset, FromUtf8(TextEncodingName(result.encoding)),
                 QStringLiteral("%1")
                     .arg(static_cast<uint>(result.privateUse), 4, 16, QLatin1Char('0'))
                     .toUpper());
    // The offset is where the second encoding starts, so changedTo is named before changedFrom in
    // this sentence.
    if (result.refusal == Refusal::MixedEncodings)
        return QStringLiteral(
                   "文件混用了编码：从第 %1 字节起是 %2，之前是 %3（可选定原编码后再转换）")
            .arg(offset, FromUtf8(TextEncodingName(result.changedTo)),
                 FromUtf8(TextEncodingName(result.changedFrom)));
    return FromUtf8(result.message);
}

// Detection and conversion share the outcomes but not the words: converting picks between "not
// text" and "not converted, kept as it was" for the same Refused. An outcome with its own fixed
// sentence ignores the result's message.
QString StatusText(const FileConversionResult& result, bool converting,
                   const std::string& backupSuffix) {
    const QString message =
        result.outcome == Outcome::Refused ? RefusalText(result) : FromUtf8(result.message);
    switch (result.outcome) {
        case Outcome::Converted:
            // The suffix is empty when no backup was asked for, so no backup is mentioned.
            if (backupSuffix.empty()) return QStringLiteral("已转换为 UTF-8");
            return QStringLiteral("已转换为 UTF-8，原文件留作备份 *%1").arg(FromUtf8(backupSuffix));
        case Outcome::WouldConvert:
            return QStringLiteral("可转换");
        case Outcome::AlreadyUtf8:
            return converting ? QStringLiteral("已是 UTF-8，原样保留") : QStringLiteral("已是 UTF-8");
        case Outcome::Refused:
            return (converting ? QStringLiteral("未转换，原样保留：") : QStringLiteral("不是文本：")) +
                   message;
        case Outcome::Failed:
            switch (result.failure) {
                case Failure::BackupExists:
                    // decodeName undoes the file system encoding of the path; only the name is
                    // shown, as the row already gives the file's full path.
                    return QStringLiteral("备份文件已存在：%1")
                        .arg(QFileInfo(QFile::decodeName(result.backupPath.c_str())).fileName());
                case Failure::NotRegularFile:
                    return QStringLiteral("不是普通文件，未读取");
                case Failure::SeveralLinks:
                    return QStringLiteral("文件有多个硬链接，转换会把它们分开，原样保留");
                case Failure::PartialRewrite:
                case Failure::Other:
                    break;
            }
            return (converting ? QStringLiteral("失败，原样保留：") : QStringLiteral("无法读取：")) +
                   message;
    }
    // Each case above returns, so only an outcome without a case of its own gets here.
    return message;
}

// Every local file a drop carries.
QStringList DroppedFiles(const QMimeData* data) {
    // Both drag handlers use this, so a drag is accepted by the same test that later yields the
    // paths. Web links are left out; no data gives an empty list. Only the kind of URL is tested,
    // not whether the path is a regular file.
    QStringList paths;
    if (data == nullptr) return paths;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) paths << url.toLocalFile();
    return paths;
}

}  // namespace

FileEncodingTab::FileEncodingTab(TabContext context, QWidget* parent)
    : QWidget(parent),
      m_ui(std::make_unique<Ui::FileEncodingTab>()),
      m_dialogs(context.dialogs),
      m_run(std::move(context.run)),
      m_jobs(context.jobs) {
    m_ui->setupUi(this);
    setAcceptDrops(true);
    // Entry 0 carries no data and must stay first: convertSelected takes an index above 0 as a
    // chosen encoding and reads it from the item's data.
    m_ui->Combo_FromEncoding->addItem(QStringLiteral("自动检测"));
    for (const TextEncoding encoding : kAllTextEncodings)
        m_ui->Combo_FromEncoding->addItem(FromUtf8(TextEncodingName(encoding)),
                                          static_cast<int>(encoding));
    QTableWidget& table = *m_ui->Table_Files;
    // Long paths lose their beginning, so the file name at the end stays visible.
    table.setTextElideMode(Qt::ElideLeft);
    table.setColumnWidth(FileColumn, 280);
    table.setColumnWidth(EncodingColumn, 80);
    table.setColumnWidth(ConfidenceColumn, 50);
    connect(m_ui->Button_AddFiles, &QPushButton::clicked, this, &FileEncodingTab::chooseFiles);
    connect(m_ui->Button_ClearFiles, &QPushButton::clicked, this, &FileEncodingTab::clearFiles);
    connect(m_ui->Button_ConvertToUtf8, &QPushButton::clicked, this, &FileEncodingTab::convertSelected);
    connect(m_ui->Check_KeepBackup, &QCheckBox::toggled, m_ui->Edit_BackupSuffix, &QWidget::setEnabled);
}

// The window stops the jobs, and waits for the files in work, before its tabs go.
FileEncodingTab::~FileEncodingTab() = default;

void FileEncodingTab::chooseFiles() {
    addFiles(m_dialogs.chooseFilesToOpen(window(), QStringLiteral("添加文件"), true, kAnyFileFirst.toString()));
}

// Only the rows go; running jobs are not stopped here. Their results find no row in showResult and
// are dropped, and m_converting keeps the path until its job is done.
void FileEncodingTab::clearFiles() { m_ui->Table_Files->setRowCount(0); }

void FileEncodingTab::addFiles(const QStringList& paths) {
    QTableWidget& table = *m_ui->Table_Files;
    for (const QString& given : paths) {
        // Made absolute before the comparison, so that "a.txt" given from /tmp and "/tmp/a.txt"
        // count as one file. A path already listed is skipped and not detected again.
        const QString path = QFileInfo(given).absoluteFilePath();
        if (rowOf(path) >= 0) continue;
        const int row = table.rowCount();
        table.insertRow(row);
        auto* file = new QTableWidgetItem(QDir::toNativeSeparators(path));
        file->setData(kPathRole, path);
        file->setToolTip(QDir::toNativeSeparators(path));
        table.setItem(row, FileColumn, file);
        // The empty cells must exist before startWork and showResult, which dereference
        // table.item() without a test; it is null for a cell never set.
        for (const Column column : {EncodingColumn, ConfidenceColumn, StatusColumn})
            table.setItem(row, column, new QTableWidgetItem);
        // A default Job means detection: not converting, no given encoding, no backup.
        startWork(row, Job{}, DetectFileEncoding);
    }
}

// The controls are read once, before the first job starts, so every file of one click is converted
// with the same options. A bad backup suffix ends the call before any file is touched.
void FileEncodingTab::convertSelected() {
    FileConversionOptions options;
    options.allowPrivateUse = m_ui->Check_AllowPrivateUse->isChecked();
    Job job{.converting = true};
    if (const int from = m_ui->Combo_FromEncoding->currentIndex(); from > 0)
        options.from = static_cast<TextEncoding>(m_ui->Combo_FromEncoding->itemData(from).toInt());
    if (m_ui->Check_KeepBackup->isChecked()) {
        options.backupSuffix = m_ui->Edit_BackupSuffix->text().toStdString();
        if (!IsBackupSuffix(options.backupSuffix)) {
            m_dialogs.showError(QStringLiteral("保留备份需要一个文件名后缀，例如 .orig"));
            return;
        }
    }
    // What showResult needs to know travels with the job, since the controls may have changed by
    // the time the result arrives.
    job.encodingGiven = options.from.has_value();
    job.backupSuffix = options.backupSuffix;
    QTableWidget& table = *m_ui->Table_Files;
    QList<int> rows;
    for (const QModelIndex& index : table.selectionModel()->selectedRows()) rows << index.row();
    if (rows.isEmpty())
        for (int row = 0; row < table.rowCount(); ++row) rows << row;
    for (const int row : rows) {
        // A file whose conversion still runs is passed over; the others in the selection start as
        // usual.
        if (m_converting.contains(table.item(row, FileColumn)->data(kPathRole).toString())) continue;
        // The options are captured by copy because the worker runs after this function has
        // returned.
        startWork(row, job, [options](const std::string& path) { return ConvertFileToUtf8(path, options); });
    }
}

// Gives the row whose stored path equals this one exactly, or -1. Rows are searched each time, so
// no index has to be kept in step with the table.
int FileEncodingTab::rowOf(const QString& path) const {
    const QTableWidget& table = *m_ui->Table_Files;
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.item(row, FileColumn)->data(kPathRole).toString() == path) return row;
    return -1;
}

void FileEncodingTab::startWork(int row, const Job& job,
                                std::function<FileConversionResult(const std::string&)> work) {
    QTableWidget& table = *m_ui->Table_Files;
    const QString path = table.item(row, FileColumn)->data(kPathRole).toString();
    table.item(row, StatusColumn)->setText(job.converting ? QStringLiteral("转换中…") : QStringLiteral("检测中…"));
    // Entered before the job starts and taken out in the last callback below, which tests the same
    // flag, so a detection never removes the entry of a conversion.
    if (job.converting) m_converting.insert(path);
    // The worker's function holds only the path and the work, no widget, as widgets belong to the
    // window's thread. The result callback captures the path instead of the row, which may have
    // moved or gone by then.
    m_jobs.startForItem<FileConversionResult>(
        &table, path,
        [path, work = std::move(work)](JobProgress&) { return work(QFile::encodeName(path).toStdString()); },
        [this, path, job](FileConversionResult result) {
            return JobOutput{.apply = [this, path, job, result = std::move(result)] { showResult(path, job, result); }};
        },
        m_run,
        [this, path, converting = job.converting] {
            if (converting) m_converting.remove(path);
        });
}

void FileEncodingTab::showResult(const QString& path, const Job& job, const FileConversionResult& result) {
    // Looked up again here, as the list may have been cleared since the job started; then there is
    // nothing to show.
    const int row = rowOf(path);
    QTableWidget& table = *m_ui->Table_Files;
    if (row < 0) return;
    QTableWidgetItem& encoding = *table.item(row, EncodingColumn);
    QTableWidgetItem& confidence = *table.item(row, ConfidenceColumn);
    QTableWidgetItem& status = *table.item(row, StatusColumn);
    // The order of the tests matters: a given encoding is shown as "指定" even when the conversion
    // failed, while a failure with automatic detection empties both cells. A refused conversion
    // with automatic detection matches no branch and leaves them alone.
    if (job.encodingGiven) {
        encoding.setText(FromUtf8(TextEncodingName(result.encoding)));
        confidence.setText(QStringLiteral("指定"));
    } else if (result.outcome == Outcome::Failed) {
        encoding.setText(QString());
        confidence.setText(QString());
    } else if (!job.converting || result.outcome != Outcome::Refused) {
        // A refused conversion keeps what detection said, binary included.
        const bool binary = result.outcome == Outcome::Refused;
        encoding.setText(binary ? QStringLiteral("二进制") : FromUtf8(TextEncodingName(result.encoding)));
        confidence.setText(binary ? QString() : FromUtf8(ConfidenceText(result.confidence)));
    }
    status.setText(StatusText(result, job.converting, job.backupSuffix));
    // The column may be too narrow for a long reason, so the tooltip repeats it in full.
    status.setToolTip(status.text());
}

void FileEncodingTab::dragEnterEvent(QDragEnterEvent* event) {
    // Qt delivers the drop only if the drag was accepted here, so a drag without local files is
    // turned away at once.
    if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void FileEncodingTab::dropEvent(QDropEvent* event) {
    const QStringList paths = DroppedFiles(event->mimeData());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    addFiles(paths);
}

}  // namespace marvessa
