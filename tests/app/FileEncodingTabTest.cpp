// The tab "文件编码" through the real window: files added with the button or
// dropped on the tab, their encodings detected, and converted to UTF-8 in
// place or, when that would lose anything, left as they are.
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/app/WindowHarness.h"

using marvessa::testing::DropFiles;
using marvessa::testing::FileBytes;
using marvessa::testing::WindowHarness;
using marvessa::testing::WriteFile;

// Drives Table_Files from adding a file to the bytes left on disk. A test writes known bytes into
// its own temporary folder, hands the path over through dialogs.filesToOpen and Button_AddFiles or
// through a drop, and waits until the row's status shows that detection has ended. It then clicks
// Button_ConvertToUtf8, waits for the next status and compares the file and, in some tests, its
// folder. The status text is what a test waits on, so the bytes are read only after it has
// changed.
class FileEncodingTabTest : public QObject {
    Q_OBJECT

  private slots:
    void convertsGbkAndLeavesUtf8AsItIs();
    void refusesALossyFileAndLeavesItAsItIs();
    void neverReplacesAnExistingBackup();
    void privateUseOnlyWhenAllowed();
    void readsHongKongCharacters();
};

namespace {

// A missing item gives "(none)" instead of a null dereference, so QTRY_COMPARE can poll a row
// before its cells exist, and a missing cell is not mistaken for an empty one.
QString Cell(WindowHarness& window, int row, int column) {
    const QTableWidgetItem* item = window.control<QTableWidget>("Table_Files")->item(row, column);
    return item != nullptr ? item->text() : QStringLiteral("(none)");
}
// Columns 1, 2 and 3 hold encoding, confidence and status; a change in the table's column order
// has to be followed here.
QString Encoding(WindowHarness& window, int row) { return Cell(window, row, 1); }
QString Confidence(WindowHarness& window, int row) { return Cell(window, row, 2); }
QString Status(WindowHarness& window, int row) { return Cell(window, row, 3); }

// A new QFileInfo for each call reads the time from the disk, not from an earlier cached look.
QDateTime Modified(const QString& path) {
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime);
}

// Python's codecs:
//   python3 -c "print('今天天气很好，我们去公园散步吧。\r\n第二行：文字编码测试\r\n'.encode('gbk').hex())"
//   python3 -c "print('今天天气很好，我们去公园散步吧。\r\n第二行：文字编码测试\r\n'.encode('utf-8').hex())"
const QByteArray kGbk = QByteArray::fromHex(
    "bdf1ccecccecc6f8badcbac3a3acced2c3c7c8a5b9abd4b0c9a2b2bdb0c9a1a30d0a"
    "b5dab6fed0d0a3bacec4d7d6b1e0c2ebb2e2cad40d0a");
// The same two lines as kGbk, with CR LF kept, so it is both the expected result of converting
// kGbk and an input that needs no conversion.
const QByteArray kUtf8 = QByteArray::fromHex(
    "e4bb8ae5a4a9e5a4a9e6b094e5be88e5a5bdefbc8ce68891e4bbace58ebbe585ace59bade695a3e6ada5e590a7e3"
    "80820d0ae7acace4ba8ce8a18cefbc9ae69687e5ad97e7bc96e7a081e6b58be8af950d0a");

}  // namespace

void FileEncodingTabTest::convertsGbkAndLeavesUtf8AsItIs() {
    WindowHarness window;
    const QTemporaryDir folder;
    const QString gbk = WriteFile(folder.path(), "gbk.txt", kGbk);
    const QString utf8 = WriteFile(folder.path(), "utf8.txt", kUtf8);
    // Long ago, so that any write would show.
    const QDateTime past = QDateTime::fromSecsSinceEpoch(1'000'000'000);
    {
        // setFileTime needs an open file, and ReadWrite opens it without truncating, as WriteOnly
        // alone would. The block closes the file before the window gets it.
        QFile file(utf8);
        QVERIFY(file.open(QIODevice::ReadWrite) &&
                file.setFileTime(past, QFileDevice::FileModificationTime));
    }
    // The order here fixes the rows: gbk.txt is row 0 and utf8.txt is row 1.
    window.dialogs.filesToOpen = {gbk, utf8};
    window.click("Button_AddFiles");
    QTRY_COMPARE(Status(window, 0), QStringLiteral("可转换"));
    QTRY_COMPARE(Status(window, 1), QStringLiteral("已是 UTF-8"));
    QCOMPARE(Encoding(window, 0), QStringLiteral("GBK"));
    QCOMPARE(Encoding(window, 1), QStringLiteral("UTF-8"));
    // Accepts any score from 0 to 1, so tuning the detector does not break the test.
    QVERIFY(Confidence(window, 0).startsWith(QStringLiteral("0.")) ||
            Confidence(window, 0) == QStringLiteral("1.00"));

    // With backups on, the missing utf8.txt.orig at the end shows that a file already in UTF-8
    // skips the backup as well as the write.
    window.control<QCheckBox>("Check_KeepBackup")->setChecked(true);
    window.click("Button_ConvertToUtf8");
    QTRY_COMPARE(Status(window, 0), QStringLiteral("已转换为 UTF-8，原文件留作备份 *.orig"));
    QTRY_COMPARE(Status(window, 1), QStringLiteral("已是 UTF-8，原样保留"));
    QCOMPARE(FileBytes(gbk).toHex(), kUtf8.toHex());
    QCOMPARE(FileBytes(gbk + QStringLiteral(".orig")).toHex(), kGbk.toHex());
    QCOMPARE(FileBytes(utf8).toHex(), kUtf8.toHex());
    // Equal bytes alone would not show a rewrite with the same content; the old time does.
    QCOMPARE(Modified(utf8), past);
    QVERIFY(!QFileInfo::exists(utf8 + QStringLiteral(".orig")));
}

// "abc", then 0x81, a GBK lead byte, before a space, which no GBK character
// has as its second byte.
void FileEncodingTabTest::refusesALossyFileAndLeavesItAsItIs() {
    WindowHarness window;
    // The space also ends the \x81 escape, which would otherwise swallow hex digits after it.
    const QByteArray bytes("abc\x81 def\r\n");
    const QTemporaryDir folder;
    const QString lossy = WriteFile(folder.path(), "lossy.txt", bytes);
    QVERIFY(DropFiles(window.control<QWidget>("FileEncodingTab"), {lossy}));
    QCOMPARE(window.control<QTableWidget>("Table_Files")->rowCount(), 1);
    // Any outcome of detection will do, since the encoding is chosen by hand next; only the wait
    // for its end matters.
    QTRY_VERIFY(Status(window, 0) != QStringLiteral("检测中…"));

    // A chosen encoding overrides the detected one, and the confidence cell then reads "指定"
    // instead of a score.
    window.control<QComboBox>("Combo_FromEncoding")->setCurrentText(QStringLiteral("GBK"));
    window.click("Button_ConvertToUtf8");
    // The offset counts from zero: a, b and c are bytes 0 to 2, so 0x81 is byte 3.
    QTRY_COMPARE(Status(window, 0), QStringLiteral("未转换，原样保留：byte 3 is not GBK text"));
    QCOMPARE(Encoding(window, 0), QStringLiteral("GBK"));
    QCOMPARE(Confidence(window, 0), QStringLiteral("指定"));
    QCOMPARE(FileBytes(lossy), bytes);
    // The folder holds the source alone, so the refused conversion left neither output nor backup
    // next to it.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("lossy.txt")});
}

void FileEncodingTabTest::neverReplacesAnExistingBackup() {
    WindowHarness window;
    const QTemporaryDir folder;
    const QString gbk = WriteFile(folder.path(), "gbk.txt", kGbk);
    const QByteArray older("an older backup");
    const QString backup = WriteFile(folder.path(), "gbk.txt.orig", older);
    window.dialogs.filesToOpen = {gbk};
    window.click("Button_AddFiles");
    QTRY_COMPARE(Status(window, 0), QStringLiteral("可转换"));
    // The backup name is gbk.txt plus ".orig", which is taken already; the conversion must stop
    // before it changes either file.
    window.control<QCheckBox>("Check_KeepBackup")->setChecked(true);
    window.click("Button_ConvertToUtf8");
    QTRY_COMPARE(Status(window, 0), QStringLiteral("备份文件已存在：gbk.txt.orig"));
    QCOMPARE(FileBytes(gbk).toHex(), kGbk.toHex());
    QCOMPARE(FileBytes(backup), older);
    // Hidden files are listed too, so a temporary file left under a dot name would show. QDir
    // sorts by name, which fixes the order.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("gbk.txt"), QStringLiteral("gbk.txt.orig")}));
}

// GB18030's reading of GBK's user-defined code AFB0 is U+E1E5, which no font
// shows (python3 -c "print('今天\ue1e5好'.encode('gb18030').hex())").
void FileEncodingTabTest::privateUseOnlyWhenAllowed() {
    WindowHarness window;
    // Two characters of two bytes each (BDF1, CCEC) come first, so AFB0 starts at offset 4 from
    // zero, the number in the message below.
    const QByteArray bytes = QByteArray::fromHex("bdf1ccecafb0bac3");
    const QTemporaryDir folder;
    const QString path = WriteFile(folder.path(), "user-defined.txt", bytes);
    window.dialogs.filesToOpen = {path};
    window.click("Button_AddFiles");
    QTRY_COMPARE(Status(window, 0), QStringLiteral("可转换"));
    // Private use characters must be refused by default, so the test checks the box's initial
    // state before relying on it.
    QVERIFY(!window.control<QCheckBox>("Check_AllowPrivateUse")->isChecked());
    window.click("Button_ConvertToUtf8");
    QTRY_COMPARE(
        Status(window, 0),
        QStringLiteral("未转换，原样保留：第 4 字节是 GB18030 的用户自定义码，会成为私用区字符 "
                       "U+E1E5，字体无法显示（可勾选“允许私用区字符”）"));
    QCOMPARE(FileBytes(path), bytes);

    // The refused row stays in the table and converts on a second click, without being added
    // again.
    window.control<QCheckBox>("Check_AllowPrivateUse")->setChecked(true);
    window.click("Button_ConvertToUtf8");
    QTRY_COMPARE(Status(window, 0), QStringLiteral("已转换为 UTF-8"));
    // U+E1E5 becomes EE 87 A5 between the three-byte forms of its neighbours: the 8 bytes grow to
    // 12.
    QCOMPARE(FileBytes(path).toHex(), QByteArray("e4bb8ae5a4a9ee87a5e5a5bd"));
}

// Written Cantonese in Big5-HKSCS: python3 -c "print('我哋去咗邊度？'.encode('big5hkscs').hex())"
void FileEncodingTabTest::readsHongKongCharacters() {
    WindowHarness window;
    const QTemporaryDir folder;
    const QString path =
        WriteFile(folder.path(), "hk.txt", QByteArray::fromHex("a7da925da5689df7c3e4abd7a148"));
    window.dialogs.filesToOpen = {path};
    window.click("Button_AddFiles");
    QTRY_COMPARE(Status(window, 0), QStringLiteral("可转换"));
    // 925D and 9DF7 have lead bytes below A1, where standard Big5 assigns no characters, so plain
    // Big5 would not be a right answer here.
    QCOMPARE(Encoding(window, 0), QStringLiteral("Big5-HKSCS"));
    window.click("Button_ConvertToUtf8");
    QTRY_COMPARE(Status(window, 0), QStringLiteral("已转换为 UTF-8"));
    QCOMPARE(QString::fromUtf8(FileBytes(path)), QStringLiteral("我哋去咗邊度？"));
}

QTEST_MAIN(FileEncodingTabTest)
#include "FileEncodingTabTest.moc"
