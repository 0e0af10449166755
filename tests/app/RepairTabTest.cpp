// The tab "乱码恢复" through the real window: the candidates in the list, the
// chosen one in the memo below, the copy button and the error box.
#include <QApplication>
#include <QClipboard>
#include <QTreeWidget>
#include <QtTest>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

class RepairTabTest : public QObject {
    Q_OBJECT

  private slots:
    void listHasItsColumns();
    void repairShowsTheBestCandidateFirst_data();
    void repairShowsTheBestCandidateFirst();
    void choosingACandidateShowsItsWholeText();
    void repairsALongTextThroughTheChainItsBeginningChose();
    void copyPutsTheShownTextOnTheClipboard();
    void lostBytesGoToTheErrorBox();
};

namespace {

QTreeWidget* CandidateList(WindowHarness& window) {
    return window.control<QTreeWidget>("RepairCandidateList");
}

QStringList Column(QTreeWidget* list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.append(list->topLevelItem(i)->text(column));
    return texts;
}

// The garbled texts were made by Python's codecs, e.g.
//   python3 -c "print('订阅'.encode('utf-8').decode('gbk'))"
const QString kUtf8AsGbk = QStringLiteral("璁㈤槄");

}  // namespace

void RepairTabTest::listHasItsColumns() {
    WindowHarness window;
    QTreeWidget* list = CandidateList(window);
    QCOMPARE(list->columnCount(), 3);
    QCOMPARE(list->headerItem()->text(0), QStringLiteral("链"));
    QCOMPARE(list->headerItem()->text(1), QStringLiteral("分数"));
    QCOMPARE(list->headerItem()->text(2), QStringLiteral("预览"));
    QCOMPARE(list->topLevelItemCount(), 0);
}

void RepairTabTest::repairShowsTheBestCandidateFirst_data() {
    QTest::addColumn<QString>("garbled");
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("chain");
    QTest::newRow("UTF-8 as GBK") << kUtf8AsGbk << QStringLiteral("订阅")
                                  << QStringLiteral("UTF-8 按 GBK 读取");
    QTest::newRow("GBK as Windows-1252") << QStringLiteral("¶©ÔÄÊý¾Ý") << QStringLiteral("订阅数据")
                                         << QStringLiteral("GBK 按 Windows-1252 读取");
    QTest::newRow("Big5 as GBK") << QStringLiteral("璹綷计沮") << QStringLiteral("訂閱數據")
                                 << QStringLiteral("Big5 按 GBK 读取");
    QTest::newRow("two lines") << kUtf8AsGbk + QStringLiteral("\r\n") + kUtf8AsGbk
                               << QStringLiteral("订阅\r\n订阅")
                               << QStringLiteral("UTF-8 按 GBK 读取");
    QTest::newRow("clean text") << QStringLiteral("订阅数据") << QStringLiteral("订阅数据")
                                << QStringLiteral("原文");
}

void RepairTabTest::repairShowsTheBestCandidateFirst() {
    QFETCH(QString, garbled);
    QFETCH(QString, original);
    QFETCH(QString, chain);
    WindowHarness window;
    window.setText("GarbledTextMemo", garbled);
    window.click("RepairButton");
    QTreeWidget* list = CandidateList(window);
    QVERIFY(list->topLevelItemCount() >= 1);
    QCOMPARE(list->topLevelItem(0)->text(0), chain);
    QCOMPARE(list->currentItem(), list->topLevelItem(0));
    QCOMPARE(window.text("RepairedTextMemo"), original);
    QCOMPARE(list->topLevelItem(0)->text(2),
             original.section(QStringLiteral("\r\n"), 0, 0) +
                 (original.contains(u'\r') ? QStringLiteral("…") : QString()));
    // The text as it is is among the candidates, and the scores fall.
    QVERIFY(Column(list, 0).contains(QStringLiteral("原文")));
    const QStringList scores = Column(list, 1);
    for (int i = 1; i < scores.size(); ++i)
        QVERIFY(scores[i - 1].toDouble() >= scores[i].toDouble());
    QVERIFY(window.dialogs.errors.isEmpty());
}

void RepairTabTest::choosingACandidateShowsItsWholeText() {
    WindowHarness window;
    window.setText("GarbledTextMemo", kUtf8AsGbk);
    window.click("RepairButton");
    QTreeWidget* list = CandidateList(window);
    const int original = static_cast<int>(Column(list, 0).indexOf(QStringLiteral("原文")));
    QVERIFY(original > 0);
    QTreeWidgetItem* item = list->topLevelItem(original);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    QCOMPARE(list->currentItem(), item);
    QCOMPARE(window.text("RepairedTextMemo"), kUtf8AsGbk);
    // Editing the input does not change what the list was made for.
    window.setText("GarbledTextMemo", QStringLiteral("别的"));
    list->setCurrentItem(list->topLevelItem(0));
    QCOMPARE(window.text("RepairedTextMemo"), QStringLiteral("订阅"));
}

// 4,000 lines are far beyond the 64 KiB that choose the chain; the rest goes
// through it too.
void RepairTabTest::repairsALongTextThroughTheChainItsBeginningChose() {
    // "今天天气很好。" and CR LF in UTF-8 read as Latin-1:
    //   python3 -c "print('今天天气很好。\r\n'.encode().decode('latin-1'))"
    const QString garbledLine =
        QString::fromUtf16(u"ä»\u008Aå¤©å¤©æ°\u0094å¾\u0088å¥½ã\u0080\u0082\r\n");
    QString garbled, original;
    for (int i = 0; i < 4000; ++i) {
        garbled += garbledLine;
        original += QStringLiteral("今天天气很好。\r\n");
    }
    WindowHarness window;
    window.setText("GarbledTextMemo", garbled);
    window.click("RepairButton");
    QCOMPARE(CandidateList(window)->topLevelItem(0)->text(0),
             QStringLiteral("UTF-8 按 Latin-1 读取"));
    QCOMPARE(window.text("RepairedTextMemo"), original);
}

void RepairTabTest::copyPutsTheShownTextOnTheClipboard() {
    WindowHarness window;
    QApplication::clipboard()->setText(QStringLiteral("before"));
    window.setText("GarbledTextMemo", kUtf8AsGbk + QStringLiteral("\r\n") + kUtf8AsGbk);
    window.click("RepairButton");
    window.click("CopyRepairedTextButton");
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("订阅\r\n订阅"));
}

// GBK read as UTF-8 with U+FFFD for what could not be read: the bytes are
// gone, and the window says so instead of guessing.
void RepairTabTest::lostBytesGoToTheErrorBox() {
    WindowHarness window;
    window.setText("GarbledTextMemo", kUtf8AsGbk);
    window.click("RepairButton");
    window.setText("GarbledTextMemo", QStringLiteral("\uFFFD\uFFFD\uFFFD\uFFFD"));
    window.click("RepairButton");
    QCOMPARE(window.dialogs.errors,
             QStringList{QStringLiteral("文本中有替换字符 U+FFFD：原来的字节已经丢失，无法恢复.")});
    QCOMPARE(CandidateList(window)->topLevelItemCount(), 0);
    QCOMPARE(window.text("RepairedTextMemo"), QString());
}

QTEST_MAIN(RepairTabTest)
#include "RepairTabTest.moc"
