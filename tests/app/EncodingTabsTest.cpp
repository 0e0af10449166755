// The Base64, URL and "\u" escape tabs, and the UTF-8 and Escape boxes of the
// page "其他", through the real window.
#include <QtTest>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

// Both tests share one table shape: a source box, a button, a target box, the input and one
// expected text. The first test expects that text in the target, the second expects it as the
// error message. Either way the target is filled with "previous" beforehand, so a replaced box and
// an untouched one can be told apart, and the source has to keep its input. Every row runs in a
// new window.
class EncodingTabsTest : public QObject {
    Q_OBJECT

  private slots:
    void buttonsFillTheirTargetBox_data();
    void buttonsFillTheirTargetBox();
    void errorsShowTheMessageAndKeepTheTarget_data();
    void errorsShowTheMessageAndKeepTheTarget();
};

namespace {

// Qt Test keeps a separate table for each test function, so both _data functions have to call this
// before their first AddRow. The order here is the order in which AddRow streams its values.
void AddColumns() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
}

// The names become QString to match the column types, since Qt Test checks the type of each
// streamed value against its column; the tests turn them back with qPrintable.
void AddRow(const char* name, const char* source, const char* button, const char* target,
            const QString& input, const QString& expected) {
    QTest::newRow(name) << QString::fromLatin1(source) << QString::fromLatin1(button)
                        << QString::fromLatin1(target) << input << expected;
}

// Builds long expected values from a short part; zero times gives an empty text.
QString Repeated(const QString& part, int times) {
    QString text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

}  // namespace

void EncodingTabsTest::buttonsFillTheirTargetBox_data() {
    AddColumns();
    AddRow("base64 encode", "Memo1_Base64", "Button23", "Memo2_Base64", QStringLiteral("中文"),
           QStringLiteral("5Lit5paH"));
    // A line holds 76 characters, which is 57 input bytes. The first 57 letters give 19 groups of
    // "YWFh", and the 58th starts a second line as "YQ==".
    AddRow("base64 encode, two lines", "Memo1_Base64", "Button23", "Memo2_Base64",
           QString(58, u'a'), Repeated(QStringLiteral("YWFh"), 19) + QStringLiteral("\r\nYQ=="));
    AddRow("base64 decode, lone LF shown as a line break", "Memo2_Base64", "Button24",
           "Memo1_Base64", QStringLiteral("YQpi"), QStringLiteral("a\r\nb"));
    // YQBi is the bytes 61 00 62: the "a" is shown, and the "b" behind the zero is not.
    AddRow("base64 decode, cut at U+0000", "Memo2_Base64", "Button24", "Memo1_Base64",
           QStringLiteral("YQBi"), QStringLiteral("a"));
    AddRow("url encode", "Memo_1_URLEncode", "Button7", "Memo_2_URLEncode",
           QStringLiteral("a b\r\n中😀"), QStringLiteral("a+b%0D%0A%E4%B8%AD%F0%9F%98%80"));
    // A plus sign becomes a space and a doubled percent sign a single one, so 100%% reads as 100%.
    AddRow("url decode", "Memo_2_URLEncode", "Button8", "Memo_1_URLEncode",
           QStringLiteral("%E4%B8%AD+100%%"), QStringLiteral("中 100%"));
    // The line break turns into the four visible characters \r\n, and the slash gets a backslash
    // as well.
    AddRow("unicode escape", "Memo1_UnicodeCN", "Button5", "Memo2_UnicodeCN",
           QStringLiteral("中文\r\nC:/x"), QStringLiteral("\\u4e2d\\u6587\\r\\nC:\\/x"));
    AddRow("unicode unescape, cut at U+0000", "Memo2_UnicodeCN", "Button10", "Memo1_UnicodeCN",
           QStringLiteral("\\u4e2d\\x41"), QStringLiteral("中"));
    AddRow("utf-8 escape", "Edit1_utf8", "Button21", "Edit2_utf8", QStringLiteral("中文"),
           QStringLiteral("%E4%B8%AD%E6%96%87"));
    // Doubled and single percent signs are mixed on purpose: both forms introduce a byte.
    AddRow("utf-8 unescape", "Edit2_utf8", "Button22", "Edit1_utf8",
           QStringLiteral("%%E4%%B8%%AD%E6%96%87"), QStringLiteral("中文"));
    // The zero comes first, so nothing is left to show and "previous" must give way to an empty
    // box.
    AddRow("utf-8 unescape, cut at U+0000", "Edit2_utf8", "Button22", "Edit1_utf8",
           QStringLiteral("%00%41"), QString());
    AddRow("escape", "Memo1_Escape", "Button20", "Memo2_Escape", QStringLiteral("A中"),
           QStringLiteral("%41%4E2D"));
    // %41 gives A and %4e gives n, so hex digits of either case are read. %4E2D gives N, the
    // character of its first two digits, and not 中.
    AddRow("unescape", "Memo2_Escape", "Button25", "Memo1_Escape", QStringLiteral("%41%4e%4E2D"),
           QStringLiteral("AnN"));
}

void EncodingTabsTest::buttonsFillTheirTargetBox() {
    QFETCH(QString, source);
    QFETCH(QString, button);
    QFETCH(QString, target);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    WindowHarness window;
    window.setText(qPrintable(source), input);
    // Written before the click so that the comparison below shows a replacement; with an empty
    // expected text, a button that did nothing would otherwise pass.
    window.setText(qPrintable(target), QStringLiteral("previous"));
    window.click(qPrintable(button));
    QCOMPARE(window.text(qPrintable(target)), expected);
    QCOMPARE(window.text(qPrintable(source)), input);
    QVERIFY(window.dialogs.errors.isEmpty());
}

void EncodingTabsTest::errorsShowTheMessageAndKeepTheTarget_data() {
    AddColumns();
    // The input decodes to D6 D0, which is 中 in GBK but no valid UTF-8, because D6 needs a byte
    // from 80 to BF after it.
    AddRow("base64 of GBK bytes", "Memo2_Base64", "Button24", "Memo1_Base64",
           QStringLiteral("1tA="),
           QStringLiteral("No mapping for the Unicode character exists in the target "
                          "multi-byte code page."));
    // Positions count from 1: the percent sign is the fourth character of "abc%".
    AddRow("url, % at the end", "Memo_2_URLEncode", "Button8", "Memo_1_URLEncode",
           QStringLiteral("abc%"),
           QStringLiteral("Error decoding URL style (%XX) encoded string at position 4."));
    AddRow("url, no hex digits", "Memo_2_URLEncode", "Button8", "Memo_1_URLEncode",
           QStringLiteral("%4G"),
           QStringLiteral("Invalid URL encoded character (%4G) at position 1."));
    AddRow("url, GBK bytes", "Memo_2_URLEncode", "Button8", "Memo_1_URLEncode",
           QStringLiteral("%D6%D0"),
           QStringLiteral("No mapping for the Unicode character exists in the target "
                          "multi-byte code page."));
    AddRow("unicode, no hex digits", "Memo2_UnicodeCN", "Button10", "Memo1_UnicodeCN",
           QStringLiteral("\\u4e2x"), QStringLiteral("'$4e2x' is not a valid integer value."));
    // The piece between two percent signs is taken whole, so the message quotes E4 together with
    // the space after it.
    AddRow("utf-8, no hex number", "Edit2_utf8", "Button22", "Edit1_utf8",
           QStringLiteral("%E4 %B8"), QStringLiteral("'$E4 ' is not a valid integer value."));
}

void EncodingTabsTest::errorsShowTheMessageAndKeepTheTarget() {
    QFETCH(QString, source);
    QFETCH(QString, button);
    QFETCH(QString, target);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    WindowHarness window;
    window.setText(qPrintable(source), input);
    window.setText(qPrintable(target), QStringLiteral("previous"));
    window.click(qPrintable(button));
    // The list must hold exactly this one message, so a second error from the same click would
    // fail too.
    QCOMPARE(window.dialogs.errors, QStringList{expected});
    QCOMPARE(window.text(qPrintable(target)), QStringLiteral("previous"));
    QCOMPARE(window.text(qPrintable(source)), input);
}

// The class has Q_OBJECT inside a .cpp file, so the moc output has to be included after it;
// without that include the program does not link.
QTEST_MAIN(EncodingTabsTest)
#include "EncodingTabsTest.moc"
