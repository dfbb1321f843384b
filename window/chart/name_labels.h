#pragma once

#include "label_fit.h"

#include <QGraphicsItem>

namespace classroom {

// The names along the horizontal axis, each under its point, drawn here
// rather than by the category axis so that every one is written (the axis
// hides labels it finds crowded) in a font fitted to the room it has.
class NameLabels : public QGraphicsItem {
public:
    NameLabels(const QStringList& names, QGraphicsItem* parent);

    // Fits the names of `range` to its slots, written from `top` down at
    // most `most_extent` pixels.
    void lay_out(const ShownRange& range, double top, double most_extent);

    // How far below `top` the names reach.
    double extent() const { return extent_; }
    QFont font() const { return font_; }
    int angle() const { return fit_.angle; }
    // The room each shown name takes, in table order.
    QList<QRectF> boxes() const;
    // The texts written, in table order: an upright name longer than the
    // room below the axis keeps its start and ends in "…".
    QStringList texts() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QString shown_text(qsizetype i) const;

    MeasuredTexts names_;
    ShownRange range_;
    NameFit fit_;
    QFont font_;
    double top_ = 0;
    double extent_ = 0;
};

} // namespace classroom
