/*
 * Turns a grid into pages on a printer or in a PDF. PrintGrid settles the output device first,
 * then measures columns, header and footer in that device's pixels, works out how many rows fit,
 * and draws page after page. Header and footer strings go through ParsePrintCodes, which splits
 * them into lines of aligned, styled segments; DrawCodes either measures or draws these. A false
 * result with an empty error means the user cancelled, while a failure carries a message.
 */
#include "platform/spreadsheet3print.h"

#include "platform/prompter.h"
#include "shared/strformat.h"

#include <QFont>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QProgressDialog>

#include <algorithm>
#include <memory>

// Walks the codes once, gathering plain text until a code changes the alignment, font or line; the
// gathered text is then stored with the settings in force before that code. Text without any codes
// comes out as one left-aligned segment in the default font.
std::vector<std::vector<PrintSegment>> ParsePrintCodes(const std::string& codes, int page)
{
    // Starting with one line means an empty string still yields an empty line, which DrawCodes
    // gives the height of the default font.
    std::vector<std::vector<PrintSegment>> lines(1);
    PrintFont font, saved[10];
    int align = 0;
    std::string text;
    auto flush = [&]() {
        // Blanks between codes ("/fz\"24\" /fb1") are not printed text.
        if (!nivor::Trim(text).empty())
            lines.back().push_back({align, font, text});
        text.clear();
    };
    // Reads a quoted value at i and moves i past the closing quote: for /fz"24" it returns 24 with
    // i just behind the second quote. Without an opening quote it returns an empty string and
    // leaves i alone; without a closing one it takes the rest of the codes.
    auto quoted = [&](size_t& i) {
        std::string v;
        if (i < codes.size() && codes[i] == '"') {
            size_t end = codes.find('"', i + 1);
            if (end == std::string::npos)
                end = codes.size();
            v = codes.substr(i + 1, end - i - 1);
            i = std::min(end + 1, codes.size());
        }
        return v;
    };
    for (size_t i = 0; i < codes.size();) {
        if (codes[i] != '/' || i + 1 >= codes.size()) {
            text += codes[i++];
            continue;
        }
        const char c = codes[i + 1];
        if (c == 'l' || c == 'c' || c == 'r') {
            flush();
            align = c == 'l' ? 0 : c == 'c' ? 1 : 2;
            i += 2;
        } else if (c == 'n') {
            // The finished text must go to the old line before a new one is added. Alignment and
            // font carry over to the new line.
            flush();
            lines.emplace_back();
            i += 2;
        } else if (c == 'p') {
            // The number joins the text being gathered, so "Page #/p" stays one segment and is
            // aligned as a whole.
            text += std::to_string(page);
            i += 2;
        } else if (c == 'f' && i + 2 < codes.size()) {
            flush();
            const char k = codes[i + 2];
            i += 3;
            // A 0 or 1 is consumed as part of the code. Any other character counts as off and
            // stays in place to be read next.
            auto flag = [&]() {
                bool on = i < codes.size() && codes[i] == '1';
                if (i < codes.size() && (codes[i] == '0' || codes[i] == '1'))
                    ++i;
                return on;
            };
            // A size that is missing or not a number becomes 1, as a font needs a positive size. A
            // digit recalls a saved font, which is the default font if that slot was not filled
            // earlier in the same string. A letter not listed here is dropped together with its
            // /f.
            if (k == 'n')
                font.name = quoted(i);
            else if (k == 'z')
                font.size = std::max(1, std::atoi(quoted(i).c_str()));
            else if (k == 'b')
                font.bold = flag();
            else if (k == 'i')
                font.italic = flag();
            else if (k == 'u')
                font.underline = flag();
            else if (k == 'k')
                font.strike = flag();
            else if (k == 's' && i < codes.size() && std::isdigit(static_cast<unsigned char>(codes[i])))
                saved[codes[i++] - '0'] = font;
            else if (std::isdigit(static_cast<unsigned char>(k)))
                font = saved[k - '0'];
        } else {
            // A slash before any other character is ordinary text, so "a/b" prints unchanged.
            text += codes[i++];
        }
    }
    flush();
    return lines;
}

namespace {

QFont ToQFont(const PrintFont& f)
{
    QFont q(QString::fromStdString(f.name), f.size);
    q.setBold(f.bold);
    q.setItalic(f.italic);
    q.setUnderline(f.underline);
    q.setStrikeOut(f.strike);
    return q;
}

// Draws header or footer lines from `top` down; returns the height used.
int DrawCodes(QPainter& p, const std::string& codes, int page, const QRect& area, int top, bool measureOnly)
{
    int y = top;
    for (const auto& line : ParsePrintCodes(codes, page)) {
        // The default font sets the least height, which keeps blank lines visible; a larger
        // segment raises the whole line, and smaller ones are centred vertically in it.
        int height = QFontMetrics(ToQFont(PrintFont()), p.device()).height();
        for (const auto& s : line)
            height = std::max(height, QFontMetrics(ToQFont(s.font), p.device()).height());
        if (!measureOnly) {
            for (const auto& s : line) {
                p.setFont(ToQFont(s.font));
                int flags = (s.align == 0 ? Qt::AlignLeft : s.align == 1 ? Qt::AlignHCenter : Qt::AlignRight) |
                            Qt::AlignVCenter;
                p.drawText(QRect(area.left(), y, area.width(), height), flags, QString::fromStdString(s.text));
            }
        }
        y += height;
    }
    return y - top;
}

} // namespace

bool PrintGrid(const GridCore& grid, const GridPrintSettings& s, std::string& error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(s.jobName));
    // An inch is 1440 twips or 25.4 mm, so the default margin of 720 twips is 12.7 mm.
    const double mm = 25.4 / 1440.0; // twips to millimetres
    printer.setPageMargins(QMarginsF(s.marginLeft * mm, s.marginTop * mm, s.marginRight * mm, s.marginBottom * mm),
                           QPageLayout::Millimeter);
    if (!s.pdfPath.empty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(s.pdfPath));
    } else {
        if (!CurrentPrompter().choosePrinter(printer, nullptr)) {
            error.clear();
            return false;
        }
    }
    QPainter p;
    if (!p.begin(&printer)) {
        error = "Could not start printing" + (s.pdfPath.empty() ? std::string() : " to " + s.pdfPath);
        return false;
    }
    // The painter's origin is the corner of the printable area, not of the paper, so the rectangle
    // is moved to start at 0,0. It is read after the printer is chosen because paper and
    // resolution decide its size.
    const QRect area = printer.pageLayout().paintRectPixels(printer.resolution()).translated(
        -printer.pageLayout().paintRectPixels(printer.resolution()).topLeft());
    const int rows = s.dataOnly ? grid.dataRowCount() : grid.maxRows();
    const int cols = s.dataOnly ? grid.dataColCount() : grid.maxCols();

    const QFont cellFont = ToQFont(PrintFont());
    const QFontMetrics fm(cellFont, &printer);
    const int rowHeight = fm.height() + fm.height() / 3;
    // Pixel widths in drawing order: the row number column comes first when it is printed, so
    // drawRow must step through this list in the same way. A grid column without a positive width
    // counts as 10 characters.
    std::vector<int> widths;
    int total = 0;
    if (s.rowHeaders)
        widths.push_back(fm.horizontalAdvance(QString::number(rows)) + fm.averageCharWidth() * 2);
    for (int c = 1; c <= cols; ++c) {
        double chars = grid.colWidth(c) > 0 ? grid.colWidth(c) : 10;
        widths.push_back(int(chars * fm.averageCharWidth()) + fm.averageCharWidth());
    }
    for (int w : widths)
        total += w;
    // A grid wider than the page is drawn narrower rather than cut off.
    const double scale = total > area.width() ? double(area.width()) / total : 1.0;
    // With a total of 6000 on an area 4500 wide the scale is 0.75, and a column of 1000 becomes
    // 750. Rounding down keeps the sum within the page; the font size does not change.
    for (int& w : widths)
        w = int(w * scale);

    // Measured after begin, since the font metrics need the painter's device. Page 1 can stand for
    // every page because the height depends on lines and fonts, not on the number printed.
    const int headerHeight = DrawCodes(p, s.header, 1, area, 0, true);
    const int footerHeight = DrawCodes(p, s.footer, 1, area, 0, true);
    const int bodyTop = area.top() + headerHeight;
    const int bodyBottom = area.bottom() - footerHeight;
    // A body of 9000 pixels with rows of 200 holds 45 rows, or 44 below the column titles. At
    // least one row is needed, or the page loop would not advance.
    const int perPage = std::max(1, (bodyBottom - bodyTop) / rowHeight - (s.colHeaders ? 1 : 0));

    // On a printer the user can stop the job between pages (the abort text);
    // a PDF is written at once.
    std::unique_ptr<QProgressDialog> abortBox;
    if (s.pdfPath.empty()) {
        abortBox = std::make_unique<QProgressDialog>(QString::fromStdString(s.abortText), "Cancel", 0,
                                                     (std::max(rows, 1) + perPage - 1) / perPage);
        abortBox->setWindowTitle("NIVOR2");
        abortBox->setMinimumDuration(0);
    }
    int page = 1;
    // With 44 rows a page, 100 rows start pages at 1, 45 and 89. A grid without rows still gets
    // one page with header, footer and any titles.
    for (int first = 1; first <= std::max(rows, 1); first += perPage, ++page) {
        if (abortBox) {
            abortBox->setValue(page - 1);
            if (abortBox->wasCanceled()) {
                printer.abort();
                p.end();
                error.clear();
                return false;
            }
        }
        // The painter's begin has already opened the first page.
        if (page > 1)
            printer.newPage();
        DrawCodes(p, s.header, page, area, area.top(), false);
        DrawCodes(p, s.footer, page, area, bodyBottom, false);
        p.setFont(cellFont);
        int y = bodyTop;
        // Draws one row at y and moves y down, so the order of calls is the order on the page; row
        // 0 stands for the column titles.
        auto drawRow = [&](int row) {
            int x = area.left();
            size_t w = 0;
            if (s.rowHeaders) {
                QRect cell(x, y, widths[w], rowHeight);
                p.drawText(cell, Qt::AlignCenter, row == 0 ? QString() : QString::number(row));
                if (s.gridLines)
                    p.drawRect(cell);
                x += widths[w++];
            }
            for (int c = 1; c <= cols; ++c, ++w) {
                QRect cell(x, y, widths[w], rowHeight);
                // Filled before the text and the grid line, which it would otherwise cover. Red is
                // in the low byte, so 0x000000FF gives pure red.
                if (row > 0 && s.color && grid.backColor(c, row) != kWhite)
                    p.fillRect(cell, QColor(int(grid.backColor(c, row) & 0xFF), int((grid.backColor(c, row) >> 8) & 0xFF),
                                            int((grid.backColor(c, row) >> 16) & 0xFF)));
                const std::string text = row == 0 ? grid.header(c) : grid.displayText(c, row);
                const CellKind kind = row == 0 ? CellKind::Text : grid.format(c, row).kind;
                const int align = kind == CellKind::Integer || kind == CellKind::Float ? Qt::AlignRight
                                  : kind == CellKind::Date                            ? Qt::AlignHCenter
                                                                                      : Qt::AlignLeft;
                p.drawText(cell.adjusted(fm.averageCharWidth() / 2, 0, -fm.averageCharWidth() / 2, 0),
                           align | Qt::AlignVCenter, QString::fromStdString(text));
                if (s.gridLines)
                    p.drawRect(cell);
                x += widths[w];
            }
            y += rowHeight;
        };
        if (s.colHeaders)
            drawRow(0);
        for (int r = first; r < first + perPage && r <= rows; ++r)
            drawRow(r);
    }
    if (!p.end()) {
        error = "Printing failed" + (s.pdfPath.empty() ? std::string() : " to " + s.pdfPath);
        return false;
    }
    error.clear();
    return true;
}
