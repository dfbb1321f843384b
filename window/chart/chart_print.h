#pragma once

#include <QString>

class QDate;
class QPrinter;
class QWidget;

namespace classroom {

class PlotWidget;

// What a chart prints before the print dialog changes it: A4, landscape,
// named 成长记录.
void set_print_defaults(QPrinter& printer);

// "打印日期：<年>年<月>月<日>日".
QString print_date(const QDate& date);

// The chart as `chart` shows it (zoom included), fitted to the page, with
// the date of printing in the lower right corner. False when the printer
// would not start.
bool print_chart(const PlotWidget& chart, QPrinter& printer);
// The same for a view that is no plot (the table of "明细"), as it stands.
bool print_widget(QWidget& view, QPrinter& printer);

} // namespace classroom
