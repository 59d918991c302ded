#include "print/tablecopy.h"

#include <QStringList>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>

#include "numtext/numtext.h"

namespace rotamet::print {

namespace {

// LibreOffice's number format for a cell: the language (1040, Italian), then
// the format "@", text.
constexpr const char *kTextForCalc = " sdnum=\"1040;0;@\"";
// Excel's: the number format "\@" as its own HTML writes it, in a style
// attribute in single quotes around the format's double ones.
constexpr const char *kTextForExcel = " style='mso-number-format:\"\\@\"'";

// A figure's cell: its Italian text as the page prints it, and its value
// for a spreadsheet in any language. LibreOffice takes the value from
// sdval, read in the language of the format in sdnum: so that format is
// English (1033), with the decimals the page shows (Calc applies it only
// where it is one of its own formats, such as two decimals, and shows the
// others in its standard format). Excel takes it from
// x:num, and the decimals from mso-number-format, whose "." is the decimal
// separator in every language. A text that is no number (none, or empty) is
// a plain cell.
QString figureCell(const std::string &text)
{
    const QString shown = QString::fromStdString(text).toHtmlEscaped();
    std::optional<double> value;
    try {
        value = ParseDouble(text);
    } catch (const RunTimeError &) {}
    if (!value || !std::isfinite(*value))
        return QStringLiteral("<td>") + shown + QStringLiteral("</td>");
    char digits[32];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), *value);
    const QString c = QString::fromLatin1(digits, int(written.ptr - digits));
    QString calcFormat = QStringLiteral("General"), excelFormat = QStringLiteral("General");
    if (text.find_first_of("Ee") == std::string::npos) {
        const std::size_t comma = text.find(',');
        const int decimals = comma == std::string::npos ? 0 : int(text.size() - comma - 1);
        calcFormat = QStringLiteral("0");
        excelFormat = QStringLiteral("0");
        if (decimals > 0) {
            calcFormat += '.' + QString(decimals, '0');
            excelFormat += QStringLiteral("\\.") + QString(decimals, '0');
        }
    }
    return QStringLiteral("<td sdval=\"%1\" sdnum=\"1033;0;%2\" x:num=\"%1\" style='mso-number-format:\"%3\"'>%4</td>")
        .arg(c, calcFormat, excelFormat, shown);
}

}  // namespace

PageTables pageTables(const std::vector<TableCell> &cells)
{
    // table -> row -> column -> cell
    std::map<int, std::map<int, std::map<int, const TableCell *>>> sorted;
    for (const TableCell &cell : cells)
        sorted[cell.table][cell.row].emplace(cell.column, &cell);

    PageTables rows;
    for (const auto &[table, tableRows] : sorted) {
        if (!rows.empty())
            rows.emplace_back();  // between two tables
        for (const auto &[row, columns] : tableRows) {
            std::vector<TableCell> copied;
            const int last = columns.rbegin()->first;
            for (int column = std::min(0, columns.begin()->first); column <= last; ++column) {
                const auto found = columns.find(column);
                copied.push_back(found != columns.end() ? *found->second
                                                        : TableCell{table, row, column, TableCell::Kind::Figure, {}});
            }
            rows.push_back(std::move(copied));
        }
    }
    return rows;
}

QString tabSeparatedText(const PageTables &tables)
{
    QString text;
    for (const std::vector<TableCell> &row : tables) {
        QStringList cells;
        for (const TableCell &cell : row)
            cells << QString::fromStdString(cell.text);
        text += cells.join('\t') + '\n';
    }
    return text;
}

QString htmlTable(const PageTables &tables)
{
    std::size_t columns = 1;
    for (const std::vector<TableCell> &row : tables)
        columns = std::max(columns, row.size());
    // Excel reads its attributes (x:num) in their namespace.
    QString html = QStringLiteral("<html xmlns:x=\"urn:schemas-microsoft-com:office:excel\"><head><meta "
                                  "charset=\"utf-8\"></head><body>\n<table border=\"1\">\n");
    for (const std::vector<TableCell> &row : tables) {
        html += QStringLiteral("<tr>");
        if (row.empty())
            html += QStringLiteral("<td colspan=\"%1\"></td>").arg(columns);
        for (const TableCell &cell : row) {
            const QString text = QString::fromStdString(cell.text).toHtmlEscaped();
            switch (cell.kind) {
            case TableCell::Kind::Title: html += QStringLiteral("<th>") + text + QStringLiteral("</th>"); break;
            case TableCell::Kind::Figure: html += figureCell(cell.text); break;
            case TableCell::Kind::Text:
                html += QStringLiteral("<td") + kTextForCalc + kTextForExcel + '>' + text + QStringLiteral("</td>");
                break;
            }
        }
        html += QStringLiteral("</tr>\n");
    }
    html += QStringLiteral("</table>\n</body></html>\n");
    return html;
}

}  // namespace rotamet::print
