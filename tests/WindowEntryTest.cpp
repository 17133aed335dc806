// Typing into the main window through real widgets and key events: what each field
// takes, the formulas as typing ends, the diameter, the spindle speed limits, numbers
// written and read back.
#include "WindowHarness.h"

#include "WindowFields.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

using namespace window_fields;

// Drives the window's entry fields through real widgets and key events. Qt Test runs the private
// slots as tests, and a slot ending in _data supplies the rows for the slot it is named after.
// Each test declares the working folder before the harness, so the window is destroyed first.
// Texts list the fields in a fixed order: spindle speed, cutting speed, table feed, teeth,
// diameter, feed per tooth. Errors surface in two separate ways, as messages or as beeps, so many
// tests check both.
class WindowEntryTest : public QObject {
    Q_OBJECT

  private slots:
    // Rows give the decimal separator, the field, its starting text, the keys typed and the text
    // that must remain. Either mark may be typed, but it is entered as the separator the window
    // was built with.
    void decimalFilter_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        QTest::newRow("comma user types point") << ',' << "E_VC"
                                                << ""
                                                << "1.5"
                                                << "1,5";
        // The first point becomes the comma. The next point and comma are both dropped because a
        // comma is already there, and the 2 still goes in, giving 1,52.
        QTest::newRow("second separator dropped") << ',' << "E_VC"
                                                  << ""
                                                  << "1.5.,2"
                                                  << "1,52";
        QTest::newRow("point user types comma") << '.' << "E_Dia"
                                                << ""
                                                << "2,5"
                                                << "2.5";
        QTest::newRow("signs letters space dropped") << ',' << "E_FZ"
                                                     << ""
                                                     << "-+E e x 7"
                                                     << "7";
        // Only the window's own separator counts as a duplicate. The point already in 1.5 does not
        // stop a comma from being added, so the field ends with both marks.
        QTest::newRow("other mark accepts one") << ',' << "E_VF"
                                                << "1.5"
                                                << "."
                                                << "1.5,";
        // The teeth field takes no separator at all, so the digits on both sides close up: 1.2,3
        // becomes 123.
        QTest::newRow("teeth whole numbers only") << ',' << "E_Z"
                                                  << ""
                                                  << "1.2,3"
                                                  << "123";
        QTest::newRow("teeth drops letters") << ',' << "E_Z"
                                             << ""
                                             << "a-3 "
                                             << "3";
        QTest::newRow("spindle speed digits") << ',' << "E_nRPM"
                                              << ""
                                              << "12,5"
                                              << "12,5";
        // The character between 4 and 5 is a superscript three. It must not pass as a digit, so
        // the filter has to test for plain 0 to 9 and not for any numeric character.
        QTest::newRow("non ascii dropped") << ',' << "E_VC"
                                           << "" << QString::fromUtf8("4\u00B35") << "45";
    }
    // Sets the starting text, then sends the characters one key at a time, so the filter judges
    // each against what the field holds by then.
    void decimalFilter() {
        QFETCH(char, separator);
        QFETCH(QString, field);
        QFETCH(QString, start);
        QFETCH(QString, typed);
        QFETCH(QString, result);
        WorkingFolder folder;
        WindowHarness w(separator);
        TEdit* edit = FieldNamed(w.form, field);
        WindowHarness::Put(edit, start.toStdString());
        QTest::keyClicks(&edit->Widget(), typed);
        QCOMPARE(edit->Widget().text(), result);
    }

    // The duplicate check looks at the whole text, selected part included. The point would replace
    // the selection, yet it is dropped because 1,5 already has a comma, and the selected number
    // survives.
    void separatorOverSelectionIsDropped() {
        WorkingFolder folder;
        WindowHarness w(',');
        WindowHarness::Put(w.form->cuttingSpeedField, "1,5");
        w.form->cuttingSpeedField->Widget().selectAll();
        QTest::keyClick(&w.form->cuttingSpeedField->Widget(), Qt::Key_Period);
        QCOMPARE(w.form->cuttingSpeedField->Widget().text(), QString("1,5"));
    }

    // One row for each letter pressed together with Ctrl. The key codes are stored as int and
    // turned back into Qt::Key in the test.
    void shortcutsHaveNoEffect_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+V") << int(Qt::Key_V);
        QTest::newRow("Ctrl+X") << int(Qt::Key_X);
        QTest::newRow("Ctrl+Z") << int(Qt::Key_Z);
        QTest::newRow("Ctrl+C") << int(Qt::Key_C);
    }
    // The setup makes a shortcut that got through visible in the text: 999 on the clipboard for a
    // paste, everything selected for a cut, and 25 typed by key so that there is something to
    // undo. The teeth field is tried as well because its filter accepts different characters.
    void shortcutsHaveNoEffect() {
        QFETCH(int, key);
        WorkingFolder folder;
        WindowHarness w(',');
        QApplication::clipboard()->setText("999");
        TEdit* edit = w.form->cuttingSpeedField;
        WindowHarness::Put(edit, "");
        QTest::keyClicks(&edit->Widget(), "25");
        edit->Widget().selectAll();
        QTest::keyClick(&edit->Widget(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(edit->Widget().text(), QString("25"));
        QTest::keyClick(&w.form->teethField->Widget(), Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(w.form->teethField->Widget().text(), QString("4"));
    }

    // The key filter must let editing keys through while dropping other non-digits. From 123,
    // Backspace at the end leaves 12, then Home and Delete leave 2.
    void editingKeysWork() {
        WorkingFolder folder;
        WindowHarness w(',');
        TEdit* edit = w.form->cuttingSpeedField;
        WindowHarness::Put(edit, "123");
        edit->Widget().setCursorPosition(3);
        QTest::keyClick(&edit->Widget(), Qt::Key_Backspace);
        QCOMPARE(edit->Widget().text(), QString("12"));
        QTest::keyClick(&edit->Widget(), Qt::Key_Home);
        QTest::keyClick(&edit->Widget(), Qt::Key_Delete);
        QCOMPARE(edit->Widget().text(), QString("2"));
        QTest::keyClick(&edit->Widget(), Qt::Key_Return); // nothing inserted
        QCOMPARE(edit->Widget().text(), QString("2"));
        WindowHarness::Put(edit, "12");
        QTest::keyClick(&edit->Widget(), Qt::Key_Backspace, Qt::ControlModifier); // DEL: discarded
        QCOMPARE(edit->Widget().text(), QString("12"));
        // Ctrl+Enter makes a line feed, not Enter: no table feed, so no error for the
        // empty teeth field either.
        WindowHarness::Put(w.form->teethField, "");
        QTest::keyClick(&w.form->teethField->Widget(), Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(w.messages.empty());
    }

    // Enter in the teeth field works out the table feed as spindle speed times teeth times feed
    // per tooth: 3000 * 4 * 0,01 = 120,00. The teeth text itself stays as typed.
    void enterInTeethComputesTableFeed() {
        WorkingFolder folder;
        WindowHarness w(',');
        PutAll(w.form, {"3000", "200", "1", "4", "10", "0,01"});
        QTest::keyClick(&w.form->teethField->Widget(), Qt::Key_Return);
        QCOMPARE(w.form->tableFeedField->Widget().text(), QString("120,00"));
        QCOMPARE(w.form->teethField->Widget().text(), QString("4"));
        QVERIFY(w.messages.empty());
    }

    // Enter on an empty teeth field gives a message, not a beep, and leaves the old table feed of
    // 1 in place. The single expected message also shows that the release following the press adds
    // no second one.
    void enterInEmptyTeethReportsError() {
        WorkingFolder folder;
        WindowHarness w(',');
        PutAll(w.form, {"3000", "200", "1", "", "10", "0,01"});
        QTest::keyClick(&w.form->teethField->Widget(), Qt::Key_Return);
        QCOMPARE(w.messages, (std::vector<std::string>{"'' is not a valid floating point value."}));
        QCOMPARE(w.form->tableFeedField->Widget().text(), QString("1"));
        QCOMPARE(w.Beeps(), 0ul); // the key release finds the field empty
    }

    // Rows for the recalculation run on key release. A spindle speed gives cutting speed and table
    // feed, a cutting speed gives spindle speed and table feed, a table feed gives feed per tooth,
    // and teeth or feed per tooth give table feed. The field that sent the key keeps its text.
    void keyRelease_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<Texts>("before");
        QTest::addColumn<Texts>("after");
        QTest::addColumn<int>("beeps");
        const Texts start{"3000", "200", "1", "4", "10", "0,01"};
        // Cutting speed is pi * diameter * spindle speed / 1000, here pi * 10 * 3000 / 1000 =
        // 94,25. Table feed is 3000 * 4 * 0,01 = 120,00.
        QTest::newRow("spindle speed")
            << "E_nRPM" << start << Texts{"3000", "94,25", "120,00", "4", "10", "0,01"} << 0;
        // The inverse formula: 200 * 1000 / (pi * 10) = 6366,20. The table feed then follows from
        // the new spindle speed, 6366,20 * 4 * 0,01 = 254,65.
        QTest::newRow("cutting speed")
            << "E_VC" << start << Texts{"6366,20", "200", "254,65", "4", "10", "0,01"} << 0;
        // Feed per tooth is 100 / (3000 * 4) = 0,0083, written with four decimals where the other
        // results have two.
        QTest::newRow("table feed") << "E_VF" << Texts{"3000", "200", "100", "4", "10", "0,01"}
                                    << Texts{"3000", "200", "100", "4", "10", "0,0083"} << 0;
        QTest::newRow("teeth") << "E_Z" << start
                               << Texts{"3000", "200", "120,00", "4", "10", "0,01"} << 0;
        QTest::newRow("feed per tooth")
            << "E_FZ" << start << Texts{"3000", "200", "120,00", "4", "10", "0,01"} << 0;
        QTest::newRow("diameter does nothing") << "E_Dia" << start << start << 0;
        // An empty sender ends the calculation before the other fields are read. Otherwise the
        // empty teeth, diameter and feed per tooth would cause a beep.
        QTest::newRow("empty sender, no beep") << "E_VC" << Texts{"3000", "", "1", "", "", ""}
                                               << Texts{"3000", "", "1", "", "", ""} << 0;
        // The two results are written one after the other. Cutting speed needs only the diameter
        // and is already stored as 94,25 when the empty feed per tooth stops the second step with
        // one beep, and it is not taken back.
        QTest::newRow("empty feed per tooth after cutting speed")
            << "E_nRPM" << Texts{"3000", "200", "1", "4", "10", ""}
            << Texts{"3000", "94,25", "1", "4", "10", ""} << 1;
        // A zero divisor ends in a beep, with no infinity written into a field. The table feed is
        // left alone too, since it depends on the spindle speed that could not be computed.
        QTest::newRow("zero diameter") << "E_VC" << Texts{"3000", "200", "1", "4", "0", "0,01"}
                                       << Texts{"3000", "200", "1", "4", "0", "0,01"} << 1;
        QTest::newRow("zero teeth") << "E_VF" << Texts{"3000", "200", "100", "0", "10", "0,01"}
                                    << Texts{"3000", "200", "100", "0", "10", "0,01"} << 1;
        QTest::newRow("lone separator diameter")
            << "E_VC" << Texts{"3000", "200", "1", "4", ",", "0,01"}
            << Texts{"3000", "200", "1", "4", ",", "0,01"} << 1;
        // The typed value still fits an extended-precision long double, whose largest value is
        // about 1,19e4932. Multiplying by 1000 and dividing by pi * 0,1 takes the result out of
        // range, so it beeps and nothing is written.
        QTest::newRow("overflowing value")
            << "E_VC" << Texts{"3000", "1e4932", "1", "4", "0,1", "0,01"}
            << Texts{"3000", "1e4932", "1", "4", "0,1", "0,01"} << 1;
        // Large results switch to scientific notation with eight significant digits: 1e4000 * 1000
        // / (pi * 10) = 3,1830989E4001, and times 0,04 that is 1,2732396E4000. This range needs
        // extended precision, as a double ends near 1,8e308.
        QTest::newRow("huge value is scientific")
            << "E_VC" << Texts{"3000", "1e4000", "1", "4", "10", "0,01"}
            << Texts{"3,1830989E4001", "1e4000", "1,2732396E4000", "4", "10", "0,01"} << 0;
        QTest::newRow("minus alone") << "E_VC" << Texts{"3000", "-", "1", "4", "10", "0,01"}
                                     << Texts{"3000", "-", "1", "4", "10", "0,01"} << 1;
    }
    void keyRelease() {
        QFETCH(QString, field);
        QFETCH(Texts, before);
        QFETCH(Texts, after);
        QFETCH(int, beeps);
        WorkingFolder folder;
        WindowHarness w(',');
        PutAll(w.form, before);
        // Releasing Shift starts the recalculation without entering a character, so the fields
        // hold exactly the row's texts when it runs.
        QTest::keyRelease(&FieldNamed(w.form, field)->Widget(), Qt::Key_Shift);
        QCOMPARE(FieldTexts(w.form), after);
        QCOMPARE(w.Beeps(), static_cast<unsigned long>(beeps));
        QVERIFY(w.messages.empty());
    }

    // A megabyte of digits is far out of range as a number. It must be turned down with a single
    // beep, leaving spindle speed and table feed at the texts saved before the insertion.
    void pastedMegabyteBeeps() {
        WorkingFolder folder;
        WindowHarness w(',');
        const Texts before = FieldTexts(w.form);
        w.form->cuttingSpeedField->Widget().selectAll();
        w.form->cuttingSpeedField->Widget().insert(
            QString(1 << 20, '7')); // as a paste from the context menu would
        QTest::keyRelease(&w.form->cuttingSpeedField->Widget(), Qt::Key_Control);
        QCOMPARE(w.Beeps(), 1ul);
        QCOMPARE(w.form->spindleSpeedField->Widget().text(), before[0]);
        QCOMPARE(w.form->tableFeedField->Widget().text(), before[2]);
    }

    // Rows for the diameter's change handler. It recalculates whichever of spindle speed and
    // cutting speed is not held fixed, and leaves the table feed at 1.
    void diameterChange_data() {
        QTest::addColumn<bool>("fixedCuttingSpeed");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Texts>("after");
        QTest::newRow("fixed cutting speed")
            << true << "10" << Texts{"6366,20", "200", "1", "4", "10", "0,01"};
        QTest::newRow("fixed spindle speed")
            << false << "10" << Texts{"3000", "94,25", "1", "4", "10", "0,01"};
        // The texts on the way, 0 and 0 with a comma, are zero as well, so no keystroke leads to a
        // division. Unlike a zero diameter on key release of the cutting speed, this is silent.
        QTest::newRow("zero changes nothing")
            << true << "0,0" << Texts{"3000", "200", "1", "4", "0,0", "0,01"};
        QTest::newRow("separator alone changes nothing")
            << true << "," << Texts{"3000", "200", "1", "4", ",", "0,01"};
    }
    // A new window starts with the cutting speed fixed, so only the other case needs a click.
    // Typing 10 first calculates with diameter 1 and then with 10; the comparison sees the last
    // result.
    void diameterChange() {
        QFETCH(bool, fixedCuttingSpeed);
        QFETCH(QString, typed);
        QFETCH(Texts, after);
        WorkingFolder folder;
        WindowHarness w(',');
        PutAll(w.form, {"3000", "200", "1", "4", "", "0,01"});
        if (!fixedCuttingSpeed)
            QTest::mouseClick(&w.form->fixedSpindleSpeedOption->Widget(), Qt::LeftButton);
        QTest::keyClicks(&w.form->diameterField->Widget(), typed);
        QCOMPARE(FieldTexts(w.form), after);
        QVERIFY(w.messages.empty());
        QCOMPARE(w.Beeps(), 0ul);
    }

    // The result follows the text after every change: 200 * 1000 / (pi * 1) = 63661,98, then
    // 5305,16 for 12. The first Backspace returns to diameter 1 and its result, and the second
    // empties the field, which leaves that result standing.
    void diameterFollowsEachKeystroke() {
        WorkingFolder folder;
        WindowHarness w(',');
        PutAll(w.form, {"3000", "200", "1", "4", "", "0,01"});
        QTest::keyClick(&w.form->diameterField->Widget(), Qt::Key_1);
        QCOMPARE(w.form->spindleSpeedField->Widget().text(), QString("63661,98"));
        QTest::keyClick(&w.form->diameterField->Widget(), Qt::Key_2);
        QCOMPARE(w.form->spindleSpeedField->Widget().text(), QString("5305,16"));
        QTest::keyClick(&w.form->diameterField->Widget(), Qt::Key_Backspace);
        QTest::keyClick(&w.form->diameterField->Widget(),
                        Qt::Key_Backspace); // emptied: nothing, no message
        QCOMPARE(w.form->spindleSpeedField->Widget().text(), QString("63661,98"));
        QVERIFY(w.messages.empty());
    }

    // With the cutting speed fixed, the diameter handler has to read it. An empty one is reported
    // as a message, the spindle speed keeps its old text, and the 5 just typed is not taken back.
    void diameterChangeWithEmptyCuttingSpeedReports() {
        WorkingFolder folder;
        WindowHarness w(',');
        PutAll(w.form, {"3000", "", "1", "4", "", "0,01"});
        QTest::keyClick(&w.form->diameterField->Widget(), Qt::Key_5);
        QCOMPARE(w.messages, (std::vector<std::string>{"'' is not a valid floating point value."}));
        QCOMPARE(w.form->spindleSpeedField->Widget().text(), QString("3000"));
        QCOMPARE(w.form->diameterField->Widget().text(), QString("5"));
    }

    // Rows for the limits. A spindle speed outside them is replaced by the limit, written as a
    // whole number, and cutting speed and table feed are recalculated from it.
    void spindleSpeedLimits_data() {
        QTest::addColumn<int>("maxRpm");
        QTest::addColumn<int>("minRpm");
        QTest::addColumn<bool>("limiting");
        QTest::addColumn<QString>("field");
        QTest::addColumn<Texts>("before");
        QTest::addColumn<Texts>("after");
        // The cutting speed of 200 would need 6366,20, which is over 3000. The limit wins, so even
        // the field that sent the key is rewritten: pi * 10 * 3000 / 1000 = 94,25.
        QTest::newRow("cutting speed above the limit")
            << 3000 << 0 << true << "E_VC" << Texts{"1", "200", "1", "4", "10", "0,01"}
            << Texts{"3000", "94,25", "120,00", "4", "10", "0,01"};
        QTest::newRow("limiting off leaves it")
            << 3000 << 0 << false << "E_VC" << Texts{"1", "200", "1", "4", "10", "0,01"}
            << Texts{"6366,20", "200", "254,65", "4", "10", "0,01"};
        // The comparison is by value and a speed equal to the limit is accepted. The text
        // therefore keeps its two decimals and is not rewritten as 3000.
        QTest::newRow("equal to the limit stays")
            << 3000 << 0 << true << "E_nRPM" << Texts{"3000,00", "1", "1", "4", "10", "0,01"}
            << Texts{"3000,00", "94,25", "120,00", "4", "10", "0,01"};
        QTest::newRow("below the lower limit")
            << 3000 << 100 << true << "E_nRPM" << Texts{"50", "1", "1", "4", "10", "0,01"}
            << Texts{"100", "3,14", "4,00", "4", "10", "0,01"};
        // With the limits crossed, 3000 is below the lower limit and 5000 above the upper one, so
        // correcting for both in turn could go on without end. The upper limit has the last word.
        QTest::newRow("lower limit above upper ends")
            << 3000 << 5000 << true << "E_nRPM" << Texts{"6000", "1", "1", "4", "10", "0,01"}
            << Texts{"3000", "94,25", "120,00", "4", "10", "0,01"};
    }
    void spindleSpeedLimits() {
        QFETCH(int, maxRpm);
        QFETCH(int, minRpm);
        QFETCH(bool, limiting);
        QFETCH(QString, field);
        QFETCH(Texts, before);
        QFETCH(Texts, after);
        WorkingFolder folder;
        WindowHarness w(',');
        w.form->maxRpm = maxRpm;
        w.form->minRpm = minRpm;
        w.form->limitValuesBox->SetChecked(limiting);
        PutAll(w.form, before);
        TEdit* edit = FieldNamed(w.form, field);
        if (field == "E_nRPM") {
            // Typed: the change handler sees the text as the user leaves it.
            WindowHarness::Put(edit, before[0].chopped(1).toStdString());
            QTest::keyClicks(&edit->Widget(), before[0].right(1));
        } else {
            // For other fields the release is enough: it writes the spindle speed, and that write
            // is what brings the limit in.
            QTest::keyRelease(&edit->Widget(), Qt::Key_Shift);
        }
        QCOMPARE(FieldTexts(w.form), after);
        QVERIFY(w.messages.empty());
    }

    // In "Fixed Cutting Speed" the spindle-speed field is disabled; the limit's
    // recalculation still runs there.
    void limitRecalculatesThroughDisabledSpindleSpeed() {
        WorkingFolder folder;
        WindowHarness w(',');
        MainWindow* f = w.form;
        // Choosing the other option first makes the next click a real change of mode, which is
        // what disables the spindle-speed field. The check below confirms that state before the
        // limit is tried.
        QTest::mouseClick(&f->fixedSpindleSpeedOption->Widget(), Qt::LeftButton);
        QTest::mouseClick(&f->fixedCuttingSpeedOption->Widget(), Qt::LeftButton);
        QVERIFY(!f->spindleSpeedField->Enabled());
        f->maxRpm = 3000;
        f->limitValuesBox->SetChecked(true);
        PutAll(f, {"1", "", "1", "4", "10", "0,01"});
        // The keystrokes pass through 63,66 and 636,62, both under 3000, so the typed text is left
        // alone until the last digit gives 6366,20. Only then does the limit replace 200 with
        // 94,25.
        QTest::keyClicks(&f->cuttingSpeedField->Widget(), "200");
        QCOMPARE(FieldTexts(f), (Texts{"3000", "94,25", "120,00", "4", "10", "0,01"}));
    }

    // A number a handler writes shows from its first digit, whether or not the field
    // has the focus: the leading digits of 159154,94 must not scroll out of sight.
    void writtenNumberShowsFromItsStart_data() {
        QTest::addColumn<bool>("focused");
        QTest::newRow("field without focus") << false;
        QTest::newRow("field with focus") << true;
    }
    void writtenNumberShowsFromItsStart() {
        QFETCH(bool, focused);
        WorkingFolder folder;
        WindowHarness w(',');
        MainWindow* f = w.form;
        // A widget gets the real focus only in the active window, so without this the focused row
        // would test the same thing as the unfocused one.
        QApplication::setActiveWindow(&f->Widget());
        PutAll(f, {"3000", "250", "100", "4", "10", "0,01"});
        (focused ? f->spindleSpeedField : f->diameterField)->Widget().setFocus();
        f->diameterField->SetText("0,5"); // the diameter handler writes the spindle speed
        QCOMPARE(f->spindleSpeedField->Widget().text(), QString("159154,94"));
        QCOMPARE(f->spindleSpeedField->Widget().cursorPosition(), 0);
        f->spindleSpeedField->Widget()
            .grab(); // lays the text out as it is painted, scrolled as shown
        // A cursor position of 0 does not prove that the view has scrolled back, so the caret's
        // painted place is measured too. It may be at most 4 pixels from the left edge of the
        // contents.
        const int caret = CaretRect(&f->spindleSpeedField->Widget()).left();
        QVERIFY2(caret <= f->spindleSpeedField->Widget().contentsRect().left() + 4,
                 qPrintable(QString::number(caret)));
    }

    // While the user types, the caret stays after the typed character; the fields the
    // key release writes show from their start.
    void typingKeepsTheCaret() {
        WorkingFolder folder;
        WindowHarness w(',');
        MainWindow* f = w.form;
        QApplication::setActiveWindow(&f->Widget());
        PutAll(f, {"3000", "200", "100", "4", "0,5", "0,01"});
        f->cuttingSpeedField->Widget().setFocus();
        f->cuttingSpeedField->Widget().setCursorPosition(1);
        QTest::keyClick(&f->cuttingSpeedField->Widget(), Qt::Key_5);
        QCOMPARE(f->cuttingSpeedField->Widget().text(), QString("2500"));
        QCOMPARE(f->cuttingSpeedField->Widget().cursorPosition(), 2);
        // The exact value is 1591549,43. Eight significant digits are kept before the two decimals
        // are written, hence the ,40.
        QCOMPARE(f->spindleSpeedField->Widget().text(), QString("1591549,40"));
        QCOMPARE(f->spindleSpeedField->Widget().cursorPosition(), 0);
        QCOMPARE(f->tableFeedField->Widget().cursorPosition(), 0);
    }

    // The limit is compared with the full value, not its whole part: 3000,5 is over 3000 by half a
    // turn and becomes 3000, while the starting text with a bare comma is not over it.
    void fractionAboveLimitBecomesLimit() {
        WorkingFolder folder;
        WindowHarness w(',');
        w.form->maxRpm = 3000;
        w.form->limitValuesBox->SetChecked(true);
        WindowHarness::Put(w.form->spindleSpeedField, "3000,");
        QTest::keyClick(&w.form->spindleSpeedField->Widget(), Qt::Key_5);
        QCOMPARE(w.form->spindleSpeedField->Widget().text(), QString("3000"));
    }

    void emptyingSpindleSpeedIsQuiet_data() {
        QTest::addColumn<bool>("limiting");
        QTest::newRow("limiting on") << true;
        QTest::newRow("limiting off") << false;
    }
    // An emptied field is neither an unreadable number nor a speed under the lower limit. It must
    // stay empty, with no message or beep, so that the user can type a new value.
    void emptyingSpindleSpeedIsQuiet() {
        QFETCH(bool, limiting);
        WorkingFolder folder;
        WindowHarness w(',');
        w.form->limitValuesBox->SetChecked(limiting);
        WindowHarness::Put(w.form->spindleSpeedField, "5");
        QTest::keyClick(&w.form->spindleSpeedField->Widget(), Qt::Key_Backspace);
        QCOMPARE(w.form->spindleSpeedField->Widget().text(), QString());
        QVERIFY(w.messages.empty());
        QCOMPARE(w.Beeps(), 0ul);
    }

    // Even an extended-precision long double cannot hold 1e5000, so the change handler reports it
    // once and leaves the text for the user to correct. Typed by key, the letter e would have been
    // dropped.
    void unreadableSpindleSpeedIsReported() {
        WorkingFolder folder;
        WindowHarness w(',');
        w.form->spindleSpeedField->Widget().selectAll();
        w.form->spindleSpeedField->Widget().insert("1e5000"); // pasted: not filtered
        QCOMPARE(w.messages,
                 (std::vector<std::string>{"'1e5000' is not a valid floating point value."}));
        QCOMPARE(w.form->spindleSpeedField->Widget().text(), QString("1e5000"));
    }
};

// Supplies a main function that creates the application object the widgets need and runs the slots
// above. The moc include has to follow the class, because its generated code needs the full
// definition of a class declared in a source file.
QTEST_MAIN(WindowEntryTest)
#include "WindowEntryTest.moc"
