// The tabs "简繁转换(词汇)" and "金额大写/全半角" through the real window: every
// source and target choice reaches its OpenCC configuration, changed characters
// are highlighted, the user dictionary and its errors, both directions of the
// amounts and of the width forms, and the copy buttons.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QTextBlock>
#include <QTextEdit>
#include <QPushButton>
#include <QtTest>

#include "app/tabs/ChangedText.h"
#include "app/tabs/PhraseConversionTab.h"
#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

// Exercises phrase conversion, amounts and width forms by filling boxes, clicking and comparing
// the outputs, the change count, the highlights and the clipboard. Two local helpers pick a source
// and target pair and read highlighted text back from the document. Short conversions are read
// right after the click, while the long one must wait for its job. FindChanges is also called
// directly, to pin the ranges it reports.
class RegionalTabsTest : public QObject {
    Q_OBJECT

  private slots:
    void tabsFollowTheRepairTab();
    void everyChoiceReachesItsConfiguration();
    void convertsByPhraseAndHighlightsChanges();
    void aLaterConversionKeepsNoOldHighlight();
    void aLongConversionRunsAsAJob();
    void userDictionaryWinsAndItsErrorsShow();
    void changesAreFoundAroundPhrasesOfAnyLength();
    void amountsGoBothWaysAndCopy();
    void widthFormsGoBothWaysAndCopy();
};

namespace {

// Sets the source before looking up the target, so the lookup sees the target list as it stands
// for that source. An unknown target gives index -1 and an empty current text, which fails the
// comparison. That failure returns only from this helper; the calling test runs on but is marked
// as failed.
void Choose(WindowHarness& window, const QString& source, const QString& target) {
    auto* sources = window.control<QComboBox>("Combo_PhraseSource");
    sources->setCurrentIndex(sources->findText(source));
    auto* targets = window.control<QComboBox>("Combo_PhraseTarget");
    targets->setCurrentIndex(targets->findText(target));
    QCOMPARE(targets->currentText(), target);
}

// The highlighted stretches of the output box, as text.
QStringList Highlighted(QTextEdit* box) {
    QStringList parts;
    // A fragment is a run of characters with the same format, so neighbouring changed characters
    // come back as one string, while changes on different lines stay separate because each line is
    // its own block.
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().hasProperty(QTextFormat::BackgroundBrush))
                parts.append(it.fragment().text());
    return parts;
}

}  // namespace

void RegionalTabsTest::tabsFollowTheRepairTab() {
    WindowHarness window;
    QTabWidget* pages = window.pageControl();
    // -1 means not found, so a missing tab fails the checks below.
    int repair = -1, phrases = -1;
    for (int i = 0; i < pages->count(); ++i) {
        if (pages->tabText(i) == QStringLiteral("乱码恢复")) repair = i;
        if (pages->tabText(i) == QStringLiteral("简繁转换(词汇)")) phrases = i;
    }
    QVERIFY(repair >= 0);
    QVERIFY(phrases > repair);
    QCOMPARE(pages->tabText(phrases + 1), QStringLiteral("金额大写/全半角"));
}

void RegionalTabsTest::everyChoiceReachesItsConfiguration() {
    WindowHarness window;
    // The tab itself is needed because the test reads the configuration name it would use; no text
    // is converted.
    auto* tab = window.form.findChild<marvessa::PhraseConversionTab*>();
    QVERIFY(tab);
    // The labels must match the combo box entries exactly, since findText compares whole strings
    // by default. Renaming an entry means changing it here too.
    const struct {
        const char* source;
        const char* target;
        const char* configuration;
    } choices[] = {
        {"大陆简体", "繁体(OpenCC 标准)", "s2t"},   {"大陆简体", "台湾正体", "s2tw"},
        {"大陆简体", "台湾正体+台湾用词", "s2twp"}, {"大陆简体", "香港繁体", "s2hk"},
        {"繁体(OpenCC 标准)", "大陆简体", "t2s"},   {"繁体(OpenCC 标准)", "台湾正体", "t2tw"},
        {"繁体(OpenCC 标准)", "香港繁体", "t2hk"},  {"繁体(OpenCC 标准)", "日本新字体", "t2jp"},
        {"台湾正体", "大陆简体", "tw2s"},           {"台湾正体", "繁体(OpenCC 标准)", "tw2t"},
        {"台湾正体+台湾用词", "大陆简体", "tw2sp"}, {"香港繁体", "大陆简体", "hk2s"},
        {"香港繁体", "繁体(OpenCC 标准)", "hk2t"},  {"日本新字体", "繁体(OpenCC 标准)", "jp2t"},
    };
    for (const auto& choice : choices) {
        Choose(window, QString::fromUtf8(choice.source), QString::fromUtf8(choice.target));
        // Built from pointer and length, so the name need not end in a null character.
        QCOMPARE(QString::fromUtf8(tab->configuration().data(), tab->configuration().size()),
                 QString::fromUtf8(choice.configuration));
    }
}

void RegionalTabsTest::convertsByPhraseAndHighlightsChanges() {
    WindowHarness window;
    Choose(window, QStringLiteral("大陆简体"), QStringLiteral("台湾正体+台湾用词"));
    // 软件 and 鼠标 must be replaced as whole words (軟體, 滑鼠), not character by character. The CRLF
    // shows that the line break comes out as a single newline.
    window.setText("Memo_PhraseInput", u"我的软件和鼠标\r\n头发");
    window.click("Button_PhraseConvert");
    auto* output = window.control<QTextEdit>("Memo_PhraseOutput");
    QCOMPARE(output->toPlainText(), QStringLiteral("我的軟體和滑鼠\n頭髮"));
    QCOMPARE(Highlighted(output),
             (QStringList{QStringLiteral("軟體"), QStringLiteral("滑鼠"), QStringLiteral("頭髮")}));
    // The count is in characters, not stretches: three stretches of two make 6.
    QCOMPARE(window.control<QLabel>("Label_PhraseChanges")->text(), QStringLiteral("改动 6 个字"));
    QVERIFY(window.dialogs.errors.isEmpty());
}

// The highlight of the last change must not spread over the next result:
// the cursor of the box ended inside it.
void RegionalTabsTest::aLaterConversionKeepsNoOldHighlight() {
    WindowHarness window;
    Choose(window, QStringLiteral("大陆简体"), QStringLiteral("台湾正体"));
    auto* output = window.control<QTextEdit>("Memo_PhraseOutput");
    // Only 标 changes, so the highlight reaches the very end of the output.
    window.setText("Memo_PhraseInput", u"鼠标");
    window.click("Button_PhraseConvert");
    QCOMPARE(Highlighted(output), QStringList{QStringLiteral("標")});
    // The user clicks behind the last change, so the box's cursor takes its format.
    output->moveCursor(QTextCursor::End);
    // This text is the same in both scripts, so a highlight found afterwards can only be left over
    // from the previous result.
    window.setText("Memo_PhraseInput", u"abc 中文");
    window.click("Button_PhraseConvert");
    QCOMPARE(output->toPlainText(), QStringLiteral("abc 中文"));
    QCOMPARE(window.control<QLabel>("Label_PhraseChanges")->text(), QStringLiteral("改动 0 个字"));
    QCOMPARE(Highlighted(output), QStringList());
    output->moveCursor(QTextCursor::End);
    // Changes at both ends with plain text between: a highlight that spread would join them into
    // one stretch.
    window.setText("Memo_PhraseInput", u"汉 a 汉");
    window.click("Button_PhraseConvert");
    QCOMPARE(Highlighted(output), (QStringList{QStringLiteral("漢"), QStringLiteral("漢")}));
}

// Over 256 KiB the conversion goes to a worker: the button waits, and the
// result and its count come when the job ends.
void RegionalTabsTest::aLongConversionRunsAsAJob() {
    WindowHarness window;
    Choose(window, QStringLiteral("大陆简体"), QStringLiteral("台湾正体"));
    std::u16string input;
    constexpr int kLines = 40000;  // 40,000 × 4 units: 312 KiB
    for (int i = 0; i < kLines; ++i) input += u"汉字\r\n";
    window.setText("Memo_PhraseInput", input);
    window.click("Button_PhraseConvert");
    // Checked straight after the click, before the event loop is given a chance to handle the end
    // of the job.
    QVERIFY(!window.control<QPushButton>("Button_PhraseConvert")->isEnabled());
    QVERIFY(window.waitForJobs());
    QVERIFY(window.control<QPushButton>("Button_PhraseConvert")->isEnabled());
    QString expected;
    for (int i = 0; i < kLines; ++i) expected += QStringLiteral("漢字\n");
    QCOMPARE(window.control<QTextEdit>("Memo_PhraseOutput")->toPlainText(), expected);
    // 字 is the same in both scripts, so each line adds one change and the count equals the number
    // of lines.
    QCOMPARE(window.control<QLabel>("Label_PhraseChanges")->text(),
             QStringLiteral("改动 %1 个字").arg(kLines));
    QVERIFY(window.dialogs.errors.isEmpty());
}

void RegionalTabsTest::userDictionaryWinsAndItsErrorsShow() {
    WindowHarness window;
    Choose(window, QStringLiteral("大陆简体"), QStringLiteral("台湾正体+台湾用词"));
    const QString path = QDir::temp().filePath(QStringLiteral("marvessa_team_terms.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The entry goes against the built-in result 軟體, so 軟件 in the output proves that the user's
    // term wins, while 鼠标, which is not listed, still becomes 滑鼠.
    file.write("软件\t軟件\n");
    // The tab reads the file by its path, so the content must be written out before the click.
    file.close();
    window.setText("Edit_PhraseDictionary", path);
    window.setText("Memo_PhraseInput", u"软件和鼠标");
    window.click("Button_PhraseConvert");
    QCOMPARE(window.control<QTextEdit>("Memo_PhraseOutput")->toPlainText(),
             QStringLiteral("軟件和滑鼠"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("软件\t軟件\n鼠标 滑鼠\n");
    file.close();
    window.click("Button_PhraseConvert");
    // Comparing the whole list also shows that the first conversion reported no error.
    QCOMPARE(
        window.dialogs.errors,
        QStringList{path + QStringLiteral(" 第 2 行: 词条和替换之间没有 Tab.")});
    file.remove();
}

void RegionalTabsTest::changesAreFoundAroundPhrasesOfAnyLength() {
    using marvessa::FindChanges;
    using Ranges = std::vector<std::pair<size_t, size_t>>;
    // Ranges are start and end positions in the new text, with the end excluded. 内存 grows to 記憶體,
    // so three positions are marked and the unchanged 不足 stays outside.
    QCOMPARE(FindChanges(u"内存不足", u"記憶體不足").ranges, (Ranges{{0, 3}}));
    // 發 is position 0 and 軟體 covers 4 and 5; the unchanged 展中的 between them keeps the ranges
    // apart.
    QCOMPARE(FindChanges(u"发展中的软件", u"發展中的軟體").ranges, (Ranges{{0, 1}, {4, 6}}));
    QCOMPARE(FindChanges(u"abc", u"abc").ranges, Ranges{});
    // Deleted text leaves nothing in the result to mark, so there is no range.
    QCOMPARE(FindChanges(u"ab", u"").ranges, Ranges{});
    // With an empty source, the whole result counts as changed.
    QCOMPARE(FindChanges(u"", u"xy").ranges, (Ranges{{0, 2}}));
}

void RegionalTabsTest::amountsGoBothWaysAndCopy() {
    WindowHarness window;
    // The currency sign and the grouping comma must be accepted. The yuan part ends in zeros, so 零
    // stands between 元 and 伍角.
    window.setText("Edit_AmountFigures", u"¥107,000.53");
    window.click("Button_AmountToWords");
    QCOMPARE(window.text("Edit_AmountWords"), QStringLiteral("壹拾万柒仟元零伍角叁分"));
    window.click("Button_AmountCopy");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("壹拾万柒仟元零伍角叁分"));
    // 壹万陆仟肆佰零玖 is 16409 and 零贰分 is .02; the figures come back without sign or grouping.
    window.setText("Edit_AmountWords", u"壹万陆仟肆佰零玖元零贰分");
    window.click("Button_AmountToFigures");
    QCOMPARE(window.text("Edit_AmountFigures"), QStringLiteral("16409.02"));
    // A third decimal place is refused, and the words box must keep its previous text instead of
    // being cleared.
    window.setText("Edit_AmountFigures", u"1.234");
    window.click("Button_AmountToWords");
    QCOMPARE(
        window.dialogs.errors,
        QStringList{QStringLiteral("'1.234' 不是金额: 最多两位小数 (角和分)")});
    QCOMPARE(window.text("Edit_AmountWords"), QStringLiteral("壹万陆仟肆佰零玖元零贰分"));
}

void RegionalTabsTest::widthFormsGoBothWaysAndCopy() {
    WindowHarness window;
    // Without the tick, letters and digits become halfwidth but the Chinese punctuation stays.
    window.setText("Memo_WidthInput", u"ＡＢＣ１２３，（注）。");
    window.click("Button_ToHalfwidth");
    QCOMPARE(window.text("Memo_WidthOutput"), QStringLiteral("ABC123，（注）。"));
    // The input is unchanged, so the tick alone turns ， （ ） and 。 into their ASCII forms.
    window.control<QCheckBox>("Check_AllPunctuation")->setChecked(true);
    window.click("Button_ToHalfwidth");
    QCOMPARE(window.text("Memo_WidthOutput"), QStringLiteral("ABC123,(注)."));
    // The plain space must widen too, into the ideographic space U+3000.
    window.setText("Memo_WidthInput", u"a1 b");
    window.click("Button_ToFullwidth");
    QCOMPARE(window.text("Memo_WidthOutput"), QStringLiteral("ａ１　ｂ"));
    window.click("Button_WidthCopy");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ａ１　ｂ"));
    QVERIFY(window.dialogs.errors.isEmpty());
}

QTEST_MAIN(RegionalTabsTest)
#include "RegionalTabsTest.moc"
