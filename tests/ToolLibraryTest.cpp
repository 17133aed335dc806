// Tool discovery and the selection cascade, on real tool files in a fresh working
// folder, through the real start-up and handlers.
#include "ExampleToolFile.h"
#include "HostileFolder.h"
#include "WindowHarness.h"

#include "ChartOf.h"
#include "calc/CuttingFormulas.h"
#include "check/ToolCheck.h"
#include "errors/Exceptions.h"
#include "numeric/NumberText.h"
#include "sheet/Chart.h"
#include "tools/ToolPick.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

namespace {

// The worked example with a second cut type written with a blank.
const std::string kExample = std::string(kExampleToolFile) + "Side=2 ,8\n";

// Reads the items through the box's own interface, in list order; an empty list gives an empty
// result, which compares equal to no names.
QStringList Items(const TComboBox* box) {
    QStringList items;
    for (int i = 0; i < box->ItemCount(); ++i)
        items << QString::fromStdString(box->Item(i));
    return items;
}

// Picks item `index` of `box` the way a user does: open the list, choose, confirm.
void Pick(TComboBox* box, int index) {
    // The current index is set in the popup's view, and Return sent to that view confirms it. This
    // counts as a pick also when the item is already the current one, which the tests rely on when
    // they pick the only tool or the same size again.
    QComboBox& list = box->Widget();
    list.setFocus();
    list.showPopup();
    list.view()->setCurrentIndex(list.model()->index(index, 0));
    QTest::keyClick(list.view(), Qt::Key_Return);
}

} // namespace

// Runs the window on tool files and compares its lists, fields, error boxes and beeps with what
// the files should give. Each test writes its files before it creates the WindowHarness, because
// the window looks for tools while it starts; files written later would not be found by that
// start. A slot ending in "_data" fills the table for the slot of the same name, which then runs
// once for each row. Where a test looks at a later step by itself, ClearRecords first drops what
// was reported before it.
class ToolLibraryTest : public QObject {
    Q_OBJECT

  private slots:
    // The feed per tooth is the one input whose expected text differs between the two users, so it
    // has a column; 90 and 8 have no decimals and look the same for both.
    void workedExample_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("fz");
        QTest::newRow("comma user") << ',' << "0,05";
        QTest::newRow("point user") << '.' << "0.05";
    }
    void workedExample() {
        QFETCH(char, separator);
        QFETCH(QString, fz);
        WorkingFolder folder;
        folder.Write("example.ini", kExample);
        WindowHarness w(separator);
        MainWindow* f = w.form;
        QVERIFY(w.messages.empty());
        // Nothing has been picked yet: start-up itself chose the first tool, material and size,
        // and the values below come from that choice.
        QCOMPARE(Items(f->toolList), QStringList{"Example end mill"});
        QCOMPARE(f->toolList->Widget().currentText(), QString("Example end mill"));
        // toolFiles runs parallel to the items of the tool list: the index of an item is the index
        // of its file.
        QCOMPARE(f->toolFiles[0], folder.Path("example.ini"));
        QCOMPARE(Items(f->materialList), (QStringList{"Steel", "Aluminium"}));
        QCOMPARE(Items(f->sizeList), (QStringList{"8", "12"}));
        // "Side" is the line appended to the example text, so the example has to end inside its
        // cut type section.
        QCOMPARE(Items(f->cutTypeList), (QStringList{"Slot", "Side"}));
        QCOMPARE(f->toolTeethLabel->Widget().text(), QString("Teeth: 3"));
        QCOMPARE(f->toolList->Widget().accessibleDescription(),
                 QString("Teeth: 3")); // heard with the tool
        QCOMPARE(f->teethField->Widget().text(), QString("3"));
        QCOMPARE(f->cuttingSpeedField->Widget().text(), QString("90"));
        QCOMPARE(f->diameterField->Widget().text(), QString("8"));
        QCOMPARE(f->feedPerToothField->Widget().text(), fz);
        // n = 90000 / (8 pi) = 3580.99; vf = 3580.99 x 3 x 0.05 = 537.15
        const QChar sep = QLatin1Char(separator);
        QCOMPARE(f->spindleSpeedField->Widget().text(), QString("3580") + sep + "99");
        QCOMPARE(f->tableFeedField->Widget().text(), QString("537") + sep + "15");
    }

    // Follows one window through a series of picks; every step starts from the state the step
    // before left, so the order of the blocks matters.
    void pickingMaterialAndSize() {
        WorkingFolder folder;
        folder.Write("example.ini", kExample);
        WindowHarness w(',');
        MainWindow* f = w.form;
        Pick(f->materialList, 1); // Aluminium
        QCOMPARE(f->cuttingSpeedField->Widget().text(), QString("250"));
        // The material chooses the column and the size holds the list of feeds: on the same size
        // 8, Steel reads 0.05 and Aluminium 0.03.
        QCOMPARE(f->feedPerToothField->Widget().text(), QString("0,03"));
        Pick(f->sizeList, 1); // 12
        QCOMPARE(f->diameterField->Widget().text(), QString("12"));
        QCOMPARE(f->feedPerToothField->Widget().text(), QString("0,05"));
        // 250 m/min on 12 mm is 250000 / (12 pi) = 6631.46 1/min.
        QCOMPARE(f->spindleSpeedField->Widget().text(), QString("6631,46"));
        QVERIFY(w.messages.empty());
        // What is typed into a list's text part is not a pick: the current item counts.
        f->materialList->Widget().lineEdit()->setText("Steel");
        Pick(f->sizeList, 0);
        // Steel would have given 90, so 250 shows that Aluminium was read, whatever the text part
        // says.
        QCOMPARE(f->cuttingSpeedField->Widget().text(), QString("250"));
        QCOMPARE(f->feedPerToothField->Widget().text(), QString("0,03"));
        // Picking a size applies the material's cutting speed again over a typed one.
        WindowHarness::Put(f->cuttingSpeedField, "");
        // The field was emptied first, so the two keys make "77" and are not added to the 250 it
        // held.
        QTest::keyClicks(&f->cuttingSpeedField->Widget(), "77");
        Pick(f->sizeList, 1);
        QCOMPARE(f->cuttingSpeedField->Widget().text(), QString("250"));
        // Picking the only tool again refills the lists and starts from their first items.
        Pick(f->toolList, 0);
        // Aluminium and 12 were current before, so index 0 in both lists shows that the choice was
        // reset and not kept.
        QCOMPARE(f->materialList->ItemIndex(), 0);
        QCOMPARE(f->sizeList->ItemIndex(), 0);
        QCOMPARE(f->cuttingSpeedField->Widget().text(), QString("90"));
        QCOMPARE(f->diameterField->Widget().text(), QString("8"));
        QCOMPARE(f->feedPerToothField->Widget().text(), QString("0,05"));
    }

    // A pick is said once, whole, however it is made: the tool and material, what they
    // filled in, then the results; nothing of the steps it runs on the way.
    void pickIsSaidWhole_data() {
        // "how" selects the way the pick is made in the test below: "open" goes through the popup,
        // "down" and "tool" press a key on the closed list.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("said"); // up to the results
        QTest::newRow("opened material list") << "open"
                                              << "Example end mill, Aluminium: 3 teeth, "
                                                 "diameter 8, feed per tooth 0,03; ";
        QTest::newRow("Down on the closed material list")
            << "down"
            << "Example end mill, Aluminium: 3 teeth, diameter 8, feed per tooth 0,03; ";
        // Changing the tool also goes back to the first material and size, hence Steel with 0,05
        // here and not the 0,03 of Aluminium.
        QTest::newRow("Down on the closed tool list")
            << "tool"
            << "Second mill, Steel: 3 teeth, diameter 8, feed per tooth 0,05; ";
    }
    void pickIsSaidWhole() {
        QFETCH(QString, how);
        QFETCH(QString, said);
        WorkingFolder folder;
        folder.Write("example.ini", kExample);
        std::string second = kExample;
        // The second tool is the example under another name; 16 is the length of "Example end
        // mill". Its file name sorts after example.ini, so it is the item one step down.
        second.replace(second.find("Example end mill"), 16, "Second mill");
        folder.Write("second.ini", second);
        WindowHarness w(',');
        MainWindow* f = w.form;
        // Listening starts after start-up, so the picks made there are not counted. The result is
        // held by reference because the announcements compared below arrive after this call.
        const QStringList& heard = w.ListenToAnnouncements();
        if (how == "open") {
            Pick(f->materialList, 1);
        } else {
            TComboBox* list = how == "tool" ? f->toolList : f->materialList;
            // On a closed list that has the focus, Down moves to the next item without opening the
            // popup.
            list->Widget().setFocus();
            QTest::keyClick(&list->Widget(), Qt::Key_Down);
        }
        f->announcer->Flush();
        // The results are taken from the fields, so the test demands that the spoken text is the
        // shown text, without working out the numbers a second time.
        const QString results = "spindle speed " + f->spindleSpeedField->Widget().text() +
                                " per minute, cutting speed " +
                                f->cuttingSpeedField->Widget().text() +
                                " metres per minute, table feed " +
                                f->tableFeedField->Widget().text() + " millimetres per minute";
        // Comparing the whole list, and not just its last entry, also fails when a step on the way
        // was announced by itself.
        QCOMPARE(heard, QStringList{said + results});
        // A key that changes nothing afterwards is not heard.
        QTest::keyClick(&f->diameterField->Widget(), Qt::Key_End);
        f->announcer->Flush();
        // The count is still that of the pick: End moves the cursor and leaves the text as it was.
        QCOMPARE(heard.size(), 1);
    }

    // Without tools there is nothing to pick, so the teeth label keeps the text it starts with,
    // while the machine's limits are still read.
    void noToolFile() {
        WorkingFolder folder;
        folder.Write("CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=8000\nMIN_RPM=500\n");
        WindowHarness w(',');
        QCOMPARE(w.form->toolList->ItemCount(), 0);
        QCOMPARE(w.form->toolTeethLabel->Widget().text(), QString("L_Teeth"));
        QCOMPARE(w.form->maxRpm, 8000);
        QCOMPARE(w.form->minRpm, 500);
    }

    void machineFileAnyCase() {
        WorkingFolder folder;
        // "$" marks a hexadecimal number: 1F40 is 4096 + 3840 + 64 = 8000. The file name and the
        // section are in unusual letter case as well.
        folder.Write("cnc_para.INI", "[parameters]\nMAX_RPM=$1F40\n");
        WindowHarness w(',');
        QCOMPARE(w.form->maxRpm, 8000);
    }

    // A tool that has just a name gets a default for each missing entry, and the window shows
    // these defaults like values from a file.
    void nameOnlyTool() {
        WorkingFolder folder;
        folder.Write("bare.ini", "[data]\nName=Bare\n");
        WindowHarness w(',');
        MainWindow* f = w.form;
        QCOMPARE(Items(f->toolList), QStringList{"Bare"});
        // The label and the field have different defaults for the same missing entry: "NA" to
        // read, 2 to calculate with.
        QCOMPARE(f->toolTeethLabel->Widget().text(), QString("Teeth: NA"));
        QCOMPARE(f->teethField->Widget().text(), QString("2"));
        // The default entry is passed on as text with the user's separator: "1.0" becomes "1,0"
        // and is not shortened to "1".
        QCOMPARE(f->cuttingSpeedField->Widget().text(), QString("1,0"));
        // There is no default size, so the diameter is left empty, unlike the feed, which falls
        // back to 0.001.
        QCOMPARE(f->diameterField->Widget().text(), QString());
        QCOMPARE(f->feedPerToothField->Widget().text(), QString("0,001"));
        QCOMPARE(f->materialList->Widget().currentText(), QString());
        QCOMPARE(f->materialList->ItemCount(), 0);
        // Start-up then divides by the empty diameter: reported, window opens.
        QCOMPARE(w.messages, (std::vector<std::string>{"'' is not a valid floating point value."}));
    }

    // Files are written out of order on purpose: the list must follow the file names without
    // regard to letter case, not the order of creation. Equal tool names stay separate items, as
    // the file and not the name identifies a tool.
    void discoveryOrderAndDuplicates() {
        WorkingFolder folder;
        folder.Write("b.INI", "[DATA]\nName=Same\ncutting_edges=2\n");
        folder.Write("A.ini", "[DATA]\nName=Same\ncutting_edges=4\n");
        folder.Write("c.ini", "[DATA]\nName=same\n");
        folder.Write("CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=9000\n");
        folder.Write("notes.txt", "[DATA]\nName=Not a tool file\n");
        folder.Write("noname.ini", "[DATA]\nName=   \n");
        WindowHarness w(',');
        MainWindow* f = w.form;
        // The text file, the machine file and the file whose name is blank are missing here;
        // "same" stays beside "Same", as nothing is merged.
        QCOMPARE(Items(f->toolList), (QStringList{"Same", "Same", "same"}));
        QCOMPARE(f->toolFiles[0], folder.Path("A.ini"));
        QCOMPARE(f->toolFiles[1], folder.Path("b.INI"));
        QCOMPARE(f->toolFiles[2], folder.Path("c.ini"));
        QCOMPARE(f->toolFiles.size(), size_t{3}); // one file per item, nothing more
        // 4 is the entry of A.ini, so the first of the two equal names was applied at start-up.
        QCOMPARE(f->teethField->Widget().text(), QString("4"));
        // Picking by index is what tells the two equal names apart; a lookup by name would find
        // A.ini again and leave the 4.
        Pick(f->toolList, 1);
        QCOMPARE(f->teethField->Widget().text(), QString("2"));
        QCOMPARE(f->maxRpm, 9000);
    }

    // The two rows lie on either side of the cap, and the expectations are the same for both: the
    // file beyond it changes nothing and is not reported.
    void fiveHundredTools_data() {
        QTest::addColumn<int>("files");
        QTest::newRow("exactly 500") << 500;
        QTest::newRow("501 files, 500 listed") << 501;
    }
    void fiveHundredTools() {
        QFETCH(int, files);
        WorkingFolder folder;
        // The number is padded to three digits, so that the order of the file names is the order
        // of the numbers; otherwise t10 would come before t2, and item 499 would be another tool.
        for (int i = 0; i < files; ++i)
            folder.Write(QString("t%1.ini").arg(i, 3, 10, QChar('0')).toStdString(),
                         "[DATA]\nName=Tool " + std::to_string(i) + "\n");
        WindowHarness w(',');
        QCOMPARE(w.form->toolList->ItemCount(), 500);
        QCOMPARE(w.form->toolList->Item(499), std::string("Tool 499"));
        QCOMPARE(w.form->toolFiles[499], folder.Path("t499.ini"));
    }

    // Each failure of the material step, with the fields already written kept.
    void cascadeFailures_data() {
        // "vc" and "dia" are the texts left in the fields after the error. They show how far the
        // step came, as it writes the cutting speed first and the diameter after it.
        QTest::addColumn<QString>("material");
        QTest::addColumn<QString>("feeds");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("vc");
        QTest::addColumn<QString>("dia");
        // No element at all: the step fails before its first write, so 200 and 10 are the texts
        // from before the pick.
        QTest::newRow("material without element") << "Steel="
                                                  << "8=0.03"
                                                  << "List index out of bounds (0)"
                                                  << "200"
                                                  << "10";
        // The speed is written, then the missing second element ends the step before the diameter
        // is touched.
        QTest::newRow("material with one element") << "Steel=90"
                                                   << "8=0.03"
                                                   << "List index out of bounds (1)"
                                                   << "90"
                                                   << "10";
        // The column's text is there, so the diameter is written; turning "x" into a number comes
        // after that and fails.
        QTest::newRow("feed column not a number") << "Steel=90,x"
                                                  << "8=0.03"
                                                  << "'x' is not a valid integer value."
                                                  << "90"
                                                  << "8";
        // Columns count from 1 and the list from 0: column 3 asks for index 2, while two feeds
        // have the indexes 0 and 1.
        QTest::newRow("feed column beyond the list") << "Steel=90,3"
                                                     << "8=0.03,0.05"
                                                     << "List index out of bounds (2)"
                                                     << "90"
                                                     << "8";
        QTest::newRow("feed column zero") << "Steel=90,0"
                                          << "8=0.03"
                                          << "List index out of bounds (-1)"
                                          << "90"
                                          << "8";
        // One less than the lowest 32-bit integer wraps round to the highest, and that is the
        // index the message names.
        QTest::newRow("feed column lowest integer") << "Steel=90,-2147483648"
                                                    << "8=0.03"
                                                    << "List index out of bounds (2147483647)"
                                                    << "90"
                                                    << "8";
        // The comma splits 90,5 into two elements, so the speed is 90 and the column 5, which asks
        // for index 4.
        QTest::newRow("comma inside a number") << "Steel=90,5,2"
                                               << "8=0.03"
                                               << "List index out of bounds (4)"
                                               << "90"
                                               << "8";
    }
    void cascadeFailures() {
        QFETCH(QString, material);
        QFETCH(QString, feeds);
        QFETCH(QString, message);
        QFETCH(QString, vc);
        QFETCH(QString, dia);
        WorkingFolder folder;
        folder.Write("tool.ini", "[DATA]\nName=T\ncutting_edges=4\n[Materials]\n" +
                                     material.toStdString() + "\n[Feed Table]\n" +
                                     feeds.toStdString() + "\n");
        // The machine file is valid, so a limit of 0 below can only mean that start-up did not get
        // as far as reading it.
        folder.Write("CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=8000\n");
        WindowHarness w(',');
        MainWindow* f = w.form;
        // At start-up the error ends discovery: the limits stay unread.
        QCOMPARE(w.messages, (std::vector<std::string>{message.toStdString()}));
        QCOMPARE(f->maxRpm, 0);
        QCOMPARE(f->cuttingSpeedField->Widget().text(), vc);
        QCOMPARE(f->diameterField->Widget().text(), dia);
        // The feed is the last thing the step writes, so in each of these rows the field keeps its
        // earlier text.
        QCOMPARE(f->feedPerToothField->Widget().text(), QString("0,01"));
        // The teeth were already written when the material step failed.
        QCOMPARE(f->teethField->Widget().text(), QString("4"));
        // Picked from the list later, the same error is reported and the window goes on.
        w.ClearRecords();
        // Start-up's record was cleared, so the one message compared next belongs to this pick.
        Pick(f->materialList, 0);
        QCOMPARE(w.messages, (std::vector<std::string>{message.toStdString()}));
    }

    void sizeThatIsNotANumberAtStartUp() {
        WorkingFolder folder;
        folder.Write("tool.ini", "[DATA]\nName=T\n[Materials]\nSteel=90,1\n"
                                 "[Feed Table]\nabc=0.03\n");
        WindowHarness w(',');
        // The first write of the diameter passes its error on to start-up.
        QCOMPARE(w.messages,
                 (std::vector<std::string>{"'abc' is not a valid floating point value."}));
        QCOMPARE(w.form->diameterField->Widget().text(), QString("abc"));
        // The error ended the step at the diameter, before the feed was written.
        QCOMPARE(w.form->feedPerToothField->Widget().text(), QString("0,01"));
        // Once the window is up, the error is reported and the step goes on.
        w.ClearRecords();
        // The field still holds "abc", and writing the text it already holds would change nothing
        // and so report nothing. With "10" in it, the pick writes "abc" anew.
        WindowHarness::Put(w.form->diameterField, "10");
        Pick(w.form->sizeList, 0);
        QCOMPARE(w.messages.size(), 1u);
        // 0,03 is the feed of the size "abc": the lookup uses the size's name and does not need it
        // to be a number.
        QCOMPARE(w.form->feedPerToothField->Widget().text(), QString("0,03"));
    }

    void windows1252AndCrLf() {
        WorkingFolder folder;
        // The bytes E4 and D8 as they stand here are not valid UTF-8, so the file is read as
        // Windows-1252. The literal is split after \xD8 because the "6" would otherwise count as
        // another digit of the escape. The line ends are CR LF, and a CR left on a value would
        // break the comparisons below.
        folder.Write("fraeser.ini",
                     "[DATA]\r\nName=Fr\xE4ser \xD8"
                     "6\r\ncutting_edges=2\r\n"
                     "[Materials]\r\nStahl 1.0037=80,1\r\n[Feed Table]\r\n6=0.04\r\n");
        WindowHarness w(',');
        QCOMPARE(w.form->toolList->Widget().currentText(),
                 QString::fromUtf8("Fr\u00E4ser \u00D86"));
        QCOMPARE(w.form->materialList->Widget().currentText(), QString("Stahl 1.0037"));
        QCOMPARE(w.form->feedPerToothField->Widget().text(), QString("0,04"));
        QVERIFY(w.messages.empty());
    }

    void markupInFilesIsPlainText() {
        WorkingFolder folder;
        folder.Write("tool.ini", "[DATA]\nName=<b>bold</b>\ncutting_edges=<i>3</i>\n");
        WindowHarness w(',');
        QCOMPARE(w.form->toolTeethLabel->Widget().text(), QString("Teeth: <i>3</i>"));
        // text() returns the same string however the label draws it, so the format has to be
        // checked too: a label left to detect rich text could draw the tags as italics.
        QCOMPARE(w.form->toolTeethLabel->Widget().textFormat(), Qt::PlainText);
        QCOMPARE(w.form->toolList->Widget().currentText(), QString("<b>bold</b>"));
    }

    // An empty "message" means that the handler must return normally. "item" is the index made
    // current before the call, with -1 for none.
    void cutTypeDisplay_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("ae");
        QTest::addColumn<QString>("ap");
        QTest::addColumn<QString>("message");
        QTest::newRow("two elements") << 0 << "12,6"
                                      << "AE: 12"
                                      << "AP: 6"
                                      << "";
        // A blank separates elements just as a comma does.
        QTest::newRow("blank instead of comma") << 0 << "2 8"
                                                << "AE: 2"
                                                << "AP: 8"
                                                << "";
        QTest::newRow("three elements") << 0 << "1,2,3"
                                        << "AE: 1"
                                        << "AP: 2"
                                        << "";
        // With no current item the entry is not looked up, and both labels show the default.
        QTest::newRow("no current cut type") << -1 << "1,2"
                                             << "AE: NA"
                                             << "AP: NA"
                                             << "";
        // The first element is missing, so the handler fails before it writes either label and
        // both keep their first texts.
        QTest::newRow("empty entry") << 0 << ""
                                     << "L_AE"
                                     << "L_AP"
                                     << "List index out of bounds (0)";
        // The first label is written before the second element is read, so an entry of one element
        // changes one label.
        QTest::newRow("one element") << 0 << "5"
                                     << "AE: 5"
                                     << "L_AP"
                                     << "List index out of bounds (1)";
    }
    void cutTypeDisplay() {
        QFETCH(int, item);
        QFETCH(QString, entry);
        QFETCH(QString, ae);
        QFETCH(QString, ap);
        QFETCH(QString, message);
        WorkingFolder folder;
        folder.Write("tool.ini", "[DATA]\nName=T\n[Feed Table]\n8=0.03\n[Cut Type_AE_AP]\nSlot=" +
                                     entry.toStdString() + "\n");
        WindowHarness w(',');
        // Bound to no event: picking the tool leaves the labels alone.
        QCOMPARE(w.form->widthOfCutLabel->Widget().text(), QString("L_AE"));
        // Makes the item current without a pick, which leaves the call below as the one thing that
        // can change the labels.
        w.form->cutTypeList->SetItemIndex(item);
        try {
            // Called directly, the handler passes its exception to the test, where a pick in the
            // window would end in an error box.
            w.form->cutTypeChanged(nullptr);
            // Reached when nothing was thrown, so a row that expects a message fails here.
            QVERIFY(message.isEmpty());
        } catch (const Exception& e) {
            QCOMPARE(QString::fromStdString(e.Message()), message);
        }
        // The labels are compared after an exception too, since a part of them may have been
        // written before it.
        QCOMPARE(w.form->widthOfCutLabel->Widget().text(), ae);
        QCOMPARE(w.form->depthOfCutLabel->Widget().text(), ap);
    }

    // The checker predicts an error for a pick exactly when the window, driven through
    // the same pick, shows an error box or beeps. Each pick starts from the same field
    // texts, with a diameter that no size has, so the diameter always changes; the size
    // is picked twice, as picking a tool applies it twice; then Enter in the teeth field
    // computes the table feed from whatever the pick left.
    void checkerAgreesWithWindow_data() {
        QTest::addColumn<char>("separator");
        QTest::newRow("comma user") << ',';
        QTest::newRow("point user") << '.';
    }
    void checkerAgreesWithWindow() {
        QFETCH(char, separator);
        WorkingFolder folder;
        const std::string sizes = "[Feed Table]\n8=0.03,0.05\n12=0.05,0.08\n";
        // Each tool carries one kind of mistake, or none. "9O" ends in the letter O, the size 0
        // leaves nothing to divide by, and "1.000,5" is no number in either notation. In "commas"
        // the decimal commas split the entries: 150,5,2 asks for column 5 of a list of four, while
        // 300,2 finds "025" there. "defaults" and "nomaterials" have an empty list, so the pick is
        // made without a size or without a material.
        const std::pair<const char*, std::string> tools[] = {
            {"clean", "cutting_edges=3\n[Materials]\nSteel=90,2\nAlu=250,1\n" + sizes},
            {"entries", "cutting_edges=3\n[Materials]\nEmpty=\nOne=120\nBadVc=9O,1\n"
                        "NoVc=,1\nCol=90,x\nZero=90,0\nThree=90,3\nOk=90,1\n" +
                            sizes},
            {"sizes", "cutting_edges=2\n[Materials]\nSteel=90,2\nAlu=250,1\n[Feed Table]\n"
                      "8mm=0.03,0.05\n0=0.01,0.02\n6=0.02,x\n10=0.04,\n1.000,5=0.1,0.1\n"
                      "16=0.05,0.06\n"},
            {"teeth", "cutting_edges=three\n[Materials]\nSteel=90,2\n" + sizes},
            {"noteeth", "cutting_edges=\n[Materials]\nSteel=90,2\n" + sizes},
            {"defaults", "[Materials]\nSteel=90,1\n"},
            {"nomaterials", sizes},
            {"commas", "cutting_edges=2\n[Materials]\nSteel=150,5,2\nAlu=300,2\n"
                       "[Feed Table]\n6=0,025,0,045\n"},
            {"overflow", "cutting_edges=2\n[Materials]\nHuge=1e4930,1\n" + sizes},
        };
        // The file and the tool share one name, so that the loop below can find the tool in the
        // list from the file name alone.
        for (const auto& [name, body] : tools)
            folder.Write(std::string(name) + ".ini",
                         "[DATA]\nName=" + std::string(name) + "\n" + body);
        // Limits that many picks break: the limit switch is off, so the window computes
        // on, and the checker's limit warnings never make a pick fail.
        folder.Write("CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=3000\nMIN_RPM=2500\n");
        // One prediction of the checker. An empty material or size stands for a pick with nothing
        // current in that list.
        struct CheckedPick {
            std::string file, material, size;
            bool fails;
        };
        std::vector<CheckedPick> picks;
        CheckOptions options;
        // Collects the predictions in the order the checker makes them; they are complete before
        // the window exists, so nothing the window does can influence them.
        options.onPick = [&](const std::string& file, const std::string& material,
                             const std::string& size, bool fails) {
            picks.push_back({file, material, size, fails});
        };
        const CheckReport report = CheckToolFolder(QDir::currentPath().toStdString(), options);
        // The machine file lies in the same folder and must not be counted as a tool.
        QCOMPARE(report.tools, std::size(tools));
        QVERIFY(report.warnings > 0);

        WindowHarness w(separator);
        MainWindow* f = w.form;
        int failing = 0;
        for (const CheckedPick& pick : picks) {
            // Drops the four characters of ".ini" to get the tool's name.
            const int tool = f->toolList->Widget().findText(
                QString::fromStdString(pick.file.substr(0, pick.file.size() - 4)));
            QVERIFY(tool >= 0);
            // Picking a tool applies its first material and size and may report errors of its own;
            // ClearRecords below drops them before the pick that counts.
            if (f->toolList->ItemIndex() != tool) Pick(f->toolList, tool);
            const std::string fz = std::string("0") + separator + "01";
            WindowHarness::Put(f->spindleSpeedField, "1000");
            WindowHarness::Put(f->cuttingSpeedField, "100");
            WindowHarness::Put(f->tableFeedField, "100");
            WindowHarness::Put(f->diameterField, "99999");
            WindowHarness::Put(f->feedPerToothField, fz);
            // Makes the material current without running its handler. The pick of the size
            // afterwards applies the material too, so the one event covers both.
            f->materialList->SetItemIndex(
                pick.material.empty()
                    ? -1
                    : f->materialList->Widget().findText(QString::fromStdString(pick.material)));
            const int size =
                pick.size.empty()
                    ? -1
                    : f->sizeList->Widget().findText(QString::fromStdString(pick.size));
            f->sizeList->SetItemIndex(size);
            w.ClearRecords();
            if (size >= 0) {
                Pick(f->sizeList, size);
                Pick(f->sizeList, size);
            } else {
                // The handler is called directly here, with the same state a pick would find: no
                // current size.
                f->sizePicked(nullptr); // an empty list cannot be picked from
                f->sizePicked(nullptr);
            }
            QTest::keyClick(&f->teethField->Widget(), Qt::Key_Return);
            // A beep counts as much as an error box, because some faults, such as a speed that is
            // no number, show no text.
            const bool reported = !w.messages.empty() || w.Beeps() > 0;
            const bool predicted = pick.fails;
            failing += predicted;
            // The comparison goes both ways: an error the checker missed fails the test just as
            // one it invented.
            QVERIFY2(
                reported == predicted,
                qPrintable(
                    QString::fromStdString(pick.file + " " + pick.material + " x " + pick.size) +
                    (predicted ? ": predicted, not reported" : ": reported, not predicted")));
        }
        QVERIFY(failing > 10); // the fixture does hold mistakes of every kind
    }

    // Every cell of the printed chart is what the window shows for the same pick: the
    // sample library, each tool, material and size picked as a user picks them.
    void chartAgreesWithWindow() {
        WorkingFolder folder;
        // The samples are copied, so that the files added below stay out of the original folder.
        // Reading and writing in binary keeps their encoding and line ends.
        for (const auto& entry : std::filesystem::directory_iterator(FEEDWRIGHT_EXAMPLES)) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            folder.Write(entry.path().filename().string(), bytes.str());
        }
        // Tight limits, so that cells lie beyond each of them, and a tool whose picks
        // the window refuses.
        folder.Write("CNC_Para.ini", "[PARAMETERS]\nMAX_RPM=9000\nMIN_RPM=3000\nMAX_FEED=900\n");
        // The name puts this tool last. All four of its picks fail: Steel asks for column 2, which
        // is "x" on size 6 and missing on size 8, and Alu has no column at all.
        folder.Write("zz-broken.ini",
                     "[DATA]\nName=zz Broken\ncutting_edges=2\n[Materials]\nSteel=100,2\n"
                     "Alu=300\n[Feed Table]\n6=0.02,x\n8=0.03\n");
        const Chart chart = ChartOf(QDir::currentPath().toStdString(), {});
        QCOMPARE(chart.tools.size(), size_t{6});
        WindowHarness w(',');
        MainWindow* f = w.form;
        // Writes a value as the result fields do, with the comma of the user this window is
        // started for.
        const auto shown = [](long double value) {
            return QString::fromStdString(
                FloatToStrF(value, kResultPrecision, kResultDecimals, ','));
        };
        // Counted to prove at the end that the loops met every kind of cell; without that, an
        // empty chart would pass.
        int cells = 0, errors = 0, aboveMax = 0, belowMin = 0, feedLimited = 0;
        for (size_t t = 0; t < chart.tools.size(); ++t) {
            // Chart and window are walked by the same indexes, so both must list the tools in the
            // same order; the name compared below guards this.
            Pick(f->toolList, static_cast<int>(t));
            const ChartTool& tool = chart.tools[t];
            QCOMPARE(f->toolList->Widget().currentText(), QString::fromStdString(tool.name));
            // The file is read again because PickTool wants the model's own material and size,
            // which are taken by the indexes of the chart's row and column.
            const ToolFileModel model = ReadToolFile(TIniFile(folder.Path(tool.fileName)));
            for (size_t m = 0; m < tool.rows.size(); ++m)
                for (size_t s = 0; s < tool.sizes.size(); ++s) {
                    Pick(f->materialList, static_cast<int>(m));
                    // The size is picked after the material and applies both again, so the fields
                    // now belong to this cell, whatever the one before left in them.
                    Pick(f->sizeList, static_cast<int>(s));
                    const ChartCell& cell = tool.rows[m].cells[s];
                    // The one pick the chart is drawn from, with the window's message.
                    const PickResult pick =
                        PickTool(model, model.materials[m], &model.sizes[s], chart.limits, ',');
                    QCOMPARE(pick.Computed(), !cell.error);
                    if (cell.error) {
                        // The window refuses the pick: the error box the pick says, or
                        // a beep where it says none.
                        if (pick.message.empty())
                            QVERIFY(w.messages.empty() && w.Beeps() > 0);
                        else // (the material's pick and the size's each show it)
                            for (const std::string& message : w.messages)
                                QCOMPARE(message, pick.message);
                        QVERIFY(!w.messages.empty() || pick.message.empty());
                        // Without this, the messages of a refused pick would still be there for
                        // the next cell, which expects none.
                        w.ClearRecords();
                        ++errors;
                        continue;
                    }
                    QVERIFY(w.messages.empty());
                    // Compared as text, so that the chart must also agree with the window on the
                    // rounding.
                    QCOMPARE(f->spindleSpeedField->Text(), shown(cell.n).toStdString());
                    QCOMPARE(f->tableFeedField->Text(), shown(cell.vf).toStdString());
                    if (cell.limit != ChartCell::Limit::Within) {
                        // "Limit Values" on: the window runs what the chart says the
                        // machine runs, the speed held at the limit and the feed from it.
                        // (A field written with the text it holds changes nothing: the
                        // speed is moved away first.)
                        f->limitValuesBox->SetChecked(true);
                        WindowHarness::Put(f->spindleSpeedField, "1");
                        // Picking the size again recalculates with the limit switch on.
                        Pick(f->sizeList, static_cast<int>(s));
                        // The field holds the limit as a whole number ("9000").
                        QCOMPARE(f->spindleSpeedField->Text(),
                                 std::to_string(static_cast<int>(cell.machineN)));
                        if (!cell.feedLimited)
                            QCOMPARE(f->tableFeedField->Text(),
                                     shown(cell.machineVf).toStdString());
                        // The switch goes off again, because the cells that follow are compared
                        // with the values before any limit.
                        f->limitValuesBox->SetChecked(false);
                    }
                    aboveMax += cell.limit == ChartCell::Limit::AboveMax;
                    belowMin += cell.limit == ChartCell::Limit::BelowMin;
                    feedLimited += cell.feedLimited;
                    ++cells;
                }
        }
        // These counts depend on the sample library and on the limits written above; a change to
        // either may leave one kind of cell without an example.
        QVERIFY(cells > 100);
        QVERIFY(errors >= 2);
        QVERIFY(aboveMax > 0 && belowMin > 0 && feedLimited > 0);
    }

    void troubledFolderStartsUp() {
        WorkingFolder folder;
        // Path("") is the folder itself, so the troublesome entries are created directly where the
        // window looks for tools.
        WriteHostileFolder(folder.Path(""));
        WindowHarness w(',');
        QCOMPARE(Items(w.form->toolList), (QStringList{"Example end mill", "Odd bytes", "Spaced"}));
        // The bytes FF and FE are not valid UTF-8. The path must keep them as they are, since a
        // detour through a QString would replace them and the file could not be opened.
        QCOMPARE(w.form->toolFiles[1], folder.Path("bad\xFF\xFEname.ini"));
        QVERIFY(w.messages.empty());
        std::remove(folder.Path("bad\xFF\xFEname.ini").c_str()); // Qt cannot name it to remove it
    }
};

// Supplies a main() that creates the Qt application and then runs the private slots. The .moc file
// has to be included after it because the Q_OBJECT class is declared in this source file and not
// in a header.
QTEST_MAIN(ToolLibraryTest)
#include "ToolLibraryTest.moc"
