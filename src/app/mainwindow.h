#pragma once

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMutex>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/diagrampages.h"
#include "cipher/compiledkey.h"
#include "config/configkey.h"
#include "config/keyfile.h"
#include "config/roundpage.h"
#include "criteria/streamjudge.h"
#include "files/filejob.h"
#include "poly/stepcontrol.h"

class CalculatorJob;
class AnalysisWindow;
class ConvertThread;
class FileDialogs;
class QAction;
class QUndoStack;
class QGraphicsScene;
class QLabel;
class QProgressBar;
class QThread;
class SupportWindow;
class Ui_MainWindow;

namespace tireon::criteria {
struct BalanceResult;
struct ScatterResult;
} // namespace tireon::criteria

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

    // Loads the key file at `path` as the open button does with the file its dialog names: a refused file
    // shows its message and leaves the key as it was.
    void openKeyFile(const QString &path);
    // Shows the file page ready to decrypt the encrypted file at `path` with the key the window holds when
    // the start button is pressed; the button then decrypts it without asking for a file.
    void openEncryptedFile(const QString &path);

    // Set by main(); the progress dialog of long computations on the GUI thread.
    SupportWindow *supportWindow = nullptr;

    // The configuration key's round pages. All work on the round of the
    // current tab (currentRound).
    QWidget *CreatePage(int round);
    void updatePage(int segments);
    void updateZameny();
    void updateNomer();
    void ZamenaSegmentGen(int segments);
    // Key loading: the current round's page gets these segments and texts as
    // saved (lengths clamped to their boxes' range), with no polynomial search
    // when generatePolynomials is false.
    void loadSegmentation(const std::vector<int> &lengths, const QStringList &polynomials);
    void updateRayndKey();
    // The value of the current round's segment-count box.
    int currentSegmentCountBoxValue() const;
    // Every round's lengths add up to 240 (its balance label reads "Балансировка: 0").
    bool isKeyBalanced() const;
    // An immutable copy of the configuration key and round keys, for the block
    // transform and the file jobs.
    tireon::KeySnapshot keySnapshot() const { return configKey.snapshot(); }

    // The block transform, in place on the first size / 240 blocks of one bool
    // per bit, with the chaining register when chaining is switched on. They do
    // nothing when the key cannot be compiled (the callers refuse first).
    int shivrovanie(bool *data, int size);
    int rasshivrovanie(bool *data, int size);

signals:
    // The jobs of the worker thread, each with the chosen file's path.
    void file_shifr(QString path);
    void file_rasshifr(QString path);
    void startTestFile(QString path);

public slots:
    void on_tabWidget_currentChanged(int index);

private slots:
    void testK1(QString text);
    void testK2(QString text);
    void on_spinBox_valueChanged(int arg1);
    void on_plainTextEdit_2_textChanged();
    void on_pushButton_8_clicked();
    void on_pushButton_9_clicked();
    void on_pushButton_10_clicked();
    void on_spinBox_3_valueChanged(int arg1);
    void on_spinBox_4_valueChanged(int arg1);
    void on_spinBox_5_valueChanged(int arg1);
    void on_spinBox_7_valueChanged(int arg1);
    void on_pushButton_3_clicked();
    void on_spinBox_8_valueChanged(int arg1);
    void on_spinBox_9_valueChanged(int arg1);

private slots:
    // File page (src/files).
    void setProgressBar(int value, QString text);
    void file_exit(QString message);
    void on_pushButton_clicked();

private slots:
    // Test page (src/criteria/mainwindow_testpage.cpp).
    void resultTestFile(tireon::criteria::StreamVerdict verdict);
    void on_comboBox_activated(int index);
    void on_pushButton_12_clicked();

private slots:
    // Key file (src/config/mainwindow_keyfile.cpp).
    void on_pushButton_6_clicked();
    void on_pushButton_7_clicked();

private slots:
    // Text workbench (src/workbench).
    void plainTextEdit_textChanged();
    void on_plainTextEdit_6_textChanged();
    void on_checkBox_toggled(bool checked);
    void on_checkBox_2_clicked(bool checked);
    void on_radioButton_clicked();
    void on_radioButton_2_clicked();
    void on_checkBox_3_clicked();
    void on_checkBox_5_clicked();
    void on_checkBox_6_clicked();
    void on_plainTextEdit_8_textChanged();
    void on_pushButton_11_clicked();
    void on_checkBox_7_clicked(bool checked);

private slots:
    // Polynomial calculator (src/calculator).
    void on_pushButton_2_clicked();
    void on_pushButton_4_clicked();
    void on_pushButton_5_clicked();
    void on_pushButton_13_clicked();
    void on_pushButton_15_clicked();

private slots:
    // Analysis area (src/analysis/mainwindow_analysis.cpp).
    void openAnalysis();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend struct MainWindowProbe; // white-box access for the tests

    void adjustLayout();
    // Where the window is built: texts that must not be cut, and the hover explanations
    // (src/app/mainwindow_texts.cpp).
    void fitTextsToRoom();
    void setHints();
    void showCriteriaRow(int row, const QString &text);
    // How the two columns share the window's width (src/app/mainwindow_columns.cpp).
    void fitColumnsToRoom();
    void fitRightColumn();
    void placeCalculatorGroups();
    int rightColumnFormWidth = 0;
    int calculatorFormWidth = 0;
    // Whether the calculator's groups stand beside the generator's (as in the form) or under it.
    bool calculatorBeside = true;
    void fitPictures(int roomChange);
    void fitStatisticsViews();

    // Configuration key helpers (src/config).
    void addRound(int round);
    void removeRound(int round);
    void fitRoundPage(int extraHeight);
    void fillPolynomial(int round, int segment);
    void showPolynomialText(int round, int segment);
    void showBalance(int round);
    void generateTemporaryKey();
    int keyBitCount() const { return static_cast<int>(keyBits.size()); }
    void mirrorCountParameters();
    void mirrorShareParameters();
    tireon::config::GenerationParameters generationParameters() const;

    // Cuts lastPath back to its directory (up to and including the last "/",
    // empty without one) for the next file dialog, and returns it.
    QString lastPathDirectory();

    // File page helpers (src/files).
    void setFileLockOut(bool locked);
    void showWholeFileMessage();
    // The line below the status line: a file's name (elided in the middle) or the file test's verdicts.
    void showFileResultName(const QString &path);
    void showFileVerdicts(const tireon::criteria::BalanceResult &balance,
                          const tireon::criteria::ScatterResult &scatter);
    void clearFileResult();
    std::optional<tireon::files::ExistingOutput> askToReplace(const QString &input, bool encrypt, bool chaining);
    QString elapsedTimeHtml() const;
    void askForFile();
    void setPendingDecryption(const QString &path);
    // The encrypted file named from outside (start argument, drop) that the start button decrypts next.
    QString pendingDecryption;
    void startFileWork();
    void endFileWork();

    // Calculator helpers (src/calculator): its test and search run on calculatorJob with a progress bar and
    // a cancel button; the inverse's result box turns red on a refusal.
    void setUpCalculator();
    void runCalculatorJob(std::function<void(const tireon::StepControl &)> work, std::function<void()> show);
    void endCalculatorJob();

    // Analysis area helpers (src/analysis).
    void addAnalysisButton();
    void showKeyInAnalysis();
    QPointer<AnalysisWindow> analysisWindow;

    // Key file helpers (src/config).
    tireon::keyfile::KeyFile keyFileContents() const;
    void applyKeyFile(const tireon::keyfile::KeyFile &key);
    void loadKeyFile(const QString &path);
    void showKeyMessage(const QString &message);
    bool keyFileDragEvent(QObject *watched, QEvent *event);
    // What a key file operation did and with which file, in the window's message line.
    void showKeyConfirmation(const QString &message);

    // Text workbench helpers (src/workbench).
    const tireon::CompileResult &compiledKey();
    QString keyRefusal();
    // The two directions; judge runs the criteria on the ciphertext at the end.
    // A refusal goes to the direction's output, never into the box the user types in.
    void encryptText(bool judge);
    void decryptText(bool judge);
    // The encryption's output box shows a refusal or message rather than a ciphertext.
    bool ciphertextBoxHoldsMessage = false;

    // Opened by every handler that may change the key. When the outermost one
    // ends and the key did change, the key picture takes the new segmentation
    // and the workbench runs its direction again, so the text boxes always
    // belong to the key on screen. A change that showed criteria of its own (a
    // new temporary key) keeps them on display.
    class KeyChange
    {
    public:
        explicit KeyChange(MainWindow &window);
        ~KeyChange();
        KeyChange(const KeyChange &) = delete;
        KeyChange &operator=(const KeyChange &) = delete;
        void criteriaShown() { window_.keyChangeShowedCriteria = true; }
        // The change is a keystroke in the named editor, unless a larger action made it.
        void typedInto(const QString &editor)
        {
            if (window_.keyChangeDepth == 1)
                window_.keyChangeTypedInto = editor;
        }

    private:
        MainWindow &window_;
    };
    int keyChangeDepth = 0;
    std::uint64_t keyChangeStartRevision = 0;
    bool keyChangeShowedCriteria = false;
    QString keyChangeTypedInto;

    // Undo and redo of key changes (src/config/mainwindow_keyhistory.cpp). committedKey is the key as
    // the last recorded change left it; linkedKey the key of the file at keyFilePath as it was last
    // loaded or saved (null before).
    void setUpKeyHistory();
    void updateKeyHistoryActions();
    void recordKeyChange(const QString &typedInto = QString());
    void linkKeyFile(const QString &path);
    void showKeyFileState();
    void restoreKey(const std::shared_ptr<const tireon::keyfile::KeyFile> &key);
    void restoreRound(int r, const tireon::keyfile::Round &round);
    bool keyHistoryShortcut(QObject *watched, QEvent *event);
    void showChaining(bool on);
    std::unique_ptr<QUndoStack> keyHistory;
    QAction *undoKeyAction = nullptr;
    QAction *redoKeyAction = nullptr;
    std::shared_ptr<const tireon::keyfile::KeyFile> committedKey;
    std::shared_ptr<const tireon::keyfile::KeyFile> linkedKey;
    QString keyFilePath;
    bool restoringKey = false;
    bool fileLockedOut = false;
    // False until the constructor's first encryption.
    bool workbenchStarted = false;
    void loadChainVector();
    void showNormalizedMessage(const QString &digits);

    // Criteria display (src/criteria): the verdicts, list items and picture of
    // the statistics page.
    void showCriterion1(const tireon::criteria::BalanceResult &result);
    void showCriterion2(const tireon::criteria::ScatterResult &result);
    // What the statistics page judges, named above its results with its length in bits.
    enum class CriteriaSubject
    {
        Ciphertext,
        TemporaryKey,
        ChainingVector,
        File,
    };
    // Runs both criteria on a bit text and names it.
    void judgeBits(CriteriaSubject subject, const QString &bits);
    void showCriteriaSubject(CriteriaSubject subject, qint64 bits, const QString &fileName = QString());
    void addCriteriaCaptions();
    // The height the line naming what is judged and the line under criterion 2 take from the two views.
    int criteriaCaptionsHeight() const;
    QLabel *criteriaSubjectLabel = nullptr;
    QLabel *chaosMeaningLabel = nullptr;

    std::unique_ptr<Ui_MainWindow> ui;
    // The pictures the window adds to the form's empty diagram pages.
    DiagramPages diagramPages;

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
    std::unique_ptr<CalculatorJob> calculatorJob;

    int roundTabsBaseHeight;
    int diagramHeightReserve;
    int diagramWidthReserve;
    int diagramWidthReserve2;
    int symbolBits;
    bool generatePolynomials = true;

    QPalette editablePalette;
    QPalette readOnlyPalette;

    std::unique_ptr<QProgressBar> fileProgressBar;
    // Below the file page's controls: a status message too long for its line, whole.
    QLabel *fileMessageLabel = nullptr;
    QLabel *fileResultLabel = nullptr;
    QLabel *windowMessageLabel = nullptr;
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

    // Mirror of the chaining switch checkBox_7, kept by its click and by key
    // loading; the workbench, the file jobs and the key file read this.
    bool chainingOn = true;
    std::array<bool, 240> chainVector{};
    std::array<bool, 240> chainRegister{};

    std::unique_ptr<FileDialogs> fileDialogs;

    // The temporary key as bits (at least 240 once its editor's handler ran).
    std::vector<bool> keyBits;
    tireon::config::ConfigKey configKey;
    std::vector<RoundPage> roundPages; // one per tab of tabWidget

    // The normalized message of the last encryption while its page is hidden
    // (null once shown).
    QString pendingNormalizedMessage;
    // The compiled form of configKey, rebuilt when the key's revision moves on.
    tireon::CompileResult compiled_;
    std::uint64_t compiledRevision_ = ~std::uint64_t{0};
};
