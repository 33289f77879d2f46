// The text workbench through the window: one keystroke's re-encryption with the
// longest source text under a generated 21-round key with chaining, from the
// text change to the criteria shown (conversions, normalization, transform,
// digit texts, both criteria and their display).
#include "app/mainwindow.h"
#include "criteria/testpage.h"
#include "ui_mainwindow.h"

#include <benchmark/benchmark.h>

struct MainWindowProbe
{
    static Ui_MainWindow &ui(MainWindow &w) { return *w.ui; }
    static void generateWholeKey(MainWindow &w) { w.on_pushButton_3_clicked(); }
};

namespace {

void BM_KeystrokeLongestText21Rounds(benchmark::State &state)
{
    MainWindow window;
    Ui_MainWindow &ui = MainWindowProbe::ui(window);
    ui.spinBox->setValue(21);
    MainWindowProbe::generateWholeKey(window);
    if (!ui.checkBox_7->isChecked())
        ui.checkBox_7->click();
    // 1528 characters of Russian prose; each keystroke brings the text to 1529,
    // the longest the source editor takes from the keyboard, or back.
    const QString prose = tireon::criteria::explanationText();
    ui.plainTextEdit->setPlainText((prose + prose).left(1528));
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

} // namespace
