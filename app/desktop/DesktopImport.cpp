/*
 * Takes tool libraries through an import in up to four windowless-parent steps: choosing files, a
 * trial run, a confirmation dialog, then the real run with its report. The steps are chained by
 * dialog signals rather than by blocking calls, and each path ends in one call of done_, which
 * tells the caller the outcome. The confirmation's controls change keepImplausible_, choice_ and
 * machine_, and Request() gathers these into the request for the next run, so trial and real run
 * are built the same way. RunDesktopImport() wraps the chain in a local event loop for callers
 * that want a plain return value.
 */
#include "app/desktop/DesktopImport.h"

#include "app/desktop/MachineForm.h"
#include "app/desktop/ReportDialog.h"
#include "findings/Wording.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// What a run did, as a sentence made from its result: "Imported 12 tools into 4 tool
// files in F (0 errors, 2 warnings)", or why nothing was imported.
QString Sentence(const ImportRun& run, const ImportRequest& request) {
    // The order of the tests decides which reason is given when several hold: a failed write comes
    // first, then an unreadable library, then tool errors. The last two refusals apply only when
    // no usable tool is left, so 5 good tools beside 3 implausible ones still reach the summary.
    const ImportResult& r = run.result;
    const QString nothing = QStringLiteral("Nothing was imported: ");
    if (!r.writeError.empty()) return nothing + PlainText(r.writeError);
    if (r.unreadable)
        return nothing + QStringLiteral("a library cannot be read (see the report); nothing "
                                        "was written.");
    if (r.errors > 0)
        return nothing + QStringLiteral("the library's %1 tools hold %2; nothing was written.")
                             .arg(r.sourceTools)
                             .arg(PlainText(Counted(r.errors, "error", "errors")));
    if (r.sourceTools == 0 && r.implausible > 0)
        return nothing + QStringLiteral("the numbers of its %1 cannot be right (see the report).")
                             .arg(PlainText(Counted(r.implausible, "tool", "tools")));
    if (r.sourceTools == 0)
        return nothing + QStringLiteral("the library holds no milling cutter (see the report).");
    QString summary = PlainText(ImportSummary(r, request));
    // Indexing the first character needs a non-empty string, hence the test.
    if (!summary.isEmpty()) summary[0] = summary[0].toUpper();
    return summary;
}

// The question a trial run asks: "Import 12 tools into 4 tool files in F? The trial run
// found 0 errors, 2 warnings."
QString Question(const ImportResult& result, const std::string& folder) {
    // One arg() call with all the texts replaces the markers in a single pass. With chained calls,
    // a folder name containing "%4" would itself be filled in by a later argument.
    return QStringLiteral("Import %1 into %2 in %3? The trial run found %4, %5.")
        .arg(PlainText(Counted(result.sourceTools, "tool", "tools")),
             PlainText(Counted(result.toolFiles, "tool file", "tool files")), PlainText(folder),
             PlainText(Counted(result.errors, "error", "errors")),
             PlainText(Counted(result.warnings, "warning", "warnings")));
}

} // namespace

DesktopImport::DesktopImport(std::vector<std::string> sources, std::string folder)
    : sources_(std::move(sources)), folder_(std::move(folder)) {}

// done_ is stored before any dialog opens because the later steps end the flow through it. Sources
// given by the caller skip the file dialog.
void DesktopImport::Start(std::function<void(Outcome)> done) {
    done_ = std::move(done);
    if (sources_.empty())
        ChooseFiles();
    else
        Confirm();
}

// The members are copied at the time of the call, so a request made earlier does not follow later
// changes in the dialog; each run needs a new one.
ImportRequest DesktopImport::Request(bool dryRun) const {
    ImportRequest request;
    request.machineLimits = machine_;
    request.sources = sources_;
    request.folder = folder_;
    request.dryRun = dryRun;
    request.keepImplausible = keepImplausible_;
    request.choice = choice_;
    return request;
}

void DesktopImport::ChooseFiles() {
    auto* dialog = new QFileDialog(nullptr, QStringLiteral("Import a tool library"));
    dialog->setObjectName(QStringLiteral("ImportFiles"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilters({QStringLiteral("Tool libraries (*.tools *.json *.vtdb *.csv)"),
                            QStringLiteral("All files (*)")});
    QObject::connect(dialog, &QFileDialog::filesSelected, [this](const QStringList& files) {
        for (const QString& file : files)
            sources_.push_back(file.toStdString());
    });
    // An accepted dialog that left sources_ empty counts as cancelled, so Confirm() has at least
    // one source to try. The handlers here capture this object without owning it, so it must
    // outlive the dialog.
    QObject::connect(dialog, &QDialog::finished, [this](int result) {
        if (result == QDialog::Accepted && !sources_.empty())
            Confirm();
        else
            done_(Outcome::Cancelled);
    });
    dialog->open();
}

void DesktopImport::Confirm() {
    const ImportRequest request = Request(true);
    const ImportRun trial = RunImporter(request);
    // A library with errors, or without a milling cutter in it: nothing to write. One
    // whose cutters were all left out as impossible is shown, to be taken on request.
    if (trial.result.Status() != 0 ||
        (trial.result.sourceTools == 0 && trial.result.implausible == 0)) {
        Report(Sentence(trial, request), trial, Outcome::Failed);
        return;
    }
    QDialog* dialog = ReportDialog("ImportConfirmation", QStringLiteral("Import tool libraries"),
                                   Question(trial.result, folder_),
                                   QStringLiteral("What will be written"), trial);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    QPushButton* import =
        buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    import->setEnabled(trial.result.sourceTools > 0);
    // With 0 usable and 3 implausible tools, Import starts disabled and this check box is what can
    // enable it, by a new trial that takes them in.
    if (trial.result.implausible > 0) OfferImplausible(*dialog, *import, trial.result.implausible);
    OfferChoice(*dialog, *import);
    // Import only with limits that describe a machine; what is wrong is said beside them.
    QGroupBox* machine = MachineForm(folder_);
    // The callback gives the reason the limits were refused, or nothing when they are accepted.
    // They are read into machine_, from where Request() hands them to the run in Write().
    GuardWithForm(*dialog, *machine, "Not imported",
                  [this, machine]() -> std::optional<std::string> {
                      return ReadMachineForm(*machine, machine_);
                  });
    QObject::connect(dialog, &QDialog::finished, [this](int result) {
        if (result == QDialog::Accepted)
            Write();
        else
            done_(Outcome::Cancelled);
    });
    dialog->open();
}

void DesktopImport::OfferImplausible(QDialog& dialog, QPushButton& import, size_t leftOut) {
    auto* keep = new QCheckBox(
        QStringLiteral("Import the %1 whose numbers cannot be right too (see the warnings)")
            .arg(PlainText(Counted(leftOut, "tool", "tools"))));
    keep->setObjectName(QStringLiteral("keepImplausible"));
    // The cast relies on ReportDialog() having given the dialog a vertical box layout, and the
    // lookup on its text view being named "text".
    auto* layout = static_cast<QVBoxLayout*>(dialog.layout());
    layout->insertWidget(
        layout->indexOf(dialog.findChild<QPlainTextEdit*>(QStringLiteral("text"))) + 1, keep);
    // The trial again, with or without them: what will be written is always shown.
    QObject::connect(keep, &QCheckBox::toggled, &dialog, [this, &dialog, &import](bool checked) {
        // The flag is set before Request() reads it. It stays set, so a later trial started by the
        // word or diameter fields keeps this answer, just as this trial keeps the current choice_.
        keepImplausible_ = checked;
        const ImportRequest request = Request(true);
        const ImportRun trial = RunImporter(request);
        ShowRun(dialog, Question(trial.result, folder_), trial);
        import.setEnabled(trial.result.Status() == 0 && trial.result.sourceTools > 0);
    });
}

void DesktopImport::OfferChoice(QDialog& dialog, QPushButton& import) {
    auto* box = new QGroupBox(QStringLiteral("Only the tools you own"));
    box->setObjectName(QStringLiteral("choose"));
    auto* form = new QFormLayout(box);
    auto* words = new QLineEdit;
    words->setObjectName(QStringLiteral("chooseWords"));
    words->setAccessibleName(QStringLiteral("Only the tools whose names hold these words"));
    words->setPlaceholderText(QStringLiteral("empty: every tool"));
    auto* diameters = new QLineEdit;
    diameters->setObjectName(QStringLiteral("chooseDiameters"));
    diameters->setAccessibleName(
        QStringLiteral("Only these diameters, mm as 3-12 or inches as 1/8-1/2in"));
    diameters->setPlaceholderText(QStringLiteral("empty: every diameter"));
    auto* check = new QLabel;
    check->setObjectName(QStringLiteral("chooseCheck"));
    check->setTextFormat(Qt::PlainText);
    check->hide();
    form->addRow(QStringLiteral("&Words:"), words);
    form->addRow(QStringLiteral("&Diameters:"), diameters);
    form->addRow(check);
    auto* layout = static_cast<QVBoxLayout*>(dialog.layout());
    // This goes directly below the text, like the check box of OfferImplausible(), which was
    // inserted earlier and is pushed down. With the text at index 1, the check box went to 2; the
    // group now takes 2 and the check box moves to 3.
    layout->insertWidget(
        layout->indexOf(dialog.findChild<QPlainTextEdit*>(QStringLiteral("text"))) + 1, box);
    // A trial of a large library takes a moment: it runs once the typing pauses.
    auto* pause = new QTimer(box);
    pause->setObjectName(QStringLiteral("choosePause"));
    pause->setSingleShot(true);
    pause->setInterval(300);
    // Starting a running timer restarts it: edits at 0, 200 and 400 ms give one trial, at about
    // 700 ms.
    for (QLineEdit* field : {words, diameters})
        QObject::connect(field, &QLineEdit::textEdited, pause, qOverload<>(&QTimer::start));
    QObject::connect(
        pause, &QTimer::timeout, &dialog, [this, &dialog, &import, words, diameters, check] {
            ToolChoice choice;
            const std::string why = ReadToolChoice(words->text().toStdString(),
                                                   diameters->text().toStdString(), choice);
            check->setText(QString::fromStdString(why));
            check->setVisible(!why.empty());
            // An unreadable entry ends here with its reason shown; choice_ and the displayed trial
            // stay as the last readable entry left them.
            if (!why.empty()) return;
            choice_ = std::move(choice);
            const ImportRun trial = RunImporter(Request(true));
            ShowRun(dialog, Question(trial.result, folder_), trial);
            import.setEnabled(trial.result.Status() == 0 && trial.result.sourceTools > 0);
        });
}

void DesktopImport::Write() {
    const ImportRequest request = Request(false);
    const ImportRun run = RunImporter(request);
    // The real run is judged by its own result, not by the trial's, since writing can fail where
    // the trial had nothing to write.
    const bool imported = run.result.writeError.empty() && run.result.Status() == 0;
    Report(Sentence(run, request), run, imported ? Outcome::Imported : Outcome::Failed);
}

void DesktopImport::Report(const QString& heading, const ImportRun& run, Outcome outcome) {
    QDialog* dialog = ReportDialog("ImportReport", QStringLiteral("Import report"), heading,
                                   QStringLiteral("Import report"), run);
    dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))
        ->addButton(QDialogButtonBox::Close);
    // The outcome is passed on only when the report is closed, so the caller does not continue
    // while it is still being read.
    QObject::connect(dialog, &QDialog::finished, [this, outcome](int) { done_(outcome); });
    dialog->open();
}

DesktopImport::Outcome RunDesktopImport(std::vector<std::string> sources,
                                        const std::string& folder) {
    DesktopImport flow(std::move(sources), folder);
    // The flow and the variables captured by reference live on this stack frame, which the loop
    // keeps alive until done_ quits it. If the loop ends in another way, the outcome remains
    // Cancelled.
    QEventLoop loop;
    DesktopImport::Outcome outcome = DesktopImport::Outcome::Cancelled;
    flow.Start([&](DesktopImport::Outcome o) {
        outcome = o;
        loop.quit();
    });
    loop.exec();
    return outcome;
}
