/*
 * Sets up the analysis window and takes in keys, text sources and dialogs from outside. A new key
 * is stored whole and then drives two recomputations, the round traces at once and the
 * substitution figures on their own thread. The footer's progress bar and cancel button follow
 * run_ alone; substitutionRun_ works apart from them.
 */
#include "analysis/analysiswindow.h"

#include "analysis/analysisrun.h"
#include "app/filedialogs.h"
#include "ui_analysiswindow.h"
#include "ui_nisttab.h"
#include "ui_substitutiontab.h"

AnalysisWindow::AnalysisWindow(QWidget *parent)
    : QWidget(parent, Qt::Window), ui(std::make_unique<Ui_AnalysisWindow>()),
      fileDialogs_(std::make_unique<FileDialogs>()), run_(std::make_unique<AnalysisRun>())
{
    ui->setupUi(this);
    for (QLabel *figures : {ui->roundsBlockLabel, ui->avalancheSummaryLabel})
        figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel *message : {ui->roundsMessageLabel, ui->avalancheMessageLabel, ui->avalancheSummaryLabel})
        message->setWordWrap(true);
    // The footer holds the area's shared controls; a button saving a report of the analyses goes beside them.
    setupRun();
    setupRounds();
    setupAvalanche();
    setupNist();
    setupSubstitution();
    setupReport();
}

// The worker goes first: its thread ends before the widgets its results would reach.
AnalysisWindow::~AnalysisWindow()
{
    run_.reset();
    // Its job reads substitutionLatest_, which is declared after substitutionRun_ and so would be
    // destroyed first if the thread were left to the member destructors.
    substitutionRun_.reset();
}

void AnalysisWindow::setKey(std::shared_ptr<const tireon::CompiledKey> compiled, const tireon::KeySnapshot &key,
                            const std::vector<bool> &keyBits, const QString &refusal)
{
    // A null tracer_ is what makes traceRounds() and computeSubstitution() show refusal_ instead
    // of figures, so all four members are set before either is called.
    tracer_ = compiled ? tireon::blocktrace::Tracer::over(std::move(compiled), key) : nullptr;
    key_ = key;
    keyBits_ = keyBits;
    refusal_ = refusal;
    traceRounds();
    computeSubstitution();
}

void AnalysisWindow::setPlaintextSource(std::function<QString()> source)
{
    plaintextSource_ = std::move(source);
    // The constructor's own readBlock() ran with no source and took the text as empty, so the
    // block is read again here.
    readBlock();
}

void AnalysisWindow::setKeyFileSource(std::function<tireon::keyfile::KeyFile()> source)
{
    keyFileSource_ = std::move(source);
}

void AnalysisWindow::setFileDialogs(std::unique_ptr<FileDialogs> dialogs)
{
    fileDialogs_ = std::move(dialogs);
}

bool AnalysisWindow::running() const
{
    return run_->running();
}

void AnalysisWindow::setupRun()
{
    connect(run_.get(), &AnalysisRun::progress, ui->analysisProgress, &QProgressBar::setValue);
    connect(run_.get(), &AnalysisRun::finished, this, [this] { showRunning(false); });
    connect(ui->analysisCancelButton, &QPushButton::clicked, this, [this] {
        // This only raises a flag; the controls return to idle when the job has seen it and
        // finished() arrives.
        run_->cancel();
        ui->analysisCancelButton->setEnabled(false);
    });
}

void AnalysisWindow::showRunning(bool running)
{
    ui->analysisCancelButton->setEnabled(running);
    ui->avalancheRunButton->setEnabled(!running);
    nistUi_->nistRunButton->setEnabled(!running);
    reportButton_->setEnabled(!running);
    // The cancel flag stays set until the next start(), so it still tells here how the run ended:
    // a cancelled one leaves the bar where it stopped.
    if (!running && !run_->cancelRequested())
        ui->analysisProgress->setValue(100);
}
