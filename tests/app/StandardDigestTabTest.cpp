// The tab 哈希/HMAC through the real window: every digest live as the text is
// typed, HMAC with a key, and a file a block at a time.
#include <QCryptographicHash>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryFile>
#include <QTreeWidget>
#include <QtTest>

#include "app/tabs/StandardDigestTab.h"

#include "tests/app/WindowHarness.h"

using marvessa::testing::WindowHarness;

class StandardDigestTabTest : public QObject {
    Q_OBJECT

  private slots:
    void digestsFollowTheTextAsItIsTyped();
    void digestsAFile();
    void aFileIsReportedInTheNoteColour();
    void theFileButtonDigestsTheChosenFile();
    void aLongFileCanBeCancelled();
    void longDigestsAreShownWhole();
    void aNewTextReplacesALongDigestRun();
};

namespace {

// Column 1 is the plain digest and column 2 the HMAC. An empty result means either an empty cell
// or no row with exactly that name.
QString DigestOf(WindowHarness& window, const char* algorithm, int column = 1) {
    const auto items = window.control<QTreeWidget>("Tree_Digests")
                           ->findItems(QString::fromLatin1(algorithm), Qt::MatchExactly);
    return items.isEmpty() ? QString() : items.first()->text(column);
}

}  // namespace

void StandardDigestTabTest::digestsFollowTheTextAsItIsTyped() {
    WindowHarness window;
    QPlainTextEdit* input = window.control<QPlainTextEdit>("Memo_Input");
    input->setFocus();
    QTest::keyClicks(input, QStringLiteral("abc"));
    QCOMPARE(DigestOf(window, "sm3"), QStringLiteral("66c7f0f462eeedd9d1f2d46bdc10e4e24167c4875cf2f7a2297da02b8f4ba8e0"));
    QCOMPARE(DigestOf(window, "crc32"), QStringLiteral("352441c2"));
    // Without a key the HMAC column stays empty. Setting the key below must fill it without any
    // change to the text.
    QCOMPARE(DigestOf(window, "sha256", 2), QString());
    window.setText("Edit_HmacKey", u"Jefe");
    QCOMPARE(DigestOf(window, "sha256", 2),
             QStringLiteral("7cf4ec4f741f51cb0d887013c46251d6f4175643c4f422906a1aaec688cc13e8"));
}

void StandardDigestTabTest::digestsAFile() {
    WindowHarness window;
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(QByteArray(3 << 20, 'a'));  // three blocks
    file.close();
    auto* tab = window.form.findChild<marvessa::StandardDigestTab*>();
    QVERIFY(tab != nullptr);
    QVERIFY(tab->digestFile(file.fileName()));
    QVERIFY(window.waitForJobs());
    // sha256 of 3 MiB of 'a', by sha256sum.
    QCOMPARE(DigestOf(window, "sha256"), QStringLiteral("6f850bc94ae6f7de14297c01616c36d712d22864497b28a63b81d776b035e656"));
    QCOMPARE(window.control<QProgressBar>("Progress_File")->value(), 100);
    QVERIFY(!tab->digestFile(QStringLiteral("/nonexistent/file")));
}

// Success is not an error: the line is red only for what went wrong.
void StandardDigestTabTest::aFileIsReportedInTheNoteColour() {
    WindowHarness window;
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("abc");
    file.close();
    auto* tab = window.form.findChild<marvessa::StandardDigestTab*>();
    QVERIFY(tab->digestFile(file.fileName()));
    auto* line = window.control<QLabel>("Label_DigestError");
    QVERIFY(line->text().startsWith(QStringLiteral("文件: ")));
    QVERIFY(!line->styleSheet().contains(QStringLiteral("#c00000")));
    QVERIFY(!tab->digestFile(QStringLiteral("/nonexistent/file")));
    QVERIFY(line->styleSheet().contains(QStringLiteral("#c00000")));
}

// The file comes from the window's dialogs: a test can click the button.
void StandardDigestTabTest::theFileButtonDigestsTheChosenFile() {
    WindowHarness window;
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("abc");
    file.close();
    window.click("Button_File");
    QCOMPARE(window.control<QLabel>("Label_DigestError")->text(), QString());
    window.dialogs.filesToOpen = {file.fileName()};
    window.click("Button_File");
    QCOMPARE(DigestOf(window, "md5"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    QVERIFY(window.control<QLabel>("Label_DigestError")->text().startsWith(QStringLiteral("文件: ")));
}

// A long file is digested on a worker; cancelling it leaves the list as it
// was and the buttons as they were.
void StandardDigestTabTest::aLongFileCanBeCancelled() {
    WindowHarness window;
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write(QByteArray(64 << 20, 'a'));
    file.close();
    const QString before = DigestOf(window, "md5");
    auto* tab = window.form.findChild<marvessa::StandardDigestTab*>();
    QVERIFY(tab->digestFile(file.fileName()));
    QVERIFY(!window.control<QPushButton>("Button_File")->isEnabled());
    window.click("Button_CancelFile");
    QVERIFY(window.waitForJobs());
    QCOMPARE(DigestOf(window, "md5"), before);
    QCOMPARE(window.control<QLabel>("Label_DigestError")->text(), QStringLiteral("已取消"));
    QVERIFY(window.control<QPushButton>("Button_File")->isEnabled());
    QVERIFY(!window.control<QPushButton>("Button_CancelFile")->isEnabled());
}

// sha512's 128 digits fit in their column, and the cell's tool tip has them.
void StandardDigestTabTest::longDigestsAreShownWhole() {
    WindowHarness window;
    window.showPageOf(window.control<QWidget>("Memo_Input"));
    window.setText("Edit_HmacKey", u"key");
    window.setText("Memo_Input", u"abc");
    QCoreApplication::processEvents();
    auto* tree = window.control<QTreeWidget>("Tree_Digests");
    const auto items = tree->findItems(QStringLiteral("sha512"), Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    for (const int column : {1, 2}) {
        const QString digest = items.first()->text(column);
        QCOMPARE(digest.size(), 128);
        QCOMPARE(items.first()->toolTip(column), digest);
        QVERIFY(tree->columnWidth(column) >= tree->fontMetrics().horizontalAdvance(digest));
    }
}

// A long text is digested on a worker once the typing pauses; the text
// typed after it wins.
void StandardDigestTabTest::aNewTextReplacesALongDigestRun() {
    WindowHarness window;
    const QByteArray text(300000, 'x');
    window.setText("Memo_Input", QString::fromLatin1(text));
    QTRY_COMPARE(DigestOf(window, "sha256"),
                 QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()));
    window.setText("Memo_Input", QString::fromLatin1(text + "y"));
    window.setText("Memo_Input", u"abc");
    QVERIFY(window.waitForJobs());
    QTest::qWait(300);
    QCOMPARE(DigestOf(window, "md5"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    QCOMPARE(window.control<QLabel>("Label_DigestError")->text(), QString());
}

QTEST_MAIN(StandardDigestTabTest)
#include "StandardDigestTabTest.moc"
