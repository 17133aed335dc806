/*
 * Builds a dialog around one import run and can later swap another run into it. ReportDialog
 * stacks heading, table, report and button box and gives them object names; ShowRun finds the
 * first three again by those names, so a name changed in one place must change in the other. Both
 * get their table from ToolTable, which folds the run's tools into a row per file.
 * TabInReadingOrder walks the nested layouts, and can be called again once a caller has added
 * widgets.
 */
#include "app/desktop/ReportDialog.h"

#include "cli/SafeText.h"
#include "tools/ToolFile.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <vector>

QString PlainText(const std::string& text) {
    return QString::fromStdString(EscapeForTerminal(text));
}

namespace {

// Whether a tool name begins with T number `number` ("T28/T25 Ball 4-6 mm" with 25).
bool NameBeginsWith(const std::string& name, int number) {
    // Only the part before the first space is searched, or the whole name when it has no space.
    const std::string numbers = name.substr(0, name.find(' '));
    const std::string wanted = "T" + std::to_string(number);
    // Pieces between slashes are compared whole, so T2 does not match T25. For "T28/T25" and 25,
    // the piece from 0 to 3 is T28, then the one from 4 to 7 matches. After the last piece, from
    // is one past the size, which ends the loop.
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
    // The map sorts by file name; this list keeps the order in which the files first appear in the
    // run. The map's pointers lead into r.tools and are not kept after this function returns.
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
            // A number of 0 is left out. A file named "T28/T25 Ball 4-6 mm" with tools 28, 25 and
            // 31 is listed with " (T31)" after its name.
            if (tool->number && !NameBeginsWith(tool->toolName, tool->number))
                numbers += (numbers.empty() ? "T" : ", T") + std::to_string(tool->number);
            sizes += (sizes.empty() ? "" : ", ") + ToolFileNumber(tool->diameter);
        }
        if (!numbers.empty()) name += " (" + numbers + ")";
        for (const auto& [column, text] :
             {std::pair{0, name}, {1, files[static_cast<size_t>(row)]}, {2, sizes}})
            table->setItem(row, column, new QTableWidgetItem(PlainText(text)));
    }
    table->resizeColumnsToContents();
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

// The widgets of `layout` that take the focus by Tab, in the order it places them.
void FocusableInOrder(const QLayout& layout, std::vector<QWidget*>& found) {
    for (int i = 0; i < layout.count(); ++i) {
        QLayoutItem* item = layout.itemAt(i);
        if (QWidget* widget = item->widget()) {
            // A hidden widget is passed over together with everything inside it.
            if (widget->isHidden()) continue;
            // A widget that takes Tab is listed and not searched further; one that does not is
            // entered through its own layout.
            if (widget->focusPolicy() & Qt::TabFocus)
                found.push_back(widget);
            else if (widget->layout())
                FocusableInOrder(*widget->layout(), found);
        } else if (const QLayout* inner = item->layout()) {
            FocusableInOrder(*inner, found);
        }
    }
}

} // namespace

void ShowRun(QDialog& dialog, const QString& heading, const ImportRun& run) {
    // The widgets looked up here and the layout cast below are used unchecked, so the dialog has
    // to be one that ReportDialog made.
    dialog.findChild<QLabel*>(QStringLiteral("heading"))->setText(heading);
    dialog.setAccessibleDescription(heading);
    auto* view = dialog.findChild<QPlainTextEdit*>(QStringLiteral("text"));
    view->setPlainText(QString::fromStdString(run.text));
    auto* layout = static_cast<QVBoxLayout*>(dialog.layout());
    // Deleting the table also takes it out of the layout. After a run without tools there is none:
    // findChild gives null, and deleting null does nothing.
    delete dialog.findChild<QTableWidget*>(QStringLiteral("tools"));
    if (!run.result.tools.empty())
        layout->insertWidget(layout->indexOf(view), ToolTable(run.result), 1);
    TabInReadingOrder(dialog);
}

void TabInReadingOrder(QDialog& dialog) {
    std::vector<QWidget*> order;
    if (dialog.layout()) FocusableInOrder(*dialog.layout(), order);
    // Each widget is linked to the one before it; with fewer than two there is nothing to link.
    for (size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

QDialog* ReportDialog(const char* objectName, const QString& title, const QString& heading,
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
    view->setTabChangesFocus(true); // Tab leaves the report for the next control
    view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Without wrapping, a report line stays one line on screen, which the width and height worked
    // out below count on.
    view->setLineWrapMode(QPlainTextEdit::NoWrap);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setAccessibleName(textName);
    view->setMinimumSize(480, 160);
    // Table and report have the same stretch, so they share the height gained when the dialog
    // grows.
    if (!run.result.tools.empty()) layout->addWidget(ToolTable(run.result), 1);
    layout->addWidget(view, 1);
    label->setBuddy(view);
    auto* buttons = new QDialogButtonBox;
    buttons->setObjectName(QStringLiteral("buttons"));
    layout->addWidget(buttons);
    // The box's own signals are connected, so buttons the caller adds later with an accept or
    // reject role work without further wiring.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    view->setFocus();
    // As wide as the longest report line, as tall as the table and report, within the
    // screen the dialog opens on.
    const QFontMetrics metrics(view->font());
    int widest = 0;
    for (const QString& line : view->toPlainText().split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    // With no screen to ask, 1024 by 768 is assumed, which caps the dialog at 921 by 614.
    const QRect screen = QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableGeometry()
                             : QRect(0, 0, 1024, 768);
    // Each tool counts as three lines, up to eight tools, so a long table scrolls instead of
    // stretching the dialog. A report with 10 line breaks and 3 tools gives 10 + 2 + 9 = 21 lines;
    // 20 tools would add 24, not 60.
    const int lines = static_cast<int>(view->toPlainText().count(u'\n')) + 2 +
                      3 * static_cast<int>(std::min<size_t>(run.result.tools.size(), 8));
    dialog->resize(std::min(widest + 80, screen.width() * 9 / 10),
                   std::min(lines * metrics.lineSpacing() + 160, screen.height() * 8 / 10));
    return dialog;
}
