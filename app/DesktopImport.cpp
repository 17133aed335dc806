#include "app/DesktopImport.h"

#include "cli/SafeText.h"
#include "files/TIniFile.h"
#include "files/WholeFile.h"
#include "findings/Wording.h"
#include "import/ImportCommand.h"
#include "numeric/NumberText.h"
#include "platform/Announcer.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <sstream>
#include <sys/stat.h>

namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(EscapeForTerminal(text));
}

// Where a finding stands, without the source's path when there is one source (the
// heading names the folder, and a path on every line pushes what matters off the
// right): "line 3: ", "b.json:3: ", "" for the source as a whole.
std::string Place(const Finding& f, const ImportRequest& request) {
    const bool aSource =
        std::find(request.sources.begin(), request.sources.end(), f.file) != request.sources.end();
    std::string where;
    if (!aSource || request.sources.size() > 1)
        where = f.file.substr(f.file.rfind('/') == std::string::npos ? 0 : f.file.rfind('/') + 1);
    if (f.line > 0) where += (where.empty() ? "line " : ":") + std::to_string(f.line);
    return where.empty() ? "" : where + ": ";
}

// The report as the dialogs show it, a section at a time: what needs attention first,
// then what is imported, then the tools skipped, folded under one line with their count,
// then the notes and the summary. Every text escaped, as in a terminal.
std::string ReportText(const ImportResult& r, const ImportRequest& request) {
    std::vector<std::string> attention, skipped, notes;
    for (const Finding& f : r.findings) {
        const std::string line =
            "  " + Place(f, request) + SeverityWord(f.severity) + ": " + f.message;
        if (f.severity != Severity::Note)
            attention.push_back(line);
        else
            (f.kind == "tools skipped" ? skipped : notes).push_back(line);
    }
    std::ostringstream out;
    const auto section = [&](const std::string& heading, const std::vector<std::string>& lines) {
        if (lines.empty()) return;
        out << EscapeForTerminal(heading) << '\n';
        for (const std::string& line : lines)
            out << EscapeForTerminal(line) << '\n';
        out << '\n';
    };
    section("Errors and warnings:", attention);
    std::vector<std::string> tools;
    for (const ImportedTool& tool : r.tools)
        tools.push_back("  " + ImportedToolLine(tool, false));
    section(std::string(request.dryRun ? "To import" : "Imported") + " (" +
                Counted(r.tools.size(), "tool", "tools") + "):",
            tools);
    section("Skipped (" + Counted(skipped.size(), "line", "lines") + "):", skipped);
    if (!r.machineNote.empty()) notes.push_back("  " + r.machineNote);
    if (!r.machineFile.empty())
        notes.push_back(std::string("  ") + (request.dryRun ? "would write " : "wrote ") +
                        r.machineFile + " with the machine's limits");
    section("Notes:", notes);
    out << EscapeForTerminal(ImportSummary(r, request)) << '\n';
    if (!r.writeError.empty())
        out << "feedwright-import: " << EscapeForTerminal(r.writeError) << '\n';
    return out.str();
}

ImportRun RunImporter(const ImportRequest& request) {
    ImportRun run{Import(request), ""};
    run.text = ReportText(run.result, request);
    return run;
}

// Whether a tool name begins with T number `number` ("T28/T25 Ball 4-6 mm" with 25).
bool NameBeginsWith(const std::string& name, int number) {
    const std::string numbers = name.substr(0, name.find(' '));
    const std::string wanted = "T" + std::to_string(number);
    for (size_t from = 0; from <= numbers.size();) {
        const size_t to = std::min(numbers.find('/', from), numbers.size());
        if (numbers.compare(from, to - from, wanted) == 0) return true;
        from = to + 1;
    }
    return false;
}

// The tool files of a run, a row each: the tool as the window lists it with the T
// numbers of its sizes its name does not begin with, the file, the sizes in mm.
QTableWidget* ToolTable(const ImportResult& r) {
    std::vector<std::string> files;
    std::map<std::string, std::vector<const ImportedTool*>> byFile;
    for (const ImportedTool& tool : r.tools) {
        if (!byFile.count(tool.fileName)) files.push_back(tool.fileName);
        byFile[tool.fileName].push_back(&tool);
    }
    auto* table = new QTableWidget(static_cast<int>(files.size()), 3);
    table->setObjectName(QStringLiteral("tools"));
    table->setAccessibleName(QStringLiteral("Tool files"));
    table->setHorizontalHeaderLabels(
        {QStringLiteral("Tool"), QStringLiteral("File"), QStringLiteral("Sizes, mm")});
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    for (int row = 0; row < static_cast<int>(files.size()); ++row) {
        const std::vector<const ImportedTool*>& tools = byFile[files[static_cast<size_t>(row)]];
        std::string name = tools.front()->toolName, numbers, sizes;
        for (const ImportedTool* tool : tools) {
            if (tool->number && !NameBeginsWith(tool->toolName, tool->number))
                numbers += (numbers.empty() ? "T" : ", T") + std::to_string(tool->number);
            sizes += (sizes.empty() ? "" : ", ") + ToolFileNumber(tool->diameter);
        }
        if (!numbers.empty()) name += " (" + numbers + ")";
        for (const auto& [column, text] :
             {std::pair{0, name}, {1, files[static_cast<size_t>(row)]}, {2, sizes}})
            table->setItem(row, column, new QTableWidgetItem(Text(text)));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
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

// A dialog of a heading, the tool files of the run (a table, when there are any), the
// report (plain, read-only, selectable) and buttons; sized for what it shows, within the
// screen, and resizable. The heading is also the dialog's accessible description, so
// that a screen reader says it with the title when the dialog opens; the report takes the
// focus, to be read on.
QDialog* TextDialog(const char* objectName, const QString& title, const QString& heading,
                    const QString& textName, const ImportRun& run) {
    const std::string& text = run.text;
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
    view->setMinimumSize(480, 160);
    if (!run.result.tools.empty()) layout->addWidget(ToolTable(run.result), 1);
    layout->addWidget(view, 1);
    label->setBuddy(view);
    auto* buttons = new QDialogButtonBox;
    buttons->setObjectName(QStringLiteral("buttons"));
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    view->setFocus();
    // As wide as the longest report line, as tall as the table and report, within the
    // screen the dialog opens on.
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (const QString& line : view->toPlainText().split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    const int lines = static_cast<int>(view->toPlainText().count(u'\n')) + 2 +
                      3 * static_cast<int>(std::min<size_t>(run.result.tools.size(), 8));
    dialog->resize(std::min(widest + 80, screen.width() * 9 / 10),
                   std::min(lines * metrics.lineSpacing() + 160, screen.height() * 8 / 10));
    return dialog;
}

// The machine's limits in the confirmation: a field each, named with its unit. Where the
// folder has a machine file, its values are shown and it is kept; else what is entered
// is written with the tools, and a field left empty writes none (its default).
struct MachineField {
    const char* objectName;
    const char* label;
    const char* accessibleName;
};
constexpr MachineField kMachineFields[] = {
    {"maxRpm", "Highest spindle speed (MAX_RPM):", "Highest spindle speed, 1/min"},
    {"minRpm", "Lowest spindle speed (MIN_RPM):", "Lowest spindle speed, 1/min"},
    {"maxFeed", "Highest table feed (MAX_FEED):", "Highest table feed, mm/min"},
    {"spindlePower", "Spindle power (SPINDLE_POWER):", "Spindle power, kW"},
};

QGroupBox* MachineForm(const std::string& folder, bool keepFile = true) {
    auto* box = new QGroupBox(QStringLiteral("Machine"));
    box->setObjectName(QStringLiteral("machine"));
    auto* form = new QFormLayout(box);
    const MachineLimits limits = ReadMachineFile(FindMachineFile(folder));
    const bool present = limits.read == FileRead::Read, kept = present && keepFile;
    const auto given = [](const auto& limit) {
        return limit.origin == MachineLimits::Origin::Given ? QString::fromStdString(limit.text)
                                                            : QString();
    };
    const QString values[] = {given(limits.maxRpm), given(limits.minRpm), given(limits.maxFeed),
                              given(limits.spindlePower)};
    for (size_t i = 0; i < std::size(kMachineFields); ++i) {
        auto* field = new QLineEdit(present ? values[i] : QString());
        field->setObjectName(QString::fromLatin1(kMachineFields[i].objectName));
        field->setAccessibleName(QString::fromLatin1(kMachineFields[i].accessibleName));
        field->setReadOnly(kept);
        if (i < 3)
            field->setValidator(new QIntValidator(i == 1 ? 0 : 1, 2147483647, field));
        else
            field->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{1,5}([.][0-9]{1,3})?")), field));
        form->addRow(QString::fromLatin1(kMachineFields[i].label), field);
    }
    auto* note = new QLabel(
        kept       ? QStringLiteral("The folder's machine file CNC_Para.ini is kept as it is.")
        : keepFile ? QStringLiteral("The folder has no machine file: what you enter is written "
                                    "as CNC_Para.ini with the tools; leave a field empty for none.")
                   : QStringLiteral("Saved as CNC_Para.ini in the tool library; a field left "
                                    "empty gives the default."));
    note->setObjectName(QStringLiteral("machineNote"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    form->addRow(note);
    return box;
}

// The limits entered in `box` into `request`; "" or what is wrong with them.
template <class Settings> std::string ReadMachineForm(QGroupBox& box, Settings& request) {
    const auto text = [&](const char* name) {
        return box.findChild<QLineEdit*>(QString::fromLatin1(name))->text().trimmed();
    };
    if (box.findChild<QLineEdit*>(QStringLiteral("maxRpm"))->isReadOnly()) return "";
    std::optional<int32_t>* whole[] = {&request.maxRpm, &request.minRpm, &request.maxFeed};
    for (size_t i = 0; i < 3; ++i) {
        whole[i]->reset();
        bool ok = false;
        const QString value = text(kMachineFields[i].objectName);
        const long number = value.toLong(&ok);
        if (value.isEmpty()) continue;
        if (!ok || number < (i == 1 ? 0 : 1) || number > 2147483647)
            return std::string(kMachineFields[i].accessibleName) + " is no whole number" +
                   (i == 1 ? "" : " above 0");
        *whole[i] = static_cast<int32_t>(number);
    }
    request.spindlePower.reset();
    if (const QString power = text("spindlePower"); !power.isEmpty()) {
        long double kw = 0;
        if (!TryStrToFloat(power.toStdString(), '.', kw) || !(kw > 0))
            return "the spindle power is no number of kW above 0";
        request.spindlePower = kw;
    }
    if (request.minRpm && *request.minRpm > request.maxRpm.value_or(machine_file::kDefaultMaxRpm))
        return "the lowest spindle speed is above the highest";
    return "";
}

// Writes `settings` into the machine file of `folder` (made with the folder where
// missing), every other line of it kept, whole or not at all; "" or why not.
std::string SaveMachineFile(const std::string& folder, const MachineSettings& settings) {
    if (!IsDirectory(folder) && ::mkdir(folder.c_str(), 0777) != 0)
        return "cannot make the folder " + folder + ": " + std::strerror(errno);
    const std::string path = FindMachineFile(folder);
    std::string existing;
    const FileRead read = ReadProfileFile(path, existing);
    if (read != FileRead::Read && read != FileRead::Missing)
        return "the machine file " + path + " cannot be read, so it is not written over";
    RemoveStaleTemporaryFiles(folder);
    WholeFile file(path);
    std::string error;
    const std::string text = MachineFileText(existing, settings);
    if (file.Open(error) && WriteAll(file.Descriptor(), text, error) && file.Commit(error))
        return "";
    return error;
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
    ImportRequest request = machine_;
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
               trial, Outcome::Failed);
        return;
    }
    QDialog* dialog =
        TextDialog("ImportConfirmation", QStringLiteral("Import tool libraries"),
                   Question(trial.result, folder_), QStringLiteral("What will be written"), trial);
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    buttons->addButton(QStringLiteral("&Import"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    QGroupBox* machine = MachineForm(folder_);
    auto* layout = static_cast<QVBoxLayout*>(dialog->layout());
    layout->insertWidget(layout->indexOf(buttons), machine);
    // Import only with limits that describe a machine; what is wrong is said beside them.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    auto* announcer = new Announcer(*dialog); // says why, once, wherever the focus is
    announcer->setParent(dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog,
                     [this, dialog, machine, announcer] {
                         const std::string why = ReadMachineForm(*machine, machine_);
                         auto* note = machine->findChild<QLabel*>(QStringLiteral("machineNote"));
                         if (why.empty()) {
                             dialog->accept();
                             return;
                         }
                         note->setText(QString::fromStdString("Not imported: " + why + "."));
                         announcer->Announce(note->text().toStdString());
                         announcer->Flush();
                     });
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
        Report(Sentence(run, request), run, Outcome::Failed);
    else if (run.result.Status() != 0)
        Report(QStringLiteral("Nothing was imported: ") + Text(ImportSummary(run.result, request)),
               run, Outcome::Failed);
    else
        Report(Sentence(run, request), run, Outcome::Imported);
}

void DesktopImport::Report(const QString& heading, const ImportRun& run, Outcome outcome) {
    QDialog* dialog = TextDialog("ImportReport", QStringLiteral("Import report"), heading,
                                 QStringLiteral("Import report"), run);
    dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))
        ->addButton(QDialogButtonBox::Close);
    QObject::connect(dialog, &QDialog::finished, [this, outcome](int) { done_(outcome); });
    dialog->open();
}

int EditMachineLimits(const std::string& folder) {
    ImportRun nothing; // no tools, no report: the dialog holds the form alone
    QDialog* dialog =
        TextDialog("MachineLimits", QStringLiteral("Machine limits"),
                   QStringLiteral("The machine's limits for the tool library in %1: the chart and "
                                  "feedwright-check hold every pick to them.")
                       .arg(Text(folder)),
                   QStringLiteral("Machine limits"), nothing);
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("text"))->hide();
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    buttons->addButton(QDialogButtonBox::Save);
    buttons->addButton(QDialogButtonBox::Cancel);
    QGroupBox* machine = MachineForm(folder, false);
    auto* layout = static_cast<QVBoxLayout*>(dialog->layout());
    layout->insertWidget(layout->indexOf(buttons), machine);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* announcer = new Announcer(*dialog);
    announcer->setParent(dialog);
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, [&] {
        MachineSettings settings;
        std::string why = ReadMachineForm(*machine, settings);
        if (why.empty()) why = SaveMachineFile(folder, settings);
        if (why.empty()) {
            dialog->accept();
            return;
        }
        auto* note = machine->findChild<QLabel*>(QStringLiteral("machineNote"));
        note->setText(QString::fromStdString("Not saved: " + why + "."));
        announcer->Announce(note->text().toStdString());
        announcer->Flush();
    });
    dialog->adjustSize();
    dialog->exec();
    delete dialog;
    return 0;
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
