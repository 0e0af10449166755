// The digest tab, the reversal tab and the letter-case tab through the real
// window.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QtTest>

#include "digests/DigestOperations.h"
#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

namespace {

// The ten result edits: MD5 and MD4 in four forms, SHA-1 in two.
struct Shown {
    QString md5Upper32, md5Upper16, md5Lower32, md5Lower16;
    QString md4Upper32, md4Upper16, md4Lower32, md4Lower16;
    QString sha1Upper, sha1Lower;
};

Shown ShownIn(WindowHarness& window) {
    return {window.text("Edit2_MD5_32"),       window.text("Edit2_MD5_16"),
            window.text("Edit2_MD5_32_small"), window.text("Edit2_MD5_16_small"),
            window.text("Edit2_MD4_32"),       window.text("Edit2_MD4_16"),
            window.text("Edit2_MD4_32_small"), window.text("Edit2_MD4_16_small"),
            window.text("Edit_sha1"),          window.text("Edit_sha1_small")};
}

// The ten edits as the digest operations give them for the input line.
void CompareWithDigestsOf(WindowHarness& window, const QString& line) {
    const std::u16string text = line.toStdU16String();
    const marvessa::DigestForms md5 = marvessa::Md5FormsOfText(text);
    const marvessa::DigestForms md4 = marvessa::Md4FormsOfText(text);
    const marvessa::Sha1Forms sha1 = marvessa::Sha1FormsOfText(text);
    const Shown shown = ShownIn(window);
    QCOMPARE(shown.md5Upper32, QString::fromStdU16String(md5.upper32));
    QCOMPARE(shown.md5Lower16, QString::fromStdU16String(md5.lower16));
    QCOMPARE(shown.md4Upper32, QString::fromStdU16String(md4.upper32));
    QCOMPARE(shown.md4Lower16, QString::fromStdU16String(md4.lower16));
    QCOMPARE(shown.sha1Upper, QString::fromStdU16String(sha1.upper));
}

// Types the text as a user would: Latin-1 characters as key presses, anything
// else committed one character at a time the way an input method does.
void TypeInto(QLineEdit* line, const QString& text) {
    for (const QChar character : text) {
        if (character.unicode() < 0x100) {
            QTest::keyClick(line, character.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(character));
            QApplication::sendEvent(line, &commit);
        }
    }
}

}  // namespace

class DigestTabTest : public QObject {
    Q_OBJECT

  private slots:
    void typingFillsAllTenEdits_data();
    void typingFillsAllTenEdits();
    void deletingTheLastCharacterShowsTheDigestsOfNoBytes();
    void pastingAndUndoRecomputeToo();
    void reverseButtonsReverseBetweenTheMemos();
    void caseButtonsLowerDownwardsAndRaiseUpwards();
};

void DigestTabTest::typingFillsAllTenEdits_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("md5");
    QTest::addColumn<QString>("md4");
    QTest::addColumn<QString>("sha1");
    QTest::newRow("abc") << "abc"
                         << "900150983CD24FB0D6963F7D28E17F72"
                         << "A448017AAF21D8525FC10AE87AA6729D"
                         << "A9993E364706816ABA3E25717850C26C9CD0D89D";
    // MD5 and MD4 see "??", SHA-1 the GBK bytes D6 D0 B9 FA.
    QTest::newRow("zhong guo") << QStringLiteral("中国") << "EA03FCB8C47822BCE772CF6C07D0EBBB"
                               << QString::fromStdU16String(marvessa::Md4FormsOfText(u"??").upper32)
                               << "AFE49B0708A2735778D679F56A8F8CEF993D702D";
}

void DigestTabTest::typingFillsAllTenEdits() {
    QFETCH(QString, typed);
    QFETCH(QString, md5);
    QFETCH(QString, md4);
    QFETCH(QString, sha1);
    WindowHarness window;
    QCOMPARE(window.text("Edit2_MD5_32"), QString());  // empty until the line changes
    auto* line = window.control<QLineEdit>("Edit1_MD5");
    window.showPageOf(line);
    TypeInto(line, typed);

    const Shown shown = ShownIn(window);
    QCOMPARE(shown.md5Upper32, md5);
    QCOMPARE(shown.md5Upper16, md5.mid(8, 16));
    QCOMPARE(shown.md5Lower32, md5.toLower());
    QCOMPARE(shown.md5Lower16, md5.mid(8, 16).toLower());
    QCOMPARE(shown.md4Upper32, md4);
    QCOMPARE(shown.md4Upper16, md4.mid(8, 16));
    QCOMPARE(shown.md4Lower32, md4.toLower());
    QCOMPARE(shown.md4Lower16, md4.mid(8, 16).toLower());
    QCOMPARE(shown.sha1Upper, sha1);
    QCOMPARE(shown.sha1Lower, sha1.toLower());
    QVERIFY(window.dialogs.errors.isEmpty());
}

void DigestTabTest::deletingTheLastCharacterShowsTheDigestsOfNoBytes() {
    WindowHarness window;
    auto* line = window.control<QLineEdit>("Edit1_MD5");
    window.showPageOf(line);
    QTest::keyClicks(line, "a");
    QCOMPARE(window.text("Edit2_MD5_32"), QStringLiteral("0CC175B9C0F1B6A831C399E269772661"));
    QTest::keyClick(line, Qt::Key_Backspace);

    QCOMPARE(line->text(), QString());
    const Shown shown = ShownIn(window);
    QCOMPARE(shown.md5Upper32, QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));
    QCOMPARE(shown.md5Upper16, QStringLiteral("8F00B204E9800998"));
    QCOMPARE(shown.md5Lower32, QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    QCOMPARE(shown.md5Lower16, QStringLiteral("8f00b204e9800998"));
    QCOMPARE(shown.md4Upper32, QStringLiteral("31D6CFE0D16AE931B73C59D7E0C089C0"));
    QCOMPARE(shown.md4Upper16, QStringLiteral("D16AE931B73C59D7"));
    QCOMPARE(shown.md4Lower32, QStringLiteral("31d6cfe0d16ae931b73c59d7e0c089c0"));
    QCOMPARE(shown.md4Lower16, QStringLiteral("d16ae931b73c59d7"));
    QCOMPARE(shown.sha1Upper, QStringLiteral("DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"));
    QCOMPARE(shown.sha1Lower, QStringLiteral("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

void DigestTabTest::pastingAndUndoRecomputeToo() {
    WindowHarness window;
    auto* line = window.control<QLineEdit>("Edit1_MD5");
    window.showPageOf(line);
    QTest::keyClicks(line, "xy");
    QApplication::clipboard()->setText(QStringLiteral("粘贴 paste"));
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(line->text(), QStringLiteral("xy粘贴 paste"));
    CompareWithDigestsOf(window, line->text());

    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(line->text() != QStringLiteral("xy粘贴 paste"));
    CompareWithDigestsOf(window, line->text());
}

void DigestTabTest::reverseButtonsReverseBetweenTheMemos() {
    WindowHarness window;
    window.setText("Memo1_txtfanzhuan", u"abc中文");
    window.setText("Memo2_txtfanzhuan", u"old");
    window.click("Button12");
    QCOMPARE(window.text("Memo2_txtfanzhuan"), QStringLiteral("文中cba"));
    QCOMPARE(window.text("Memo1_txtfanzhuan"), QStringLiteral("abc中文"));

    window.setText("Memo2_txtfanzhuan", u"xyz");
    window.click("Button13");
    QCOMPARE(window.text("Memo1_txtfanzhuan"), QStringLiteral("zyx"));

    window.setText("Memo1_txtfanzhuan", u"");
    window.click("Button12");
    QCOMPARE(window.text("Memo2_txtfanzhuan"), QString());  // an empty result empties the target
}

void DigestTabTest::caseButtonsLowerDownwardsAndRaiseUpwards() {
    WindowHarness window;
    window.setText("Memo1_ZiMu", u"Hello Ｗorld Ä 中文");
    window.click("Button14");
    QCOMPARE(window.text("Memo2_ZiMu"), QStringLiteral("hello Ｗorld Ä 中文"));
    QCOMPARE(window.text("Memo1_ZiMu"), QStringLiteral("Hello Ｗorld Ä 中文"));

    window.setText("Memo2_ZiMu", u"Hello ｗorld ä");
    window.click("Button15");
    QCOMPARE(window.text("Memo1_ZiMu"), QStringLiteral("HELLO ｗORLD ä"));
    QCOMPARE(window.text("Memo2_ZiMu"), QStringLiteral("Hello ｗorld ä"));
    QVERIFY(window.dialogs.messages.isEmpty());
    QVERIFY(window.dialogs.errors.isEmpty());
}

QTEST_MAIN(DigestTabTest)
#include "DigestTabTest.moc"
