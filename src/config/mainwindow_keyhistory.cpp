// Undo and redo of key changes. Every user action that changes the whole key (configuration key,
// temporary key, chaining switch) becomes one command holding the key before and after it, so undo
// and redo put back exactly the key that was there; and the window's message line says whether the
// key still is the one of the file it was last loaded from or saved to.
#include "app/elidedtext.h"
#include "app/mainwindow.h"
#include "app/tryguard.h"
#include "config/configtexts.h"
#include "config/keyfile.h"
#include "config/segmentwidgets.h"
#include "ui_mainwindow.h"

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QUndoStack>

#include <functional>
#include <utility>

namespace keyfile = tireon::keyfile;

namespace {

using Snapshot = std::shared_ptr<const keyfile::KeyFile>;

// Typing into one editor, keystroke after keystroke, is one command; any other change is a command of its own.
constexpr int kTypingCommand = 1;

class KeyEditCommand : public QUndoCommand
{
public:
    KeyEditCommand(std::function<void(const Snapshot &)> restore, Snapshot before, Snapshot after, QString typedInto)
        : restore_(std::move(restore)), before_(std::move(before)), after_(std::move(after)),
          typedInto_(std::move(typedInto))
    {
    }

    void undo() override { restore_(before_); }
    // The first redo comes with the push, when the window already shows the key after the change.
    void redo() override
    {
        if (!std::exchange(pushed_, true))
            return;
        restore_(after_);
    }
    int id() const override { return typedInto_.isEmpty() ? -1 : kTypingCommand; }
    bool mergeWith(const QUndoCommand *other) override
    {
        const auto *next = static_cast<const KeyEditCommand *>(other);
        if (next->typedInto_ != typedInto_)
            return false;
        after_ = next->after_;
        // Typed back to where it started: nothing left to undo.
        setObsolete(*after_ == *before_);
        return true;
    }

private:
    std::function<void(const Snapshot &)> restore_;
    Snapshot before_;
    Snapshot after_;
    QString typedInto_;
    bool pushed_ = false;
};

bool isUndo(const QKeyEvent &event)
{
    return event.key() == Qt::Key_Z &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::KeyboardModifiers(Qt::ControlModifier);
}

bool isRedo(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return (event.key() == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) ||
           (event.key() == Qt::Key_Y && modifiers == Qt::KeyboardModifiers(Qt::ControlModifier));
}

} // namespace

// The actions with their shortcuts belong to the window, so they work wherever the focus is; two buttons
// beside the number of rounds show them.
void MainWindow::setUpKeyHistory()
{
    keyHistory = std::make_unique<QUndoStack>();
    undoKeyAction = new QAction(tr("Отменить", "undo a key change"), this);
    undoKeyAction->setObjectName(QStringLiteral("undoKeyAction"));
    undoKeyAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_Z));
    redoKeyAction = new QAction(tr("Повторить", "redo a key change"), this);
    redoKeyAction->setObjectName(QStringLiteral("redoKeyAction"));
    redoKeyAction->setShortcuts({QKeySequence(Qt::CTRL + Qt::SHIFT + Qt::Key_Z), QKeySequence(Qt::CTRL + Qt::Key_Y)});
    undoKeyAction->setToolTip(tr("Отменить последнее изменение ключа (Ctrl+Z)"));
    redoKeyAction->setToolTip(tr("Повторить отменённое изменение ключа (Ctrl+Shift+Z)"));
    for (QAction *action : {undoKeyAction, redoKeyAction}) {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }
    connect(undoKeyAction, &QAction::triggered, this, [this] { keyHistory->undo(); });
    connect(redoKeyAction, &QAction::triggered, this, [this] { keyHistory->redo(); });
    connect(keyHistory.get(), &QUndoStack::indexChanged, this, &MainWindow::updateKeyHistoryActions);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QAction *action : {undoKeyAction, redoKeyAction}) {
        auto *button = new QToolButton(ui->groupBox_3);
        button->setObjectName(action == undoKeyAction ? QStringLiteral("undoKeyButton")
                                                      : QStringLiteral("redoKeyButton"));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        buttons->addWidget(button);
    }
    ui->gridLayout_11->addLayout(buttons, 0, 2);
    committedKey = std::make_shared<const keyfile::KeyFile>(keyFileContents());
    updateKeyHistoryActions();
}

void MainWindow::updateKeyHistoryActions()
{
    undoKeyAction->setEnabled(keyHistory->canUndo() && !fileLockedOut);
    redoKeyAction->setEnabled(keyHistory->canRedo() && !fileLockedOut);
}

// The end of one user action on the key (the outermost KeyChange, a click of the chaining switch, a key
// file loaded): a key that differs from the last one recorded becomes a command. `typedInto` names the
// editor when the action was a keystroke in it, so that a run of keystrokes is undone at once.
void MainWindow::recordKeyChange(const QString &typedInto)
{
    if (!committedKey || restoringKey)
        return;
    auto now = std::make_shared<const keyfile::KeyFile>(keyFileContents());
    if (*now == *committedKey)
        return;
    Snapshot before = std::exchange(committedKey, now);
    keyHistory->push(new KeyEditCommand([this](const Snapshot &key) { restoreKey(key); }, std::move(before),
                                        std::move(now), typedInto));
    showKeyFileState();
}

// Marks the key on screen as that of the file at `path`: what a later change is compared with. A run of
// keystrokes does not go on past this point as one command.
void MainWindow::linkKeyFile(const QString &path)
{
    recordKeyChange();
    keyFilePath = path;
    linkedKey = committedKey;
    keyHistory->setClean();
}

// What the message line says about the key and its file: after a key change, that it differs, or that
// it is the file's again; the confirmation of the load or save itself stays while nothing changed.
void MainWindow::showKeyFileState()
{
    if (!linkedKey)
        return;
    const QString name = QDir::toNativeSeparators(keyFilePath);
    const bool same = *linkedKey == *committedKey;
    const QString shown = tireon::wholeText(windowMessageLabel);
    if (same && (shown == tireon::config::texts::keyLoaded(name) || shown == tireon::config::texts::keySaved(name)))
        return;
    showKeyConfirmation(same ? tireon::config::texts::keyMatchesFile(name)
                             : tireon::config::texts::keyDiffersFromFile(name));
}

// Puts the whole key back as `key` holds it, touching only what differs, so that undoing a keystroke
// does not rebuild every page. Rounds that come back get the snapshot's texts, never a search.
void MainWindow::restoreKey(const std::shared_ptr<const tireon::keyfile::KeyFile> &key)
{
    const bool chainingChanged = key->chaining != chainingOn;
    const std::uint64_t revision = configKey.revision();
    restoringKey = true;
    {
        KeyChange change(*this);
        const int shownTab = ui->tabWidget->currentIndex();
        const bool generate = std::exchange(generatePolynomials, false);
        const int rounds = static_cast<int>(key->rounds.size());
        if (rounds != configKey.roundCount()) {
            {
                TryGuard silence(roundCountMutex);
                ui->spinBox->setValue(rounds);
            }
            on_spinBox_valueChanged(rounds);
        }
        for (int r = 0; r < rounds; ++r)
            restoreRound(r, key->rounds[static_cast<std::size_t>(r)]);
        if (ui->plainTextEdit_2->toPlainText() != key->temporaryKey)
            ui->plainTextEdit_2->setPlainText(key->temporaryKey);
        showChaining(key->chaining);
        generatePolynomials = generate;
        const int tab = shownTab < rounds ? shownTab : 0;
        ui->tabWidget->setCurrentIndex(tab);
        on_tabWidget_currentChanged(tab);
    }
    restoringKey = false;
    committedKey = key;
    // A change of the chaining switch alone is followed as its click is.
    if (chainingChanged && revision == configKey.revision())
        on_radioButton_clicked();
    showKeyFileState();
}

void MainWindow::restoreRound(int r, const tireon::keyfile::Round &round)
{
    const tireon::config::Round &now = configKey.round(r);
    bool sameLengths = now.segmentCount() == static_cast<int>(round.segments.size());
    for (int j = 0; sameLengths && j < now.segmentCount(); ++j)
        sameLengths =
            now.segments[static_cast<std::size_t>(j)].length == round.segments[static_cast<std::size_t>(j)].length;
    if (sameLengths) {
        for (int j = 0; j < now.segmentCount(); ++j) {
            const QString &text = round.segments[static_cast<std::size_t>(j)].polynomial;
            if (configKey.round(r).segments[static_cast<std::size_t>(j)].text != text) {
                configKey.setText(r, j, text);
                showPolynomialText(r, j);
            }
        }
        return;
    }
    ui->tabWidget->setCurrentIndex(r);
    on_tabWidget_currentChanged(r);
    std::vector<int> lengths;
    QStringList polynomials;
    for (const keyfile::Segment &segment : round.segments) {
        lengths.push_back(segment.length);
        polynomials.push_back(segment.polynomial);
    }
    loadSegmentation(lengths, polynomials);
}

// Ctrl+Z in an editor of the key undoes a change of the key, not a change of the editor's text alone,
// which would leave the key and its history apart. Other editors keep their own undo.
bool MainWindow::keyHistoryShortcut(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool undo = isUndo(*key);
    if (!undo && !isRedo(*key))
        return false;
    const bool keyEditor = watched == ui->plainTextEdit_2 || watched == ui->spinBox ||
                           qobject_cast<SpinSegmentN *>(watched) || qobject_cast<SpinSegment *>(watched) ||
                           qobject_cast<ComboSegment *>(watched);
    if (!keyEditor)
        return false;
    // Claimed here, the key reaches the editor as a key press instead of the window's shortcut.
    event->accept();
    if (event->type() == QEvent::KeyPress) {
        QAction *action = undo ? undoKeyAction : redoKeyAction;
        if (action->isEnabled())
            action->trigger();
    }
    return true;
}
