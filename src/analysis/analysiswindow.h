#pragma once

#include "cipher/avalanche.h"
#include "cipher/blocktrace.h"
#include "cipher/compiledkey.h"
#include "cipher/keysnapshot.h"
#include "cipher/substitutionmetrics.h"
#include "config/keyfile.h"
#include "criteria/nist/datasetrun.h"

#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AnalysisRun;
class FileDialogs;
class QLabel;
class QPushButton;
class QSpinBox;
class Ui_AnalysisWindow;
class Ui_NistTab;
class Ui_SubstitutionTab;
struct NistOutcome;

// The designer's analyses of the current key in a window of their own: the way of one block and its twin
// through the rounds, and the avalanche figures and the statistical battery measured on a worker thread, the
// substitution figures and a report of the key. The main window hands it every new key; the area never edits
// the key. Closing the window cancels a running analysis.
class AnalysisWindow : public QWidget
{
    Q_OBJECT

public:
    explicit AnalysisWindow(QWidget *parent = nullptr);
    ~AnalysisWindow() override;

    // The key the analyses run on; a null key shows `refusal` in place of the figures.
    // keyBits: the temporary key's bits, from which the avalanche derives the round keys.
    void setKey(std::shared_ptr<const tireon::CompiledKey> compiled, const tireon::KeySnapshot &key,
                const std::vector<bool> &keyBits, const QString &refusal = QString());
    // Where the block comes from when the source is the workbench's text.
    void setPlaintextSource(std::function<QString()> source);
    // The whole key as a key file holds it (with the chaining switch), read when a report is made.
    void setKeyFileSource(std::function<tireon::keyfile::KeyFile()> source);

    // The block traced now, and the twin's flipped bits (block bits, 0 the most significant).
    const tireon::Block &block() const { return block_; }
    const std::vector<int> &flippedBits() const { return flipped_; }

    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);

    enum BlockSource
    {
        FromText = 0,
        FromDigits = 1,
        Random = 2
    };

    bool running() const;
    // The figures of the last finished avalanche run; empty (no rounds) before one.
    const tireon::avalanche::Report &avalancheReport() const { return avalancheReport_; }
    // The results of the last finished battery run: one per data set in the order run, or one for a file.
    const nist::DataSetResults &nistResults() const { return nistResults_; }
    bool nistFromFile() const { return nistFromFile_; }
    // True while the substitution figures of the current key are still being computed.
    bool substitutionPending() const { return substitutionShown_ != substitutionWanted_; }

private:
    // The rounds part (src/analysis/analysis_rounds.cpp).
    void setupRounds();
    void readBlock();
    void traceRounds();
    void flipInputBit(int bit);
    void showBlockLine();

    // The avalanche part (src/analysis/analysis_avalanche.cpp).
    void setupAvalanche();
    void runAvalanche();
    void showAvalanche(const tireon::avalanche::Result &result);
    void saveAvalanchePictures();
    void saveAvalancheJson();
    // The avalanche tab's seed, none when its text is empty; false, with the reason on `message`, when the
    // text is no number.
    bool readAvalancheSeed(QLabel *message, std::optional<quint64> &seed) const;

    // The substitution part (src/analysis/analysis_substitution.cpp): figures of the current key's segment
    // lengths, computed on a thread of the tab's own so that a long avalanche run never delays them.
    void setupSubstitution();
    void computeSubstitution();
    void startSubstitution();
    void showSubstitution(const tireon::sbox::KeyReport &report);

    // The report of the key (src/analysis/analysis_report.cpp), built on the shared worker.
    void setupReport();
    void saveReport();

    // The statistical battery part (src/analysis/analysis_nist.cpp).
    void setupNist();
    void chooseNistFile();
    void runNist();
    void showNist(const NistOutcome &outcome);
    void showNistDataSet(int row);
    void showNistHistogram();
    void saveNist(bool csv);

    // The shared progress bar and cancel button follow the worker.
    void setupRun();
    void showRunning(bool running);

    std::unique_ptr<Ui_AnalysisWindow> ui;
    std::unique_ptr<FileDialogs> fileDialogs_;
    std::unique_ptr<AnalysisRun> run_;
    tireon::KeySnapshot key_;
    std::vector<bool> keyBits_;
    tireon::avalanche::Report avalancheReport_;
    std::shared_ptr<const tireon::blocktrace::Tracer> tracer_;
    QString refusal_;
    std::function<QString()> plaintextSource_;
    tireon::Block block_{};
    tireon::Block randomBlock_{};
    std::vector<int> flipped_{0};
    std::unique_ptr<Ui_NistTab> nistUi_;
    nist::DataSetResults nistResults_;
    bool nistFromFile_ = false;

    std::unique_ptr<Ui_SubstitutionTab> substitutionUi_;
    // The report's controls join the form's footer, made in code.
    QSpinBox *reportStreamsBox_ = nullptr;
    QPushButton *reportButton_ = nullptr;
    QLabel *reportMessage_ = nullptr;
    std::function<tireon::keyfile::KeyFile()> keyFileSource_;
    std::unique_ptr<AnalysisRun> substitutionRun_;
    // Every key gets a number; figures are shown only for the number asked for last, so a late result of
    // an earlier key is dropped. The worker reads the wanted number to stop early on a stale key.
    std::uint64_t substitutionShown_ = 0;
    std::uint64_t substitutionStarted_ = 0;
    std::uint64_t substitutionWanted_ = 0;
    std::atomic<std::uint64_t> substitutionLatest_{0};
};
