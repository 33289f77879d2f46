// The main window's way into the analysis area: the button that opens it, and every new key handed on.
#include "analysis/analysiswindow.h"
#include "app/mainwindow.h"

#include "ui_mainwindow.h"

#include <QPushButton>
#include <QStatusBar>

void MainWindow::addAnalysisButton()
{
    auto *button = new QPushButton(tr("Анализ ключа…"), statusBar());
    button->setObjectName(QStringLiteral("analysisButton"));
    button->setToolTip(tr("Открыть окно анализа ключа: путь блока через раунды"));
    statusBar()->addPermanentWidget(button);
    connect(button, &QPushButton::clicked, this, &MainWindow::openAnalysis);
}

void MainWindow::openAnalysis()
{
    if (!analysisWindow) {
        analysisWindow = new AnalysisWindow(this);
        // Closing destroys the window with its block, flipped bits and results, so the next
        // opening starts afresh.
        analysisWindow->setAttribute(Qt::WA_DeleteOnClose);
        // Keys that came before the window existed were dropped by showKeyInAnalysis(), so the
        // current one is handed over now, after analysisWindow is set.
        showKeyInAnalysis();
        // A function rather than the text itself, so each reading of the block sees what the
        // editor holds at that moment.
        analysisWindow->setPlaintextSource([this] { return ui->plainTextEdit->toPlainText(); });
        analysisWindow->setKeyFileSource([this] { return keyFileContents(); });
    }
    analysisWindow->show();
    analysisWindow->raise();
    analysisWindow->activateWindow();
}

void MainWindow::showKeyInAnalysis()
{
    if (!analysisWindow)
        return;
    const QString refusal = keyRefusal();
    const tireon::CompileResult &compiled = compiledKey();
    // With a refusal the compiled key goes as null, which makes the window show the reason.
    analysisWindow->setKey(refusal.isEmpty() ? compiled.key : nullptr, keySnapshot(), keyBits, refusal);
}
