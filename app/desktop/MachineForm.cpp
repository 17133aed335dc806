/*
 * Builds a form for the machine's limits, reads it back, and either hands the values to the import
 * or saves them into the folder's machine file. The table of fields ties each setting to its line
 * edit by object name: MachineForm sets the names and ReadMachineForm looks the fields up by them.
 * GuardWithForm sets the form into a dialog made by ReportDialog and lets it close as accepted
 * only when a callback agrees. Throughout, an empty string means success and any other text is the
 * reason for refusal, shown to the user.
 */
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
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// The accessible name carries the unit, which the visible label leaves out.
struct MachineField {
    MachineSetting setting;
    const char* objectName;
    const char* label;
    const char* accessibleName;
    const char* what; // in a sentence that refuses its value
};
// The order here is the order on screen and also the order of checking: with two bad values, the
// upper one is reported.
constexpr MachineField kMachineFields[] = {
    {MachineSetting::MaxRpm, "maxRpm", "Highest spindle speed (MAX_RPM):",
     "Highest spindle speed, 1/min", "the highest spindle speed"},
    {MachineSetting::MinRpm, "minRpm",
     "Lowest spindle speed (MIN_RPM):", "Lowest spindle speed, 1/min", "the lowest spindle speed"},
    {MachineSetting::MaxFeed, "maxFeed",
     "Highest table feed (MAX_FEED):", "Highest table feed, mm/min", "the highest table feed"},
    {MachineSetting::SpindlePower, "spindlePower",
     "Spindle power (SPINDLE_POWER):", "Spindle power, kW", "the spindle power"},
};

// The value the folder's machine file gives `setting`, "" where it gives none.
QString GivenValue(const MachineLimits& limits, MachineSetting setting) {
    // Only a value the file itself gives is shown. Any other origin leaves the field empty, so
    // that saving the form does not write a default into the file as if it had been entered.
    const auto given = [](const auto& limit) {
        return limit.origin == MachineLimits::Origin::Given ? QString::fromStdString(limit.text)
                                                            : QString();
    };
    switch (setting) {
    case MachineSetting::MaxRpm:
        return given(limits.maxRpm);
    case MachineSetting::MinRpm:
        return given(limits.minRpm);
    case MachineSetting::MaxFeed:
        return given(limits.maxFeed);
    case MachineSetting::SpindlePower:
        break;
    }
    return given(limits.spindlePower);
}

// Writes `settings` into the machine file of `folder` (made with the folder where
// missing), every other line of it kept, whole or not at all; "" or why not.
std::string SaveMachineFile(const std::string& folder, const MachineSettings& settings) {
    // mkdir makes the last folder of the path only; where its parent is missing too, the call
    // fails and the system's reason is returned.
    if (!IsDirectory(folder) && ::mkdir(folder.c_str(), 0777) != 0)
        return "cannot make the folder " + folder + ": " + std::strerror(errno);
    const std::string path = FindMachineFile(folder);
    std::string existing;
    // A missing file may be made new. After any other failed read the save stops, since the lines
    // to be kept are not known and would be lost.
    const FileRead read = ReadProfileFile(path, existing);
    if (read != FileRead::Read && read != FileRead::Missing)
        return "the machine file " + path + " cannot be read, so it is not written over";
    if (CutWithinACharacter(existing))
        return "the machine file " + path +
               " ends within a character (UTF-16 cut short), so it is not written over";
    RemoveStaleTemporaryFiles(folder);
    WholeFile file(path);
    std::string error;
    const std::string text = MachineFileText(existing, settings);
    // The steps run in this order and stop at the first that fails, which leaves its reason in
    // error; Commit is reached only after the whole text has been written.
    if (file.Open(error) && WriteAll(file.Descriptor(), text, error) && file.Commit(error))
        return "";
    return error;
}

} // namespace

// The box is returned without a parent; the dialog's layout takes it over in GuardWithForm, and it
// is deleted with the dialog.
QGroupBox* MachineForm(const std::string& folder, bool keepFile) {
    auto* box = new QGroupBox(QStringLiteral("Machine"));
    box->setObjectName(QStringLiteral("machine"));
    auto* form = new QFormLayout(box);
    const MachineLimits limits = ReadMachineFile(FindMachineFile(folder));
    // With a readable file, the import gets kept true and fields it cannot change, while the
    // limits dialog passes keepFile false and gets the same values to edit.
    const bool present = limits.read == FileRead::Read, kept = present && keepFile;
    for (const MachineField& f : kMachineFields) {
        auto* field = new QLineEdit(present ? GivenValue(limits, f.setting) : QString());
        field->setObjectName(QString::fromLatin1(f.objectName));
        field->setAccessibleName(QString::fromLatin1(f.accessibleName));
        // This is also the mark by which ReadMachineForm knows a form that keeps the folder's
        // file.
        field->setReadOnly(kept);
        // What is typed stays as typed, and is read by the one rule when the form is
        // taken: a field that dropped what it refuses would turn "2,2" into "22".
        form->addRow(QString::fromLatin1(f.label), field);
    }
    auto* note = new QLabel(
        kept       ? QStringLiteral("The folder's machine file CNC_Para.ini is kept as it is.")
        : keepFile ? QStringLiteral("The folder has no machine file: what you enter is written "
                                    "as CNC_Para.ini with the tools; a field left empty is not "
                                    "written, and its default applies.")
                   : QStringLiteral("Saved as CNC_Para.ini in the tool library; a field left "
                                    "empty is not written, and its default applies."));
    // GuardWithForm finds the label by this name and replaces its text with the reason for a
    // refusal.
    note->setObjectName(QStringLiteral("machineNote"));
    note->setWordWrap(true);
    note->setTextFormat(Qt::PlainText);
    form->addRow(note);
    return box;
}

std::string ReadMachineForm(QGroupBox& form, MachineSettings& settings) {
    const auto field = [&](const char* name) {
        return form.findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    // All fields are made read-only together, so one stands for the whole form. The settings are
    // then left as they were.
    if (field("maxRpm")->isReadOnly()) return "";
    // Values are gathered here and handed over only after every check has passed, so a refused
    // form leaves the caller's settings unchanged.
    MachineSettings read;
    for (const MachineField& f : kMachineFields)
        if (ReadMachineSetting(f.setting, field(f.objectName)->text().toStdString(), read) !=
            SettingFault::None)
            return std::string(f.what) + " needs " + SettingRequirement(f.setting);
    // Compared once each value is valid by itself: 6000 as lowest with 5000 as highest passes the
    // loop and is refused here.
    if (MinRpmAboveMax(read)) return "the lowest spindle speed is above the highest";
    settings = read;
    return "";
}

// The handler keeps the refused pointer and the callback for as long as the dialog lives, so
// refused must outlast it; both callers pass a literal.
void GuardWithForm(QDialog& dialog, QGroupBox& form, const char* refused,
                   std::function<std::string()> accept) {
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    // The cast is not checked: the dialog must have a QVBoxLayout, as those from ReportDialog do.
    auto* layout = static_cast<QVBoxLayout*>(dialog.layout());
    layout->insertWidget(layout->indexOf(buttons), &form);
    auto* announcer = new Announcer(dialog); // says why, once, wherever the focus is
    announcer->setParent(&dialog);
    // ReportDialog connects the accept button straight to accept(), which would close the dialog
    // whatever the form holds. The rejected signal stays connected, so Cancel works without a
    // check.
    QObject::disconnect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog,
                     [&dialog, &form, announcer, refused, accept = std::move(accept)] {
                         const std::string why = accept();
                         if (why.empty()) {
                             dialog.accept();
                             return;
                         }
                         auto* note = form.findChild<QLabel*>(QStringLiteral("machineNote"));
                         // Gives, for example, "Not saved: the lowest spindle speed is above the
                         // highest."
                         note->setText(QString::fromStdString(refused + (": " + why) + "."));
                         announcer->Announce(note->text().toStdString());
                         announcer->Flush();
                     });
}

int EditMachineLimits(const std::string& folder) {
    ImportRun nothing; // no tools, no report: the dialog holds the form alone
    QDialog* dialog =
        ReportDialog("MachineLimits", QStringLiteral("Machine limits"),
                     QStringLiteral("The machine's limits for the tool library in %1: the chart "
                                    "and feedwright-check hold every pick to them.")
                         .arg(PlainText(folder)),
                     QStringLiteral("Machine limits"), nothing);
    // The run is empty, so there is no tool table, and the report view would be a blank area above
    // the form.
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("text"))->hide();
    auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"));
    buttons->addButton(QDialogButtonBox::Save);
    buttons->addButton(QDialogButtonBox::Cancel);
    QGroupBox* machine = MachineForm(folder, false);
    // Saving is part of the check, so a failed save keeps the dialog open with what was typed. The
    // captures by reference hold because exec() below waits within this function.
    GuardWithForm(*dialog, *machine, "Not saved", [&] {
        MachineSettings settings;
        const std::string why = ReadMachineForm(*machine, settings);
        return why.empty() ? SaveMachineFile(folder, settings) : why;
    });
    // ReportDialog asks for deletion on close; left on, the dialog would be gone when exec()
    // returns, and the delete below would free it twice.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    // ReportDialog chose its size for the report, before the form was added and the text hidden.
    dialog->adjustSize();
    dialog->exec();
    delete dialog;
    return 0;
}
