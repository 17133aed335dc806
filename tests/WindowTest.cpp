// The main window through real widgets and real key and mouse events.
#include "WindowHarness.h"

#include "app/start/WindowIcon.h"
#include "app/window/EntryPoint.h"
#include "errors/Exceptions.h"
#include "locale/UserLocale.h"
#include "tools/ToolFolder.h"

#include "ExampleToolFile.h"
#include "WindowFields.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace {

using namespace window_fields;

// A window that cannot be built.
class BrokenForm : public TForm {
  public:
    explicit BrokenForm(TApplication& owner) : TForm(owner, "Broken") {
        throw std::runtime_error("no");
    }
};

} // namespace

class WindowTest : public QObject {
    Q_OBJECT

  private slots:
    void startUpWithoutTools_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<Texts>("fields");
        QTest::newRow("comma user") << ',' << Texts{"6366,20", "200", "254,65", "4", "10", "0,01"};
        QTest::newRow("point user") << '.' << Texts{"6366.20", "200", "254.65", "4", "10", "0.01"};
    }
    void startUpWithoutTools() {
        QFETCH(char, separator);
        QFETCH(Texts, fields);
        WorkingFolder folder;
        WindowHarness w(separator);
        QCOMPARE(FieldTexts(w.form), fields);
        QVERIFY(w.messages.empty());
        QCOMPARE(w.form->Widget().windowTitle(), QString("Feedwright"));
        QCOMPARE(w.form->toolList->ItemCount(), 0);
        QCOMPARE(w.form->toolList->Widget().currentText(), QString());
        QCOMPARE(w.form->materialList->Widget().currentText(), QString("Select Tool"));
        QCOMPARE(w.form->sizeList->Widget().currentText(), QString("Select Tool"));
        QCOMPARE(w.form->toolTeethLabel->Widget().text(), QString("L_Teeth"));
        QCOMPARE(w.form->maxRpm, 10000);
        QCOMPARE(w.form->minRpm, 0);
        QVERIFY(w.form->fixedCuttingSpeedOption->Checked());
        QVERIFY(w.form->spindleSpeedField->Enabled() && w.form->cuttingSpeedField->Enabled());
        QVERIFY(w.form->discoverToolsButton->Widget().isHidden() &&
                w.form->cutTypeFrame->Widget().isHidden() &&
                w.form->limitValuesBox->Widget().isHidden());
        // An empty library says where it looked and what makes a tool, to a screen reader
        // and to the pointer; the lists' texts show from their first character.
        const QString why = "No tools: no tool file in " + QDir::currentPath() +
                            ". A tool file is a *.ini file with a Name in section [DATA].";
        QCOMPARE(w.form->toolList->Widget().accessibleDescription(), why);
        QCOMPARE(w.form->toolList->Widget().toolTip(), why);
        for (const TComboBox* list : {w.form->materialList, w.form->sizeList})
            QCOMPARE(list->Widget().lineEdit()->cursorPosition(), 0);
    }

    void layoutNamesAndAccessibleNames() {
        WorkingFolder folder;
        WindowHarness w(',');
        const char* names[] = {"Label1",  "E_nRPM",  "E_VC",         "Label2",       "Label3",
                               "E_VF",    "Label5",  "E_Z",          "E_Dia",        "Label6",
                               "E_FZ",    "Label4",  "RadioButton4", "RadioButton5", "CheckBox1",
                               "Button1", "GB_Tool", "L_Material",   "CB_Material",  "CB_Tool_Name",
                               "L_Tool",  "L_Size",  "CB_Size",      "GroupBox1",    "CB_CutType",
                               "L_Teeth", "L_AP",    "L_AE",         "CheckBox2"};
        // Every control, in the frames too, uses the window's font.
        const int fontSize = QFontInfo(w.form->Widget().font()).pixelSize();
        QCOMPARE(fontSize, 11);
        for (const char* name : names) {
            const QWidget* control = w.form->Widget().findChild<QWidget*>(name);
            QVERIFY2(control, name);
            QVERIFY2(QFontInfo(control->font()).pixelSize() == fontSize, name);
        }
        // Names read aloud in words with their units; the captions on screen stay. A list
        // is named by its current item, so what it chooses is its caption's spoken name.
        const std::pair<QWidget*, const char*> spoken[] = {
            {&w.form->spindleSpeedField->Widget(), "Spindle speed n, per minute"},
            {&w.form->cuttingSpeedField->Widget(), "Cutting speed vc, metres per minute"},
            {&w.form->tableFeedField->Widget(), "Table feed vf, millimetres per minute"},
            {&w.form->diameterField->Widget(), "Diameter D, millimetres"},
            {&w.form->teethField->Widget(), "Number of teeth z"},
            {&w.form->feedPerToothField->Widget(), "Feed per tooth fz, millimetres"},
            {&w.form->toolCaption->Widget(), "Tool"},
            {&w.form->materialCaption->Widget(), "Work material"},
            {&w.form->sizeCaption->Widget(), "Size, diameter in millimetres"},
            {&w.form->fixedCuttingSpeedOption->Widget(),
             "Hold the cutting speed: a new diameter moves the spindle speed"},
            {&w.form->fixedSpindleSpeedOption->Widget(),
             "Hold the spindle speed: a new diameter moves the cutting speed"}};
        for (const auto& [control, name] : spoken)
            QCOMPARE(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name),
                     QString(name));
        QCOMPARE(w.form->sizeCaption->Widget().text(), QString("Size"));
        QCOMPARE(w.form->spindleSpeedCaption->Widget().text(), QString("RPM"));
        QCOMPARE(w.form->cuttingSpeedCaption->Widget().text(), QString("VC Cutting speed (M/min)"));
        QCOMPARE(w.form->toolList->Widget().parentWidget(), &w.form->toolFrame->Widget());
        QCOMPARE(w.form->cuttingSpeedField->Widget().geometry(), QRect(8, 72, 57, 21));
        QCOMPARE(w.form->cuttingSpeedField->Widget().maxLength(), std::numeric_limits<int>::max());
    }

    // The tool frame is drawn as the layout intends: its caption on the top edge, the
    // frame line through the caption and hidden behind it, and the first row of children
    // below both. Read off the frame's pixels, as a user sees it.
    void toolFrameCaptionSitsOnItsTopEdge() {
        WorkingFolder folder;
        WindowHarness w(',');
        QGroupBox* frame = &w.form->toolFrame->Widget();
        const QImage image = frame->grab().toImage();
        const QRgb background = image.pixel(frame->width() / 2, 1);
        // The line: the first row that differs from the background right of the lists.
        const int right = frame->width() - 4;
        int line = 0;
        while (line < 20 && image.pixel(right, line) == background)
            ++line;
        QCOMPARE(line, 6);
        // The caption: the rows with ink left of the line's right part.
        const int captionEnd = 6 + QFontMetrics(frame->font()).horizontalAdvance(frame->title());
        int top = -1, bottom = -1;
        for (int y = 0; y < 16; ++y)
            for (int x = 8; x < captionEnd; ++x)
                if (qGray(image.pixel(x, y)) < 96) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        QVERIFY2(top >= 0 && top < line && line < bottom,
                 qPrintable(QString("caption %1..%2, line at %3").arg(top).arg(bottom).arg(line)));
        QCOMPARE(image.pixel(7, line), background); // hidden behind the caption
        QVERIFY(bottom < w.form->toolCaption->Widget().y());
        QCOMPARE(w.form->toolCaption->Widget().pos(), QPoint(8, 16));
        QCOMPARE(w.form->toolList->Widget().geometry(), QRect(8, 32, 305, 21));
    }

    // The window's icon is the installed icon at each size the window offers, pixel for
    // pixel, as the display server is given it (straight alpha): nothing is lost between
    // the pixels compiled in, the pixmaps that share them and the icon handed on.
    void windowIconIsTheInstalledIcon_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64})
            QTest::newRow(qPrintable(QString("%1 px").arg(size))) << size;
    }
    void windowIconIsTheInstalledIcon() {
        QFETCH(int, size);
        GiveWindowIcon();
        const QIcon icon = QApplication::windowIcon();
        QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        const QImage installed(FEEDWRIGHT_ICON);
        QVERIFY(!installed.isNull());
        const QImage expected =
            installed.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32),
                 expected);
    }

    void startUpErrorIsReportedAndWindowOpens() {
        // A first tool of diameter 0: the first spindle speed divides by zero.
        WorkingFolder folder;
        folder.Write("tool.ini", "[DATA]\nName=T\n[Materials]\nSteel=100,1\n"
                                 "[Feed Table]\n0=0.05\n");
        WindowHarness w('.');
        QCOMPARE(w.messages, (std::vector<std::string>{"Floating point division by zero."}));
        QCOMPARE(w.captions, (std::vector<std::string>{"Feedwright"}));
        QCOMPARE(w.form->diameterField->Widget().text(), QString("0"));
        QVERIFY(w.form->Widget().isVisible());
    }

    // The whole start-up as main runs it: the loop shows the window and ends when the
    // window closes, and nothing was shown as an error; a window whose creation throws
    // ends the start-up through the error display, with no window left behind. Either
    // way the start-up returns, so main exits (with 0, as the start-up always does).
    void startUpEndsWithTheWindow() {
        WorkingFolder folder;
        {
            TApplication app(',');
            std::vector<std::string> shown;
            app.SetExceptionDisplay([&](auto&, const std::string& text) { shown.push_back(text); });
            MainWindow* form = nullptr;
            bool closedWhileShown = false;
            QTimer closer; // closes the window once the loop has shown it
            QObject::connect(&closer, &QTimer::timeout, [&] {
                if (form && form->Widget().isVisible()) closedWhileShown = form->Widget().close();
            });
            closer.start(10);
            RunApplication(app, form);
            QVERIFY(closedWhileShown);
            QVERIFY(!form->Widget().isVisible());
            QVERIFY(shown.empty());
        }
        {
            TApplication app(',');
            std::vector<std::string> shown;
            app.SetExceptionDisplay([&](auto&, const std::string& text) { shown.push_back(text); });
            BrokenForm* form = nullptr;
            RunApplication(app, form);
            QVERIFY(form == nullptr);
            QCOMPARE(shown, (std::vector<std::string>{""})); // a foreign exception: no text
        }
        mainWindow = nullptr;
    }

    void modeSwitches() {
        WorkingFolder folder;
        WindowHarness w(',');
        MainWindow* f = w.form;
        QTest::mouseClick(&f->fixedCuttingSpeedOption->Widget(),
                          Qt::LeftButton); // already checked: nothing
        QVERIFY(f->spindleSpeedField->Enabled() && f->cuttingSpeedField->Enabled());
        QTest::mouseClick(&f->fixedSpindleSpeedOption->Widget(), Qt::LeftButton);
        QVERIFY(f->spindleSpeedField->Enabled() && !f->cuttingSpeedField->Enabled());
        QVERIFY(!f->fixedCuttingSpeedOption->Checked());
        QTest::mouseClick(&f->fixedCuttingSpeedOption->Widget(), Qt::LeftButton);
        QVERIFY(!f->spindleSpeedField->Enabled() && f->cuttingSpeedField->Enabled());
        // A disabled field takes no keys: neither filter nor recalculation runs.
        const Texts before = FieldTexts(f);
        QTest::keyClicks(&f->spindleSpeedField->Widget(), "12");
        QCOMPARE(FieldTexts(f), before);
    }

    void stayOnTopKeepsEverything() {
        WorkingFolder folder;
        WindowHarness w(',');
        MainWindow* f = w.form;
        QTest::keyClicks(&f->cuttingSpeedField->Widget(), "5");
        const Texts before = FieldTexts(f);
        const QRect frame = f->Widget().geometry();
        QTest::mouseClick(&f->stayOnTopBox->Widget(), Qt::LeftButton);
        QCOMPARE(f->FormStyle(), fsStayOnTop);
        QVERIFY(f->Widget().windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(f->Widget().isVisible());
        QTest::mouseClick(&f->stayOnTopBox->Widget(), Qt::LeftButton);
        QCOMPARE(f->FormStyle(), fsNormal);
        QVERIFY(!(f->Widget().windowFlags() & Qt::WindowStaysOnTopHint));
        QCOMPARE(f->Widget().geometry(), frame);
        QCOMPARE(FieldTexts(f), before);
        QVERIFY(f->cuttingSpeedField->Enabled() && f->spindleSpeedField->Enabled());
    }

    // Every control the Tab key reaches, in the layout's order: a name, a role, and the
    // caption it is labelled by, as a screen reader finds them.
    void accessibilityWalk() {
        WorkingFolder folder;
        folder.Write("tool.ini", kExampleToolFile);
        WindowHarness w(',');
        MainWindow* f = w.form;
        QApplication::setActiveWindow(&f->Widget());
        f->fixedCuttingSpeedOption->Widget().setFocus();
        struct Stop {
            QWidget* control;
            QAccessible::Role role;
            QLabel* caption;
        };
        const Stop chain[] = {
            {&f->fixedCuttingSpeedOption->Widget(), QAccessible::RadioButton, nullptr},
            {&f->spindleSpeedField->Widget(), QAccessible::EditableText,
             &f->spindleSpeedCaption->Widget()},
            {&f->cuttingSpeedField->Widget(), QAccessible::EditableText,
             &f->cuttingSpeedCaption->Widget()},
            {&f->tableFeedField->Widget(), QAccessible::EditableText,
             &f->tableFeedCaption->Widget()},
            {&f->diameterField->Widget(), QAccessible::EditableText, &f->diameterCaption->Widget()},
            {&f->teethField->Widget(), QAccessible::EditableText, &f->teethCaption->Widget()},
            {&f->feedPerToothField->Widget(), QAccessible::EditableText,
             &f->feedPerToothCaption->Widget()},
            {&f->toolList->Widget(), QAccessible::ComboBox, &f->toolCaption->Widget()},
            {&f->materialList->Widget(), QAccessible::ComboBox, &f->materialCaption->Widget()},
            {&f->sizeList->Widget(), QAccessible::ComboBox, &f->sizeCaption->Widget()},
            {&f->fixedCuttingSpeedOption->Widget(), QAccessible::RadioButton, nullptr}};
        for (const Stop& stop : chain) {
            const QString name = stop.control->objectName();
            QCOMPARE(QApplication::focusWidget()->objectName(), name);
            QAccessibleInterface* control = QAccessible::queryAccessibleInterface(stop.control);
            QVERIFY2(!control->text(QAccessible::Name).isEmpty(), qPrintable(name));
            QCOMPARE(control->role(), stop.role);
            if (stop.caption) {
                QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(stop.caption);
                const auto labelledBy = control->relations(QAccessible::Label);
                // (Inside the tool frame, Qt adds the frame's title as a second label.)
                QVERIFY2(
                    std::any_of(labelledBy.begin(), labelledBy.end(),
                                [&](const auto& r) { return r.first->object() == stop.caption; }),
                    qPrintable(name));
                const auto labels = caption->relations(QAccessible::Labelled);
                QVERIFY2(labels.size() == 1 && labels[0].first->object() == stop.control,
                         qPrintable(name));
            }
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The teeth of the picked tool are read out within the tool frame.
        QAccessibleInterface* frame =
            QAccessible::queryAccessibleInterface(&f->toolFrame->Widget());
        QStringList texts;
        for (int i = 0; i < frame->childCount(); ++i)
            texts << frame->child(i)->text(QAccessible::Name);
        QVERIFY2(texts.contains("Teeth: 3"), qPrintable(texts.join('|')));
    }

    void labelsArePlainText() {
        WorkingFolder folder;
        WindowHarness w(',');
        for (const QLabel* label : w.form->Widget().findChildren<QLabel*>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    // What a screen reader hears after typing, without a focus move: the results in
    // words with their units (the spindle speed too, though its field is disabled), or
    // what could not be computed and why. Quick keystrokes are said once, the last.
    void announcements_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("fields"); // n, vc, vf, z, D, fz before typing
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("beeps");
        const QStringList start{"3000", "200", "100", "4", "", "0,01"};
        QTest::newRow("a new diameter")
            << "E_Dia" << start << "20"
            << "spindle speed 3183,10 per minute, cutting speed 200 metres "
               "per minute, table feed 100 millimetres per minute"
            << 0;
        QTest::newRow("a diameter of 0") << "E_Dia" << start << "0"
                                         << "no spindle speed: the diameter is 0" << 0;
        QTest::newRow("a cutting speed")
            << "E_VC" << QStringList{"3000", "", "100", "4", "10", "0,01"} << "250"
            << "spindle speed 7957,75 per minute, cutting speed 250 metres "
               "per minute, table feed 318,31 millimetres per minute"
            << 0;
        QTest::newRow("a table feed on a stopped spindle")
            << "E_VF" << QStringList{"0", "200", "", "4", "10", "0,01"} << "5"
            << "no feed per tooth: the spindle speed is 0" << 1;
        QTest::newRow("teeth on a field that is no number")
            << "E_Z" << QStringList{"3000", "200", "100", "", "10", "abc"} << "3"
            << "no table feed: the feed per tooth is not a number" << 1;
    }
    void announcements() {
        QFETCH(QString, field);
        QFETCH(QStringList, fields);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        QFETCH(int, beeps);
        WorkingFolder folder;
        WindowHarness w(',');
        MainWindow* f = w.form;
        TEdit* all[] = {f->spindleSpeedField, f->cuttingSpeedField, f->tableFeedField,
                        f->teethField,        f->diameterField,     f->feedPerToothField};
        for (int i = 0; i < 6; ++i)
            WindowHarness::Put(all[i], fields[i].toStdString());
        const QStringList& heard = w.ListenToAnnouncements();
        w.ClearRecords();
        QTest::keyClicks(f->Widget().findChild<QLineEdit*>(field), typed);
        QVERIFY(heard.isEmpty()); // nothing while the keys come quickly
        f->announcer->Flush();
        QCOMPARE(heard, QStringList{said});
        QCOMPARE(w.Beeps(), static_cast<unsigned long>(beeps));
        // Said as a notification that is shown: what screen readers speak.
        QWidget* object = f->Widget().findChild<QWidget*>("Announcement");
        QVERIFY(object && object->isHidden());
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(object);
        QCOMPARE(spoken->role(), QAccessible::Notification);
        QCOMPARE(spoken->text(QAccessible::Name), said);
    }

    // Each result is said once, when it changes: keys that change nothing (arrows,
    // Shift, a digit typed and taken back) are not heard again.
    void keysThatChangeNothingAreNotSaid() {
        WorkingFolder folder;
        WindowHarness w(',');
        MainWindow* f = w.form;
        const QStringList& heard = w.ListenToAnnouncements();
        QLineEdit& diameter = f->diameterField->Widget();
        WindowHarness::Put(f->diameterField, "2");
        QTest::keyClicks(&diameter, "0");
        f->announcer->Flush();
        QCOMPARE(heard.size(), 1);
        for (const Qt::Key key : {Qt::Key_Left, Qt::Key_Shift, Qt::Key_End, Qt::Key_Right})
            QTest::keyClick(&diameter, key);
        QTest::keyClicks(&diameter, "5");
        QTest::keyClick(&diameter, Qt::Key_Backspace);
        f->announcer->Flush();
        QCOMPARE(heard.size(), 1);
        // A failure is said once, however many keys find it again; the results that
        // follow it are news again, even when they are the ones heard before.
        WindowHarness::Put(f->teethField, "");
        QTest::keyClick(&f->feedPerToothField->Widget(), Qt::Key_Left);
        QTest::keyClick(&f->feedPerToothField->Widget(), Qt::Key_Right);
        f->announcer->Flush();
        QCOMPARE(heard.size(), 2);
        QCOMPARE(heard.last(), QString("no table feed: the number of teeth is empty"));
        QTest::keyClick(&f->feedPerToothField->Widget(), Qt::Key_Left);
        f->announcer->Flush();
        QCOMPARE(heard.size(), 2);
        QTest::keyClicks(&f->teethField->Widget(), "4");
        QTest::keyClick(&f->feedPerToothField->Widget(), Qt::Key_Left);
        f->announcer->Flush();
        QCOMPARE(heard.size(), 3);
        QVERIFY(heard.last().startsWith("spindle speed 3183,10 per minute"));
    }

    // Switching what the option holds is heard, with what a new diameter then moves.
    void modeSwitchIsSaid() {
        WorkingFolder folder;
        WindowHarness w(',');
        MainWindow* f = w.form;
        const QStringList& heard = w.ListenToAnnouncements();
        f->fixedCuttingSpeedOption->Widget().setFocus();
        QVERIFY(QTest::qWaitForWindowActive(&f->Widget()));
        QTest::keyClick(&f->fixedCuttingSpeedOption->Widget(), Qt::Key_Up);
        f->announcer->Flush();
        QVERIFY(f->fixedSpindleSpeedOption->Checked());
        QCOMPARE(heard,
                 QStringList{"holding the spindle speed: a new diameter moves the cutting speed"});
        QTest::keyClick(&f->fixedSpindleSpeedOption->Widget(), Qt::Key_Down);
        f->announcer->Flush();
        QCOMPARE(heard.last(),
                 QString("holding the cutting speed: a new diameter moves the spindle speed"));
    }

    // Ctrl+T toggles "Stay on top" from anywhere in the window, and says so.
    void stayOnTopFromTheKeyboard() {
        WorkingFolder folder;
        WindowHarness w(',');
        MainWindow* f = w.form;
        QVERIFY(QTest::qWaitForWindowActive(&f->Widget()));
        f->announcer->Flush();
        f->cuttingSpeedField->Widget().setFocus();
        QTest::keyClick(&f->cuttingSpeedField->Widget(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(f->stayOnTopBox->Checked());
        f->announcer->Flush();
        QCOMPARE(f->announcer->LastSaid(), QString("stay on top on"));
        QVERIFY(QTest::qWaitForWindowExposed(&f->Widget()));
        f->Widget().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f->Widget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!f->stayOnTopBox->Checked());
        f->announcer->Flush();
        QCOMPARE(f->announcer->LastSaid(), QString("stay on top off"));
        QCOMPARE(f->cuttingSpeedField->Widget().text(), QString("200")); // nothing typed
    }

    // Start-up says how many tools it found and where, or that it found none.
    void startUpIsSaid() {
        WorkingFolder folder;
        {
            WindowHarness w(',');
            w.form->announcer->Flush();
            QCOMPARE(w.form->announcer->LastSaid(),
                     QString::fromStdString(
                         "No tools: no tool file in " + WorkingDirectory() +
                         ". A tool file is a *.ini file with a Name in section [DATA]."));
        }
        folder.Write(
            "a.ini",
            "[DATA]\nName=A\ncutting_edges=2\n[Materials]\nSteel=100,1\n[Feed Table]\n10=0.05\n");
        WindowHarness w(',');
        w.form->announcer->Flush();
        QVERIFY2(w.form->announcer->LastSaid().startsWith(QString::fromStdString(
                     "1 tool in " + WorkingDirectory() +
                     ". A, Steel: 2 teeth, diameter 10, feed per tooth 0,05; "
                     "spindle speed 3183,10 per minute")),
                 qPrintable(w.form->announcer->LastSaid()));
    }

    // After quick typing the announcement comes on its own once the keys pause.
    void announcementAfterAPause() {
        WorkingFolder folder;
        WindowHarness w(',');
        MainWindow* f = w.form;
        WindowHarness::Put(f->diameterField, "");
        QTest::keyClicks(&f->diameterField->Widget(), "20");
        QTRY_VERIFY(f->announcer->LastSaid().startsWith("spindle speed 3183,10 per minute"));
    }

    void separatorChangeWhileRunning() {
        WorkingFolder folder;
        WindowHarness w(',');
        w.app.SetDecimalSeparator('.');
        PutAll(w.form, {"3000", "200", "1", "4", "10", "0,01"});
        QTest::keyRelease(&w.form->teethField->Widget(), Qt::Key_Shift);
        QCOMPARE(w.Beeps(), 1ul); // the old comma text no longer reads
        QTest::keyClicks(&w.form->cuttingSpeedField->Widget(), ",5");
        QCOMPARE(w.form->cuttingSpeedField->Widget().text(), QString("200.5"));
    }
};

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
