// The graph's traces: lines cut at the plot's border, steps, bars, symbols, fills and error
// bars, drawn from the current values of the variables each trace is bound to.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include "graph/cGraph.h"
#include "graph/graphPaint.h"
#include "interp/cVar.h"
#include "objects/dashPattern.h"

namespace {
// Marks a point that has no position on an axis; drawRow breaks its line there.
constexpr long double notANumber = std::numeric_limits<long double>::quiet_NaN();

// One row of values: a scalar, a vector, or one row of a matrix.
struct series {
    // Points into the variable's own data, so a series must not outlive a change to that variable.
    const cData* data = nullptr;
    int8_t rank = -1;  // -1: none
    uint32_t n = 0;
    // When set, the values are read straight from this array; null makes at() go through the data
    // element by element.
    const double* block = nullptr;
    bool present() const { return rank >= 0; }
    // There is no bounds check, so callers keep i below n. A scalar gives the same value for any
    // i.
    double at(uint32_t i) const {
        if (block) return block[i];
        return rank == 0 ? data->realValue() : data->realAt(i);
    }
};

// A null variable or a matrix gives an absent series (rank -1), which callers test with present().
series wholeOf(const cVar* v) {
    series s;
    if (!v || v->rank > 1) return s;
    s.data = v->data;
    s.rank = v->rank;
    s.n = v->rank == 0 ? 1 : v->dims[0];
    if (v->rank == 1) s.block = v->data->realBlock();
    return s;
}

// The row counts from 0. A row past the end, or one without data, gives an absent series rather
// than an error.
series rowOf(const cVar* v, uint32_t row) {
    series s;
    if (!v || v->rank != 2 || row >= v->dims[0]) return s;
    s.data = v->data->elementValue(row);
    if (!s.data) return s;
    s.rank = 1;
    s.n = v->dims[1];
    s.block = s.data->realBlock();
    return s;
}

// A variable's row for the y row being drawn: a fixed row number picks its row (1 first),
// else a matrix steps along with y, keeping its last row.
series rowFor(const cVar* v, uint32_t rowNumber, uint32_t yRow) {
    if (!v) return {};
    if (v->rank <= 1) return wholeOf(v);
    if (v->rank != 2) return {};
    // A fixed row past the end gives an absent series, while stepping rows are held at the last
    // one: y row 5 against a matrix of 3 rows uses row 2, counted from 0.
    if (rowNumber != 0) return rowOf(v, rowNumber - 1);
    return rowOf(v, std::min(yRow, v->dims[0] ? v->dims[0] - 1 : 0));
}

// Values along one axis as plot-relative offsets.
struct axisMap {
    // On a logarithmic axis from is itself a logarithm, since it is subtracted after log10. With
    // from = 1 and factor = 50, the value 1000 gives (3 - 1) * 50 = 100.
    long double from = 0, factor = 0;
    bool log = false;
    long double value(double v) const {
        if (!std::isfinite(v)) return notANumber;
        // The log10 of DBL_MIN is about -307.7, so the -308 used below for zero, negative and
        // subnormal values is lower than that of any value with a logarithm here.
        if (!log) return v;
        // Values without a logarithm fall far below any scale.
        return v > 0 && v >= DBL_MIN ? std::log10((long double)v) : -308.0L;
    }
    long double offset(double v) const {
        if (!std::isfinite(v)) return notANumber;
        const long double r = factor * ((log ? value(v) : (long double)v) - from);
        // floor through an integer conversion where one holds the value: a drawing converts
        // every point of a trace.
        if (r > -9e15L && r < 9e15L) {
            // The conversion cuts towards zero, so a negative fraction needs one less: -2.5
            // becomes -2, which is greater than r, and the result is -3. 2.5 stays 2.
            const int64_t i = int64_t(r);
            return (long double)(i - (r < (long double)i ? 1 : 0));
        }
        return std::floor(r);
    }
};

// Draws the traces of one graph in one pass. The constructor fixes the plot geometry and axis
// maps, draw() sets the state of one trace, and the helpers read it. Offsets count right and up
// from the plot's lower left corner; devX and devY turn them into display coordinates, where y
// grows downwards.
class traceDrawer {
public:
    traceDrawer(cGraph& g, cGraphPaint& p) : g_(g), p_(p), d_(p.display) {
        const zRect& plot = g.layout[layoutPlotRect];
        left_ = plot.left;
        bottom_ = plot.bottom;
        W_ = plot.right - plot.left;
        H_ = plot.bottom - plot.top;
        xm_ = {g.xAxes.scale.from, g.xFactor, bool(g.xAxes.scale.flags & scaleLogarithmic)};
        ym_ = {g.yAxes.scale.from, g.yFactor, bool(g.yAxes.scale.flags & scaleLogarithmic)};
        // Starts at 1, so bars is the number of bar traces plus one, and slots_ becomes 2, 3, 6, 8
        // for 0, 1, 2, 3 bar traces. Dividing the point spacing by slots_ gives half a bar's
        // width, which leaves a gap between neighbouring points.
        int bars = 1;
        for (int32_t i = 0; i < g.traceCount(); ++i)
            if (g.lineStyles[i].traceType == traceTypeBar) ++bars;
        slots_ = bars == 2 ? 3 : 2 * bars;
    }

    // Draws trace i; false when it has nothing drawable.
    bool draw(int32_t i);

private:
    // The border counts as inside. NaN fails the comparisons and is outside.
    bool inside(long double x, long double y) const { return x >= 0 && x <= W_ && y >= 0 && y <= H_; }
    int32_t devX(long double x) const { return left_ + clampToI32(x); }
    int32_t devY(long double y) const { return bottom_ - clampToI32(y); }

    // Begins a run of line at a point. The dash pattern is set up once per row, because drawRow
    // clears dashStarted_.
    void startAt(int32_t x, int32_t y) {
        d_.moveTo(x, y);
        if (!dashStyle_) return;
        if (!dashStarted_) {
            initDashPattern(dash_, dashStyle_, dashUnit_, x, y);
            dashStarted_ = true;
        } else {
            // Re-entering the plot: the pattern keeps its phase.
            dash_.startX = x;
            dash_.startY = y;
        }
    }
    void lineTo(int32_t x, int32_t y) {
        if (dashStyle_) dashedLineTo(dash_, x, y, d_);
        else d_.lineTo(x, y);
    }
    void symbolAt(int32_t x, int32_t y);
    void errorBarAt(int32_t x, int32_t y, double error);
    void barAt(int32_t x, int32_t y, int32_t half);
    void lonePoint(int32_t x, int32_t y);

    // One polyline of n points from the accessors; pullX/pullY keep the values inside.
    template <class XF, class YF, class EF> void drawRow(uint32_t n, XF xAt, YF yAt, EF errAt);
    void drawScalarAcross(long double yo, double error);

    cGraph& g_;
    cGraphPaint& p_;
    zDisplay& d_;
    int32_t left_ = 0, bottom_ = 0;
    long double W_ = 0, H_ = 0;
    axisMap xm_, ym_;
    int32_t slots_ = 2;
    // The trace being drawn.
    uint8_t kind_ = 0;
    bool line_ = false, symbols_ = false, fill_ = false;
    uint8_t dashStyle_ = 0;
    int32_t dashUnit_ = 1;
    cDashState dash_;
    bool dashStarted_ = false;
    int32_t symbol_ = 0, half_ = 1, capHalf_ = 2;
    // Borrowed from the pens that draw() owns, and set back to null before those are destroyed.
    zPen* symbolPen_ = nullptr;
    zPen* errorPen_ = nullptr;
    // Set when a scalar is paired with a vector: points beyond the plot on that axis are then
    // moved to its border instead of being cut off.
    bool pullX_ = false, pullY_ = false;
};

}  // namespace

// The symbol numbers follow the dialog's list of symbols, and s is the half size. The extra 1 at
// the far ends makes up for GDI leaving out a line's last pixel and a rectangle's right and bottom
// edges: with s = 2 a plus covers x - 2 to x + 2.
void drawGraphSymbol(zDisplay& d, int32_t x, int32_t y, int32_t symbol, int32_t s) {
    switch (symbol) {
    case 0: d.ellipse(zRect{x - s - 1, y - s - 1, x + s + 1, y + s + 1}); break;
    case 1: d.rectangle(zRect{x - s, y - s, x + s + 1, y + s + 1}); break;
    case 2: {
        const zPoint pts[4] = {{x, y - s - 1}, {x + s + 1, y}, {x, y + s + 1}, {x - s - 1, y}};
        d.polygon(pts, 4);
        break;
    }
    case 3: {
        const int32_t q = 3 * s / 4;
        const zPoint pts[3] = {{x, y - q}, {x + 2 * q, y + q}, {x - 2 * q, y + q}};
        d.polygon(pts, 3);
        break;
    }
    // The star is the plus with two diagonals, each one pixel shorter at both ends.
    case 4:
    case 6:
        strokeLine(d, x - s, y, x + s + 1, y);
        strokeLine(d, x, y - s, x, y + s + 1);
        if (symbol == 6) {
            strokeLine(d, x - s + 1, y - s + 1, x + s, y + s);
            strokeLine(d, x + s - 1, y - s + 1, x - s, y + s);
        }
        break;
    case 5:
        strokeLine(d, x - s, y - s, x + s + 1, y + s + 1);
        strokeLine(d, x + s, y - s, x - s - 1, y + s + 1);
        break;
    // Symbol 7, the dot, and any unknown number end here. A half size of 1 leaves a single point.
    default:
        if (s > 1) d.rectangle(zRect{x - 1, y - 1, x + 2, y + 2});
        strokeLine(d, x, y, x + 1, y);
        break;
    }
}

int32_t symbolHalfSize(const cGraphPaint& p, const cGraphLineStyle& style) {
    return std::max(clampToI32(std::ceil(0.9999L * p.vs * style.symbolSize)) / 2, 1);
}

void symbolColors(const cGraphPaint& p, const cGraphLineStyle& style, zColor& outline, zColor& inner) {
    // Colour index 1 gives open symbols: outlined in the line's colour and filled with the
    // background.
    if (style.symbolColor == 1) {
        outline = p.color(style.lineColor);
        inner = p.background;
        return;
    }
    // Closed symbols are filled and outlined in the text colour; the others are strokes.
    inner = p.color(style.symbolColor);
    outline = style.symbolStyle <= 3 ? p.color(0) : inner;
}

// The brush is in force as long as the returned object lives. A hatch also changes the display's
// background colour, which shows between its strokes; the caller has to restore that itself, as
// draw() does.
std::unique_ptr<pushedBrush> pushFillBrush(cGraphPaint& p, const cGraphLineStyle& style) {
    static const int32_t hatchOfPattern[7] = {0, zGdi::hsBDiagonal, zGdi::hsFDiagonal, zGdi::hsCross,
                                              zGdi::hsDiagCross, zGdi::hsHorizontal, zGdi::hsVertical};
    const zColor fill = style.fillColor == 1 ? p.background : p.color(style.fillColor);
    // Pattern 0 and any number outside the table give a solid brush, so the table's first entry is
    // never used.
    if (style.fillStyle < 1 || style.fillStyle > 6) return std::make_unique<pushedBrush>(p.display, fill);
    p.display.setBkColor(fill);
    return std::make_unique<pushedBrush>(p.display, hatchOfPattern[style.fillStyle], p.color(style.lineColor));
}

namespace {
void traceDrawer::symbolAt(int32_t x, int32_t y) {
    const zRect& f = g_.layout[layoutFrameRect];
    // The centre is tested against the frame, not the plot, so a symbol on the plot's border is
    // drawn whole.
    if (x < f.left || x >= f.right || y < f.top || y >= f.bottom) return;
    d_.pushPen(symbolPen_);
    drawGraphSymbol(d_, x, y, symbol_, half_);
    d_.popPen();
    // Drawing the symbol moves the current position. A step trace continues its line from the
    // symbol's centre, so the position returns there.
    d_.moveTo(x, y);
}

void traceDrawer::errorBarAt(int32_t x, int32_t y, double error) {
    if (std::isnan(error) || !std::isfinite(error)) return;
    // Bars far longer than the plot are cut to a margin around it.
    const long double span = std::floor(0.5L * g_.yFactor * error);
    // The error is the bar's full length, half of it on each side: with a y factor of 20 and an
    // error of 3, d is 30. The limit also keeps a huge error within the integer range.
    const int32_t d = clampToI32(std::clamp(span, -(H_ + 16), H_ + 16));
    const int32_t h = capHalf_;
    d_.pushPen(errorPen_);
    strokeLine(d_, x, y - d, x, y + d);
    strokeLine(d_, x - h, y - d, x + h + 1, y - d);
    strokeLine(d_, x - h, y + d, x + h + 1, y + d);
    d_.popPen();
    d_.moveTo(x, y);
}

// Shows a single point without a symbol as a small cross, since a line needs two points.
void traceDrawer::lonePoint(int32_t x, int32_t y) {
    for (const zPoint& to : {zPoint{x, y - 2}, zPoint{x, y + 2}, zPoint{x + 2, y}, zPoint{x - 2, y}}) strokeLine(d_, x, y, to.x, to.y);
    d_.moveTo(x, y);
}

// Bars stand on the bottom edge of the axis rectangle when the bottom axis is shown, else on that
// of the plot. A half width of 0 still gives a bar one pixel wide.
void traceDrawer::barAt(int32_t x, int32_t y, int32_t h) {
    const cGraphAxis& bottomAxis = g_.xAxes.first;
    const zRect& plot = g_.layout[layoutPlotRect];
    const zRect& clip = g_.layout[layoutClipRect];
    const int32_t base = (bottomAxis.flags & axisShown) ? g_.layout[layoutAxisRect].bottom : plot.bottom;
    int32_t l = x - h, r = h == 0 ? x + 1 : x + h;
    const int32_t top = std::min(y, base), bottom = std::max(y, base);
    if (r <= plot.left || l > plot.right || bottom <= plot.top || top > plot.bottom) return;
    // A side moved in by the clip rectangle is not a real side of the bar, so its line is left out
    // below.
    const bool leftCut = l < clip.left + 1, rightCut = r > clip.right - 1;
    if (leftCut) l = clip.left + 1;
    if (rightCut) r = clip.right - 1;
    if (fill_ && d_.brush()) d_.fillRect(zRect{l, top, r, bottom}, *d_.brush());
    if (!line_) return;
    // The sides and the value's edge, never the base.
    const int32_t edge = y <= base ? top : bottom, foot = y <= base ? bottom : top;
    if (!leftCut) strokeLine(d_, l, foot, l, edge);
    d_.moveTo(l, edge);
    d_.lineTo(r, edge);
    if (!rightCut) d_.lineTo(r, foot);
}

// Draws one row in the way of the trace's kind. The accessors return offsets from the plot's lower
// left corner, not data values, and are called for i below n.
template <class XF, class YF, class EF> void traceDrawer::drawRow(uint32_t n, XF xAt, YF yAt, EF errAt) {
    dashStarted_ = false;
    auto pulled = [&](uint32_t i, long double& x, long double& y) {
        x = xAt(i);
        y = yAt(i);
        // Tested before the clamps, so that a missing value is never pulled onto the border.
        if (std::isnan(x) || std::isnan(y)) return false;
        if (pullX_) x = std::clamp(x, 0.0L, W_);
        if (pullY_) y = std::clamp(y, 0.0L, H_);
        return true;
    };
    if (kind_ == traceTypeBar) {
        if (!fill_ && !line_) return;
        // A first pass counts the points within the plot's width, because the bar width depends on
        // how many share it.
        uint32_t visible = 0;
        for (uint32_t i = 0; i < n; ++i) {
            long double x, y;
            if (pulled(i, x, y) && x >= 0 && x <= W_) ++visible;
        }
        // Without a visible point there is no spacing to divide.
        if (visible == 0) return;
        // Half of one bar. A plot 600 wide with 10 visible points and one bar trace gives 600 / 10
        // / 3 = 20, so bars 40 wide at a spacing of 60.
        const int32_t half = clampToI32(std::trunc(W_)) / int32_t(std::min<uint32_t>(visible, INT32_MAX)) / slots_;
        for (uint32_t i = 0; i < n; ++i) {
            long double x, y;
            if (!pulled(i, x, y) || x < 0 || x > W_) continue;
            // A value beyond the plot is held one pixel past the border, so its bar runs the full
            // height.
            barAt(devX(x), devY(std::clamp(y, -1.0L, H_ + 1)), half);
        }
        return;
    }
    if (kind_ == traceTypeStep) {
        bool have = false;
        int32_t lastY = 0;
        for (uint32_t i = 0; i < n; ++i) {
            long double x, y;
            if (!pulled(i, x, y)) {
                have = false;
                continue;
            }
            // Points outside are held one pixel past the border, so the steps still run in the
            // right direction and coordinates stay small. The symbol test below uses the unheld
            // offsets.
            const int32_t X = devX(std::clamp(x, -1.0L, W_ + 1)), Y = devY(std::clamp(y, -1.0L, H_ + 1));
            if (!have) {
                startAt(X, Y);
            } else if (line_) {
                // First across at the old height, then up or down at the new x.
                lineTo(X, lastY);
                lineTo(X, Y);
            } else {
                d_.moveTo(X, Y);
            }
            if (symbols_ && inside(x, y)) symbolAt(X, Y);
            have = true;
            lastY = Y;
        }
        return;
    }
    // Lines: cut where they leave the plot; error bars and symbols at the inside points.
    bool have = false, wasIn = false;
    // The previous point is kept twice: px and py as offsets, for cutting at the border, and PX
    // and PY on the display. The second pair is 0 for a point outside and is read only when wasIn
    // is set.
    long double px = 0, py = 0;
    int32_t PX = 0, PY = 0;
    for (uint32_t i = 0; i < n; ++i) {
        long double x, y;
        if (!pulled(i, x, y)) {
            // A value that is no number breaks the polyline.
            if (have && wasIn && symbols_) symbolAt(PX, PY);
            have = false;
            continue;
        }
        const bool in = inside(x, y);
        const int32_t X = in ? devX(x) : 0, Y = in ? devY(y) : 0;
        if (!have) {
            // A first point outside is just remembered; a later segment that crosses into the plot
            // starts the line at the border.
            if (in) {
                startAt(X, Y);
                errorBarAt(X, Y, errAt(i));
            }
        } else {
            if (line_) {
                if (wasIn && in) {
                    if (X != PX || Y != PY) lineTo(X, Y);
                } else {
                    zPoint a, b;
                    // Two points outside may still have a visible piece between them, so that case
                    // is cut too. The flags ask for a new end only where the point lies outside; 0
                    // means the segment misses the plot.
                    if (cGraph::clipSegment(px, py, x, y, W_, H_, !wasIn, !in, a, b)) {
                        if (!wasIn) startAt(left_ + a.x, bottom_ - a.y);
                        lineTo(left_ + b.x, bottom_ - b.y);
                    }
                }
            }
            if (wasIn && symbols_) symbolAt(PX, PY);
            if (in) {
                if (!line_ || !wasIn) d_.moveTo(X, Y);
                errorBarAt(X, Y, errAt(i));
            }
        }
        have = true;
        wasIn = in;
        px = x, py = y, PX = X, PY = Y;
    }
    // A point's symbol is drawn one step late, over the segment that leaves it, so the last
    // point's symbol is still due here.
    if (have && wasIn && symbols_) symbolAt(PX, PY);
}

// A scalar y without an x has no position along the axis. It becomes one bar in the middle, as
// wide as for a single visible point, or a level line over the whole width with a symbol at each
// end.
void traceDrawer::drawScalarAcross(long double yo, double error) {
    if (std::isnan(yo)) return;
    const zRect& plot = g_.layout[layoutPlotRect];
    if (kind_ == traceTypeBar) {
        const int32_t half = clampToI32(std::trunc(W_)) / slots_;
        barAt(left_ + clampToI32(W_) / 2, devY(std::clamp(yo, -1.0L, H_ + 1)), half);
        return;
    }
    if (yo < 0 || yo > H_) return;
    const int32_t Y = devY(yo);
    dashStarted_ = false;
    if (line_) {
        startAt(plot.left, Y);
        lineTo(plot.right + 1, Y);
    }
    if (kind_ == traceTypeLine) errorBarAt(left_ + clampToI32(W_) / 2, Y, error);
    if (symbols_) {
        symbolAt(plot.left, Y);
        symbolAt(plot.right, Y);
    }
}

// The result tells whether the trace has usable data, not whether anything became visible: a trace
// wholly outside the scales still returns true.
bool traceDrawer::draw(int32_t index) {
    cGraphTrace& t = g_.traces()[index];
    const cGraphLineStyle& ls = g_.lineStyles[index];
    const cVar* y = t.yVar;
    if (!isGraphData(y) || y->rank > 2 || !ls.showsSomething()) return false;
    const cVar* x = isGraphData(t.xVar) && t.xVar->rank <= 2 ? t.xVar : nullptr;
    const cVar* err = isGraphData(t.errVar) && t.errVar->rank <= 2 ? t.errVar : nullptr;
    kind_ = ls.traceType;
    line_ = ls.flags & lineStyleLine;
    symbols_ = (ls.flags & lineStyleSymbols) && kind_ != traceTypeBar;
    fill_ = (ls.flags & lineStyleFill) && kind_ == traceTypeBar;

    const zColor lineColor = p_.color(ls.lineColor);
    // Line pen and dash unit.
    const int32_t lineWidth = p_.widthY(ls.lineWidth);
    std::unique_ptr<pushedPen> linePen;
    if (line_) linePen = std::make_unique<pushedPen>(d_, zGdi::psSolid, lineWidth, lineColor);
    // The line pen is always solid; styles 1 to 4 are broken up by the dash state instead. Any
    // other number is drawn as a solid line.
    dashStyle_ = line_ && ls.lineStyle >= 1 && ls.lineStyle <= 4 ? ls.lineStyle : 0;
    // Lines thinner than 0.25 take their dash unit from that width, so that their dashes do not
    // shrink with them.
    dashUnit_ = ls.lineWidth < 0.25f ? p_.widthY(0.25) : lineWidth;

    // Symbols: pen, brush and size.
    std::unique_ptr<zPen> symbolPen, errorPen;
    std::unique_ptr<pushedBrush> symbolBrush, fillBrush;
    half_ = symbolHalfSize(p_, ls);
    symbol_ = ls.symbolStyle;
    int32_t savedPolyFill = 0;
    if (symbols_) {
        zColor outline, inner;
        symbolColors(p_, ls, outline, inner);
        symbolBrush = std::make_unique<pushedBrush>(d_, inner);
        savedPolyFill = d_.setPolyFillMode(zGdi::winding);
        symbolPen.reset(new (std::nothrow) zPen(zGdi::psSolid, p_.widthY(0.15), outline));
    }
    symbolPen_ = symbolPen.get();
    // Bar fill: solid, or a hatch in the line colour over the fill colour.
    const zColor savedBack = d_.bkColor();
    if (fill_) fillBrush = pushFillBrush(p_, ls);
    // Error-bar pen.
    if (kind_ == traceTypeLine && err) {
        // w is a width in pixels and m the same measure in the style's units. With symbols of size
        // 4, m is 2, so a half size of 12 pixels gives an error pen of 12 / 4 = 3 and caps
        // reaching 6 to each side.
        const int32_t w = symbols_ ? half_ : lineWidth;
        const double m = symbols_ ? ls.symbolSize / 2.0 : ls.lineWidth;
        int32_t width = m > 1 ? w / 4 : m > 0.25 ? p_.widthX(0.25) : w;
        width = std::max(width, 1);
        capHalf_ = 2 * width;
        errorPen.reset(new (std::nothrow) zPen(zGdi::psSolid, width, lineColor));
    }
    errorPen_ = errorPen.get();

    auto errOf = [&](const series& e) {
        // The series is copied into the returned accessor. One scalar error serves all points; a
        // vector that is too short gives NaN for the rest, and errorBarAt draws nothing for those.
        return [e](uint32_t i) -> double {
            if (!e.present()) return std::numeric_limits<double>::quiet_NaN();
            if (e.rank == 0) return e.at(0);
            return i < e.n ? e.at(i) : std::numeric_limits<double>::quiet_NaN();
        };
    };
    // Row number 0 means the whole matrix, one line per row. A fixed row past the end yields an
    // absent series below, and nothing is drawn.
    const uint32_t rows = y->rank == 2 ? (t.yRow == 0 ? y->dims[0] : 1) : 1;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint32_t yRow = y->rank == 2 ? (t.yRow == 0 ? r : t.yRow - 1) : 0;
        const series ys = y->rank == 2 ? rowOf(y, yRow) : wholeOf(y);
        if (!ys.present()) continue;
        const series xs = x ? rowFor(x, t.xRow, yRow) : series{};
        // An x variable that has no row for this y row skips the row; the count 1, 2, 3 serves as
        // x only when there is no x data at all.
        if (x && !xs.present()) continue;
        const series es = err ? rowFor(err, uint32_t(std::max<int32_t>(t.errRow, 0)), yRow) : series{};
        const auto errAt = errOf(kind_ == traceTypeLine ? es : series{});
        pullX_ = pullY_ = false;
        if (ys.rank == 0) {
            const long double yo = ym_.offset(ys.at(0));
            if (!xs.present()) {
                drawScalarAcross(yo, errAt(0));
            } else if (xs.rank == 0) {
                const long double xo = xm_.offset(xs.at(0));
                if (std::isnan(xo) || std::isnan(yo) || !inside(xo, yo)) continue;
                const int32_t X = devX(xo), Y = devY(yo);
                if (kind_ == traceTypeBar) {
                    barAt(X, Y, clampToI32(std::trunc(W_)) / slots_);
                    continue;
                }
                d_.moveTo(X, Y);
                if (kind_ == traceTypeLine) errorBarAt(X, Y, errAt(0));
                if (symbols_) symbolAt(X, Y);
                else lonePoint(X, Y);
            } else {
                // One height for all x values. Points left or right of the plot move to its
                // border, so the level line still reaches it.
                pullX_ = true;
                drawRow(xs.n, [&](uint32_t i) { return xm_.offset(xs.at(i)); }, [&](uint32_t) { return yo; }, errAt);
            }
            continue;
        }
        if (xs.present() && xs.rank == 0) {
            const long double xo = xm_.offset(xs.at(0));
            // The mirrored case, one x for all y values: outside the plot's width nothing of it
            // can show.
            if (std::isnan(xo) || xo < 0 || xo > W_) continue;
            pullY_ = true;
            drawRow(ys.n, [&](uint32_t) { return xo; }, [&](uint32_t i) { return ym_.offset(ys.at(i)); }, errAt);
            continue;
        }
        // Surplus values of the longer vector are ignored: 5 x values and 8 y values give 5
        // points.
        const uint32_t n = xs.present() ? std::min(xs.n, ys.n) : ys.n;
        if (xs.present())
            drawRow(n, [&](uint32_t i) { return xm_.offset(xs.at(i)); }, [&](uint32_t i) { return ym_.offset(ys.at(i)); }, errAt);
        else
            drawRow(n, [&](uint32_t i) { return xm_.offset(double(i) + 1); }, [&](uint32_t i) { return ym_.offset(ys.at(i)); }, errAt);
    }

    // Brushes and pen are released in the reverse order of their pushing. Symbols and fill never
    // occur together, so at most one of the two brushes is in force.
    fillBrush.reset();
    if (fill_) d_.setBkColor(savedBack);
    if (symbols_) d_.setPolyFillMode(savedPolyFill);
    symbolBrush.reset();
    linePen.reset();
    symbolPen_ = errorPen_ = nullptr;
    return true;
}
}  // namespace

// Cuts a segment to the rectangle 0..width by 0..height by narrowing the range t0..t1 of its
// parameter, side by side. From (-50, 0) to (50, 100) in a 100 by 100 plot, the left side raises
// t0 to 0.5 and the start becomes (0, 50). Returns 0 when nothing is left, and a and b are then
// not set.
int32_t cGraph::clipSegment(long double x0, long double y0, long double x1, long double y1, long double width,
                            long double height, int32_t clipStart, int32_t clipEnd, zPoint& a, zPoint& b) {
    // Beyond the doubles' range a coordinate is pulled to the largest double.
    const long double big = DBL_MAX;
    for (long double* v : {&x0, &y0, &x1, &y1}) *v = std::clamp(*v, -big, big);
    long double t0 = 0, t1 = 1;
    const long double dx = x1 - x0, dy = y1 - y0;
    // Each side narrows the part of the segment inside it.
    auto side = [&](long double p, long double q) {
        // Parallel to this side: the segment is wholly inside or wholly outside it, and dividing
        // by p must be avoided.
        if (p == 0) return q >= 0;
        const long double r = q / p;
        // A negative p means the segment enters through this side and can raise t0; a positive one
        // means it leaves and can lower t1. Once the two would cross, no part is inside.
        if (p < 0) {
            if (r > t1) return false;
            if (r > t0) t0 = r;
        } else {
            if (r < t0) return false;
            if (r < t1) t1 = r;
        }
        return true;
    };
    if (!side(-dx, x0) || !side(dx, width - x0) || !side(-dy, y0) || !side(dy, height - y0)) return 0;
    long double ax = x0, ay = y0, bx = x1, by = y1;
    if (clipStart) {
        // For an upright or level segment the clamp gives the border exactly, without the rounding
        // of t0 * dy or t0 * dx.
        if (dx == 0) ay = std::clamp(y0, 0.0L, height);
        else if (dy == 0) ax = std::clamp(x0, 0.0L, width);
        else ax = x0 + t0 * dx, ay = y0 + t0 * dy;
    }
    if (clipEnd) {
        if (dx == 0) by = std::clamp(y1, 0.0L, height);
        else if (dy == 0) bx = std::clamp(x1, 0.0L, width);
        else bx = x0 + t1 * dx, by = y0 + t1 * dy;
    }
    auto rounded = [](long double v) { return clampToI32(std::floor(v + 0.5L)); };
    // Rounding errors in t can put an end slightly off the border; the clamp holds it within one
    // pixel.
    a = zPoint{rounded(std::clamp(ax, -1.0L, width + 1)), rounded(std::clamp(ay, -1.0L, height + 1))};
    b = zPoint{rounded(std::clamp(bx, -1.0L, width + 1)), rounded(std::clamp(by, -1.0L, height + 1))};
    return 1;
}

// Traces are drawn in index order, so later ones cover earlier ones.
void cGraph::drawTraces(cGraphPaint& p) {
    const zColor savedBack = p.display.bkColor();
    traceDrawer drawer(*this, p);
    int32_t drawn = 0;
    for (int32_t i = 0; i < traceCount(); ++i)
        if (drawer.draw(i)) ++drawn;
    // The message appears when no trace had usable data. Traces that merely lie outside the scales
    // count as drawn and leave the plot empty.
    if (drawn == 0) {
        const zRect& plot = layout[layoutPlotRect];
        static const char noTraces[] = "no valid traces";
        p.display.textOut(plot.left + 10, (plot.top + plot.bottom) / 2 - 10, noTraces, int32_t(sizeof noTraces - 1));
    }
    p.display.setBkColor(savedBack);
}
