#pragma once
// The widget that paints the game's display model: walls, sprites, lines and labels. It reads the
// model and holds no rule of the game.
//
// What never changes is painted once into a cached pixmap at the screen's pixel ratio. After each
// event the window calls refresh(), which compares the changing objects with what was last
// painted and invalidates only the boxes that differ; a paint copies the cache into the exposed
// region and draws the changing objects that touch it.

#include <QPixmap>
#include <QRegion>
#include <QWidget>
#include <QImage>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "core/frmhw.h"
#include "frontend/display_diff.h"

namespace spookwick {

class BoardView : public QWidget {
public:
    BoardView(const Frmhw& frm, QWidget* parent);

    enum class Paint {
        Later,  // schedule the repaint with the other pending updates
        Now,    // repaint at once, saving a trip through the event loop; for the timer wake
    };
    // Invalidates what changed in the model since the last call; returns that region.
    QRegion refresh(Paint when = Paint::Later);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildCache(qreal ratio);
    void paintLine(QPainter& p, const Line& line) const;
    void paintSprite(QPainter& p, const Sprite& sprite) const;
    void paintLabel(QPainter& p, const Label& label) const;

    const Frmhw& frm_;
    DisplayParts parts_;
    DisplayDiff diff_;
    std::vector<PixelBox> changed_;
    std::array<QPixmap, static_cast<std::size_t>(Art::Count)> art_;
    // Pictures scaled to whole device pixels, and slanted lines drawn whole, by look: copied
    // from, they come out the same in a clipped repaint as in a full one.
    mutable std::map<std::tuple<int, int, int, int>, QPixmap> scaled_;
    mutable std::map<std::tuple<int, int, int, int, int, int, int>, QImage> slanted_;
    QPixmap cache_;
    qreal paintedRatio_ = 1.0;  // the device pixel ratio of the last paint
};

}  // namespace spookwick
