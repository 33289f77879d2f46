// The text workbench through the window: one keystroke's re-encryption with the
// longest source text under a generated 21-round key with chaining, from the
// text change to the criteria shown (conversions, normalization, transform,
// digit texts, both criteria and their display). Beside it, the same work
// without the window: the core text job and both criteria on the same text and
// key, so the window's own share shows in one run.
#include "app/mainwindow.h"
#include "cipher/compiledkey.h"
#include "criteria/balance.h"
#include "criteria/scatter.h"
#include "criteria/testpage.h"
#include "ui_mainwindow.h"
#include "workbench/textjob.h"

#include <benchmark/benchmark.h>

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static void generateWholeKey(MainWindow &w) { w.on_pushButton_3_clicked(); }
};

namespace {

// 1528 characters of Russian prose; a keystroke brings the text to 1529, the
// longest the source editor takes from the keyboard, or back.
QString longestText()
{
    const QString prose = tireon::criteria::explanationText();
    return (prose + prose).left(1528);
}

// A window with a generated 21-round key, chaining on and the longest text.
void prepare(MainWindow &window)
{
    Ui_MainWindow &ui = MainWindowProbe::ui(window);
    ui.spinBox->setValue(21);
    MainWindowProbe::generateWholeKey(window);
    if (!ui.checkBox_7->isChecked())
        ui.checkBox_7->click();
    ui.plainTextEdit->setPlainText(longestText());
}

void BM_KeystrokeLongestText21Rounds(benchmark::State &state)
{
    MainWindow window;
    prepare(window);
    Ui_MainWindow &ui = MainWindowProbe::ui(window);
    QTextCursor cursor = ui.plainTextEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    int i = 0;
    for (auto _ : state) {
        if (i++ % 2 == 0)
            cursor.insertText(QStringLiteral("я"));
        else
            cursor.deletePreviousChar();
    }
    if (ui.plainTextEdit_6->toPlainText().size() != 240 * (32 * 1528 / 240 + 1) + 240 &&
        ui.plainTextEdit_6->toPlainText().size() != 240 * (32 * 1529 / 240 + 1) + 240)
        state.SkipWithError("the key did not encrypt");
}
BENCHMARK(BM_KeystrokeLongestText21Rounds)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The decryption of that text's ciphertext in the decryption mode, from the click on "Расшифровать" to
// the text shown: the blocks go through the rounds in batches.
void BM_DecryptLongestText21Rounds(benchmark::State &state)
{
    MainWindow window;
    Ui_MainWindow &ui = MainWindowProbe::ui(window);
    ui.spinBox->setValue(21);
    MainWindowProbe::generateWholeKey(window);
    if (!ui.checkBox_7->isChecked())
        ui.checkBox_7->click();
    const QString prose = tireon::criteria::explanationText();
    const QString text = (prose + prose).left(1529);
    ui.plainTextEdit->setPlainText(text);
    const QString ciphertext = ui.plainTextEdit_6->toPlainText();
    ui.radioButton_2->click();
    for (auto _ : state) {
        ui.plainTextEdit_6->setPlainText(ciphertext);
        benchmark::DoNotOptimize(ui.plainTextEdit->toPlainText());
    }
    if (ui.plainTextEdit->toPlainText() != text)
        state.SkipWithError("the ciphertext did not decrypt");
}
BENCHMARK(BM_DecryptLongestText21Rounds)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same keystroke's work on the core alone: the text job (normalization,
// chained transform, digit text) and both criteria on the ciphertext.
void BM_KeystrokeCoreOnly21Rounds(benchmark::State &state)
{
    MainWindow window;
    prepare(window);
    const tireon::CompileResult compiled = tireon::CompiledKey::compile(window.keySnapshot());
    if (!compiled.key) {
        state.SkipWithError("the key did not compile");
        return;
    }
    const QString texts[2] = {longestText(), longestText() + QStringLiteral("я")};
    const tireon::BlockBits chainVector{};
    int i = 0;
    for (auto _ : state) {
        const tireon::workbench::EncryptedText encrypted =
            tireon::workbench::encryptText(*compiled.key, texts[i++ % 2], false, &chainVector);
        benchmark::DoNotOptimize(tireon::criteria::judgeBalance(encrypted.ciphertext));
        benchmark::DoNotOptimize(tireon::criteria::judgeScatter(encrypted.ciphertext));
    }
}
BENCHMARK(BM_KeystrokeCoreOnly21Rounds)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace
