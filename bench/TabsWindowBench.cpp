// The full path of a click through the real window, offscreen: read the memo,
// run the operation, write the result and let the window lay it out and paint.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <string>

#include "app/ControlText.h"
#include "app/Dialogs.h"
#include "app/MainWindow.h"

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
    } else {
        marvessa::WriteText(*qobject_cast<QLineEdit*>(control), text);
    }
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
};

void ClickOnMebibyte(benchmark::State& state, const Action& action) {
    Window window;
    auto* target = window.control<QPushButton>(action.button);
    window.showPageOf(target);
    const std::u16string text = MebibyteOfText();
    if (action.encoder) {
        WriteControl(window.control<QWidget>(action.encoderSource), text);
        window.control<QPushButton>(action.encoder)->click();
    } else {
        WriteControl(window.control<QWidget>(action.source), text);
    }
    QApplication::processEvents();
    auto* output = window.control<QWidget>(action.target);
    for (auto _ : state) {
        // Emptied first, untimed: a window skips writing a control the text it
        // already holds, and every click should pay for a real write.
        state.PauseTiming();
        WriteControl(output, u"");
        QApplication::processEvents();
        state.ResumeTiming();
        target->click();
        QApplication::processEvents();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size() * sizeof(char16_t)));
}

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
