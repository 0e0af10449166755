// The text tabs through the real window: simplified/traditional, reversal,
// letter case, pinyin, and the area-position box of the tab "其他".
#include <QtTest>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

// Each test builds its own WindowHarness, fills boxes by object name, clicks a button by name and
// reads the boxes back. The two _data functions lay out tables whose rows Qt Test feeds to the
// function of the same name, one run and one new window per row. A conversion replaces what its
// target box held, except that the area-position codes pile up from click to click. Errors and
// messages land in window.dialogs, where the tests look for them.
class ChineseTabsTest : public QObject {
    Q_OBJECT

  private slots:
    void pinyinButtonsConvertTheDefaultInput_data();
    void pinyinButtonsConvertTheDefaultInput();
    void buttonsConvertIntoTheOtherBox_data();
    void buttonsConvertIntoTheOtherBox();
    void quWeiCodesAppendOnEveryClick();
    void quWeiCharRejectsATrailingSpace();
};

// One input, three buttons: for 中国人 they give the characters with their readings in brackets, the
// initials ZGR, or the initials zgr. The input is not a column because the test uses the text the
// window starts with.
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
    // The expected values fit only this default text, so it is checked first; a changed default
    // then fails here and not as a wrong conversion.
    QCOMPARE(window.text("Memo1_py"), QStringLiteral("中国人"));
    window.setText("Memo2_py", u"old output");
    window.click(qPrintable(button));
    QCOMPARE(window.text("Memo2_py"), expected);  // overwritten, not appended to
    QCOMPARE(window.text("Memo1_py"), QStringLiteral("中国人"));
}

// The buttons of the simplified/traditional, reversal and letter-case tabs
// each convert one box into the other: the source keeps its text, the
// target's old text goes.
void ChineseTabsTest::buttonsConvertIntoTheOtherBox_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("converted");
    // Fills the first three columns and leaves the caller to add text and converted, in the order
    // of the addColumn calls.
    const auto row = [](const char* name, const char* button, const char* source,
                        const char* target) {
        // QTestData cannot be copied, and a lambda with a deduced return type would return a copy
        // of the reference, so the address goes out and the callers dereference it.
        return &(QTest::newRow(name)
                 << QByteArray(button) << QByteArray(source) << QByteArray(target));
    };
    *row("to traditional", "Button9", "Memo_J", "Memo_F")
        << QStringLiteral("中国\r\n冲 ok") << QStringLiteral("中國\r\n沖 ok");
    *row("to simplified", "Button11", "Memo_F", "Memo_J")
        << QStringLiteral("衝墊寧麽") << QStringLiteral("冲垫宁么");
    *row("reversed downwards", "Button12", "Memo1_txtfanzhuan", "Memo2_txtfanzhuan")
        << QStringLiteral("abc中文") << QStringLiteral("文中cba");
    *row("reversed upwards", "Button13", "Memo2_txtfanzhuan", "Memo1_txtfanzhuan")
        << QStringLiteral("xyz") << QStringLiteral("zyx");
    // An empty result empties the target.
    *row("nothing reversed", "Button12", "Memo1_txtfanzhuan", "Memo2_txtfanzhuan")
        << QString() << QString();
    // Only ASCII letters change case.
    *row("lower case downwards", "Button14", "Memo1_ZiMu", "Memo2_ZiMu")
        << QStringLiteral("Hello Ｗorld Ä 中文") << QStringLiteral("hello Ｗorld Ä 中文");
    *row("upper case upwards", "Button15", "Memo2_ZiMu", "Memo1_ZiMu")
        << QStringLiteral("Hello ｗorld ä") << QStringLiteral("HELLO ｗORLD ä");
}

void ChineseTabsTest::buttonsConvertIntoTheOtherBox() {
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(QString, text);
    QFETCH(QString, converted);
    WindowHarness window;
    window.setText(source.constData(), text);
    // The old text makes an untouched target visible: in the row with nothing to reverse, the box
    // must go from "old" to empty, which an already empty box could not show.
    window.setText(target.constData(), u"old");
    window.click(button.constData());
    QCOMPARE(window.text(target.constData()), converted);
    QCOMPARE(window.text(source.constData()), text);
    // Neither list may have an entry, so even the empty input has to pass without a word to the
    // user.
    QVERIFY(window.dialogs.messages.isEmpty());
    QVERIFY(window.dialogs.errors.isEmpty());
}

void ChineseTabsTest::quWeiCodesAppendOnEveryClick() {
    WindowHarness window;
    window.setText("Edit1_QuWeiMa", u"中国");
    window.click("Button18");
    // The code is the character's two GBK bytes, each less A0 hex, as two decimal digits: 中 is D6
    // D0, which gives 54 and 48.
    QCOMPARE(window.text("Edit2_QuWeiMa"), QStringLiteral("中(5448)国(2590)"));
    window.click("Button18");
    QCOMPARE(window.text("Edit2_QuWeiMa"), QStringLiteral("中(5448)国(2590)中(5448)国(2590)"));

    // The leading space is part of the case: it is accepted here, while a trailing one is an error
    // in the next test. 1601 is row 16, cell 1, the GBK bytes B0 A1.
    window.setText("Edit2_QuWeiMa", u" 1601");
    window.click("Button19");
    // This direction replaces: the 中国 typed at the start is gone and 啊 stands alone.
    QCOMPARE(window.text("Edit1_QuWeiMa"), QStringLiteral("啊"));
    QVERIFY(window.dialogs.errors.isEmpty());
}

void ChineseTabsTest::quWeiCharRejectsATrailingSpace() {
    WindowHarness window;
    window.setText("Edit1_QuWeiMa", u"中国");
    window.setText("Edit2_QuWeiMa", u"5448 ");
    window.click("Button19");
    // The message quotes the text with its space, and comparing the whole list also proves that
    // one error came up and not several.
    QCOMPARE(window.dialogs.errors,
             QStringList{QStringLiteral("'5448 ' is not a valid integer value.")});
    QCOMPARE(window.text("Edit1_QuWeiMa"), QStringLiteral("中国"));
}

QTEST_MAIN(ChineseTabsTest)
#include "ChineseTabsTest.moc"
