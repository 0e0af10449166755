// The tab "拼音注音" through the real window: the options as controls, the
// output with its close calls marked, the other readings of a close call, and
// a user dictionary that does not parse.
#include <QCheckBox>
#include <QComboBox>
#include <QTemporaryFile>
#include <QTextBrowser>
#include <QtTest>

#include "app/tabs/PinyinTab.h"
#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

// Runs the pinyin conversion end to end: text and options go into named controls, the convert
// button is clicked, and the output box or the recorded error boxes are compared. The helpers
// below carry the input in and the plain text out. A new window is built for each test and data
// row, so no option carries over. Results are read straight after the click, with no wait for
// jobs, so the short inputs here must be converted before the click returns.
class PinyinTabTest : public QObject {
    Q_OBJECT

  private slots:
    void isTheTabAfterTheOthers();
    void convertsWithTheChosenOptions_data();
    void convertsWithTheChosenOptions();
    void marksCloseCallsAndOffersTheirOtherReadings();
    void badDictionaryGoesToTheErrorBox();
};

namespace {

// Converts with whatever the option controls hold at that moment, so set them before calling this.
void Convert(WindowHarness& window, const QString& input) {
    window.control<QPlainTextEdit>("Memo_PinyinInput")->setPlainText(input);
    window.click("Button_PinyinConvert");
}

// Plain text drops the link markup, so a marked close call compares like an ordinary syllable.
QString Output(WindowHarness& window) {
    return window.control<QTextBrowser>("Text_PinyinOutput")->toPlainText();
}

}  // namespace

void PinyinTabTest::isTheTabAfterTheOthers() {
    WindowHarness window;
    auto* tabs = window.control<QTabWidget>("PageControl1");
    QVERIFY(tabs->count() > 12);
    // Stays -1 if no tab has the title, which makes the last check fail.
    int index = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("拼音注音")) index = i;
    QVERIFY(index >= 12);
}

// Tone and style are combo box indexes, so reordering the entries of either box changes what these
// rows test.
void PinyinTabTest::convertsWithTheChosenOptions_data() {
    QTest::addColumn<int>("tone");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    // The word decides the reading: 行 is háng in 银行 and in 行长, where 长 is zhǎng.
    QTest::newRow("marks") << 0 << 0 << " " << "" << "银行行长" << "yín háng háng zhǎng";
    QTest::newRow("numbers") << 1 << 0 << "-" << "" << "中文" << "zhong1-wen2";
    QTest::newRow("zhuyin") << 0 << 3 << " " << "" << "中文" << "ㄓㄨㄥ ㄨㄣˊ";
    QTest::newRow("initials") << 2 << 1 << " " << "" << "中文" << "zh w";
    QTest::newRow("annotate") << 0 << 0 << " " << "Check_PinyinAnnotate" << "中文 ok"
                              << "中(zhōng)文(wén) ok";
    // 一 alone is yī; before the fourth tone of 定 it becomes yí.
    QTest::newRow("tone change") << 0 << 0 << " " << "Check_PinyinToneChange" << "一定"
                                 << "yí dìng";
    QTest::newRow("surname") << 0 << 0 << " " << "Check_PinyinSurname" << "曾国藩"
                             << "zēng guó fān";
}

void PinyinTabTest::convertsWithTheChosenOptions() {
    QFETCH(int, tone);
    QFETCH(int, style);
    QFETCH(QString, separator);
    QFETCH(QString, check);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    WindowHarness window;
    window.control<QComboBox>("Combo_PinyinTone")->setCurrentIndex(tone);
    window.control<QComboBox>("Combo_PinyinStyle")->setCurrentIndex(style);
    window.control<QLineEdit>("Edit_PinyinSeparator")->setText(separator);
    // The temporary byte array lives until the end of the whole statement, so the name pointer
    // stays valid during the lookup.
    if (!check.isEmpty()) window.control<QCheckBox>(check.toLatin1().constData())->setChecked(true);
    Convert(window, input);
    QCOMPARE(Output(window), expected);
    QVERIFY(window.dialogs.errors.isEmpty());
}

void PinyinTabTest::marksCloseCallsAndOffersTheirOtherReadings() {
    WindowHarness window;
    // 长 alone is a close call for the context model (cháng or zhǎng); 银行
    // is a word.
    Convert(window, QStringLiteral("银行 长"));
    auto* output = window.control<QTextBrowser>("Text_PinyinOutput");
    QCOMPARE(output->toPlainText(), QStringLiteral("yín háng cháng"));
    const QString html = output->toHtml();
    // Exactly one link: 长 is marked, the two syllables of 银行 are not.
    QCOMPARE(html.count(QStringLiteral("<a href=")), 1);
    auto* tab = window.form.findChild<marvessa::PinyinTab*>();
    QVERIFY(tab != nullptr);
    // Positions count syllables from zero and skip the space: 银 is 0, 行 is 1, 长 is 2.
    const QStringList readings = tab->alternativesOf(2);
    QVERIFY(readings.size() >= 2);
    QCOMPARE(readings.first(), QStringLiteral("cháng"));
    QCOMPARE(readings.at(1), QStringLiteral("zhǎng"));
    // The choice changes the shown output at once, without another conversion.
    tab->chooseReading(2, QStringLiteral("zhǎng"));
    QCOMPARE(output->toPlainText(), QStringLiteral("yín háng zhǎng"));
}

void PinyinTabTest::badDictionaryGoesToTheErrorBox() {
    WindowHarness window;
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("行者 hang2\n");
    // The tab opens the file by name, so the buffered bytes must reach the disk first.
    file.flush();
    window.control<QLineEdit>("Edit_PinyinDictionary")->setText(file.fileName());
    Convert(window, QStringLiteral("行者"));
    QCOMPARE(window.dialogs.errors,
             QStringList{QStringLiteral("用户词典第 1 行: 词中每个字都要给出一个读音.")});
    // Rewriting the same file keeps its path, so the dictionary box needs no change and the next
    // conversion must read the new content.
    file.resize(0);
    file.seek(0);
    file.write("行者 hang2 zhe3\n");
    file.flush();
    Convert(window, QStringLiteral("行者"));
    QCOMPARE(Output(window), QStringLiteral("háng zhě"));
}

QTEST_MAIN(PinyinTabTest)
#include "PinyinTabTest.moc"
