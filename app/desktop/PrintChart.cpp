/*
 * Prints the chart through a preview that asks for the pages whenever it needs them, so paper and
 * orientation chosen there reach the drawing.
 */
#include "app/desktop/PrintChart.h"

#include "sheet/ChartPdf.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintPreviewDialog>
#include <QPrinter>

void PrepareChartPrinter(QPrinter& printer) {
    // Replaces the resolution the printer was constructed with; at 72 dots per inch, A4 landscape
    // is about 842 by 595 units.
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
    QPrinter printer(QPrinter::HighResolution);
    PrepareChartPrinter(printer);
    QPrintPreviewDialog preview(&printer);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(QStringLiteral("Print the cutting-data chart"));
    preview.setAccessibleName(preview.windowTitle());
    // Draws on the printer handed over by the signal; the captured references stay valid because
    // exec() waits.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&](QPrinter* target) { PrintChart(*target, folder, separator); });
    preview.exec();
    return 0;
}
