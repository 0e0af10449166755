// The digest tab through the real window.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QtTest>
#include <algorithm>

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

// All ten edits against the upper-case digests: MD5 and MD4 whole and
// characters 9 to 24, each in both cases; SHA-1 in both cases.
void CompareAllTen(WindowHarness& window, const QString& md5, const QString& md4,
                   const QString& sha1) {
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
}

// Digests of the lines the paste test can hold, computed by OpenSSL and
// Python: MD5 and MD4 of the line with every unit above U+007F as "?", SHA-1
// of its GBK bytes:
//   printf '%s' 'xy?? paste' | openssl md5        (and md4 -provider legacy)
//   python3 -c "import hashlib; print(hashlib.sha1('xy粘贴 paste'.encode('gbk')).hexdigest())"
struct KnownDigests {
    QString line, md5, md4, sha1;
};
const KnownDigests kKnownDigests[] = {
    {QStringLiteral("xy粘贴 paste"), "AAC6DB0F457713C6C35D238EB7BB7F18",
     "365815B6B1968FC0ED8217801A8ADCC0", "76F79A79FBF2F860275D635B8BE121780452D6A6"},
    {QStringLiteral("xy"), "3E44107170A520582ADE522FA73C1D15", "1343F3E0A49DC2C97A9B1EB5042783A9",
     "5F8459982F9F619F4B0D9AF2542A2086E56A4BEF"},
    {QStringLiteral("x"), "9DD4E461268C8034F5C8564E155C67A6", "51B834B7C1EF0B59EA50888FCB39ACE2",
     "11F6AD8EC52A2984ABAAFD7C3B516503785C2072"},
    {QString(), "D41D8CD98F00B204E9800998ECF8427E", "31D6CFE0D16AE931B73C59D7E0C089C0",
     "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709"},
};

// The ten edits against the pinned digests of the line they were made for.
void CompareWithKnownDigestsOf(WindowHarness& window, const QString& line) {
    const auto known = std::find_if(std::begin(kKnownDigests), std::end(kKnownDigests),
                                    [&](const KnownDigests& row) { return row.line == line; });
    QVERIFY2(known != std::end(kKnownDigests),
             qPrintable(QStringLiteral("no digests for ") + line));
    CompareAllTen(window, known->md5, known->md4, known->sha1);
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
    // MD5 and MD4 see "??", SHA-1 the GBK bytes D6 D0 B9 FA; MD4 of "??" by
    // printf '??' | openssl md4 -provider legacy.
    QTest::newRow("zhong guo") << QStringLiteral("中国") << "EA03FCB8C47822BCE772CF6C07D0EBBB"
                               << "04615B7E3377A358C70B0B8A238675AA"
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
    CompareAllTen(window, md5, md4, sha1);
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
    CompareWithKnownDigestsOf(window, QString());
}

void DigestTabTest::pastingAndUndoRecomputeToo() {
    WindowHarness window;
    auto* line = window.control<QLineEdit>("Edit1_MD5");
    window.showPageOf(line);
    QTest::keyClicks(line, "xy");
    QApplication::clipboard()->setText(QStringLiteral("粘贴 paste"));
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(line->text(), QStringLiteral("xy粘贴 paste"));
    CompareWithKnownDigestsOf(window, line->text());

    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(line->text() != QStringLiteral("xy粘贴 paste"));
    CompareWithKnownDigestsOf(window, line->text());
}

QTEST_MAIN(DigestTabTest)
#include "DigestTabTest.moc"
