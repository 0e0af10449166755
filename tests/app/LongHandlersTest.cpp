// Handlers on long inputs through the real window: the work goes to a
// worker, the tab's buttons wait for it, and the result, an error or a
// cancel come back to the window; closing the window during a job is safe.
#include <QComboBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <memory>

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

class LongHandlersTest : public QObject {
    Q_OBJECT

  private slots:
    void aLongInputRunsAsAJob_data();
    void aLongInputRunsAsAJob();
    void cancellingLeavesTheTargetAsItWas();
    void anErrorOfAJobReachesTheErrorBox();
    void aStandardCipherRoundTripsALongText();
    void closingTheWindowDuringAJobIsSafe();
};

namespace {

// More than the 256 KiB a handler does at once: lines of ASCII, so that
// Qt's own functions give the expected results.
QString LongText() {
    QString text;
    for (int i = 0; text.size() < 300000; ++i)
        text += QStringLiteral("Line %1 of The Long Text\r\n").arg(i);
    return text;
}

}  // namespace

void LongHandlersTest::aLongInputRunsAsAJob_data() {
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QString>("expected");
    const QString text = LongText();
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    // Every line break reversed is LF CR, which a memo keeps as two breaks.
    reversed.replace(QStringLiteral("\n\r"), QStringLiteral("\r\n\r\n"));
    // Base64 in lines of 76 digits.
    const QString base64 = QString::fromLatin1(text.toLatin1().toBase64());
    QString lines;
    for (qsizetype at = 0; at < base64.size(); at += 76)
        lines += (at > 0 ? QStringLiteral("\r\n") : QString()) + base64.mid(at, 76);
    QTest::newRow("Base64") << QByteArray("Button23") << QByteArray("Memo1_Base64")
                            << QByteArray("Memo2_Base64") << lines;
    QTest::newRow("lower case") << QByteArray("Button14") << QByteArray("Memo1_ZiMu")
                                << QByteArray("Memo2_ZiMu") << text.toLower();
    QTest::newRow("to half width") << QByteArray("Button_ToFullwidth") << QByteArray("Memo_WidthInput")
                                   << QByteArray("Memo_WidthOutput") << QString();
}

void LongHandlersTest::aLongInputRunsAsAJob() {
    QFETCH(QByteArray, button);
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(QString, expected);
    WindowHarness window;
    const QString text = LongText();
    window.setText(source.constData(), text);
    window.setText(target.constData(), u"old");
    window.click(button.constData());
    // The window is free at once; the tab waits.
    auto* clicked = window.control<QPushButton>(button.constData());
    QVERIFY(!clicked->isEnabled());
    QCOMPARE(window.text(target.constData()), QStringLiteral("old"));
    QVERIFY(window.waitForJobs());
    QVERIFY(clicked->isEnabled());
    QVERIFY(window.dialogs.errors.isEmpty());
    if (expected.isEmpty()) {
        // Full width and back: the text again.
        window.setText(source.constData(), window.text(target.constData()));
        window.click("Button_ToHalfwidth");
        QVERIFY(window.waitForJobs());
        expected = text;
    }
    QCOMPARE(window.text(target.constData()), expected);
}

void LongHandlersTest::cancellingLeavesTheTargetAsItWas() {
    WindowHarness window;
    window.setText("Memo1_txtfanzhuan", LongText());
    window.setText("Memo2_txtfanzhuan", u"old");
    window.click("Button12");
    auto* progress = window.form.findChild<QProgressDialog*>(QStringLiteral("Progress_Job"));
    QVERIFY(progress != nullptr);
    auto* cancel = progress->findChild<QPushButton*>();
    QVERIFY(cancel != nullptr);
    QCOMPARE(cancel->text(), QStringLiteral("取消"));
    cancel->click();
    QVERIFY(window.waitForJobs());
    QCOMPARE(window.text("Memo2_txtfanzhuan"), QStringLiteral("old"));
    QVERIFY(window.control<QPushButton>("Button12")->isEnabled());
    QVERIFY(window.control<QPushButton>("Button13")->isEnabled());
    QVERIFY(window.dialogs.errors.isEmpty());
}

void LongHandlersTest::anErrorOfAJobReachesTheErrorBox() {
    WindowHarness window;
    // An escape cut by the end of the text.
    window.setText("Memo_2_URLEncode", QString(300000, QLatin1Char('x')) + QStringLiteral("%4"));
    window.setText("Memo_1_URLEncode", u"old");
    window.click("Button8");
    QVERIFY(window.waitForJobs());
    QCOMPARE(window.dialogs.errors.size(), 1);
    QCOMPARE(window.text("Memo_1_URLEncode"), QStringLiteral("old"));
}

void LongHandlersTest::aStandardCipherRoundTripsALongText() {
    WindowHarness window;
    window.setText("Edit_Key", u"1234567890123456");
    window.setText("Edit_Iv", u"abcdefghijklmnop");
    const QString text = LongText();
    window.setText("Memo_Plaintext", text);
    window.click("Button_Encrypt");
    QVERIFY(!window.control<QPushButton>("Button_Decrypt")->isEnabled());
    QVERIFY(window.waitForJobs());
    // pkcs7 pads to the next whole block; Base64 writes 4 digits for 3 bytes.
    const qsizetype padded = (text.size() / 16 + 1) * 16;
    QCOMPARE(window.text("Memo_Ciphertext").size(), (padded + 2) / 3 * 4);
    window.setText("Memo_Plaintext", u"");
    window.click("Button_Decrypt");
    QVERIFY(window.waitForJobs());
    QCOMPARE(window.text("Memo_Plaintext"), text);
}

// The worker ends before the window goes; nothing it had is used after.
void LongHandlersTest::closingTheWindowDuringAJobIsSafe() {
    for (const char* button : {"Button12", "Button14"}) {
        auto window = std::make_unique<WindowHarness>();
        window->setText("Memo1_txtfanzhuan", LongText());
        window->setText("Memo1_ZiMu", LongText());
        window->click(button);
        QVERIFY(!window->jobsIdle());
        window->form.close();
        window.reset();
        QCoreApplication::processEvents();
    }
}

QTEST_MAIN(LongHandlersTest)
#include "LongHandlersTest.moc"
