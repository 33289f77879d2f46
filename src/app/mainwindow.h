#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMutex>
#include <QPalette>
#include <QString>

#include <array>
#include <memory>

class ConvertThread;
class FileDialogs;
class QGraphicsScene;
class QProgressBar;
class QThread;
class SupportWindow;
class Ui_MainWindow;

// The main window owns every piece of state of a run: the form, the key, the
// chaining state, the worker thread and the re-entrancy guards. Its slots are
// defined in the folders of the subsystems they belong to.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Replaces the file dialogs (tests answer them without a window).
    void setFileDialogs(std::unique_ptr<FileDialogs> dialogs);

    // Set by main(); the progress dialog of long computations on the GUI thread.
    SupportWindow *supportWindow = nullptr;

private slots:
    // Polynomial calculator (src/calculator).
    void on_pushButton_2_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_13_clicked();
    void on_pushButton_15_clicked();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend struct MainWindowProbe; // white-box access for the tests

    void adjustLayout();

    std::unique_ptr<Ui_MainWindow> ui;

    // Re-entrancy guards of the GUI thread, only ever tried without waiting.
    QMutex workMutex;
    QMutex configKeyMutex;
    QMutex substitutionMutex;
    QMutex polynomialEditMutex;
    QMutex pageUpdateMutex;
    QMutex roundKeyMutex;
    QMutex roundCountMutex;
    QMutex chainVectorMutex;

    QElapsedTimer jobTimer;
    std::unique_ptr<QThread> workerThread;
    std::unique_ptr<ConvertThread> worker;

    int roundTabsBaseHeight;
    int diagramHeightReserve;
    int diagramWidthReserve;
    int diagramWidthReserve2;
    int symbolBits;
    bool generatePolynomials = true;

    QPalette editablePalette;
    QPalette readOnlyPalette;

    std::unique_ptr<QProgressBar> fileProgressBar;
    QString lastPath;
    std::unique_ptr<QGraphicsScene> scene;
    bool fileTestRunning = false;

    int mediumCountMin = 0;
    int largeCountMin = 0;
    int smallCountMin = 0;
    int countLimit = 0;
    int smallCountShare = 0;
    int largeCountShare = 0;

    int pageRowCount = 30;
    int currentRound = 0;

    bool chainingOn = true;
    std::array<bool, 240> chainVector{};
    std::array<bool, 240> chainRegister{};

    std::unique_ptr<FileDialogs> fileDialogs;
};
