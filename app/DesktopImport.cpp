#include "app/DesktopImport.h"

#include "cli/SafeText.h"
#include "findings/Wording.h"
#include "import/ImportCommand.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <sstream>

namespace {

// What a run gives the dialogs: its result, and its report as the command line prints it
// (the write error last, as the command line says it on its standard error).
struct ImportRun {
    ImportResult result;
    std::string text;
};

ImportRun RunImporter(const ImportRequest& request) {
    ImportRun run{Import(request), ""};
    std::ostringstream report;
    PrintImport(run.result, request, false, report);
    if (!run.result.writeError.empty())
        report << "feedwright-import: " << EscapeForTerminal(run.result.writeError) << '\n';
    run.text = report.str();
    return run;
}

QString Text(const std::string& text) {
    return QString::fromStdString(EscapeForTerminal(text));
}

// What a run did, as a sentence: "Imported 12 tools into 4 tool files in F (0 errors,
// 2 warnings)", or why nothing was imported.
QString Sentence(const ImportRun& run, const ImportRequest& request) {
    if (!run.result.writeError.empty())
        return QStringLiteral("Nothing was imported: ") + Text(run.result.writeError);
    QString summary = Text(ImportSummary(run.result, request));
    if (!summary.isEmpty()) summary[0] = summary[0].toUpper();
    return summary;
}

// The question a trial run asks: "Import 12 tools into 4 tool files in F? The trial run
// found 0 errors, 2 warnings."
QString Question(const ImportResult& result, const std::string& folder) {
    return QStringLiteral("Import %1 into %2 in %3? The trial run found %4, %5.")
        .arg(Text(Counted(result.sourceTools, "tool", "tools")),
             Text(Counted(result.toolFiles, "tool file", "tool files")), Text(folder),
             Text(Counted(result.errors, "error", "errors")),
             Text(Counted(result.warnings, "warning", "warnings")));
}

// A dialog of a heading, the importer's text (plain, read-only, selectable) and buttons.
// The heading is also the dialog's accessible description, so that a screen reader says
// it with the title when the dialog opens; the text takes the focus, to be read on.
QDialog* TextDialog(const char* objectName, const QString& title, const QString& heading,
                    const QString& textName, const std::string& text) {
    auto* dialog = new QDialog;
    dialog->setObjectName(QString::fromLatin1(objectName));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setAccessibleName(title);
    dialog->setAccessibleDescription(heading);
    auto* layout = new QVBoxLayout(dialog);
    auto* label = new QLabel(heading);
    label->setObjectName(QStringLiteral("heading"));
    label->setTextFormat(Qt::PlainText); // names from files are never markup
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* view = new QPlainTextEdit(QString::fromStdString(text));
    view->setObjectName(QStringLiteral("text"));
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setAccessibleName(textName);
    view->setMinimumSize(640, 240);
    layout->addWidget(view);
    label->setBuddy(view);
    auto* buttons = new QDialogButtonBox;
    buttons->setObjectName(QStringLiteral("buttons"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    view->setFocus();
    return dialog;
}

} // namespace

DesktopImport::DesktopImport(std::vector<std::string> sources, std::string folder)
    : sources_(std::move(sources)), folder_(std::move(folder)) {}

void DesktopImport::Start(std::function<void(Outcome)> done) {
    done_ = std::move(done);
    if (sources_.empty())
        ChooseFiles();
    else
        Confirm();
}

ImportRequest DesktopImport::Request(bool dryRun) const {
    ImportRequest request;
    request.sources = sources_;
    request.folder = folder_;
    request.dryRun = dryRun;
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
    // A library with errors, or without a milling cutter in it: nothing to write.
    if (trial.result.Status() != 0 || trial.result.sourceTools == 0) {
        Report(QStringLiteral("Nothing was imported: ") +
                   Text(ImportSummary(trial.result, request)),
               trial.text, Outcome::Failed);
        return;
    }
    QDialog* dialog = TextDialog("ImportConfirmation", QStringLiteral("Import tool libraries"),
                                 Question(trial.result, folder_),
                                 QStringLiteral("What will be written"), trial.text);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    QObject::connect(dialog, &QDialog::finished, [this](int result) {
        if (result == QDialog::Accepted)
            Write();
        else
            done_(Outcome::Cancelled);
    });
    dialog->open();
}

void DesktopImport::Write() {
    const ImportRequest request = Request(false);
    const ImportRun run = RunImporter(request);
    if (!run.result.writeError.empty())
        Report(Sentence(run, request), run.text, Outcome::Failed);
    else if (run.result.Status() != 0)
        Report(QStringLiteral("Nothing was imported: ") + Text(ImportSummary(run.result, request)),
               run.text, Outcome::Failed);
    else
        Report(Sentence(run, request), run.text, Outcome::Imported);
}

void DesktopImport::Report(const QString& heading, const std::string& text, Outcome outcome) {
    QDialog* dialog = TextDialog("ImportReport", QStringLiteral("Import report"), heading,
                                 QStringLiteral("Import report"), text);
    dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))
        ->addButton(QDialogButtonBox::Close);
    QObject::connect(dialog, &QDialog::finished, [this, outcome](int) { done_(outcome); });
    dialog->open();
}

DesktopImport::Outcome RunDesktopImport(std::vector<std::string> sources,
                                        const std::string& folder) {
    DesktopImport flow(std::move(sources), folder);
    QEventLoop loop;
    DesktopImport::Outcome outcome = DesktopImport::Outcome::Cancelled;
    flow.Start([&](DesktopImport::Outcome o) {
        outcome = o;
        loop.quit();
    });
    loop.exec();
    return outcome;
}
