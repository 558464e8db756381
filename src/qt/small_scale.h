#pragma once
// Child widgets drawn in their place when the window's device pixel ratio is below 1
// (QT_SCALE_FACTOR=0.5, say).
//
// Qt's painter scales logical pixels up to device pixels only at ratios above 1. Below 1 it draws
// a widget's logical pixels one to one, from the widget's logical offset in the window, while
// clipping to the widget's box in device pixels: a button at (370, 304) at half scale is clipped
// to (185, 152) but drawn from (370, 304), so nothing of it is seen. Below 1 this filter takes
// over the paint events of the widgets it watches and paints them itself, scaled onto their own
// device pixels: the background of one that fills it, the face of a push button as its style
// draws it. At 1 and above it does nothing.

#include <QObject>
#include <initializer_list>

class QPainter;
class QTransform;
class QWidget;

namespace spookwick {

// The world transform that puts what `painter`, begun on `widget`, draws in logical pixels onto
// the widget's device pixels: the identity at ratios of 1 and above, a scale and a shift below 1
// where Qt's painter does not scale.
QTransform smallScaleCorrection(const QWidget& widget, const QPainter& painter);

class SmallScalePainting : public QObject {
public:
    explicit SmallScalePainting(QObject* parent = nullptr) : QObject(parent) {}

    void watch(std::initializer_list<QWidget*> widgets);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace spookwick
