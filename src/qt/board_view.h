#pragma once
// The widget that paints the game's display model: walls, sprites, lines and labels. It reads the
// model and holds no rule of the game.
//
// It fills its whole widget: the board scaled as one picture to the largest size that fits,
// centred between black bars (see BoardFit). Everything is drawn at the real resolution of the
// screen: pixel art scaled by repeating pixels, straight lines as rectangles on whole device
// pixels, text and slanted lines at the scaled size.
//
// What never changes is painted once into a cached pixmap of the widget's device pixels, made
// again when the size or the pixel ratio changes. After each event the window hands refresh() the
// boxes the game session found changed, and only those are invalidated; a paint copies the cache
// into the exposed region and draws the changing objects that touch it.

#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <map>
#include <tuple>
#include <vector>

#include "frontend/display_diff.h"
#include "qt/board_fit.h"

class QTransform;

namespace spookwick {

class BoardView : public QWidget {
public:
    BoardView(const DisplayParts& parts, QWidget* parent);

    enum class Paint {
        Later,  // schedule the repaint with the other pending updates
        Now,    // repaint at once, saving a trip through the event loop; for the timer wake
    };
    // Invalidates the changed boxes (the whole board, with the fixed picture made again, when
    // the back colour changed); returns that region.
    QRegion refresh(const std::vector<PixelBox>& changed, bool backChanged,
                    Paint when = Paint::Later);

    // Where the board stands at the widget's present size and pixel ratio.
    BoardFit fit() const;
    // The logical widget pixels of a rectangle laid out in twips.
    QRect widgetRectFromTwips(int left, int top, int width, int height) const;
    // A caption of the view's own (no display object of the game), painted with the fixed parts.
    void addFixedLabel(const Label& label);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void useFit(const BoardFit& fit);
    void buildCache();
    void paintLine(QPainter& p, const Line& line);
    void paintSprite(QPainter& p, const Sprite& sprite);
    void paintLabel(QPainter& p, const QTransform& boardSpace, const Label& label) const;
    const QPixmap& picture(Art art, QSize size);

    const DisplayParts& parts_;
    std::vector<Label> ownLabels_;  // the view's own captions, painted with the fixed parts
    BoardFit fit_;
    QPixmap cache_;
    // The pictures scaled to the device sizes their sprites take at the present scale.
    std::map<std::tuple<int, int, int>, QPixmap> pictures_;
    // Slanted lines drawn at the present scale, by their ends, width and colour.
    std::map<std::tuple<int, int, int, int, int, int>, QImage> slanted_;
};

}  // namespace spookwick
