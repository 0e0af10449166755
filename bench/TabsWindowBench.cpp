// The full path of a click through the real window, offscreen: read the memo,
// run the operation, write the result and let the window lay it out and paint.
// The time is from the click until the result is in; "held_ms" is the longest
// the window's event loop was kept from its events in that time (the click
// itself, one step of a job's result going in, or the paint after it), the
// worst of all clicks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QTextEdit>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/MainWindow.h"
#include "app/tabs/StandardDigestTab.h"

namespace {

class SilentDialogs final : public marvessa::Dialogs {
  public:
    void showError(const QString&) override {}
    void showMessage(const QString&) override {}
    void showStartupError(const QString&) override {}
};

// One MiB of memo text: Chinese and ASCII lines joined by CR LF.
std::u16string MebibyteOfText() {
    const std::u16string line = u"加密解密 text 测试 0123456789 abcdefghij\r\n";
    std::u16string text;
    while (text.size() * sizeof(char16_t) < (1u << 20)) text += line;
    text.resize((1u << 20) / sizeof(char16_t));
    return text;
}

struct Window {
    Window() : form(dialogs) {
        form.show();
        QApplication::processEvents();
    }
    template <class W>
    W* control(const char* name) {
        return form.findChild<W*>(QString::fromLatin1(name));
    }
    void showPageOf(QWidget* widget) {
        auto* pages = control<QTabWidget>("PageControl1");
        for (int i = 0; i < pages->count(); ++i) {
            if (pages->widget(i)->isAncestorOf(widget)) pages->setCurrentIndex(i);
        }
    }
    SilentDialogs dialogs;
    marvessa::MainWindow form;
};

void WriteControl(QWidget* control, std::u16string_view text) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
        marvessa::WriteText(*memo, text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setPlainText(marvessa::ToQString(text));
    } else {
        marvessa::WriteText(*qobject_cast<QLineEdit*>(control), text);
    }
}

// Runs the event loop until the window's jobs are done, after `act` (a click
// or a write), and for at least `settleMs` (a tab that waits for the typing
// to pause); answers the longest single hold of the loop, in milliseconds.
template <class Act>
double HeldWhile(marvessa::MainWindow& form, Act act, qint64 settleMs = 0) {
    // By name and property: the window's jobs, where it has them.
    auto* jobs = form.findChild<QObject*>(QStringLiteral("BackgroundJobs"));
    QElapsedTimer step, all;
    step.start();
    all.start();
    act();
    QApplication::processEvents();
    double longest = static_cast<double>(step.nsecsElapsed()) / 1e6;
    while (all.elapsed() < settleMs || (jobs != nullptr && !jobs->property("idle").toBool())) {
        step.restart();
        QApplication::processEvents();
        longest = std::max(longest, static_cast<double>(step.nsecsElapsed()) / 1e6);
    }
    // The paint the last write asked for comes a step or two later.
    for (int after = 0; after < 3; ++after) {
        step.restart();
        QApplication::processEvents();
        longest = std::max(longest, static_cast<double>(step.nsecsElapsed()) / 1e6);
    }
    return longest;
}

// One action button of a tab: the control it reads, the control it writes
// and, for a decoding button, the button whose output it decodes (clicked
// once beforehand on the same text, so the decoder works on real input).
struct Action {
    const char* button;
    const char* source;
    const char* target;
    const char* encoder = nullptr;
    const char* encoderSource = nullptr;
    // Fields filled first, such as a cipher's key.
    std::vector<std::pair<const char*, std::u16string_view>> setup = {};
};

void ClickOnMebibyte(benchmark::State& state, const Action& action) {
    Window window;
    auto* target = window.control<QPushButton>(action.button);
    window.showPageOf(target);
    for (const auto& [name, value] : action.setup) WriteControl(window.control<QWidget>(name), value);
    const std::u16string text = MebibyteOfText();
    if (action.encoder) {
        WriteControl(window.control<QWidget>(action.encoderSource), text);
        HeldWhile(window.form, [&] { window.control<QPushButton>(action.encoder)->click(); });
    } else {
        WriteControl(window.control<QWidget>(action.source), text);
    }
    QApplication::processEvents();
    auto* output = window.control<QWidget>(action.target);
    double held = 0;
    for (auto _ : state) {
        // Emptied first, untimed: a window skips writing a control the text it
        // already holds, and every click should pay for a real write.
        state.PauseTiming();
        WriteControl(output, u"");
        QApplication::processEvents();
        state.ResumeTiming();
        held = std::max(held, HeldWhile(window.form, [&] { target->click(); }));
    }
    state.counters["held_ms"] = held;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size() * sizeof(char16_t)));
}

const std::vector<std::pair<const char*, std::u16string_view>> kCipherFields = {
    {"Edit_Key", u"0123456789abcdef"}, {"Edit_Iv", u"fedcba9876543210"}};

const Action kActions[] = {
    {"Button3", "Memo_E_DES", "Memo_D_DES"},
    {"Button4", "Memo_D_DES", "Memo_E_DES", "Button3", "Memo_E_DES"},
    {"Button27", "Memo1_AES", "Memo2_AES"},
    {"Button28", "Memo2_AES", "Memo1_AES", "Button27", "Memo1_AES"},
    {"Button23", "Memo1_Base64", "Memo2_Base64"},
    {"Button24", "Memo2_Base64", "Memo1_Base64", "Button23", "Memo1_Base64"},
    {"Button7", "Memo_1_URLEncode", "Memo_2_URLEncode"},
    {"Button8", "Memo_2_URLEncode", "Memo_1_URLEncode", "Button7", "Memo_1_URLEncode"},
    {"Button5", "Memo1_UnicodeCN", "Memo2_UnicodeCN"},
    {"Button10", "Memo2_UnicodeCN", "Memo1_UnicodeCN", "Button5", "Memo1_UnicodeCN"},
    {"Button9", "Memo_J", "Memo_F"},
    {"Button11", "Memo_F", "Memo_J"},
    {"Button12", "Memo1_txtfanzhuan", "Memo2_txtfanzhuan"},
    {"Button13", "Memo2_txtfanzhuan", "Memo1_txtfanzhuan"},
    {"Button14", "Memo1_ZiMu", "Memo2_ZiMu"},
    {"Button15", "Memo2_ZiMu", "Memo1_ZiMu"},
    {"Button16", "Memo1_py", "Memo2_py"},
    {"Button17", "Memo1_py", "Memo2_py"},
    {"Button26", "Memo1_py", "Memo2_py"},
    {"Button_Md5", "Edit1_MD5", "Edit2_MD5_32"},
    {"Button_Md4", "Edit1_MD5", "Edit2_MD4_32"},
    {"Button_sha1", "Edit1_MD5", "Edit_sha1"},
    {"Button18", "Edit1_QuWeiMa", "Edit2_QuWeiMa"},
    {"Button21", "Edit1_utf8", "Edit2_utf8"},
    {"Button22", "Edit2_utf8", "Edit1_utf8", "Button21", "Edit1_utf8"},
    {"Button20", "Memo1_Escape", "Memo2_Escape"},
    {"Button25", "Memo2_Escape", "Memo1_Escape", "Button20", "Memo1_Escape"},
    // The newer tabs.
    {"Button_Encrypt", "Memo_Plaintext", "Memo_Ciphertext", nullptr, nullptr, kCipherFields},
    {"Button_Decrypt", "Memo_Ciphertext", "Memo_Plaintext", "Button_Encrypt", "Memo_Plaintext", kCipherFields},
    {"Button_PhraseConvert", "Memo_PhraseInput", "Memo_PhraseOutput"},
    {"Button_ToHalfwidth", "Memo_WidthInput", "Memo_WidthOutput"},
    {"Button_ToFullwidth", "Memo_WidthInput", "Memo_WidthOutput"},
    {"Button_PinyinConvert", "Memo_PinyinInput", "Text_PinyinOutput"},
};

// "汉字←位码" reads one code, never a mebibyte: its click on a code.
void BM_Button19ClickOnCode(benchmark::State& state) {
    Window window;
    auto* target = window.control<QPushButton>("Button19");
    window.showPageOf(target);
    WriteControl(window.control<QWidget>("Edit2_QuWeiMa"), u"1601");
    for (auto _ : state) {
        target->click();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_Button19ClickOnCode)->Unit(benchmark::kMillisecond);

const bool kRegistered = [] {
    for (const Action& action : kActions) {
        benchmark::RegisterBenchmark(
            (std::string("BM_") + action.button + "ClickOnMebibyte").c_str(),
            [&action](benchmark::State& state) { ClickOnMebibyte(state, action); })
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

// The hash tab digests its text as it changes: a mebibyte pasted in. A long
// text waits for the typing to pause (200 ms), which the time includes.
void BM_HashTabTextChangeOnMebibyte(benchmark::State& state) {
    Window window;
    auto* memo = window.control<QPlainTextEdit>("Memo_Input");
    window.showPageOf(memo);
    const std::u16string text = MebibyteOfText();
    double held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        marvessa::WriteText(*memo, u"");
        HeldWhile(window.form, [] {});
        state.ResumeTiming();
        held = std::max(held, HeldWhile(window.form, [&] { marvessa::WriteText(*memo, text); }, 300));
    }
    state.counters["held_ms"] = held;
}
BENCHMARK(BM_HashTabTextChangeOnMebibyte)->Unit(benchmark::kMillisecond);

// The hash tab digests a 64 MiB file: the time until every digest is shown,
// and the longest the window waited meanwhile.
void BM_HashTabFileOf64Mebibytes(benchmark::State& state) {
    Window window;
    auto* tab = window.form.findChild<marvessa::StandardDigestTab*>();
    window.showPageOf(tab);
    QTemporaryFile file;
    if (!file.open() || file.write(QByteArray(64 << 20, 'a')) != (64 << 20)) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    double held = 0;
    for (auto _ : state)
        held = std::max(held, HeldWhile(window.form, [&] { tab->digestFile(file.fileName()); }));
    state.counters["held_ms"] = held;
}
BENCHMARK(BM_HashTabFileOf64Mebibytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// A key typed at the end of a 16 MiB memo: the window must keep up with the
// typing. The hash tab digests its text once the typing pauses; the time
// includes that pause.
void TypeIntoSixteenMebibytes(benchmark::State& state, const char* name) {
    Window window;
    auto* memo = window.control<QPlainTextEdit>(name);
    window.showPageOf(memo);
    std::u16string text;
    const std::u16string mebibyte = MebibyteOfText();
    for (int i = 0; i < 16; ++i) text += mebibyte;
    marvessa::WriteText(*memo, text);
    HeldWhile(window.form, [] {}, 300);
    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    double held = 0;
    for (auto _ : state) {
        held = std::max(held, HeldWhile(
                                  window.form,
                                  [&] {
                                      QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                                      QStringLiteral("a"));
                                      QCoreApplication::sendEvent(memo, &press);
                                  },
                                  300));
    }
    state.counters["held_ms"] = held;
}
BENCHMARK_CAPTURE(TypeIntoSixteenMebibytes, Memo_E_DES, "Memo_E_DES")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(TypeIntoSixteenMebibytes, Memo_Input, "Memo_Input")->Unit(benchmark::kMillisecond)->Iterations(5);

// Writing and reading a 1 MiB memo on their own, the part every tab shares.
void BM_MemoWriteReadMebibyte(benchmark::State& state) {
    Window window;
    auto* memo = window.control<QPlainTextEdit>("Memo_E_DES");
    window.showPageOf(memo);
    const std::u16string text = MebibyteOfText();
    for (auto _ : state) {
        marvessa::WriteText(*memo, u"");
        marvessa::WriteText(*memo, text);
        benchmark::DoNotOptimize(marvessa::ReadText(*memo));
    }
}
BENCHMARK(BM_MemoWriteReadMebibyte)->Unit(benchmark::kMillisecond);

}  // namespace

// benchmark_main is linked too, but only this translation unit has a main
// with the QApplication the window needs.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
