/*
 * Puts the cutting-data chart on a printer by way of a preview. PrintChartWithPreview checks the
 * chart first, shows what it finds in one message box, and opens the preview unless the chart is
 * refused. The preview calls PrintChart back whenever it needs the pages, so what is seen and what
 * is printed come from the same drawing.
 */
#include "app/desktop/PrintChart.h"

#include "app/desktop/ReportDialog.h"
#include "sheet/ChartPdf.h"

#include <QMessageBox>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

void PrepareChartPrinter(QPrinter& printer) {
    // At 72 dots an inch, A4 landscape is about 842 by 595 dots, the same figures as its size in
    // points.
    printer.setResolution(72);
    printer.setDocName(QStringLiteral("Cutting data"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
}

bool PrintChart(QPrinter& printer, const std::string& folder, char separator) {
    // Paper and orientation are the printer's: the drawing fills whatever page it has.
    ChartPage page;
    page.separator = separator;
    return DrawChart(printer, folder, page);
}

int PrintChartWithPreview(const std::string& folder, char separator) {
    // What would go wrong is found before the preview draws a page: a chart past the
    // pages a printer takes is refused, names drawn as boxes are said.
    ChartPage measured;
    measured.separator = separator;
    const ChartPrintCheck check = CheckChartPrint(folder, measured);
    if (!check.refused.empty() || !check.undrawn.empty() || !check.notCharted.empty()) {
        // The worst finding picks the headline: a refusal, then tools left out, then names drawn
        // as boxes. The text below still lists them all, so one entry in notCharted and two in
        // undrawn give the size headline with three lines.
        QMessageBox box(check.refused.empty() ? QMessageBox::Warning : QMessageBox::Critical,
                        QStringLiteral("Print the cutting-data chart"),
                        !check.refused.empty()      ? QStringLiteral("The chart cannot be printed.")
                        : !check.notCharted.empty() ? QStringLiteral("Some tools are too large to "
                                                                     "chart and will not print.")
                                                    : QStringLiteral("Some tool names will print "
                                                                     "as empty boxes."));
        box.setObjectName(QStringLiteral("PrintProblem"));
        box.setTextFormat(Qt::PlainText);
        std::string said = check.refused;
        for (const auto* list : {&check.notCharted, &check.undrawn})
            for (const std::string& warning : *list)
                said += (said.empty() ? "" : "\n") + warning;
        box.setInformativeText(PlainText(said));
        box.exec();
        // After mere warnings the user still gets the preview.
        if (!check.refused.empty()) return 0;
    }
    QPrinter printer(QPrinter::HighResolution);
    PrepareChartPrinter(printer);
    QPrintPreviewDialog preview(&printer);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Print the cutting-data chart"));
    preview.setAccessibleName(preview.windowTitle());
    // Capturing by reference holds because exec() below returns before folder and separator go
    // away.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&](QPrinter* target) { PrintChart(*target, folder, separator); });
    preview.exec();
    return 0;
}
