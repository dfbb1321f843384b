#pragma once

#include "plot_layer.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QStringList>

namespace classroom {

// The names at the right of the plot, each at the height where its line
// leaves the plot, in the line's colour: as large as they all fit one
// above the other, moved apart where they would overlap (a thin line then
// leads from the line to its name). Where even at the smallest readable
// size they cannot all stand apart, the names that would have to move are
// left out: the hover read-out names those lines.
class EndLabels : public PlotLayer {
public:
    struct Line {
        QString name;
        QColor color;
        QList<QPointF> points;   // x never decreasing
    };

    void set_lines(QList<Line> lines);

    double room_right() override;
    void lay_out(const PlotFrame& frame) override;
    void paint(QPainter& painter) const override;

    int pixel_size() const { return font_.pixelSize(); }
    // The names written, top to bottom, and where each stands.
    QStringList texts() const;
    QList<QRectF> boxes() const;

private:
    struct Placed {
        qsizetype line;
        double wanted;   // the height of the line's end, in pixels
        double at;       // the name's centre
    };
    void place_all(QList<Placed>& placed, double top, double bottom, double height) const;
    QList<Placed> place_apart(const QList<Placed>& wanted, double top, double bottom, double height) const;
    QString shown_name(qsizetype line) const;

    QList<Line> lines_;
    QFont font_;
    double left_ = 0;
    double end_x_ = 0;
    QList<Placed> placed_;
};

} // namespace classroom
