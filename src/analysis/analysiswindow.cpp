#include "analysis/analysiswindow.h"

#include "ui_analysiswindow.h"

AnalysisWindow::AnalysisWindow(QWidget *parent) : QWidget(parent, Qt::Window), ui(std::make_unique<Ui_AnalysisWindow>())
{
    ui->setupUi(this);
    // The footer holds the area's shared controls; a button saving a report of the analyses goes beside them.
    setupRounds();
}

AnalysisWindow::~AnalysisWindow() = default;

void AnalysisWindow::setKey(std::shared_ptr<const tireon::CompiledKey> compiled, const tireon::KeySnapshot &key,
                            const QString &refusal)
{
    tracer_ = compiled ? tireon::blocktrace::Tracer::over(std::move(compiled), key) : nullptr;
    refusal_ = refusal;
    traceRounds();
}

void AnalysisWindow::setPlaintextSource(std::function<QString()> source)
{
    plaintextSource_ = std::move(source);
    readBlock();
}
