// The full path of a click through the real window, offscreen: read the memo,
// run the operation, write the result and let the window lay it out and paint.
#include <benchmark/benchmark.h>

#include <QApplication>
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

void ClickOnMebibyte(benchmark::State& state, const char* source, const char* button) {
    Window window;
    auto* memo = window.control<QPlainTextEdit>(source);
    auto* target = window.control<QPushButton>(button);
    window.showPageOf(target);
    const std::u16string text = MebibyteOfText();
    marvessa::WriteText(*memo, text);
    QApplication::processEvents();
    for (auto _ : state) {
        target->click();
        QApplication::processEvents();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size() * sizeof(char16_t)));
}

void BM_Button3ClickOnMebibyte(benchmark::State& state) {
    ClickOnMebibyte(state, "Memo_E_DES", "Button3");
}
BENCHMARK(BM_Button3ClickOnMebibyte)->Unit(benchmark::kMillisecond);

void BM_Button27ClickOnMebibyte(benchmark::State& state) {
    ClickOnMebibyte(state, "Memo1_AES", "Button27");
}
BENCHMARK(BM_Button27ClickOnMebibyte)->Unit(benchmark::kMillisecond);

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
