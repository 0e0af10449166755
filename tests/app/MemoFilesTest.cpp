// Files in and out of the window's text boxes: opening one in whatever
// encoding it is (dropped or chosen, small or large), refusing what is not
// text, and saving a box's text as UTF-8, UTF-8 with a mark or GBK.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QtTest>

#include "app/MemoFileActions.h"
#include "app/TextFileSaving.h"
#include "common/Errors.h"
#include "app/MemoRoles.h"
#include "tests/app/WindowHarness.h"

using marvessa::MemoFileActions;
using marvessa::SavedEncoding;
using marvessa::SaveTarget;
using marvessa::testing::DropFiles;
using marvessa::testing::FileBytes;
using marvessa::testing::WindowHarness;
using marvessa::testing::WriteFile;

// Exercises opening and saving through the widgets and compares the box's text or the bytes on
// disk. To open, a test writes a file, then drops it or triggers Action_OpenFile with the path
// already in dialogs.filesToOpen; to save, it sets the box's text and dialogs.saveTarget, then
// triggers Action_SaveAs. Small files are checked at once, while large ones go on behind a
// progress dialog whose disappearance marks the end. Refusals arrive in dialogs.errors and must
// leave the box or file as it was. This declaration lets SavedEncoding be a test data column.
Q_DECLARE_METATYPE(SavedEncoding)

class MemoFilesTest : public QObject {
    Q_OBJECT

  private slots:
    void everyTextBoxHasTheActionsOfItsRole();
    void rightClickShowsTheFileActions_data();
    void rightClickShowsTheFileActions();
    void opensAFileInItsEncoding_data();
    void opensAFileInItsEncoding();
    void refusesAFileThatIsNotTextAndKeepsTheBox();
    void readsALargeFileInTheBackground();
    void cancellingALargeFileKeepsTheBox();
    void cancellingWhileShowingPutsTheTextBack();
    void savesInTheChosenEncoding_data();
    void savesInTheChosenEncoding();
    void gbkRefusesWhatItCannotHoldAndWritesNothing();
    void gbkNamesTheFirstCharacterItCannotHold_data();
    void gbkNamesTheFirstCharacterItCannotHold();

  private:
    // File names such as large.txt and opened.txt recur across tests and data rows, so each test
    // writes its own content before opening a file.
    QString write(const char* name, const QByteArray& bytes) {
        return WriteFile(m_files.path(), name, bytes);
    }
    // One folder serves the whole run and is removed with the test object. A test that lists its
    // folder needs a separate one, as gbkRefusesWhatItCannotHoldAndWritesNothing has.
    QTemporaryDir m_files;
};

namespace {

// Returns a plain QWidget because the boxes are of different classes: line edits, plain text memos
// and rich text.
QWidget* Memo(WindowHarness& window, const char* name) {
    return window.control<QWidget>(name);
}

// Each box owns actions under the same object names, so only direct children count. The result is
// null when the box lacks the action, which the role test relies on.
QAction* Action(QWidget* memo, const char* name) {
    return memo->findChild<QAction*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
}

// The path has to be set before the trigger, because the action asks the test's dialogs for it.
// The memo must be one that takes input, or there is no action to trigger.
void OpenWithTheMenu(WindowHarness& window, QWidget* memo, const QString& path) {
    window.dialogs.filesToOpen = {path};
    Action(memo, "Action_OpenFile")->trigger();
}

// The same GBK line again and again, past the size read at once:
//   python3 -c "print('今天天气很好，我们去公园散步吧。\r\n第二行：文字编码测试'.encode('gbk').hex())"
const QString kLines = QStringLiteral("今天天气很好，我们去公园散步吧。\r\n第二行：文字编码测试\r\n");
// One repeat is 56 bytes: 16 characters and CR LF make 34, then 10 characters and CR LF make 22.
const QByteArray kGbkLines = QByteArray::fromHex(
    "bdf1ccecccecc6f8badcbac3a3acced2c3c7c8a5b9abd4b0c9a2b2bdb0c9a1a30d0a"
    "b5dab6fed0d0a3bacec4d7d6b1e0c2ebb2e2cad40d0a");
// Dividing by 50 although a repeat has 56 bytes, and adding 1000 repeats, keeps the file above
// kReadAtOnce whatever that limit is, rounding included.
constexpr int kLargeRepeats = int(MemoFileActions::kReadAtOnce / 50) + 1000;

}  // namespace

namespace {

// What each text box of the window is for. Keys, separators and dictionary
// paths are options of a transform, not its text, and are not here.
struct ExpectedRole {
    // Also serves as the failure message, so a wrong role names its box.
    const char* objectName;
    marvessa::MemoRole role;
};

// By the checks below, an input box offers opening, an output box offers saving, and a box that is
// both offers the two.
constexpr marvessa::MemoRole kIn = marvessa::MemoRole::Input;
constexpr marvessa::MemoRole kOut = marvessa::MemoRole::Output;
constexpr marvessa::MemoRole kBoth = marvessa::MemoRole::InputAndOutput;

// Grouped by the titles of the tabs. A new memo without any action fails the sweep at the end of
// the role test, but a wrong role, or a line edit without actions, is noticed only if the box is
// listed here.
constexpr ExpectedRole kRoles[] = {
    // "DES文本加密解密", "AES文本加密解密"
    {"Memo_E_DES", kBoth},
    {"Memo_D_DES", kBoth},
    {"Memo1_AES", kBoth},
    {"Memo2_AES", kBoth},
    // "Base64加密解密", "Url编码解码", "Unicode转换中文"
    {"Memo1_Base64", kBoth},
    {"Memo2_Base64", kBoth},
    {"Memo_1_URLEncode", kBoth},
    {"Memo_2_URLEncode", kBoth},
    {"Memo1_UnicodeCN", kBoth},
    {"Memo2_UnicodeCN", kBoth},
    // "汉字简繁转换", "文本反转", "字母大小转换", "汉字转拼音"
    {"Memo_J", kBoth},
    {"Memo_F", kBoth},
    {"Memo1_txtfanzhuan", kBoth},
    {"Memo2_txtfanzhuan", kBoth},
    {"Memo1_ZiMu", kBoth},
    {"Memo2_ZiMu", kBoth},
    {"Memo1_py", kIn},
    {"Memo2_py", kOut},
    // "MD5、SHA1加密"
    {"Edit1_MD5", kIn},
    {"Edit2_MD5_32", kOut},
    {"Edit2_MD5_32_small", kOut},
    {"Edit2_MD5_16", kOut},
    {"Edit2_MD5_16_small", kOut},
    {"Edit2_MD4_32", kOut},
    {"Edit2_MD4_32_small", kOut},
    {"Edit2_MD4_16", kOut},
    {"Edit2_MD4_16_small", kOut},
    {"Edit_sha1", kOut},
    {"Edit_sha1_small", kOut},
    // "其他"
    {"Edit1_QuWeiMa", kBoth},
    {"Edit2_QuWeiMa", kBoth},
    {"Edit1_utf8", kBoth},
    {"Edit2_utf8", kBoth},
    {"Memo1_Escape", kBoth},
    {"Memo2_Escape", kBoth},
    // "乱码恢复"
    {"GarbledTextMemo", kIn},
    {"RepairedTextMemo", kOut},
    // "标准加密", "哈希/HMAC"
    {"Memo_Plaintext", kBoth},
    {"Memo_Ciphertext", kBoth},
    {"Memo_Input", kIn},
    // "简繁转换(词汇)", "金额大写/全半角", "拼音注音"
    {"Memo_PhraseInput", kIn},
    {"Memo_PhraseOutput", kOut},
    {"Edit_AmountFigures", kBoth},
    {"Edit_AmountWords", kBoth},
    {"Memo_WidthInput", kIn},
    {"Memo_WidthOutput", kOut},
    {"Memo_PinyinInput", kIn},
    {"Text_PinyinOutput", kOut},
};

}  // namespace

// Every text box has the actions of its role, and no text box of the
// window is left without any.
void MemoFilesTest::everyTextBoxHasTheActionsOfItsRole() {
    WindowHarness window;
    auto* actions = window.form.findChild<MemoFileActions*>();
    QVERIFY(actions != nullptr);
    for (const ExpectedRole& entry : kRoles) {
        QWidget* memo = Memo(window, entry.objectName);
        QVERIFY(memo != nullptr);
        // The menu is built anew for each box and goes at the end of the iteration; the actions
        // compared with it are children of the box and outlive it.
        const std::unique_ptr<QMenu> menu = actions->contextMenu(memo, QPoint(1, 1));
        // Compares pointers, not texts: the menu must hold this box's own action. For a box
        // without the action the pointer is null, which the menu does not contain.
        const bool opens = menu->actions().contains(Action(memo, "Action_OpenFile"));
        const bool saves = menu->actions().contains(Action(memo, "Action_SaveAs"));
        // Equality fails in both directions, for a missing action and for one the role does not
        // allow.
        QVERIFY2(opens == marvessa::TakesInput(entry.role), entry.objectName);
        QVERIFY2(saves == marvessa::HoldsOutput(entry.role), entry.objectName);
        // The standard entries stay ahead of the file ones.
        QVERIFY2(menu->actions().size() > 2, entry.objectName);
    }
    // The reverse check starts from the window and finds memos on every tab, including those
    // kRoles does not name. Line edits are not searched.
    QList<QWidget*> boxes;
    for (auto* memo : window.form.findChildren<QPlainTextEdit*>()) boxes << memo;
    // QPlainTextEdit and QTextEdit are unrelated by inheritance, so each needs its own search.
    for (auto* memo : window.form.findChildren<QTextEdit*>()) boxes << memo;
    for (QWidget* memo : boxes)
        QVERIFY2(Action(memo, "Action_OpenFile") || Action(memo, "Action_SaveAs"),
                 qPrintable(memo->objectName()));
}

void MemoFilesTest::rightClickShowsTheFileActions_data() {
    QTest::addColumn<QByteArray>("memo");
    QTest::addColumn<QStringList>("actions");
    // The order matters: the test compares these texts with the end of the menu, entry by entry.
    const QStringList both{QStringLiteral("打开文件"), QStringLiteral("保存为…")};
    QTest::newRow("memo") << QByteArray("Memo1_Base64") << both;
    QTest::newRow("line edit") << QByteArray("Edit1_utf8") << both;
    QTest::newRow("read-only rich text") << QByteArray("Memo_PhraseOutput")
                                         << QStringList{QStringLiteral("保存为…")};
}

// The menu a right click opens, on the viewport of a scrolling box.
void MemoFilesTest::rightClickShowsTheFileActions() {
    QFETCH(QByteArray, memo);
    QFETCH(QStringList, actions);
    WindowHarness window;
    QWidget* box = Memo(window, memo.constData());
    // The box's tab has to be in front first, so that the click lands on a box that is shown.
    window.showPageOf(box);
    QWidget* target = box;
    // In a scroll area the mouse is over the viewport, which gets the event before the area does;
    // a line edit gets it directly.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(box)) target = area->viewport();
    QStringList shown;
    // Queued before the click because the menu runs its own event loop inside sendEvent; the timer
    // fires in that loop, reads the entries and closes the popup. Without the close, sendEvent
    // would not return.
    QTimer::singleShot(0, this, [&shown] {
        QWidget* popup = QApplication::activePopupWidget();
        // With no popup the list stays empty, and the size check below fails the test.
        if (popup == nullptr) return;
        for (const QAction* action : popup->actions()) shown << action->text();
        popup->close();
    });
    const QPoint at = target->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &click);
    // Strictly more, because the standard entries must be there too; it also keeps the start index
    // of mid() below from going negative.
    QVERIFY(shown.size() > actions.size());
    QCOMPARE(shown.mid(shown.size() - actions.size()), actions);
}

// Fixtures from Python's codecs:
//   python3 -c "print('中文，GBK 文本\r\n第二行'.encode('gbk').hex())"
//   python3 -c "print(('\ufeff繁體 UTF-16 文字\r\n😀').encode('utf-16-le').hex())"
void MemoFilesTest::opensAFileInItsEncoding_data() {
    QTest::addColumn<QByteArray>("memo");
    QTest::addColumn<bool>("dropped");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("GBK, dropped on a memo")
        << QByteArray("Memo1_Base64") << true
        << QByteArray::fromHex("d6d0cec4a3ac47424b20cec4b1be0d0ab5dab6fed0d0")
        << QStringLiteral("中文，GBK 文本\r\n第二行") << QStringLiteral("GBK");
    // The bytes FF FE are the mark and must not reach the box. The last four, 3D D8 00 DE, are the
    // surrogate pair of 😀 in little-endian order.
    QTest::newRow("UTF-16LE with a mark, from the menu of a memo")
        << QByteArray("GarbledTextMemo") << false
        << QByteArray::fromHex("fffe417ed49a20005500540046002d003100360020008765575b0d000a003dd800de")
        << QStringLiteral("繁體 UTF-16 文字\r\n😀") << QStringLiteral("UTF-16LE-BOM");
    // The literal is split after the mark because a, b and c are hex digits and would extend the
    // \xBF escape.
    QTest::newRow("UTF-8 with a mark, dropped on a line edit: the mark is not text")
        << QByteArray("Edit1_MD5") << true << QByteArray("\xEF\xBB\xBF" "abc \xE4\xB8\xAD")
        << QStringLiteral("abc 中") << QStringLiteral("UTF-8-BOM");
}

void MemoFilesTest::opensAFileInItsEncoding() {
    QFETCH(QByteArray, memo);
    QFETCH(bool, dropped);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QString, encoding);
    WindowHarness window;
    const QString path = write("opened.txt", bytes);
    QWidget* box = Memo(window, memo.constData());
    // Both ways in must give the same result. Nothing waits afterwards: a file this small is in
    // the box when the drop or the trigger returns.
    if (dropped)
        QVERIFY(DropFiles(box, {path}));
    else
        OpenWithTheMenu(window, box, path);
    // Checked before the text, so a refused file fails with its message and not just with a wrong
    // box.
    QCOMPARE(window.dialogs.errors, QStringList());
    QCOMPARE(window.text(memo.constData()), text);
    // The tooltip names the file, the encoding and then a confidence; the number itself is left
    // open.
    QVERIFY2(box->toolTip().startsWith(QStringLiteral("opened.txt：%1，可信度 ").arg(encoding)),
             qPrintable(box->toolTip()));
}

void MemoFilesTest::refusesAFileThatIsNotTextAndKeepsTheBox() {
    WindowHarness window;
    window.setText("Memo1_ZiMu", u"kept");
    // Control codes, and an odd length that UTF-16 cannot read either.
    const QString binary = write("data.bin", QByteArray("abc\x00\x01\x02\x03zi", 9));
    // The drop itself is accepted, as the path is a file; the refusal comes from reading its
    // content, and shows as an error.
    QVERIFY(DropFiles(Memo(window, "Memo1_ZiMu"), {binary}));
    OpenWithTheMenu(window, Memo(window, "Memo1_ZiMu"), m_files.filePath("missing.txt"));
    QCOMPARE(window.text("Memo1_ZiMu"), QStringLiteral("kept"));
    QCOMPARE(window.dialogs.errors.size(), 2);
    // Offsets count from zero, so after a, b and c the first control code is byte 3.
    QCOMPARE(window.dialogs.errors[0],
             QStringLiteral("cannot open \"%1\": byte 3 is not text in any encoding: the data looks binary.")
                 .arg(binary));
    // Only the beginning is compared, since the reason after it depends on the system.
    QVERIFY2(window.dialogs.errors[1].startsWith(
                 QStringLiteral("cannot open \"%1\": ").arg(m_files.filePath("missing.txt"))),
             qPrintable(window.dialogs.errors[1]));
}

void MemoFilesTest::readsALargeFileInTheBackground() {
    WindowHarness window;
    const QString path = write("large.txt", kGbkLines.repeated(kLargeRepeats));
    // Guards the fixture: at or below the limit, the background path would not be tested at all.
    QVERIFY(QFileInfo(path).size() > MemoFileActions::kReadAtOnce);
    QSignalSpy changes(window.control<QPlainTextEdit>("Memo1_Escape"), &QPlainTextEdit::textChanged);
    QVERIFY(DropFiles(Memo(window, "Memo1_Escape"), {path}));
    // Still reading: the window went on, with the progress dialog up.
    QVERIFY(window.form.findChild<QProgressDialog*>() != nullptr);
    // The dialog is destroyed when the job ends, so its absence marks the end; a hidden one would
    // still be found. The long limit leaves room for slow machines.
    QTRY_VERIFY_WITH_TIMEOUT(window.form.findChild<QProgressDialog*>() == nullptr, 60000);
    QCOMPARE(window.dialogs.errors, QStringList());
    QCOMPARE(window.text("Memo1_Escape"), kLines.repeated(kLargeRepeats));
    // Once, for the whole text, not for each piece it went in as.
    QCOMPARE(changes.size(), 1);
}

void MemoFilesTest::cancellingALargeFileKeepsTheBox() {
    WindowHarness window;
    window.setText("Memo1_Escape", u"kept");
    const QString path = write("large.txt", kGbkLines.repeated(kLargeRepeats));
    OpenWithTheMenu(window, Memo(window, "Memo1_Escape"), path);
    auto* progress = window.form.findChild<QProgressDialog*>();
    QVERIFY(progress != nullptr);
    // The dialog's push button is its cancel button, clicked as a user would.
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(window.form.findChild<QProgressDialog*>() == nullptr, 60000);
    QCOMPARE(window.text("Memo1_Escape"), QStringLiteral("kept"));
    // A cancel is the user's choice and must not be reported as an error.
    QCOMPARE(window.dialogs.errors, QStringList());
}

// A long text goes into the memo a piece at a time; cancelling between two
// pieces leaves the memo as it was.
void MemoFilesTest::cancellingWhileShowingPutsTheTextBack() {
    WindowHarness window;
    window.setText("Memo1_Escape", u"kept");
    // Attached after the setText above, so that change is not counted.
    QSignalSpy changes(window.control<QPlainTextEdit>("Memo1_Escape"), &QPlainTextEdit::textChanged);
    // Sixteen times the large file, at least 16 x 1000 x 56 = 896000 bytes, so that showing it
    // takes many steps and the test can step in between them.
    const QString path = write("longer.txt", kGbkLines.repeated(16 * kLargeRepeats));
    OpenWithTheMenu(window, Memo(window, "Memo1_Escape"), path);
    // The window deletes the dialog by itself; QPointer then turns null, where a raw pointer would
    // dangle during the polling below.
    QPointer<QProgressDialog> progress = window.form.findChild<QProgressDialog*>();
    QVERIFY(progress != nullptr);
    // Waits for the second phase: the label changes once the file is read and its text starts
    // going into the memo.
    QTRY_VERIFY_WITH_TIMEOUT(progress && progress->labelText().startsWith(QStringLiteral("正在显示")), 60000);
    // The label changes a step before the first piece goes in.
    QTRY_VERIFY_WITH_TIMEOUT(window.text("Memo1_Escape").startsWith(kLines), 60000);
    // Polling runs the event loop, in which the job may have finished; this fails the test cleanly
    // before the click would use a null dialog.
    QVERIFY(progress != nullptr);
    // The memo's watchers heard of no piece.
    QCOMPARE(changes.size(), 0);
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    QTRY_VERIFY(progress == nullptr);
    // The first piece was already in the memo, so the old text must have been put back, not merely
    // left alone.
    QCOMPARE(window.text("Memo1_Escape"), QStringLiteral("kept"));
    QCOMPARE(window.dialogs.errors, QStringList());
}

// The bytes from Python's codecs:
//   python3 -c "print('中文 text\r\n与 ￥'.encode('gbk').hex())"
void MemoFilesTest::savesInTheChosenEncoding_data() {
    QTest::addColumn<QByteArray>("memo");
    QTest::addColumn<SavedEncoding>("encoding");
    QTest::addColumn<QByteArray>("bytes");
    // The two UTF-8 rows share these bytes and differ only in the mark. The 0D 0A inside shows
    // that line breaks are saved as CR LF.
    const QByteArray utf8 = QByteArray::fromHex("e4b8ade6968720746578740d0ae4b88e20efbfa5");
    QTest::newRow("UTF-8") << QByteArray("Memo2_Base64") << SavedEncoding::Utf8 << utf8;
    QTest::newRow("UTF-8 with a mark")
        << QByteArray("RepairedTextMemo") << SavedEncoding::Utf8WithBom << "\xEF\xBB\xBF" + utf8;
    // In GBK each Chinese character and the full-width ￥ (A3A4) takes two bytes, and ASCII stays
    // one.
    QTest::newRow("GBK") << QByteArray("Memo2_py") << SavedEncoding::Gbk
                         << QByteArray::fromHex("d6d0cec420746578740d0ad3eb20a3a4");
}

void MemoFilesTest::savesInTheChosenEncoding() {
    QFETCH(QByteArray, memo);
    QFETCH(SavedEncoding, encoding);
    QFETCH(QByteArray, bytes);
    WindowHarness window;
    window.setText(memo.constData(), QStringLiteral("中文 text\r\n与 ￥"));
    // The rows share this name, so from the second row on the save also has to replace an existing
    // file.
    const QString path = m_files.filePath("saved.txt");
    // Path and encoding together are the save dialog's answer, and must be set before the action
    // asks for it.
    window.dialogs.saveTarget = SaveTarget{path, encoding};
    Action(Memo(window, memo.constData()), "Action_SaveAs")->trigger();
    QCOMPARE(window.dialogs.errors, QStringList());
    // Hex keeps a mismatch readable, above all in the mark and the GBK bytes.
    QCOMPARE(FileBytes(path).toHex(), bytes.toHex());
}

void MemoFilesTest::gbkRefusesWhatItCannotHoldAndWritesNothing() {
    WindowHarness window;
    // A folder of its own, since the last check lists everything in it.
    QTemporaryDir folder;
    const QString path = folder.filePath("kept.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old") == 3);
    // Closing flushes the three bytes, so the old content is on disk before the save is tried.
    old.close();
    window.setText("Memo2_Base64", QStringLiteral("ok 😀 and 𠀀"));
    window.dialogs.saveTarget = SaveTarget{path, SavedEncoding::Gbk};
    Action(Memo(window, "Memo2_Base64"), "Action_SaveAs")->trigger();
    // Characters count from 1: o, k and the space come first, so 😀 is number 4. 𠀀 is not in code
    // page 936 either, but only the first is named.
    QCOMPARE(window.dialogs.errors,
             QStringList{QStringLiteral("'😀' (U+1F600), character 4, cannot be written in GBK; "
                                        "nothing was saved.")});
    // The old content survives only if the text is encoded in full before the target is opened for
    // writing.
    QCOMPARE(FileBytes(path), QByteArray("old"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.txt")});
}

// Which characters code page 936 lacks, as iconv's CP936 and ICU's
// windows-936-2000 refuse them; "?" and "€" (0x80) it has.
void MemoFilesTest::gbkNamesTheFirstCharacterItCannotHold_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Takes UTF-16 so that a row can hold a lone surrogate, which a UTF-8 literal could not carry.
    const auto row = [](const char* name, std::u16string_view text, const char* message) {
        QTest::newRow(name) << QString::fromStdU16String(std::u16string(text)) << QString::fromUtf8(message);
    };
    // Split before the a, a hex digit that would extend \xD800. A lone surrogate has no printable
    // form, so this message gives only its code.
    row("lone surrogate", u"中\xD800" u"a", "the lone surrogate U+D800, character 2, cannot be written in GBK; nothing was saved");
    // \U takes exactly eight digits, so the b after it is a character of its own.
    row("beyond U+FFFF", u"a\U00020000b", "'\xF0\xA0\x80\x80' (U+20000), character 2, cannot be written in GBK; nothing was saved");
    // "?" and "€" pass as characters 1 and 2, so the pair is number 3 and is named whole, not as
    // two surrogates.
    row("a pair", u"?€😀", "'😀' (U+1F600), character 3, cannot be written in GBK; nothing was saved");
    row("Thai", u"?€中ก", "'ก' (U+0E01), character 4, cannot be written in GBK; nothing was saved");
    // U+FFFD gets no special wording: it is named like the other characters that are refused.
    row("replacement character", u"\uFFFD", "'\xEF\xBF\xBD' (U+FFFD), character 1, cannot be written in GBK; nothing was saved");
}

void MemoFilesTest::gbkNamesTheFirstCharacterItCannotHold() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    // Stays empty if nothing is thrown, so a text wrongly accepted fails the comparison below.
    QString thrown;
    try {
        marvessa::EncodeForSaving(text.toStdU16String(), SavedEncoding::Gbk);
    } catch (const marvessa::OperationError& error) {
        thrown = QString::fromStdU16String(error.message());
    }
    // The thrown message has no full stop, while the one in the error box ends with one; it is
    // added on the way to the box.
    QCOMPARE(thrown, message);
    // The accepting side: 3F is a real question mark, 80 is the euro sign in one byte, and D6D0 is
    // 中. A check that took every "?" for a failed conversion would break here.
    QCOMPARE(QByteArray::fromStdString(marvessa::EncodeForSaving(u"?€中", SavedEncoding::Gbk)).toHex(), QByteArray("3f80d6d0"));
}

// The .moc include that follows is needed because a Q_OBJECT class defined in a source file has
// its meta-object code compiled into that same file.
QTEST_MAIN(MemoFilesTest)
#include "MemoFilesTest.moc"
