/*
 * Draws a scaled photo preview with the crop frame over it, and turns mouse drags and wheel turns
 * into signals. Everything is laid out in source pixels: bounds spans both the photo and the
 * frame, scale and origin fit that span into the widget, and toWidget and toSource convert through
 * them. The widget never moves the frame itself; its owner reacts to frameDragged and zoomSteps
 * and calls setFrame with the new frame.
 */
#include "ui/crop_view.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace zarvelo {

namespace {
constexpr double kMargin = 8;  // pixels around the drawn photo
const QColor kSurround(48, 48, 52);
}  // namespace

CropView::CropView(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::OpenHandCursor);
    // paintEvent fills the whole widget first, so Qt need not clear it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CropView::setPhoto(const QImage& preview, QSize sourceSize) {
    preview_ = preview;
    // Drops the cached pixmap so the next paint rescales the new preview.
    drawn_ = QPixmap();
    sourceSize_ = sourceSize;
    update();
}

void CropView::setFrame(const CropFrame& frame, QColor background) {
    frame_ = frame;
    background_ = background;
    update();
}

QRectF CropView::bounds() const {
    const QRectF source(0, 0, sourceSize_.width(), sourceSize_.height());
    // The union keeps a frame that reaches past the photo in view: a 1000 by 800 photo with a
    // frame from x = -100, 1200 wide, gives bounds from -100 to 1100.
    return source.united(QRectF(frame_.x, frame_.y, frame_.width, frame_.height));
}

double CropView::scale() const {
    const QRectF b = bounds();
    // Before any photo or frame is set the bounds are empty; 1 avoids dividing by zero.
    if (b.width() <= 0 || b.height() <= 0) return 1;
    // The smaller ratio fits both sides: a 416 by 316 widget and 1000 by 800 bounds give min(0.4,
    // 0.375) = 0.375.
    return std::min((width() - 2 * kMargin) / b.width(), (height() - 2 * kMargin) / b.height());
}

QPointF CropView::origin() const {
    const QRectF b = bounds();
    const double s = scale();
    return {(width() - b.width() * s) / 2 - b.x() * s, (height() - b.height() * s) / 2 - b.y() * s};
}

QPointF CropView::toWidget(QPointF source) const { return origin() + source * scale(); }
QPointF CropView::toSource(QPointF widget) const { return (widget - origin()) / scale(); }

const QPixmap& CropView::drawn(QSize size) {
    // Rescaled only when the drawn size changes, not on every paint.
    if (drawn_.size() != size && !preview_.isNull() && !size.isEmpty())
        drawn_ = QPixmap::fromImage(preview_.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return drawn_;
}

void CropView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kSurround);
    if (sourceSize_.isEmpty()) return;
    const QRectF frame(toWidget({frame_.x, frame_.y}), toWidget({frame_.x + frame_.width, frame_.y + frame_.height}));
    const QRect photo = QRectF(toWidget({0, 0}), toWidget(QPointF(sourceSize_.width(), sourceSize_.height()))).toRect();
    // Filled before the photo is drawn, so only the frame's part outside the photo shows the
    // background.
    p.fillRect(frame, background_);  // the border "einpassen" leaves
    p.drawPixmap(photo.topLeft(), drawn(photo.size()));
    // Outside the frame the photo is dimmed: that part is cut away.
    const QColor dim(0, 0, 0, 150);
    const QRectF all(rect());
    p.fillRect(QRectF(all.left(), all.top(), all.width(), frame.top() - all.top()), dim);
    p.fillRect(QRectF(all.left(), frame.bottom(), all.width(), all.bottom() - frame.bottom()), dim);
    p.fillRect(QRectF(all.left(), frame.top(), frame.left() - all.left(), frame.height()), dim);
    p.fillRect(QRectF(frame.right(), frame.top(), all.right() - frame.right(), frame.height()), dim);
    p.setRenderHint(QPainter::Antialiasing);
    // Thirds help to place the subject.
    p.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int i = 1; i < 3; ++i) {
        const double x = frame.left() + frame.width() * i / 3, y = frame.top() + frame.height() * i / 3;
        p.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        p.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }
    // A wide dark line under a thin white one keeps the frame visible on light and dark photos.
    p.setPen(QPen(QColor(0, 0, 0, 160), 3));
    p.drawRect(frame);
    p.setPen(QPen(Qt::white, 1.5));
    p.drawRect(frame);
}

void CropView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = true;
    lastPosition_ = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void CropView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    // Divided by the scale to give source pixels: a 30 pixel drag at scale 0.375 moves the frame
    // 80.
    const QPointF delta = (event->position() - lastPosition_) / scale();
    lastPosition_ = event->position();
    if (!delta.isNull()) emit frameDragged(delta.x(), delta.y());
}

void CropView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    setCursor(Qt::OpenHandCursor);
}

void CropView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 per wheel notch; finer wheels give fractional steps.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps != 0) emit zoomSteps(steps);
    event->accept();
}

}  // namespace zarvelo
