/*
 * Cleans, measures, wraps and draws the chart's text, and finds the characters that no font can
 * draw. Text from files enters through FromFile, and the same font then goes to the measuring and
 * to the drawing. Widths are taken on the PageDots device, so the painter must also run at 72 dots
 * per inch or the line breaks and ellipses fall in the wrong place. UndrawnCharacters lays
 * characters out on that same device and keeps its answers between calls.
 */
#include "sheet/PdfText.h"

#include "numeric/FigureText.h"

#include <QGlyphRun>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QTextLayout>

#include <cstdio>
#include <unordered_map>

namespace chart_pdf {

QString Q(const std::string& text) {
    return QString::fromStdString(text);
}

QString FromFile(const std::string& text) {
    QString cleaned = QString::fromStdString(text);
    // A letter carries a few marks in any script (Vietnamese two, a few scripts four);
    // a pile of hundreds is no name, only work for the shaper on every page it is drawn.
    int marks = 0;
    // The count runs from one character to the next, so it is captured by reference. A dropped
    // direction control returns before the count changes, so controls set between marks do not buy
    // a letter more of them.
    cleaned.removeIf([&marks](QChar c) {
        const char16_t u = c.unicode();
        if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E ||
            u == 0x200F || u == 0x061C)
            return true;
        marks = c.isMark() ? marks + 1 : 0;
        // With a limit of 4, the fifth mark in a row and those after it go; the next character
        // that is no mark starts again at 0.
        return marks > kMarksPerLetter;
    });
    // The two isolates make even an empty name two characters long, so Wrapped still gives it a
    // line and its index row keeps its height.
    return QChar(0x2068) + cleaned + QChar(0x2069);
}

QFont Font(qreal points, bool bold) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    // No ligatures: "3-flute" must stay searchable as typed, not as an "fl" glyph.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

qreal LineHeight(qreal points) {
    return points * kLeading;
}

const QPaintDevice* PageDots() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        // 2835 dots per metre times 0.0254 is 72.009, which Qt rounds to 72.
        image.setDotsPerMeterX(2835); // 72 per inch
        image.setDotsPerMeterY(2835);
        return image;
    }();
    return &device;
}

QFontMetricsF Metrics(const QFont& font) {
    return QFontMetricsF(font, PageDots());
}

qreal Width(const QString& text, const QFont& font) {
    return Metrics(font).horizontalAdvance(text);
}

void DrawLine(QPainter& p, const QRectF& box, const QString& text, const QFont& font, int flags) {
    p.setFont(font);
    p.drawText(box, flags | Qt::TextSingleLine,
               Metrics(font).elidedText(text, Qt::ElideRight, box.width()));
}

QStringList Wrapped(const QString& text, const QFont& font, qreal width, int lines) {
    const QFontMetricsF metrics = Metrics(font);
    QStringList out;
    QString rest = text;
    while (!rest.isEmpty() && out.size() < lines) {
        // The last line allowed takes all that is left, with an ellipsis if it is too wide. Empty
        // text gives no lines.
        if (metrics.horizontalAdvance(rest) <= width || out.size() == lines - 1) {
            out << metrics.elidedText(rest, Qt::ElideRight, width);
            break;
        }
        // The longest head that fits, found by halving (a name is measured a few dozen
        // times, not once per character), broken after a blank where there is one.
        int fits = 1, over = static_cast<int>(rest.size());
        while (over - fits > 1) {
            // The head of `over` characters is too wide throughout. With 12 characters of which 7
            // fit, mid goes 6, 9, 7, 8 and leaves fits at 7.
            const int mid = fits + (over - fits) / 2;
            (metrics.horizontalAdvance(rest.left(mid)) <= width ? fits : over) = mid;
        }
        // One character more is searched, so a blank right after the head counts: "abc def" with
        // room for 3 breaks at 3, keeping "abc" whole. A blank at 0 is refused, as it would give
        // an empty line.
        const int blank = rest.left(fits + 1).lastIndexOf(QLatin1Char(' '));
        const int cut = blank > 0 ? blank : fits;
        out << rest.left(cut);
        rest = rest.mid(cut).trimmed();
    }
    return out;
}

void DrawFitted(QPainter& p, const QRectF& box, const QString& text, const QFont& font, int flags) {
    p.setFont(font);
    p.drawText(box, flags | Qt::TextSingleLine | Qt::TextDontClip, text);
}

void DrawLines(QPainter& p, qreal x, qreal y, qreal width, const QStringList& lines,
               const QFont& font, int flags) {
    // `y` is the top of the first line. The step comes from the font's point size, so the font
    // must be set in points, not pixels.
    for (const QString& line : lines) {
        DrawLine(p, QRectF(x, y, width, LineHeight(font.pointSizeF())), line, font,
                 flags | Qt::AlignVCenter);
        y += LineHeight(font.pointSizeF());
    }
}

QPageLayout Layout(const ChartPage& page) {
    // A3 wins over Letter when both are set.
    const QPageSize size(page.a3 ? QPageSize::A3 : page.letter ? QPageSize::Letter : QPageSize::A4);
    return QPageLayout(size, page.portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(24, 24, 24, 24), QPageLayout::Point);
}

QString SizeHeading(const ChartTool& tool, size_t s, ChartUnits units) {
    // The tool numbers may be fewer than the sizes; a missing one counts as 0 and shows no T. The
    // diameters are not checked this way, so `s` must be a size of the tool.
    const int32_t t = s < tool.toolNumbers.size() ? tool.toolNumbers[s] : 0;
    return QStringLiteral("\u2300 ") + FromFile(SizeText(tool, s, units)) +
           (units == ChartUnits::Inch || tool.diameters[s] <= 0 ? QString()
                                                                : QStringLiteral(" mm")) +
           (t > 0 ? QStringLiteral(" T%1").arg(t) : QString());
}

QString Shown(const std::string& number, char separator) {
    return Q(WithDecimalMark(number, separator));
}

QString Figure(long double value, int decimals, char separator) {
    return Q(FigureText(value, decimals, separator));
}

} // namespace chart_pdf

namespace {

constexpr size_t kNamedCharacters = 5;

// "U+AC00"
std::string CodePointName(char32_t c) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
    return name;
}

} // namespace

std::string UndrawnCharacters(const std::string& text) {
    // A character is drawable when laying it out alone in the chart's font, with Qt's
    // fallback to every installed font, gives a glyph other than the empty box (glyph 0).
    static std::unordered_map<char32_t, bool> drawable;
    const QFont font = chart_pdf::Font(chart_pdf::kSmall);
    std::string undrawn;
    size_t named = 0;
    for (const char32_t c : QString::fromStdString(text).toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (c < 0x20 || category == QChar::Other_Format || category == QChar::Separator_Space)
            continue;
        // Taken as drawable until a glyph 0 turns up, and laid out only the first time it is met
        // in the run.
        auto [known, added] = drawable.try_emplace(c, true);
        if (added) {
            QTextLayout layout(QString::fromUcs4(&c, 1), font, chart_pdf::PageDots());
            layout.beginLayout();
            layout.createLine();
            layout.endLayout();
            for (const QGlyphRun& run : layout.glyphRuns())
                for (const quint32 glyph : run.glyphIndexes())
                    if (glyph == 0) known->second = false;
        }
        if (known->second || undrawn.find(CodePointName(c)) != std::string::npos) continue;
        // The sixth character to be named becomes ", ..." and ends the search.
        if (named++ == kNamedCharacters) {
            undrawn += ", ...";
            break;
        }
        undrawn += (undrawn.empty() ? "" : ", ") + CodePointName(c);
    }
    return undrawn;
}

std::string UndrawnNameWarning(const std::string& name, const std::string& undrawn) {
    return "the name \"" + name + "\" has characters no installed font draws (" + undrawn +
           "): they print as empty boxes; a font package of wide coverage (such as fonts-noto) "
           "draws them";
}
