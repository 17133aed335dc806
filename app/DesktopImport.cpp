#include "app/DesktopImport.h"

#include "import/ImportCommand.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <sstream>

namespace {

struct ImportOutput {
    int status;
    std::string text; // what the importer printed, errors on its standard error after
};

ImportOutput RunImporter(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = RunImport(args, out, err);
    return {status, out.str() + err.str()};
}

// The importer's last line: its summary ("imported 12 tools into 4 tool files in ...").
QString Summary(const std::string& text) {
    const QStringList lines = QString::fromStdString(text).split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

// The summary as a sentence: "Imported 12 tools into ...".
QString Sentence(QString summary) {
    if (!summary.isEmpty()) summary[0] = summary[0].toUpper();
    return summary;
}

// The question a trial run's summary asks: "would import 12 tools into 4 tool files in F
// (0 errors, 2 warnings)" -> "Import 12 tools into 4 tool files in F? The trial run found
// 0 errors, 2 warnings."
QString Question(const QString& summary) {
    static const QRegularExpression trial(QStringLiteral("^would import (.*) \\(([^()]*)\\)$"));
    const QRegularExpressionMatch m = trial.match(summary);
    if (!m.hasMatch()) return Sentence(summary);
    return QStringLiteral("Import %1? The trial run found %2.").arg(m.captured(1), m.captured(2));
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

std::vector<std::string> DesktopImport::Arguments(bool dryRun) const {
    std::vector<std::string> args = {"--"};
    args.insert(args.end(), sources_.begin(), sources_.end());
    // Options after "--" would be sources: the folder goes first.
    args.insert(args.begin(), {"-o", folder_});
    if (dryRun) args.insert(args.begin(), "--dry-run");
    return args;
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
    const ImportOutput trial = RunImporter(Arguments(true));
    const QString summary = Summary(trial.text);
    // A library with errors, or without a milling cutter in it: nothing to write.
    if (trial.status != 0 || summary.startsWith(QStringLiteral("would import 0 tools"))) {
        Report(QStringLiteral("Nothing was imported: ") + summary, trial.text, Outcome::Failed);
        return;
    }
    QDialog* dialog =
        TextDialog("ImportConfirmation", QStringLiteral("Import tool libraries"), Question(summary),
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
    const ImportOutput run = RunImporter(Arguments(false));
    const QString summary = Summary(run.text);
    if (run.status != 0)
        Report(QStringLiteral("Nothing was imported: ") + summary, run.text, Outcome::Failed);
    else
        Report(Sentence(summary), run.text, Outcome::Imported);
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
