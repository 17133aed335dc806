// Text on the chart's pages: the sizes everything is set in, the font, text measured
// at 72 dots per inch as the PDF sets it, lines drawn as plain text, and the texts the
// pages share (the size heading, a figure in the reader's notation).
#pragma once

#include "sheet/Chart.h"
#include "sheet/ChartPage.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <string>

class QPainter;
class QPaintDevice;

namespace chart_pdf {

// Everything in points (1/72 inch): the writer's resolution is set to 72. The sizes are
// floors, for the wall at two metres: spindle speed and table feed 14 pt, feed per
// tooth, cutting speed and names 10 pt, nothing below 8 pt. A page whose table leaves
// room sets it larger, up to kMaxScale times.
constexpr qreal kBig = 14, kSmall = 10, kNote = 8, kTitle = 18, kMaxScale = 1.6;
constexpr qreal kPad = 4, kLeading = 1.22, kSlack = 1.08;
constexpr int kNameLines = 4; // a name longer than this many lines is cut (no real one is)
constexpr qreal kFormulaWidth = 200;
constexpr qreal kPageNumberWidth = 36;
constexpr size_t kIndexFrom = 6;                 // tools: a chart of more starts with an index
constexpr size_t kFootnotes = 10;                // reasons listed at the foot of a page
inline const QColor kBeyondLimit(215, 215, 215); // shading that survives black-and-white print

QString Q(const std::string& text);

// Text from a file, drawn so that nothing in it can reorder the rest of its line: its
// own direction marks, embeddings, overrides and isolates are dropped, and it is set as
// an isolate of its own (FSI ... PDI), so a right-to-left name stays on its side and an
// override cannot turn "MAX_RPM 18000" into "00081". Combining marks past
// kMarksPerLetter on one letter are dropped too.
constexpr int kMarksPerLetter = 4;
QString FromFile(const std::string& text);

QFont Font(qreal points, bool bold = false);
qreal LineHeight(qreal points);

// Text measured as the PDF sets it, at 72 dots per inch (a point a dot), not at the
// screen's resolution, which would make every text a third wider than it is drawn.
const QPaintDevice* PageDots();
QFontMetricsF Metrics(const QFont& font);
qreal Width(const QString& text, const QFont& font);

// One line, drawn as plain text, never as markup; cut with an ellipsis only where even
// that cannot fit (a cell is measured to hold its numbers).
void DrawLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter);
// Text wrapped into `width` over at most `lines` lines: the lines it takes.
QStringList Wrapped(const QString& text, const QFont& font, qreal width, int lines);
// A line in a box measured to hold it: drawn without the cost of trying to cut it.
void DrawFitted(QPainter& p, const QRectF& box, const QString& text, const QFont& font, int flags);
void DrawLines(QPainter& p, qreal x, qreal y, qreal width, const QStringList& lines,
               const QFont& font, int flags = Qt::AlignLeft);

// The paper of `page`, margins of 24 pt, measured in points.
QPageLayout Layout(const ChartPage& page);

// The heading of size `s` of a tool, as the tool pages and the cut pages measure and
// draw it: "\u2300 8 mm", "\u2300 5/16\"" in inches.
QString SizeHeading(const ChartTool& tool, size_t s, ChartUnits units);

// A number's text (from a file or written with the point) with the reader's mark:
// "62.5" -> "62,5"; and a figure with `decimals` decimals in the reader's notation.
QString Shown(const std::string& number, char separator);
QString Figure(long double value, int decimals, char separator);

} // namespace chart_pdf

// The characters of `text` that no installed font draws (Qt would draw an empty box),
// named, at most five: "U+AC00, U+D55C", "" when every one is drawn.
std::string UndrawnCharacters(const std::string& text);
// What is said of a name whose characters `undrawn` no font draws:
// "the name \"…\" has characters no installed font draws (U+D55C): they print as empty
// boxes; a font package of wide coverage (such as fonts-noto) draws them"
std::string UndrawnNameWarning(const std::string& name, const std::string& undrawn);
