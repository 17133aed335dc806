// The thin layer on Qt Widgets, on its own: the exception display, the full-stop rule,
// long messages, the user's decimal separator from the locale, and the drop-down list.
#include "errors/Exceptions.h"
#include "locale/UserLocale.h"
#include "platform/TApplication.h"
#include "platform/TComboBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <initializer_list>
#include <vector>

// Environment variables put back as they were (set or not) when the scope ends, also
// when a failed comparison ends the test early.
class RestoredAtExit {
  public:
    // Takes a snapshot before the test changes anything. Whether a variable is set is kept beside
    // its value, since qgetenv gives an empty array both for one that is not set and for one set
    // to nothing.
    explicit RestoredAtExit(std::initializer_list<const char*> names) {
        for (const char* name : names)
            saved_.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
    }
    ~RestoredAtExit() {
        // A variable that was set but empty goes back to being set and empty; only one that was
        // missing is removed.
        for (const auto& [name, set, value] : saved_)
            set ? qputenv(name, value) : qunsetenv(name);
    }

  private:
    struct Saved {
        // Only the pointer is held, so the names must outlive this object; string literals do.
        const char* name;
        bool set;
        QByteArray value;
    };
    std::vector<Saved> saved_;
};

class PlatformTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs fullStopRule once for each row here. A stop is added after a letter or a digit;
    // a text that already ends in punctuation or a parenthesis, or has no characters, stays as it
    // is.
    void fullStopRule_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ends in letter") << "'' is not a valid floating point value"
                                        << "'' is not a valid floating point value.";
        QTest::newRow("ends in digit") << "x9"
                                       << "x9.";
        QTest::newRow("ends in full stop") << "Done."
                                           << "Done.";
        QTest::newRow("ends in exclamation") << "Done!"
                                             << "Done!";
        QTest::newRow("ends in parenthesis") << "List index out of bounds (3)"
                                             << "List index out of bounds (3)";
        QTest::newRow("empty") << ""
                               << "";
    }

    void fullStopRule() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(TApplication::WithFullStop(message.toStdString())), shown);
    }

    void exceptionDisplayIsAPlainTextErrorBox() {
        TApplication app(',');
        app.SetTitle("Feedwright");
        // Filled while the box is open, compared after it has closed. -1 is no Qt::TextFormat and
        // NoIcon is not Critical, so a timer that finds no box cannot pass the comparisons.
        QString text, title;
        int format = -1;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        // ShowException returns only when the box is closed, so the look at it is queued first and
        // runs from the box's own event loop. A failing QVERIFY leaves just the lambda, not the
        // test; accept() is what lets ShowException return.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            text = box->text();
            title = box->windowTitle();
            format = box->textFormat();
            icon = box->icon();
            buttons = box->standardButtons();
            box->accept();
        });
        // The tags must come out as written: read as rich text they would vanish and turn Tool
        // bold. The text ends in the digit 3, so a stop is added.
        app.ShowException(Exception("<b>Tool</b> 3"));
        QCOMPARE(text, QString("<b>Tool</b> 3."));
        QCOMPARE(title, QString("Feedwright"));
        QCOMPARE(format, int(Qt::PlainText));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    // The box names the field the message is about for a screen reader.
    void exceptionDisplayNamesTheFocusedField() {
        TApplication app(',');
        QWidget window;
        auto* field = new QLineEdit(&window);
        field->setAccessibleName("Number of teeth z");
        window.show();
        field->setFocus();
        // A widget has the keyboard focus only while its window is active; before that there would
        // be no focused field to name.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QString description = "not shown";
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            description = box->accessibleDescription();
            QCOMPARE(box->text(), QString("'' is not a valid floating point value."));
            box->accept();
        });
        app.ShowException(Exception("'' is not a valid floating point value"));
        QCOMPARE(description, QString("In the field Number of teeth z"));
    }

    void longMessagesAreShortenedForTheBox() {
        const std::string message =
            "'" + std::string(1 << 20, '7') + "' is not a valid floating point value.";
        const std::string shown = TApplication::ShortenForDisplay(message);
        // The 5 is the length of " ... " with its blanks, so the kept start and end together make
        // up exactly kLongestShown characters. The checks after it place the cut within the
        // 1,048,576 digits: the opening quote and the closing sentence both survive.
        QCOMPARE(shown.size(), TApplication::kLongestShown + 5);
        QVERIFY(shown.rfind("'777", 0) == 0);
        QVERIFY(shown.find("7 ... 7") != std::string::npos);
        QVERIFY(shown.ends_with("' is not a valid floating point value."));
        QCOMPARE(TApplication::ShortenForDisplay("short"), std::string("short"));
    }

    void userDecimalSeparator_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<char>("separator");
        // A codeset or modifier after language and country must not disturb the lookup. The
        // country counts too: de_DE gives a comma, de_CH a full stop.
        QTest::newRow("german") << "de_DE.UTF-8" << ',';
        QTest::newRow("french with modifier") << "fr_FR.UTF-8@euro" << ',';
        QTest::newRow("english") << "en_US.UTF-8" << '.';
        QTest::newRow("swiss german") << "de_CH" << '.';
        QTest::newRow("C") << "C" << '.';
        QTest::newRow("C UTF-8") << "C.UTF-8" << '.';
        QTest::newRow("POSIX") << "POSIX" << '.';
        QTest::newRow("unset") << "" << '.';
        QTest::newRow("unknown") << "xx_YY" << '.';
    }

    void userDecimalSeparator() {
        QFETCH(QString, locale);
        QFETCH(char, separator);
        QCOMPARE(DecimalSeparatorOfLocale(locale.toStdString()), separator);
    }

    void numericLocaleNameOrder() {
        // Must come before the first qputenv, or it would save the test's own values.
        const RestoredAtExit restored({"LC_ALL", "LC_NUMERIC", "LANG"});
        // LC_ALL set to nothing counts as not set, so LC_NUMERIC is next and wins over LANG.
        qputenv("LC_ALL", "");
        qputenv("LC_NUMERIC", "de_DE.UTF-8");
        qputenv("LANG", "en_US.UTF-8");
        QCOMPARE(QString::fromStdString(NumericLocaleName()), QString("de_DE.UTF-8"));
        QCOMPARE(ReadUserDecimalSeparator(), ',');
        // LC_NUMERIC is still de_DE.UTF-8 here, so this shows that a filled LC_ALL goes first.
        qputenv("LC_ALL", "en_GB.UTF-8");
        QCOMPARE(QString::fromStdString(NumericLocaleName()), QString("en_GB.UTF-8"));
        qunsetenv("LC_ALL");
        qunsetenv("LC_NUMERIC");
        QCOMPARE(QString::fromStdString(NumericLocaleName()), QString("en_US.UTF-8"));
    }

    // The drop-down, built at its first use, lists the items and picks one; the text part
    // takes typing, completed from the items once it has the focus, which neither adds an
    // item nor picks one until Enter.
    void dropDownListTakesTyping() {
        TApplication application(',');
        QWidget window;
        TComboBox list(&window, "CB_Test", application);
        int selects = 0;
        list.OnSelect = [&](TObject*) { ++selects; };
        list.SetItems({"Steel", "Aluminium cast"});
        // Choosing an item in code does not call OnSelect: the handler is already in place here,
        // yet the count is 1 after the pick from the list below.
        list.SetItemIndex(0);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        list.Widget().showPopup();
        QVERIFY(list.Widget().view()->isVisible());
        QCOMPARE(list.Widget().view()->model()->rowCount(), 2);
        QCOMPARE(list.Widget().view()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QTest::keyClick(list.Widget().view(), Qt::Key_Down);
        QTest::keyClick(list.Widget().view(), Qt::Key_Return);
        QCOMPARE(list.CurrentItem(), std::string("Aluminium cast"));
        QCOMPARE(selects, 1);
        QLineEdit* text = list.Widget().lineEdit();
        text->setFocus();
        // With everything selected, the typed letters replace "Aluminium cast" instead of joining
        // it. "st" then finds Steel without regard to case, and the completion adds "eel".
        text->selectAll();
        QTest::keyClicks(text, "st");
        QCOMPARE(list.Text(), std::string("steel")); // the typed letters stay as typed
        QCOMPARE(list.ItemCount(), 2);
        QCOMPARE(list.CurrentItem(), std::string("Aluminium cast"));
        QCOMPARE(selects, 1);
        QTest::keyClick(text, Qt::Key_Return); // Enter on a completed name picks its item
        QCOMPARE(list.CurrentItem(), std::string("Steel"));
        QCOMPARE(list.ItemCount(), 2);
        QCOMPARE(selects, 2);
    }

    // Long names that differ only at their end: the closed box shows a name from its
    // start, and the list opens wide enough to show each whole.
    void longNamesShowWhole() {
        TApplication application('.');
        QWidget window;
        window.resize(300, 100);
        TComboBox list(&window, "CB_Test", application);
        list.Widget().setGeometry(10, 10, 120, 24);
        const std::string name = "Ball nose end mill 2 flute carbide long reach 1/8\" ";
        list.SetItems({name + "for Wood", name + "for Metal"});
        list.SetItemIndex(1);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A line edit scrolls to keep its cursor in view, so a cursor at 0 means that the start of
        // the name is what shows.
        QCOMPARE(list.Widget().lineEdit()->cursorPosition(), 0);
        list.Widget().showPopup();
        const QFontMetrics metrics(list.Widget().view()->font());
        QVERIFY(list.Widget().view()->width() >=
                metrics.horizontalAdvance(QString::fromStdString(name + "for Metal")));
        QCOMPARE(list.Widget().view()->textElideMode(), Qt::ElideRight);
    }
};

// Makes the main function, with a QApplication that exists before the first slot runs. The moc
// output is included below because a Q_OBJECT class declared in a .cpp file needs it there.
QTEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
