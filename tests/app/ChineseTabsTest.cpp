// The Chinese text tabs through the real window: simplified/traditional,
// pinyin, and the area-position box of the tab "其他".
#include <QtTest>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

class ChineseTabsTest : public QObject {
    Q_OBJECT

  private slots:
    void pinyinButtonsConvertTheDefaultInput_data();
    void pinyinButtonsConvertTheDefaultInput();
    void jianFanButtonsConvertBetweenTheBoxes();
    void quWeiCodesAppendOnEveryClick();
    void quWeiCharRejectsATrailingSpace();
};

void ChineseTabsTest::pinyinButtonsConvertTheDefaultInput_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full") << "Button26" << QStringLiteral("中(zhong)国(guo)人(ren)");
    QTest::newRow("upper") << "Button16" << QStringLiteral("ZGR");
    QTest::newRow("lower") << "Button17" << QStringLiteral("zgr");
}

void ChineseTabsTest::pinyinButtonsConvertTheDefaultInput() {
    QFETCH(QString, button);
    QFETCH(QString, expected);
    WindowHarness window;
    QCOMPARE(window.text("Memo1_py"), QStringLiteral("中国人"));
    window.setText("Memo2_py", u"old output");
    window.click(qPrintable(button));
    QCOMPARE(window.text("Memo2_py"), expected);  // overwritten, not appended to
    QCOMPARE(window.text("Memo1_py"), QStringLiteral("中国人"));
}

void ChineseTabsTest::jianFanButtonsConvertBetweenTheBoxes() {
    WindowHarness window;
    window.setText("Memo_J", u"中国\r\n冲 ok");
    window.click("Button9");
    QCOMPARE(window.text("Memo_F"), QStringLiteral("中國\r\n沖 ok"));
    QCOMPARE(window.text("Memo_J"), QStringLiteral("中国\r\n冲 ok"));

    window.setText("Memo_F", u"衝墊寧麽");
    window.click("Button11");
    QCOMPARE(window.text("Memo_J"), QStringLiteral("冲垫宁么"));
    QCOMPARE(window.text("Memo_F"), QStringLiteral("衝墊寧麽"));
    QVERIFY(window.dialogs.messages.isEmpty());
    QVERIFY(window.dialogs.errors.isEmpty());
}

void ChineseTabsTest::quWeiCodesAppendOnEveryClick() {
    WindowHarness window;
    window.setText("Edit1_QuWeiMa", u"中国");
    window.click("Button18");
    QCOMPARE(window.text("Edit2_QuWeiMa"), QStringLiteral("中(5448)国(2590)"));
    window.click("Button18");
    QCOMPARE(window.text("Edit2_QuWeiMa"), QStringLiteral("中(5448)国(2590)中(5448)国(2590)"));

    window.setText("Edit2_QuWeiMa", u" 1601");
    window.click("Button19");
    QCOMPARE(window.text("Edit1_QuWeiMa"), QStringLiteral("啊"));
    QVERIFY(window.dialogs.errors.isEmpty());
}

void ChineseTabsTest::quWeiCharRejectsATrailingSpace() {
    WindowHarness window;
    window.setText("Edit1_QuWeiMa", u"中国");
    window.setText("Edit2_QuWeiMa", u"5448 ");
    window.click("Button19");
    QCOMPARE(window.dialogs.errors,
             QStringList{QStringLiteral("'5448 ' is not a valid integer value.")});
    QCOMPARE(window.text("Edit1_QuWeiMa"), QStringLiteral("中国"));
}

QTEST_MAIN(ChineseTabsTest)
#include "ChineseTabsTest.moc"
