#pragma once

#include "cipher/blocktrace.h"
#include "cipher/compiledkey.h"
#include "cipher/keysnapshot.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class Ui_AnalysisWindow;

// The designer's analyses of the current key in a window of their own: the way of one block and its twin
// through the rounds. The main window hands it every new key; the area never edits the key.
class AnalysisWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AnalysisWindow(QWidget *parent = nullptr);
    ~AnalysisWindow() override;

    // The key the analyses run on; a null key shows `refusal` in place of the figures.
    void setKey(std::shared_ptr<const tireon::CompiledKey> compiled, const tireon::KeySnapshot &key,
                const QString &refusal = QString());
    // Where the block comes from when the source is the workbench's text.
    void setPlaintextSource(std::function<QString()> source);

    // The block traced now, and the twin's flipped bits (block bits, 0 the most significant).
    const tireon::Block &block() const { return block_; }
    const std::vector<int> &flippedBits() const { return flipped_; }

    enum BlockSource { FromText = 0, FromDigits = 1, Random = 2 };

private:
    // The rounds part (src/analysis/analysis_rounds.cpp).
    void setupRounds();
    void readBlock();
    void traceRounds();
    void flipInputBit(int bit);
    void showBlockLine();

    std::unique_ptr<Ui_AnalysisWindow> ui;
    std::shared_ptr<const tireon::blocktrace::Tracer> tracer_;
    QString refusal_;
    std::function<QString()> plaintextSource_;
    tireon::Block block_{};
    tireon::Block randomBlock_{};
    std::vector<int> flipped_{0};
};
