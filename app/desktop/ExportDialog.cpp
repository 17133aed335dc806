/*
 * Builds one form for two output files and drives both the trial and the real export from a single
 * button. Each press turns the widgets into export options, checks them, runs the exporter, then
 * puts its report in the text box and the outcome in the heading and the screen reader. A flag
 * shared by the button's handler and the edit handlers decides whether a press is a trial or
 * writes, and a change to the form clears it. The form is built without being shown, so the
 * blocking entry point at the end only sizes it, runs it and deletes it.
 */
#include "app/desktop/ExportDialog.h"

#include "app/desktop/ReportDialog.h"
#include "export/ExportCommand.h"
#include "platform/Announcer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <memory>
#include <sstream>

namespace {

// One file of the export: whether it is written, where, and a button to choose where.
struct FileRow {
    // Plain pointers, not owned here: the dialog's widget tree deletes the widgets, so a row can
    // be copied freely into handlers that live as long as the dialog.
    QCheckBox* on;
    QLineEdit* path;
    QPushButton* choose;
};

FileRow AddFileRow(QFormLayout& form, const char* name, const QString& label,
                   const QString& accessible, const QString& path) {
    // The widgets start without a parent; adding them to the form below hands them to the widget
    // that carries the form's layout.
    FileRow row{new QCheckBox(label), new QLineEdit(path),
                new QPushButton(QStringLiteral("Choose…"))};
    row.on->setObjectName(QString::fromLatin1(name));
    row.path->setObjectName(QString::fromLatin1(name) + QStringLiteral("File"));
    row.path->setAccessibleName(accessible);
    row.choose->setObjectName(QString::fromLatin1(name) + QStringLiteral("Choose"));
    row.choose->setAccessibleName(QStringLiteral("Choose the ") + accessible.toLower());
    // Keeps Enter from pressing this button while it has the focus, so that it goes to the
    // dialog's default button instead.
    row.choose->setAutoDefault(false);
    auto* line = new QHBoxLayout;
    line->addWidget(row.path, 1);
    line->addWidget(row.choose);
    form.addRow(row.on);
    form.addRow(line);
    // The row is captured by value because it is a local that is gone when the box is next
    // toggled.
    const auto enable = [row](bool on) {
        row.path->setEnabled(on);
        row.choose->setEnabled(on);
    };
    QObject::connect(row.on, &QCheckBox::toggled, row.path, enable);
    // toggled fires only on a change, so the first state has to be applied by hand: a new box is
    // off, and its field and button start disabled.
    enable(row.on->isChecked());
    return row;
}

// The Fusion library's file to begin with: the library's name in the documents folder.
QString DefaultFusionFile(const std::string& folder) {
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The documents folder can be unknown or not made yet; the home folder stands in, so the
    // suggested path does not point into a folder that is missing.
    if (documents.isEmpty() || !QDir(documents).exists()) documents = QDir::homePath();
    QString name = QFileInfo(QString::fromStdString(folder)).absoluteFilePath();
    name = QFileInfo(name).fileName();
    // A folder such as "/" has no last part to name the file after; "/home/me/Feedwright" gives
    // "Feedwright.tools".
    if (name.isEmpty()) name = QStringLiteral("Feedwright");
    return QDir(documents).filePath(name + QStringLiteral(".tools"));
}

// The export the form asks for.
ExportOptions OptionsOf(const std::string& folder, const FileRow& table, const FileRow& fusion,
                        const QComboBox& units, const QCheckBox& force, bool dryRun) {
    ExportOptions options;
    options.folder = folder;
    // A file whose box is off keeps an empty path here even when its field still holds text, so
    // switching a box off and on again loses nothing typed.
    if (table.on->isChecked()) options.linuxcnc = table.path->text().trimmed().toStdString();
    if (fusion.on->isChecked()) options.fusion = fusion.path->text().trimmed().toStdString();
    // Index 1 is the inches entry, so this depends on the order in which the units box is filled.
    options.inch = units.currentIndex() == 1;
    options.force = force.isChecked();
    options.dryRun = dryRun;
    return options;
}

// What the form cannot export as it is, in a sentence; "" when it can.
QString FormProblem(const ExportOptions& options, const FileRow& table, const FileRow& fusion) {
    // Looks at the boxes first: an empty path alone cannot tell a file not wanted from one wanted
    // but not named, and the two need different sentences.
    if (!table.on->isChecked() && !fusion.on->isChecked())
        return QStringLiteral("Choose a LinuxCNC tool table, a Fusion 360 library or both.");
    if (table.on->isChecked() && options.linuxcnc.empty())
        return QStringLiteral("Give the LinuxCNC tool table's file.");
    if (fusion.on->isChecked() && options.fusion.empty())
        return QStringLiteral("Give the Fusion 360 library's file.");
    // With one box off its path is empty, so only two files that are both asked for can clash.
    if (!options.linuxcnc.empty() && options.linuxcnc == options.fusion)
        return QStringLiteral("The tool table and the Fusion library need two files.");
    return {};
}

// The exporter's report, as feedwright-export prints it.
QString ReportText(const ExportResult& result, const ExportOptions& options) {
    std::ostringstream out, err;
    PrintExportReport(result, options, out, err);
    // Errors go in front of the normal output, so they are at the top of the box without
    // scrolling.
    return QString::fromStdString(err.str() + out.str()).trimmed();
}

// The heading of a step: what the run did or would do.
QString Heading(const ExportResult& result, bool dryRun) {
    // An error outranks the kind of run. The two files can part ways: when the table is already
    // written and a later step fails, the heading must not claim that nothing was exported.
    if (!result.error.empty())
        return (result.tableWritten ? QStringLiteral("The tool table was written, the rest not: ")
                                    : QStringLiteral("Not exported: ")) +
               PlainText(result.error) + QStringLiteral(".");
    if (dryRun)
        return QStringLiteral("This is what will be written; nothing is written until you "
                              "press Write.");
    // No error but a nonzero status means that the files were written with something left out,
    // which the user should look up in the report.
    return result.Status() == 0
               ? QStringLiteral("Written: see the report.")
               : QStringLiteral("Written, but sizes or picks were left out: see the report.");
}

} // namespace

QDialog* ExportDialog(const std::string& folder) {
    // Made without a parent, so the caller owns the dialog and has to delete it.
    auto* dialog = new QDialog;
    dialog->setObjectName(QStringLiteral("Export"));
    dialog->setWindowTitle(QStringLiteral("Export the tool library"));
    dialog->setAccessibleName(dialog->windowTitle());
    auto* layout = new QVBoxLayout(dialog);
    auto* heading = new QLabel(
        QStringLiteral("Write the tool library in %1 out for the machine and the CAM. The tool "
                       "table is merged into the one there: its offsets, pockets and comments "
                       "stay, only diameters and new tools change.")
            .arg(PlainText(folder)));
    heading->setObjectName(QStringLiteral("heading"));
    // Shown literally, so a folder or an error text containing something like "<b>" is not taken
    // for markup.
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    layout->addWidget(heading);

    auto* files = new QGroupBox(QStringLiteral("Files"));
    auto* form = new QFormLayout(files);
    const FileRow table = AddFileRow(*form, "linuxcnc", QStringLiteral("&LinuxCNC tool table"),
                                     QStringLiteral("LinuxCNC tool table file"), QString());
    auto* units = new QComboBox;
    units->setObjectName(QStringLiteral("units"));
    units->addItems({QStringLiteral("millimetres (mm)"), QStringLiteral("inches (in)")});
    units->setAccessibleName(QStringLiteral("Diameters in the tool table"));
    form->addRow(QStringLiteral("&Diameters in:"), units);
    auto* force = new QCheckBox(QStringLiteral("Write diameters that move by more than a tenth"));
    force->setObjectName(QStringLiteral("force"));
    form->addRow(force);
    const FileRow fusion =
        AddFileRow(*form, "fusion", QStringLiteral("&Fusion 360 library (.tools or .json)"),
                   QStringLiteral("Fusion 360 library file"), DefaultFusionFile(folder));
    // Done after the row has connected its toggled handler, which thereby enables the path and the
    // button; the table's row stays off with an empty path.
    fusion.on->setChecked(true);
    layout->addWidget(files);

    auto* report = new QPlainTextEdit;
    report->setObjectName(QStringLiteral("report"));
    report->setReadOnly(true);
    report->setTabChangesFocus(true);
    report->setLineWrapMode(QPlainTextEdit::NoWrap);
    report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    report->setAccessibleName(QStringLiteral("What will be written"));
    report->setMinimumSize(560, 180);
    layout->addWidget(report, 1);

    auto* buttons = new QDialogButtonBox;
    buttons->setObjectName(QStringLiteral("buttons"));
    // Nothing is connected to the box's accepted signal, so pressing this button leaves the dialog
    // open for the second step; its work hangs on clicked below.
    QPushButton* run = buttons->addButton(QStringLiteral("&Export…"), QDialogButtonBox::AcceptRole);
    run->setObjectName(QStringLiteral("run"));
    run->setDefault(true);
    buttons->addButton(QDialogButtonBox::Close);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);

    auto* announcer = new Announcer(*dialog);
    // Tied to the dialog's lifetime, since the handlers keep this pointer for as long as the
    // dialog exists.
    announcer->setParent(dialog);
    // Asked: the dry run was shown for the form as it is, so Write writes it.
    auto asked = std::make_shared<bool>(false);
    const auto say = [heading, announcer](const QString& text) {
        heading->setText(text);
        announcer->Announce(text.toStdString());
        announcer->Flush();
    };
    // Flag and label change together, so the button never reads Write when the next press would be
    // a dry run.
    const auto edited = [run, asked] {
        *asked = false;
        run->setText(QStringLiteral("&Export…"));
    };
    // textEdited reports only what the user types, not setText, which is why choosing a file calls
    // the same handler itself.
    for (QLineEdit* path : {table.path, fusion.path})
        QObject::connect(path, &QLineEdit::textEdited, dialog, edited);
    for (QCheckBox* box : {table.on, fusion.on, force})
        QObject::connect(box, &QCheckBox::toggled, dialog, edited);
    QObject::connect(units, &QComboBox::currentIndexChanged, dialog, edited);
    const auto choose = [dialog, edited](QLineEdit* path, const QString& filter) {
        const QString file = QFileDialog::getSaveFileName(
            dialog, QStringLiteral("Export to"), path->text(), filter, nullptr,
            QFileDialog::DontConfirmOverwrite); // a table there is merged into, not replaced
        // An empty name means the file dialog was cancelled: the path and a dry run already shown
        // both stay valid.
        if (file.isEmpty()) return;
        path->setText(file);
        edited();
    };
    QObject::connect(table.choose, &QPushButton::clicked, dialog, [choose, table] {
        choose(table.path, QStringLiteral("LinuxCNC tool tables (*.tbl);;All files (*)"));
    });
    QObject::connect(fusion.choose, &QPushButton::clicked, dialog, [choose, fusion] {
        choose(fusion.path,
               QStringLiteral("Fusion 360 tool libraries (*.tools *.json);;All files (*)"));
    });
    // Captures by value, which copies the folder's string too, so the handler does not depend on
    // the caller's argument outliving this function.
    QObject::connect(run, &QPushButton::clicked, dialog, [=] {
        // First press: the flag is false, so this is a dry run; if it succeeds the flag turns true
        // and the label becomes Write. Second press: a real run, after which the flag is false
        // again. A failed dry run leaves it false, so Write is not offered.
        const bool dryRun = !*asked;
        const ExportOptions options = OptionsOf(folder, table, fusion, *units, *force, dryRun);
        if (const QString problem = FormProblem(options, table, fusion); !problem.isEmpty()) {
            // An earlier report would otherwise stand under a heading that refuses the form.
            report->clear();
            say(problem);
            return;
        }
        // Runs in the dialog's own thread, so the window does not respond until the export
        // returns.
        const ExportResult result = RunExport(options);
        report->setPlainText(ReportText(result, options));
        say(Heading(result, dryRun));
        *asked = dryRun && result.error.empty();
        run->setText(*asked ? QStringLiteral("&Write") : QStringLiteral("&Export…"));
    });
    TabInReadingOrder(*dialog);
    table.on->setFocus();
    return dialog;
}

int ExportLibraryFromDesktop(const std::string& folder) {
    // Takes over the parentless dialog and with it the widgets, the announcer and the handlers,
    // all freed on return.
    std::unique_ptr<QDialog> dialog(ExportDialog(folder));
    dialog->adjustSize();
    dialog->exec();
    // The same however the dialog was closed and whatever an export did; failures are told in the
    // dialog alone.
    return 0;
}
