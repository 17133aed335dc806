// The desktop's doors into the importer and the chart, with real dialogs, clicks and keys:
// the import flow (confirm, cancel, a library with errors) writing real files into a
// fresh folder, and the chart printed to a PDF printer, read back with poppler.
#include "app/desktop/DesktopImport.h"
#include "app/desktop/ExportDialog.h"
#include "app/desktop/MachineForm.h"
#include "app/desktop/PrintChart.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

namespace {

// A fresh folder, removed with everything in it.
struct TempFolder {
    QTemporaryDir dir;
    std::string Path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }
};

const char* const kLibrary = R"({"data": [{"type": "flat end mill", "unit": "millimeters",
  "description": "Flat 6mm", "vendor": "Acme", "geometry": {"DC": 6, "NOF": 3},
  "start-values": {"presets": [{"name": "Alu", "material": {"query": "Aluminum"}, "n": 18000,
  "v_f": 3000}]}}]})";

// The open application dialog of that object name, once the event loop has shown it.
QWidget* OpenDialog(const char* name) {
    QWidget* found = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(name) && w->isVisible()) found = w;
        return found != nullptr;
    });
    return shown ? found : nullptr;
}

QString ReadFile(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QByteArray ReadBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `text` in UTF-16, little-endian, with its byte-order mark.
QByteArray Utf16(const char* text) {
    QByteArray bytes("\xFF\xFE");
    for (const char* c = text; *c; ++c)
        bytes.append(*c).append('\0');
    return bytes;
}

QString Heading(QWidget* dialog) {
    return dialog->findChild<QLabel*>(QStringLiteral("heading"))->text();
}

QString Text(QWidget* dialog) {
    return dialog->findChild<QPlainTextEdit*>(QStringLiteral("text"))->toPlainText();
}

void Click(QWidget* dialog, QDialogButtonBox::ButtonRole role) {
    for (QAbstractButton* b :
         dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->buttons())
        if (dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttons"))->buttonRole(b) ==
            role) {
            QTest::mouseClick(b, Qt::LeftButton);
            return;
        }
    QFAIL("no such button");
}

} // namespace

class DesktopTest : public QObject {
    Q_OBJECT

  private slots:
    // The confirmation chooses the tools by words and diameters as they are typed: the
    // trial is run again once the typing pauses, a range it cannot read is said beside
    // the fields, and Import writes only the tools chosen.
    void importChoosesAsTyped() {
        TempFolder folder;
        const std::string source = folder.Write("acme.json", R"({"data": [
          {"type": "flat end mill", "unit": "millimeters", "description": "Flat 6mm",
           "vendor": "Acme", "geometry": {"DC": 6, "NOF": 3}, "start-values": {"presets": [
           {"name": "Alu", "material": {"query": "Aluminum"}, "n": 18000, "v_f": 3000}]}},
          {"type": "ball end mill", "unit": "millimeters", "description": "Kugelfr\u00e4ser 12mm",
           "vendor": "Acme", "geometry": {"DC": 12, "NOF": 2}, "start-values": {"presets": [
           {"name": "Alu", "material": {"query": "Aluminum"}, "n": 9000, "v_f": 1800}]}}]})");
        const std::string library = folder.Path("Feedwright");
        DesktopImport flow({source}, library);
        std::optional<DesktopImport::Outcome> outcome;
        flow.Start([&](DesktopImport::Outcome o) { outcome = o; });
        QWidget* confirm = OpenDialog("ImportConfirmation");
        QVERIFY(confirm);
        QVERIFY(Heading(confirm).startsWith("Import 2 tools into 2 tool files"));
        auto* diameters = confirm->findChild<QLineEdit*>(QStringLiteral("chooseDiameters"));
        auto* check = confirm->findChild<QLabel*>(QStringLiteral("chooseCheck"));
        diameters->setFocus();
        QTest::keyClicks(diameters, "12-3");
        QTRY_VERIFY(check->isVisible());
        QCOMPARE(check->text(), "the diameters: the smaller diameter first");
        QVERIFY(Heading(confirm).startsWith("Import 2 tools"));
        diameters->clear();
        QTest::keyClicks(diameters, "10-14");
        QTRY_VERIFY2(Heading(confirm).startsWith("Import 1 tool into 1 tool file"),
                     qPrintable(Heading(confirm)));
        QVERIFY(!check->isVisible());
        auto* words = confirm->findChild<QLineEdit*>(QStringLiteral("chooseWords"));
        words->setFocus();
        QTest::keyClicks(words, "kugelfraser");
        QTRY_VERIFY(Text(confirm).contains("choose 1 of the 2 milling cutters"));
        Click(confirm, QDialogButtonBox::AcceptRole);
        QWidget* report = OpenDialog("ImportReport");
        QVERIFY(report);
        const std::vector<std::string> files = [&] {
            std::vector<std::string> names;
            for (const auto& entry : std::filesystem::directory_iterator(library))
                if (entry.path().extension() == ".ini") names.push_back(entry.path().filename());
            return names;
        }();
        QCOMPARE(files.size(), size_t{1});
        QVERIFY2(files[0].find("12") != std::string::npos, files[0].c_str());
        Click(report, QDialogButtonBox::RejectRole);
        QTRY_VERIFY(outcome.has_value());
    }

    // Confirmed: nothing is written before Import is pressed; the report shows the
    // importer's own listing and summary; the outcome opens the window.
    void importConfirmed() {
        TempFolder folder;
        const std::string source = folder.Write("acme.json", kLibrary);
        const std::string library = folder.Path("Feedwright");
        DesktopImport flow({source}, library);
        std::optional<DesktopImport::Outcome> outcome;
        flow.Start([&](DesktopImport::Outcome o) { outcome = o; });

        QWidget* confirm = OpenDialog("ImportConfirmation");
        QVERIFY(confirm);
        QCOMPARE(Heading(confirm), "Import 1 tool into 1 tool file in " +
                                       QString::fromStdString(library) +
                                       "? The trial run found 0 errors, 0 warnings.");
        QVERIFY(Text(confirm).contains("\"Flat 6mm\" -> acme-flat-3-flute-6-mm.ini"));
        QVERIFY(!std::filesystem::exists(library));
        Click(confirm, QDialogButtonBox::AcceptRole);

        QWidget* report = OpenDialog("ImportReport");
        QVERIFY(report);
        QVERIFY(Heading(report).startsWith("Imported 1 tool into 1 tool file"));
        QVERIFY(Text(report).contains("has no CNC_Para.ini"));
        QCOMPARE(report->accessibleDescription(), Heading(report));
        QVERIFY(std::filesystem::exists(library + "/acme-flat-3-flute-6-mm.ini"));
        QVERIFY(!outcome);
        QTest::keyClick(report, Qt::Key_Escape);
        QTRY_VERIFY(outcome);
        QCOMPARE(*outcome, DesktopImport::Outcome::Imported);
    }

    // The confirmation reads in order: what needs attention first, then the tool files as
    // a table (the tool as the window lists it, with its T number), what is imported, the
    // tools skipped under one heading; no line starts with the source's path.
    void reportReadsInOrder() {
        TempFolder folder;
        const std::string source = folder.Write("acme.json", R"({"data": [
          {"type": "holder", "description": "ER32"},
          {"type": "flat end mill", "unit": "millimeters", "description": "Flat 6mm",
           "vendor": "Acme", "post-process": {"number": 7}, "geometry": {"DC": 6, "NOF": 3},
           "start-values": {"presets": [{"material": {"query": "Alu"}, "n": 18000, "v_f": 3000}]}},
          {"type": "face mill", "unit": "millimeters", "description": "Huge", "vendor": "Big",
           "geometry": {"DC": 250, "NOF": 8},
           "start-values": {"presets": [{"material": {"query": "Steel"}, "v_c": 200, "f_z": 0.1}]}}]})");
        DesktopImport flow({source}, folder.Path("Feedwright"));
        flow.Start([](DesktopImport::Outcome) {});
        QWidget* confirm = OpenDialog("ImportConfirmation");
        QVERIFY(confirm);
        const QString text = Text(confirm);
        const qsizetype attention = text.indexOf("Errors and warnings:");
        const qsizetype imported = text.indexOf("To import (2 tools):");
        const qsizetype skipped = text.indexOf("Skipped (1 line):");
        QVERIFY2(attention >= 0 && attention < imported && imported < skipped, qPrintable(text));
        QVERIFY2(text.contains("warning: tool 3 \"Huge\" has a diameter of 250 mm"),
                 qPrintable(text));
        QVERIFY2(text.contains("T7 \"Flat 6mm\" -> "), qPrintable(text));
        QVERIFY2(!text.contains(QString::fromStdString(source)), qPrintable(text));
        auto* table = confirm->findChild<QTableWidget*>(QStringLiteral("tools"));
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 2);
        QStringList tools;
        for (int row = 0; row < table->rowCount(); ++row)
            tools << table->item(row, 0)->text();
        QVERIFY2(tools.filter(QRegularExpression(QStringLiteral("^T7 Acme .* mm$"))).size() == 1,
                 qPrintable(tools.join(" | ")));
        QTest::keyClick(confirm, Qt::Key_Escape);
    }

    // A tool whose numbers cannot be right (millimetres marked inch) is left out of what
    // will be written, with why; the check box takes it, and the trial is shown again.
    void implausibleToolsOnRequest() {
        TempFolder folder;
        const std::string source = folder.Write("acme.json", R"({"data": [
          {"type": "flat end mill", "unit": "millimeters", "description": "Flat 6mm",
           "geometry": {"DC": 6, "NOF": 3},
           "start-values": {"presets": [{"material": {"query": "Alu"}, "n": 18000, "v_f": 3000}]}},
          {"type": "flat end mill", "unit": "inches", "description": "Metric really",
           "geometry": {"DC": 12, "NOF": 3},
           "start-values": {"presets": [{"material": {"query": "Alu"}, "n": 10000, "v_f": 1500}]}}]})");
        const std::string library = folder.Path("Feedwright");
        DesktopImport flow({source}, library);
        flow.Start([](DesktopImport::Outcome) {});
        QWidget* confirm = OpenDialog("ImportConfirmation");
        QVERIFY(confirm);
        QVERIFY2(Heading(confirm).startsWith("Import 1 tool into 1 tool file"),
                 qPrintable(Heading(confirm)));
        QVERIFY2(Text(confirm).contains("\"Metric really\" has a diameter of 304.8 mm"),
                 qPrintable(Text(confirm)));
        auto* keep = confirm->findChild<QCheckBox*>(QStringLiteral("keepImplausible"));
        QVERIFY(keep);
        QCOMPARE(keep->text(),
                 "Import the 1 tool whose numbers cannot be right too (see the warnings)");
        keep->setFocus();
        QTest::keyClick(keep, Qt::Key_Space);
        QVERIFY2(Heading(confirm).startsWith("Import 2 tools into 2 tool files"),
                 qPrintable(Heading(confirm)));
        QVERIFY(Text(confirm).contains("kept, as --keep-implausible asks"));
        QCOMPARE(confirm->findChild<QTableWidget*>(QStringLiteral("tools"))->rowCount(), 2);
        Click(confirm, QDialogButtonBox::AcceptRole);
        QWidget* report = OpenDialog("ImportReport");
        QVERIFY(report);
        QVERIFY2(Heading(report).startsWith("Imported 2 tools"), qPrintable(Heading(report)));
        QTest::keyClick(report, Qt::Key_Escape);
    }

    // The machine, asked for once in the confirmation: entered limits are written with the
    // tools; a folder's own machine file is shown and kept; limits that describe no machine
    // keep the dialog open and write nothing.
    void machineAskedForOnce() {
        TempFolder folder;
        const std::string source = folder.Write("acme.json", kLibrary);
        std::vector<std::unique_ptr<DesktopImport>> flows; // each lives until its dialogs close
        const auto confirm = [&](const std::string& library) {
            flows.push_back(
                std::make_unique<DesktopImport>(std::vector<std::string>{source}, library));
            flows.back()->Start([](DesktopImport::Outcome) {});
            return OpenDialog("ImportConfirmation");
        };
        const auto field = [](QWidget* dialog, const char* name) {
            return dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        };

        QWidget* entered = confirm(folder.Path("entered"));
        QVERIFY(entered);
        QVERIFY(!field(entered, "maxRpm")->isReadOnly());
        QCOMPARE(field(entered, "maxRpm")->accessibleName(), "Highest spindle speed, 1/min");
        // Tab in reading order: the report, the fields choosing the tools, the machine's
        // fields, then the buttons.
        entered->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(entered));
        QCOMPARE(QApplication::focusWidget()->objectName(), "text");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field(entered, "chooseWords"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field(entered, "chooseDiameters"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field(entered, "maxRpm"));
        field(entered, "spindlePower")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(qobject_cast<QPushButton*>(QApplication::focusWidget()));
        field(entered, "maxRpm")->setFocus();
        QTest::keyClicks(field(entered, "maxRpm"), "24000");
        QTest::keyClicks(field(entered, "spindlePower"), "2.2");
        Click(entered, QDialogButtonBox::AcceptRole);
        QWidget* report = OpenDialog("ImportReport");
        QVERIFY(report);
        QCOMPARE(ReadFile(folder.Path("entered/CNC_Para.ini")),
                 "[PARAMETERS]\r\nMAX_RPM=24000\r\nSPINDLE_POWER=2.2\r\n");
        QTest::keyClick(report, Qt::Key_Escape);

        const std::string kept = folder.Path("kept");
        std::filesystem::create_directories(kept);
        folder.Write("kept/CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=18000\n");
        QWidget* shown = confirm(kept);
        QVERIFY(shown);
        QCOMPARE(field(shown, "maxRpm")->text(), "18000");
        QVERIFY(field(shown, "maxRpm")->isReadOnly());
        Click(shown, QDialogButtonBox::AcceptRole);
        report = OpenDialog("ImportReport");
        QVERIFY(report);
        QCOMPARE(ReadFile(kept + "/CNC_Para.ini"), "[PARAMETERS]\nMAX_RPM=18000\n");
        QTest::keyClick(report, Qt::Key_Escape);

        QWidget* wrong = confirm(folder.Path("wrong"));
        QVERIFY(wrong);
        QTest::keyClicks(field(wrong, "maxRpm"), "8000");
        QTest::keyClicks(field(wrong, "minRpm"), "9000");
        Click(wrong, QDialogButtonBox::AcceptRole);
        QVERIFY(wrong->isVisible());
        QVERIFY(wrong->findChild<QLabel*>(QStringLiteral("machineNote"))
                    ->text()
                    .startsWith("Not imported: the lowest spindle speed is above the highest"));
        // Said to a screen reader once, wherever the focus is.
        QVERIFY(wrong->findChild<QLabel*>(QStringLiteral("Announcement"))
                    ->text()
                    .startsWith("Not imported: the lowest spindle speed"));
        QVERIFY(!std::filesystem::exists(folder.Path("wrong")));
        QTest::keyClick(wrong, Qt::Key_Escape);
    }

    // The machine's limits set later, with the same form: prefilled from the folder's
    // machine file, asked once with the lines it writes, saved into it in its own
    // encoding and line ends with its other lines kept, through a link to a shared file;
    // a link that cannot be written is refused by name and the form stays open.
    void machineLimitsSetLater_data() {
        QTest::addColumn<QByteArray>("existing");
        QTest::addColumn<QString>("link"); // CNC_Para.ini a link to this, "" for none
        QTest::addColumn<QByteArray>("written");
        const QByteArray utf16 = Utf16("[PARAMETERS]\r\nMAX_RPM=15000\r\n");
        QTest::newRow("plain") << QByteArray(
                                      "[PARAMETERS]\nMAX_RPM=15000\nSPINDLE_EFFICIENCY=0.7\n")
                               << ""
                               << QByteArray("[PARAMETERS]\nSPINDLE_EFFICIENCY=0.7\n"
                                             "MAX_RPM=24000\nMAX_FEED=9000\nSPINDLE_POWER=2.2\n");
        QTest::newRow("byte-order mark")
            << QByteArray("\xEF\xBB\xBF[PARAMETERS]\r\nMAX_RPM=15000\r\n") << ""
            << QByteArray("\xEF\xBB\xBF[PARAMETERS]\r\nMAX_RPM=24000\r\nMAX_FEED=9000\r\n"
                          "SPINDLE_POWER=2.2\r\n");
        QTest::newRow("CR line ends")
            << QByteArray("[PARAMETERS]\rMAX_RPM=15000\r") << ""
            << QByteArray("[PARAMETERS]\rMAX_RPM=24000\rMAX_FEED=9000\rSPINDLE_POWER=2.2\r");
        QTest::newRow("UTF-16")
            << utf16 << ""
            << Utf16("[PARAMETERS]\r\nMAX_RPM=24000\r\nMAX_FEED=9000\r\nSPINDLE_POWER=2.2\r\n");
        QTest::newRow("link to a shared file")
            << QByteArray("[PARAMETERS]\nMAX_RPM=15000\n") << "shared/CNC_Para.ini"
            << QByteArray("[PARAMETERS]\nMAX_RPM=24000\nMAX_FEED=9000\nSPINDLE_POWER=2.2\n");
        QTest::newRow("link to a system file") << QByteArray() << "/proc/version" << QByteArray();
    }
    void machineLimitsSetLater() {
        QFETCH(QByteArray, existing);
        QFETCH(QString, link);
        QFETCH(QByteArray, written);
        TempFolder folder;
        const std::string library = folder.Path("lib");
        std::filesystem::create_directories(folder.Path("lib/shared"));
        const std::string file = library + "/CNC_Para.ini";
        const std::string target = link.isEmpty()         ? file
                                   : link.startsWith('/') ? link.toStdString()
                                                          : library + "/" + link.toStdString();
        if (link.isEmpty() || !link.startsWith('/'))
            std::ofstream(target, std::ios::binary) << existing.toStdString();
        if (!link.isEmpty()) std::filesystem::create_symlink(link.toStdString(), file);
        QString shown, asked, refusal;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = OpenDialog("MachineLimits");
            QVERIFY(dialog);
            auto* maxRpm = dialog->findChild<QLineEdit*>(QStringLiteral("maxRpm"));
            shown = maxRpm->text();
            QVERIFY(!maxRpm->isReadOnly());
            maxRpm->clear();
            QTest::keyClicks(maxRpm, "24000");
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("maxFeed")), "9000");
            // A decimal comma, as a German desktop types it: kept, and read as the
            // machine file reads it, never as "22".
            QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("spindlePower")), "2,2");
            QTimer::singleShot(0, [&] {
                QWidget* question = OpenDialog("SaveMachineLimits");
                QVERIFY(question);
                asked = question->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"))
                            ->text();
                QTest::keyClick(question, Qt::Key_Return);
            });
            Click(dialog, QDialogButtonBox::AcceptRole);
            if (dialog->isVisible()) { // refused: said in the form, the dialog stays
                refusal = dialog->findChild<QLabel*>(QStringLiteral("machineNote"))->text();
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
        });
        QCOMPARE(EditMachineLimits(library), 0);
        QCOMPARE(asked, "MAX_RPM=24000\nMAX_FEED=9000\nSPINDLE_POWER=2.2");
        QVERIFY(std::filesystem::is_symlink(file) == !link.isEmpty());
        if (written.isEmpty()) {
            QVERIFY2(refusal.startsWith("Not saved: " + QString::fromStdString(file) +
                                        " is a link to /proc/version, which cannot be written"),
                     qPrintable(refusal));
            return;
        }
        QCOMPARE(shown, "15000");
        QCOMPARE(ReadBytes(target), written);
    }

    // What a field refuses is said beside the fields as it is typed, with its text and
    // what it needs; a decimal comma in the power is no refusal.
    void formRefusesAsTyped_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said"); // "" for nothing
        const QString speed = "the highest spindle speed needs a whole number of revolutions "
                              "per minute above 0, not ";
        QTest::newRow("exponent") << "maxRpm"
                                  << "1e5" << speed + "\"1e5\"";
        QTest::newRow("hexadecimal") << "maxRpm"
                                     << "0x5DC0" << speed + "\"0x5DC0\"";
        QTest::newRow("thousands point") << "maxRpm"
                                         << "24.000" << speed + "\"24.000\"";
        QTest::newRow("decimal speed")
            << "minRpm"
            << "1.8"
            << "the lowest spindle speed needs a whole number of revolutions per minute, not "
               "\"1.8\"";
        QTest::newRow("power with an exponent")
            << "spindlePower"
            << "1E300"
            << "the spindle power needs a number of kW above 0 and at most 10000, not \"1E300\"";
        QTest::newRow("power with a decimal comma") << "spindlePower"
                                                    << "2,2"
                                                    << "";
    }
    void formRefusesAsTyped() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        TempFolder folder;
        std::unique_ptr<QGroupBox> form(MachineForm(folder.Path("lib"), false));
        form->show();
        auto* edit = form->findChild<QLineEdit*>(field);
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed); // kept as typed, never "22" for "2,2"
        auto* check = form->findChild<QLabel*>(QStringLiteral("machineCheck"));
        QCOMPARE(check->isVisible(), !said.isEmpty());
        QCOMPARE(check->text(), said);
    }

    // The export by keys: the focus on the tool table's box, Space ticks it and Tab reaches
    // its file; Enter shows what each file gets and writes nothing, Enter again writes both,
    // the table merged and kept as it was; a change to the form asks again, and a form that
    // names no file says so.
    void exportByKeys() {
        TempFolder folder;
        const std::string measured = "T1 P7 Z-35.120 D5.98 ;measured\n";
        const std::string table = folder.Write("tool.tbl", measured);
        const std::string library = folder.Path("lib.tools");
        std::unique_ptr<QDialog> dialog(ExportDialog(FEEDWRIGHT_EXAMPLES));
        dialog->show();
        auto* run = dialog->findChild<QPushButton*>(QStringLiteral("run"));
        auto* report = dialog->findChild<QPlainTextEdit*>(QStringLiteral("report"));
        QTRY_COMPARE(QApplication::focusWidget(),
                     dialog->findChild<QCheckBox*>(QStringLiteral("linuxcnc")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->accessibleName(), "LinuxCNC tool table file");
        QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(table));
        auto* fusionFile = dialog->findChild<QLineEdit*>(QStringLiteral("fusionFile"));
        QVERIFY(fusionFile->text().endsWith("examples.tools"));
        fusionFile->setFocus();
        fusionFile->selectAll();
        QTest::keyClicks(fusionFile, QString::fromStdString(library));
        QTest::keyClick(fusionFile, Qt::Key_Return);
        QVERIFY2(Heading(dialog.get()).startsWith("This is what will be written"),
                 qPrintable(Heading(dialog.get())));
        QVERIFY2(report->toPlainText().contains("tool.tbl:1: change T1 (em-carbide-3fl.ini size "
                                                "6): T1 P7 Z-35.120 D5.98 ;measured -> T1 P7 "
                                                "Z-35.120 D6.0 ;measured"),
                 qPrintable(report->toPlainText()));
        QCOMPARE(run->text(), "&Write");
        QCOMPARE(ReadFile(table).toStdString(), measured);
        QVERIFY(!std::filesystem::exists(library));

        QTest::keyClick(fusionFile, Qt::Key_Return);
        QVERIFY2(Heading(dialog.get()).startsWith("Written"), qPrintable(Heading(dialog.get())));
        QVERIFY(ReadFile(table).startsWith("T1 P7 Z-35.120 D6.0 ;measured\n"));
        QCOMPARE(ReadFile(table + ".bak").toStdString(), measured);
        QVERIFY(std::filesystem::exists(library));
        QVERIFY(report->toPlainText().contains("wrote " + QString::fromStdString(library)));
        QCOMPARE(run->text(), "&Export…");

        // In inches every diameter of the table moves: refused, until forced.
        dialog->findChild<QComboBox*>(QStringLiteral("units"))->setCurrentIndex(1);
        QTest::keyClick(fusionFile, Qt::Key_Return);
        QVERIFY2(Heading(dialog.get()).contains("by more than a tenth"),
                 qPrintable(Heading(dialog.get())));
        QCOMPARE(run->text(), "&Export…");
        dialog->findChild<QCheckBox*>(QStringLiteral("force"))->setChecked(true);
        QTest::keyClick(fusionFile, Qt::Key_Return);
        QCOMPARE(run->text(), "&Write");
        QVERIFY(report->toPlainText().contains("D0.23622"));
        dialog->findChild<QCheckBox*>(QStringLiteral("linuxcnc"))->setChecked(false);
        QCOMPARE(run->text(), "&Export…");
        dialog->findChild<QCheckBox*>(QStringLiteral("fusion"))->setChecked(false);
        QTest::keyClick(run, Qt::Key_Space);
        QCOMPARE(Heading(dialog.get()),
                 "Choose a LinuxCNC tool table, a Fusion 360 library or both.");
    }

    // The limits form by keys: the focus starts in its first field, Tab goes through the
    // fields in reading order and then to the buttons, Enter asks once before anything is
    // written and Escape there takes it back.
    void limitsFormByKeys() {
        TempFolder folder;
        const std::string library = folder.Path("lib");
        std::filesystem::create_directories(library);
        QStringList order;
        bool writtenAtTheQuestion = true, stayedOpen = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = OpenDialog("MachineLimits");
            QVERIFY(dialog);
            QTRY_VERIFY(QApplication::focusWidget());
            for (int i = 0; i < 5; ++i) {
                order << QApplication::focusWidget()->objectName() +
                             QApplication::focusWidget()->accessibleName();
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            auto* maxRpm = dialog->findChild<QLineEdit*>(QStringLiteral("maxRpm"));
            maxRpm->setFocus();
            QTest::keyClicks(maxRpm, "24000");
            QTimer::singleShot(0, [&] {
                QWidget* question = OpenDialog("SaveMachineLimits");
                QVERIFY(question);
                writtenAtTheQuestion = std::filesystem::exists(library + "/CNC_Para.ini");
                QTest::keyClick(question, Qt::Key_Escape);
            });
            QTest::keyClick(maxRpm, Qt::Key_Return);
            stayedOpen = dialog->isVisible() && !std::filesystem::exists(library + "/CNC_Para.ini");
            QTimer::singleShot(0, [&] {
                QWidget* question = OpenDialog("SaveMachineLimits");
                QVERIFY(question);
                QTest::keyClick(question, Qt::Key_Return);
            });
            QTest::keyClick(maxRpm, Qt::Key_Return);
        });
        QCOMPARE(EditMachineLimits(library), 0);
        QCOMPARE(order, (QStringList{"maxRpmHighest spindle speed, 1/min",
                                     "minRpmLowest spindle speed, 1/min",
                                     "maxFeedHighest table feed, mm/min",
                                     "spindlePowerSpindle power, kW", ""}));
        QVERIFY(!writtenAtTheQuestion);
        QVERIFY(stayedOpen);
        QCOMPARE(ReadFile(library + "/CNC_Para.ini"), "[PARAMETERS]\r\nMAX_RPM=24000\r\n");
    }

    // On a fresh account the limits make the menu's library from the sample, prefilled
    // with its limits: the window then opens on tools, never on an empty folder.
    void firstLimitsMakeTheLibrary() {
        TempFolder folder;
        const std::string library = folder.Path("Feedwright");
        QString heading, shown;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = OpenDialog("MachineLimits");
            QVERIFY(dialog);
            heading = Heading(dialog);
            auto* maxRpm = dialog->findChild<QLineEdit*>(QStringLiteral("maxRpm"));
            shown = maxRpm->text();
            maxRpm->clear();
            QTest::keyClicks(maxRpm, "18000");
            QTimer::singleShot(0, [&] {
                QWidget* question = OpenDialog("SaveMachineLimits");
                QVERIFY(question);
                QTest::keyClick(question, Qt::Key_Return);
            });
            QTest::keyClick(maxRpm, Qt::Key_Return);
        });
        QCOMPARE(EditMachineLimits(library, FEEDWRIGHT_EXAMPLES), 0);
        QVERIFY2(heading.contains("saving makes it from the sample library"), qPrintable(heading));
        QCOMPARE(shown, "24000");
        QVERIFY(std::filesystem::exists(library + "/em-carbide-2fl.ini"));
        QVERIFY(ReadFile(library + "/CNC_Para.ini").contains("MAX_RPM=18000"));
        QVERIFY(ReadFile(library + "/CNC_Para.ini").contains("MIN_RPM=60"));
    }

    // Cancelled, or a library with errors: nothing is written, not even the folder.
    void importCancelledOrFailed_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("said"); // in the report
        QTest::newRow("cancelled")
            << kLibrary << true << "" << int(DesktopImport::Outcome::Cancelled) << "";
        QTest::newRow("unreadable")
            << R"({"data": [)" << false << "Nothing was imported: a library cannot be read"
            << int(DesktopImport::Outcome::Failed) << "error: is not valid JSON";
        QTest::newRow("no milling cutter")
            << R"({"data": [{"type": "holder", "description": "ER32"}]})" << false
            << "Nothing was imported: the library holds no milling cutter"
            << int(DesktopImport::Outcome::Failed) << "note: tool 1 \"ER32\" is a holder";
    }
    void importCancelledOrFailed() {
        QFETCH(QString, source);
        QFETCH(bool, cancel);
        QFETCH(QString, heading);
        QFETCH(int, outcome);
        QFETCH(QString, said);
        TempFolder folder;
        const std::string library = folder.Path("Feedwright");
        DesktopImport flow({folder.Write("lib.json", source.toStdString())}, library);
        std::optional<DesktopImport::Outcome> got;
        flow.Start([&](DesktopImport::Outcome o) { got = o; });
        if (cancel) {
            QWidget* confirm = OpenDialog("ImportConfirmation");
            QVERIFY(confirm);
            QTest::keyClick(confirm, Qt::Key_Escape);
        } else {
            QWidget* report = OpenDialog("ImportReport");
            QVERIFY(report);
            QVERIFY2(Heading(report).startsWith(heading), qPrintable(Heading(report)));
            QVERIFY2(Text(report).contains(said), qPrintable(Text(report)));
            Click(report, QDialogButtonBox::RejectRole);
        }
        QTRY_VERIFY(got);
        QCOMPARE(int(*got), outcome);
        QVERIFY(!std::filesystem::exists(library));
    }

    // A chart past the pages a printer takes is refused before the preview draws a page
    // (it froze the desktop once), said in a message box; nothing else opens.
    void printRefusedBeforeDrawing() {
        TempFolder folder;
        for (int t = 1; t <= 3; ++t) {
            std::string tool =
                "[DATA]\nName=Huge " + std::to_string(t) + "\ncutting_edges=2\n[Materials]\n";
            for (int m = 1; m <= 300; ++m)
                tool += "M" + std::to_string(m) + "=90,1\n";
            tool += "[Feed Table]\n";
            for (int d = 1; d <= 300; ++d)
                tool += std::to_string(d) + "=0.03\n";
            folder.Write("h" + std::to_string(t) + ".ini", tool);
        }
        QString said;
        bool previewShown = false;
        QTimer::singleShot(0, [&] {
            QWidget* box = OpenDialog("PrintProblem");
            QVERIFY(box);
            said = static_cast<QMessageBox*>(box)->informativeText();
            for (QWidget* w : QApplication::topLevelWidgets())
                previewShown =
                    previewShown || (w->objectName() == "PrintPreview" && w->isVisible());
            QTest::keyClick(box, Qt::Key_Escape);
        });
        QCOMPARE(PrintChartWithPreview(folder.dir.path().toStdString(), '.'), 0);
        QVERIFY2(said.startsWith("the chart would take more than the 2000 pages"),
                 qPrintable(said));
        QVERIFY(!previewShown);
    }

    // The chart printed to a PDF printer: a page of speeds per tool of the sample library
    // in landscape (a narrow portrait page may take two for a tool of many sizes), then
    // the pages of its cut, as text,
    // on the paper and in the orientation the printer was given.
    void printedChart_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<QString>("paper");
        QTest::addColumn<bool>("pagePerTool");
        QTest::newRow("A4 landscape")
            << int(QPageLayout::Landscape) << "842 x 595 pts (A4)" << true;
        QTest::newRow("A4 portrait") << int(QPageLayout::Portrait) << "595 x 842 pts (A4)" << false;
    }
    void printedChart() {
        QFETCH(int, orientation);
        QFETCH(QString, paper);
        QFETCH(bool, pagePerTool);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils are not installed");
        TempFolder folder;
        const QString pdf = QString::fromStdString(folder.Path("chart.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        PrepareChartPrinter(printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageOrientation(static_cast<QPageLayout::Orientation>(orientation));
        QVERIFY(PrintChart(printer, FEEDWRIGHT_EXAMPLES, '.'));

        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(info.waitForFinished());
        const QString facts = QString::fromUtf8(info.readAllStandardOutput());
        int tools = 0; // the tool files: every .ini file but the machine file
        for (const auto& entry : std::filesystem::directory_iterator(FEEDWRIGHT_EXAMPLES))
            tools +=
                entry.path().extension() == ".ini" && entry.path().filename() != "CNC_Para.ini";
        const QRegularExpressionMatch pages =
            QRegularExpression(QStringLiteral("Pages: +(\\d+)")).match(facts);
        QVERIFY2(facts.contains(paper), qPrintable(facts));
        QProcess text;
        text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY(text.waitForFinished());
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(words.contains(QStringLiteral("Carbide end mill 2-flute")) &&
                     words.contains(QStringLiteral("MAX_RPM 24000")),
                 qPrintable(words.left(400)));
        // The speeds and feeds of a tool, then the pages of its cut.
        const QStringList pageTexts = words.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        const auto speedPages =
            std::count_if(pageTexts.begin(), pageTexts.end(), [](const QString& p) {
                return p.contains(QStringLiteral("Each cell: n 1/min"));
            });
        QVERIFY2(pagePerTool ? speedPages == tools : speedPages >= tools, qPrintable(facts));
        QVERIFY(pages.captured(1).toInt() > speedPages);
        QVERIFY(words.contains(QStringLiteral("Slot: ae 1.0xD, ap 0.5xD")));
    }
};

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
