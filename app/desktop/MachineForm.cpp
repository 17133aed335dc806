#include "app/desktop/MachineForm.h"

#include "app/desktop/ReportDialog.h"
#include "files/TIniFile.h"
#include "files/TextEncoding.h"
#include "files/WholeFile.h"
#include "platform/Announcer.h"
#include "tools/ToolFile.h"
#include "tools/ToolFolder.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {

struct MachineField {
    MachineSetting setting;
    const char* objectName;
    const char* label;
    const char* accessibleName;
    const char* what;      // in a sentence that refuses its value
    const char* whenEmpty; // what an empty field gives
};
constexpr MachineField kMachineFields[] = {
    {MachineSetting::MaxRpm, "maxRpm", "Highest spindle speed, 1/min (MAX_RPM):",
     "Highest spindle speed, 1/min", "the highest spindle speed", "10000"},
    {MachineSetting::MinRpm, "minRpm", "Lowest spindle speed, 1/min (MIN_RPM):",
     "Lowest spindle speed, 1/min", "the lowest spindle speed", "0"},
    {MachineSetting::MaxFeed, "maxFeed", "Highest table feed, mm/min (MAX_FEED):",
     "Highest table feed, mm/min", "the highest table feed", "10000"},
    {MachineSetting::SpindlePower, "spindlePower", "Spindle power, kW (SPINDLE_POWER):",
     "Spindle power, kW", "the spindle power", "no power check"},
};

QLineEdit* Field(const QGroupBox& form, const MachineField& f) {
    return form.findChild<QLineEdit*>(QString::fromLatin1(f.objectName));
}

// What is wrong with the limits typed into `form`, read in reading order, into
// `settings`: "" or why, with the text refused:
// "the highest spindle speed needs a whole number of revolutions per minute above 0,
// not \"1e5\"".
std::string FormProblem(const QGroupBox& form, MachineSettings& settings) {
    for (const MachineField& f : kMachineFields) {
        const std::string typed = Field(form, f)->text().toStdString();
        if (ReadMachineSetting(f.setting, typed, settings) != SettingFault::None)
            return std::string(f.what) + " needs " + SettingRequirement(f.setting) + ", not \"" +
                   typed + "\"";
    }
    if (MinRpmAboveMax(settings)) return "the lowest spindle speed is above the highest";
    return "";
}

// The announcer of the form's dialog (platform/Announcer.h): one for what the form says
// as it is typed and when it is refused.
Announcer* FormAnnouncer(const QGroupBox& form) {
    return static_cast<Announcer*>(form.findChild<QObject*>(QStringLiteral("formAnnouncer")));
}

// The value the folder's machine file gives `setting`, "" where it gives none.
QString GivenValue(const MachineLimits& limits, MachineSetting setting) {
    return QString::fromStdString(GivenText(limits, setting));
}

// Writes `settings` into the machine file of `folder` (made with the folder where
// missing; through its link where it is one), every other line of it kept, whole or not
// at all; "" or why not.
std::string SaveMachineFile(const std::string& folder, const MachineSettings& settings) {
    if (!IsDirectory(folder) && ::mkdir(folder.c_str(), 0777) != 0)
        return "cannot make the folder " + folder + ": " + std::strerror(errno);
    const std::string path = FindMachineFile(folder);
    std::string existing;
    const FileRead read = ReadProfileFile(path, existing);
    if (read != FileRead::Read && read != FileRead::Missing)
        return "the machine file " + path + " cannot be read, so it is not written over";
    if (CutWithinACharacter(existing))
        return "the machine file " + path +
               " ends within a character (UTF-16 cut short), so it is not written over";
    RemoveStaleTemporaryFiles(folder);
    WholeFile file(path);
    std::string error;
    if (!file.Open(error))
        return file.Target() == path ? error
                                     : path + " is a link to " + file.Target() +
                                           ", which cannot be written: " + error;
    const std::string text = MachineFileText(existing, settings);
    if (WriteAll(file.Descriptor(), text, error) && file.Commit(error)) return "";
    return error;
}

} // namespace

QGroupBox* MachineForm(const std::string& folder, bool keepFile) {
    auto* box = new QGroupBox(QStringLiteral("Machine"));
    box->setObjectName(QStringLiteral("machine"));
    auto* form = new QFormLayout(box);
    const MachineLimits limits = ReadMachineFile(FindMachineFile(folder));
    const bool present = limits.read == FileRead::Read, kept = present && keepFile;
    auto* check = new QLabel; // what is wrong with what is typed, as it is typed
    check->setObjectName(QStringLiteral("machineCheck"));
    check->setWordWrap(true);
    check->setTextFormat(Qt::PlainText);
    check->hide();
    auto* announcer = new Announcer(*box);
    announcer->setObjectName(QStringLiteral("formAnnouncer"));
    announcer->setParent(box);
    for (const MachineField& f : kMachineFields) {
        auto* field = new QLineEdit(present ? GivenValue(limits, f.setting) : QString());
        field->setObjectName(QString::fromLatin1(f.objectName));
        field->setAccessibleName(QString::fromLatin1(f.accessibleName));
        field->setReadOnly(kept);
        if (!kept) field->setPlaceholderText(QStringLiteral("empty: ") + f.whenEmpty);
        // What is typed stays as typed, and is read by the one rule: a field that dropped
        // what it refuses would turn "2,2" into "22". What it refuses is said at once,
        // beside the fields and to a screen reader once the typing pauses.
        QObject::connect(field, &QLineEdit::textEdited, box, [box, check, announcer] {
            MachineSettings ignored;
            const std::string problem = FormProblem(*box, ignored);
            check->setText(QString::fromStdString(problem));
            check->setVisible(!problem.empty());
            if (!problem.empty()) announcer->Announce(problem);
        });
        form->addRow(QString::fromLatin1(f.label), field);
    }
    form->addRow(check);
    auto* note = new QLabel(
        kept       ? QStringLiteral("The folder's machine file CNC_Para.ini is kept as it is.")
        : keepFile ? QStringLiteral("The folder has no machine file: what you enter is written "
                                    "as CNC_Para.ini with the tools; a field left empty is not "
                                    "written, and its default applies.")
                   : QStringLiteral("Saved as CNC_Para.ini in the tool library; a field left "
                                    "empty is not written, and its default applies."));
    note->setObjectName(QStringLiteral("machineNote"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    form->addRow(note);
    return box;
}

std::string ReadMachineForm(QGroupBox& form, MachineSettings& settings) {
    if (Field(form, kMachineFields[0])->isReadOnly()) return "";
    MachineSettings read;
    const std::string problem = FormProblem(form, read);
    if (problem.empty()) settings = read;
    return problem;
}

void GuardWithForm(QDialog& dialog, QGroupBox& form, const char* refused,
                   std::function<std::optional<std::string>()> accept) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    auto* layout = static_cast<QVBoxLayout*>(dialog.layout());
    layout->insertWidget(layout->indexOf(buttons), &form);
    TabInReadingOrder(dialog);
    Announcer* announcer = FormAnnouncer(form); // says why, once, wherever the focus is
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                     [&dialog, &form, announcer, refused, accept = std::move(accept)] {
                         const std::optional<std::string> why = accept();
                         if (!why) return; // the user took it back
                         if (why->empty()) {
                             dialog.accept();
                             return;
                         }
                         auto* note = form.findChild<QLabel*>(QStringLiteral("machineNote"));
                         note->setText(QString::fromStdString(refused + (": " + *why) + "."));
                         announcer->Announce(note->text().toStdString());
                         announcer->Flush();
                     });
}

namespace {

// What saving `settings` does to the machine file `limits` were read from, a line each:
// "MAX_RPM=24000", or "MIN_RPM taken out: 0 applies" for a key the file gives and the
// form no longer does.
QString Changes(const MachineLimits& limits, const MachineSettings& settings) {
    QStringList lines;
    for (const MachineField& f : kMachineFields) {
        const std::string line = SettingLine(f.setting, settings);
        if (!line.empty())
            lines << QString::fromStdString(line);
        else if (!GivenValue(limits, f.setting).isEmpty())
            lines << QString::fromStdString(std::string(SettingKey(f.setting))) +
                         QStringLiteral(" taken out: ") + f.whenEmpty + " applies";
    }
    return lines.isEmpty() ? QStringLiteral("(no limits: every default applies)")
                           : lines.join(u'\n');
}

// Asks once before the file is written, showing what: true to write. Save is the
// default button, so Enter twice saves and Escape takes it back.
bool SaveAsked(QWidget& parent, const QString& what, const QString& changes) {
    QMessageBox question(QMessageBox::Question, QStringLiteral("Save the machine's limits"),
                         QStringLiteral("Save in %1?").arg(what), QMessageBox::NoButton, &parent);
    question.setObjectName(QStringLiteral("SaveMachineLimits"));
    question.setInformativeText(changes);
    question.setTextFormat(Qt::PlainText);
    question.addButton(QMessageBox::Save);
    question.addButton(QMessageBox::Cancel);
    question.setDefaultButton(QMessageBox::Save);
    question.setEscapeButton(QMessageBox::Cancel);
    return question.exec() == QMessageBox::Save;
}

} // namespace

int EditMachineLimits(const std::string& folder, const std::string& sample) {
    const bool fromSample = !sample.empty() && !IsDirectory(folder);
    const std::string shownFrom = fromSample ? sample : folder;
    ImportRun nothing; // no tools, no report: the dialog holds the form alone
    const QString heading =
        fromSample
            ? QStringLiteral("Your tool library %1 is not there yet: saving makes it from the "
                             "sample library in %2, with these limits. The chart and "
                             "feedwright-check hold every pick to them.")
                  .arg(PlainText(folder), PlainText(sample))
            : QStringLiteral("The machine's limits for the tool library in %1: the chart and "
                             "feedwright-check hold every pick to them.")
                  .arg(PlainText(folder));
    QDialog* dialog = ReportDialog("MachineLimits", QStringLiteral("Machine limits"), heading,
                                   QStringLiteral("Machine limits"), nothing);
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("text"))->hide();
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    buttons->addButton(QDialogButtonBox::Save);
    buttons->addButton(QDialogButtonBox::Cancel);
    QGroupBox* machine = MachineForm(shownFrom, false);
    GuardWithForm(*dialog, *machine, "Not saved", [&]() -> std::optional<std::string> {
        MachineSettings settings;
        if (std::string why = ReadMachineForm(*machine, settings); !why.empty()) return why;
        const std::string path = FindMachineFile(shownFrom);
        const QString where =
            fromSample ? PlainText(folder) + QStringLiteral(" (made now)") : PlainText(path);
        if (!SaveAsked(*dialog, where, Changes(ReadMachineFile(path), settings)))
            return std::nullopt;
        const std::string error = fromSample ? MakeLibraryFrom(sample, folder, settings)
                                             : SaveMachineFile(folder, settings);
        if (!error.empty()) return error;
        // Saved is said only of what a reader finds in the file.
        const std::string readBack =
            SettingsReadBack(ReadMachineFile(FindMachineFile(folder)), settings);
        if (!readBack.empty())
            return "written, but " + FindMachineFile(folder) + " read back: " + readBack;
        return "";
    });
    Field(*machine, kMachineFields[0])->setFocus();
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->adjustSize();
    dialog->exec();
    delete dialog;
    return 0;
}
